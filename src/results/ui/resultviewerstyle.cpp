/*
 * 214: Small helpers for the viewer's looks: a copy of a font at a given size and weight, and
 * table rows fixed at one line of text.
 */
#include "results/ui/resultviewerstyle.h"

#include <QHeaderView>
#include <QTableView>

namespace kvor::ui::viewerstyle {

QFont sized(QFont font, qreal points, bool bold)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void compactRows(QTableView* view)
{
    const int height = view->fontMetrics().height() + 4;
    view->verticalHeader()->setMinimumSectionSize(height);
    view->verticalHeader()->setDefaultSectionSize(height);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

} // namespace kvor::ui::viewerstyle
