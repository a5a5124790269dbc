#pragma once

#include <QFont>

class QTableView;

// Measures and looks shared by the parts of the result viewer.
namespace kvor::ui::viewerstyle {

// The window's design sizes are in twips (1/1440 inch); the window works in pixels.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

// `font` at `points`, bold or not.
QFont sized(QFont font, qreal points, bool bold = false);

// Rows as tall as a line of text: a set's table and the list of sets show
// many at once.
void compactRows(QTableView* view);

} // namespace kvor::ui::viewerstyle
