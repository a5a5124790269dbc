#include "app/ui/plaintextdelegate.h"

#include <QApplication>
#include <QPainter>

namespace kvor::ui {

const QStaticText& PlainTextDelegate::laidOut(const QString& text, const QFont& font) const
{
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
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty()) {
        return;
    }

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
