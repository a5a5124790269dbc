#include "app/ui/plaintextdelegate.h"

#include <QApplication>
#include <QPainter>

namespace kvor::ui {

namespace {
// A cell the style would paint nothing for but its text: not selected, not
// hovered, no check box, icon or brush of its own. Most cells of a
// repaint are such, and the style's panel for them costs more than the text.
bool onlyText(const QStyleOptionViewItem& opt)
{
    const QStyle::State marked = QStyle::State_Selected | QStyle::State_MouseOver;
    const QStyleOptionViewItem::ViewItemFeatures extras =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    return !(opt.state & marked) && !(opt.features & extras) && opt.backgroundBrush.style() == Qt::NoBrush;
}
} // namespace

const QStaticText& PlainTextDelegate::laidOut(const QString& text, const QFont& font) const
{
    if (font != m_linesFont) {
        // Laid out for another font: a font change would otherwise keep the old widths.
        m_lines.clear();
        m_linesFont = font;
    }
    auto it = m_lines.find(text);
    if (it == m_lines.end()) {
        QStaticText line(text);
        line.setTextFormat(Qt::PlainText);
        line.setPerformanceHint(QStaticText::AggressiveCaching);
        line.prepare(QTransform(), font);
        it = m_lines.insert(text, line);
    }
    return *it;
}

void PlainTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    opt.text.clear();
    // The focus frame goes over the text, as the style lays it.
    const bool focus = opt.state & QStyle::State_HasFocus;
    opt.state &= ~QStyle::State_HasFocus;
    if (!onlyText(opt)) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
    if (!text.isEmpty()) {
        drawText(painter, opt, text);
    }
    if (focus) {
        opt.text = text;
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(opt);
        frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        frame.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group =
            (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        frame.backgroundColor = opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
        painter->restore();
    }
}

void PlainTextDelegate::drawText(QPainter* painter, const QStyleOptionViewItem& opt, const QString& text) const
{
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The colours and margins the style gives an item's text.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role =
        (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    const QStaticText& line = laidOut(text, opt.font);
    if (line.size().width() <= textRect.width()) {
        const QSize size(textRect.width(), qCeil(line.size().height()));
        painter->drawStaticText(
            QStyle::alignedRect(opt.direction, opt.displayAlignment, size, textRect).topLeft(), line);
    } else {
        // A column narrower than its text: cut short as the style does.
        painter->drawText(
            textRect, int(QStyle::visualAlignment(opt.direction, opt.displayAlignment)) | Qt::TextSingleLine,
            opt.fontMetrics.elidedText(text, opt.textElideMode, textRect.width()));
    }
    painter->restore();
}

} // namespace kvor::ui
