/*
 * Paints a group box by copying a picture of its frame, drawn once by the style without the
 * caption, whenever a paint misses the caption, the box is not checkable and its device-pixel area
 * is within the limit; otherwise the style draws the whole box. paintEvent builds one drawing key,
 * and captionRect and framePicture redo their work only when that key changes. A single-shot
 * timer, restarted by each copied paint, drops the picture once it goes unused.
 */
#include "app/ui/framebox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace kvor::ui {
namespace {
// The largest picture of a frame kept (4 MB), and how long it is kept unused.
constexpr qint64 kMaxPicturePixels = 1024 * 1024;
constexpr int kKeepPictureMs = 5000;

// What the style's drawing of the box depends on, as one comparable text.
QString drawingKey(const QStyleOptionGroupBox& option, const QWidget* widget)
{
    return QStringLiteral("%1|%2x%3|%4|%5|%6|%7|%8")
        .arg(option.text)
        .arg(option.rect.width())
        .arg(option.rect.height())
        .arg(widget->font().key())
        .arg(quintptr(widget->style()))
        .arg(widget->devicePixelRatioF())
        .arg(int(option.state))
        .arg(option.palette.cacheKey());
}
} // namespace

FrameBox::FrameBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    m_release.setSingleShot(true);
    m_release.setInterval(kKeepPictureMs);
    connect(&m_release, &QTimer::timeout, this, [this] {
        m_frame = QPixmap();
        m_frameKey.clear();
    });
}

QRect FrameBox::captionRect(const QStyleOptionGroupBox& option, const QString& key)
{
    if (key != m_captionKey) {
        m_caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        m_captionKey = key;
    }
    return m_caption;
}

const QPixmap& FrameBox::framePicture(const QStyleOptionGroupBox& option, const QString& key)
{
    if (key != m_frameKey) {
        // The label is left out of the picture, since only paints that miss the caption use it.
        QStyleOptionGroupBox frameOnly = option;
        frameOnly.subControls &= ~QStyle::SC_GroupBoxLabel;
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels so the copy stays sharp on high-density screens.
        m_frame = QPixmap(size() * ratio);
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(Qt::transparent);
        QPainter painter(&m_frame);
        style()->drawComplexControl(QStyle::CC_GroupBox, &frameOnly, &painter, this);
        m_frameKey = key;
    }
    return m_frame;
}

void FrameBox::paintEvent(QPaintEvent* event)
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    // Multiplied as qint64 so large screens cannot overflow int: 1000x800 at ratio 1.25 gives
    // 1,250,000 pixels, above 1,048,576, so that box is always painted by the style.
    const bool moderate = qint64(width() * ratio) * qint64(height() * ratio) <= kMaxPicturePixels;
    const QString key = drawingKey(option, this);
    if (moderate && !isCheckable() && !event->region().intersects(captionRect(option, key))) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, framePicture(option, key));
        // Each reuse restarts the countdown, so the picture is freed only after paints stop using
        // it.
        m_release.start();
        return;
    }
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace kvor::ui
