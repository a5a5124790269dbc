#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace kvor::ui {

// Paints an item's text as one plain line: the style draws the item's panel,
// selection and focus, this draws the text. The style's own way lays the
// text of every cell out afresh on every paint, which was most of what
// repainting the catalogue cost on each keystroke; here each distinct text is
// laid out once. For views of plain, single-line texts without icons.
class PlainTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void drawText(QPainter* painter, const QStyleOptionViewItem& opt, const QString& text) const;
    const QStaticText& laidOut(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> m_lines;
    mutable QFont m_linesFont;
};

} // namespace kvor::ui
