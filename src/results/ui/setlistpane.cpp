/*
 * A filter line and a sortable table over the shared set filter model. Typing narrows the model
 * and announces how many sets are left. A change of current row is reported as setChosen, and
 * selection changes pass straight through as selectedSetsChanged. followSet works the other way,
 * moving the current row to the set the window shows; m_following is raised around that move so
 * that the row handler does not send setChosen back. selectedSets reads the selection ranges and
 * maps each row through the filter model to a set number.
 */
#include "results/ui/setlistpane.h"

#include "common/ui/accessible.h"
#include "results/resultsetlist.h"
#include "results/ui/resultviewerstyle.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace kvor::ui {

SetListPane::SetListPane(results::ResultSetFilterModel& sets, QWidget* parent) : QWidget(parent), m_sets(sets)
{
    using results::ResultSetListModel;
    setObjectName(QStringLiteral("paneSets"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("txtFilterSets"));
    m_filter->setPlaceholderText(tr("Words, \"a phrase\" or field:value, such as age:1 year type:F"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setAccessibleName(tr("Filter the sets"));
    layout->addWidget(m_filter);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("lstResultSets"));
    m_list->setAccessibleName(tr("List of sets"));
    m_list->setModel(&m_sets);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    viewerstyle::compactRows(m_list);
    m_list->horizontalHeader()->setSortIndicatorShown(true);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->setSortingEnabled(true);
    // The rows start in set order, and the header shows that sort.
    m_list->sortByColumn(ResultSetListModel::SetColumn, Qt::AscendingOrder);
    // Each column as wide as what it usually holds, so that every field is in
    // sight at the window's first size; the full lines are the rows' tool tip.
    const QFontMetrics metrics(m_list->font());
    // One sample per column, in column order, and there must be exactly ColumnCount of them. Each
    // column gets the wider of its sample and its heading plus two average characters, then two
    // more characters of padding. For example, a 40 px sample, a 30 px heading and a 6 px average
    // character give max(40, 42) + 12 = 54 px.
    const char* widest[ResultSetListModel::ColumnCount] = {"00000",      "Pu-239m", "Adult Worker", "3 month",
                                                           "Inhalation", "10.0 um", "Type",         "Vapour",
                                                           "0.001",      "Sv/Bq",   "1.23E-09"};
    QHeaderView* header = m_list->horizontalHeader();
    // The user may still drag each column, and the last one takes whatever width is left.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    for (int c = 0; c < ResultSetListModel::ColumnCount; ++c) {
        const QString heading = m_sets.headerData(c, Qt::Horizontal).toString();
        const int text = std::max(metrics.horizontalAdvance(QLatin1String(widest[c])),
                                  metrics.horizontalAdvance(heading) + metrics.averageCharWidth() * 2);
        m_list->setColumnWidth(c, text + metrics.averageCharWidth() * 2);
    }
    layout->addWidget(m_list, 1);

    // rowCount of the filter model is what passes the words, and the source model's count is the
    // total; with no source model the total reads 0.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_sets.setFilterWords(text);
        // What the filter leaves, told to whoever cannot see the list shrink.
        announce(m_filter, tr("%1 of %2 sets")
                               .arg(m_sets.rowCount())
                               .arg(m_sets.sourceModel() ? m_sets.sourceModel()->rowCount() : 0));
    });
    // setAt maps the view row to a set number through the filter model, so sorting and filtering
    // do not change which set is sent.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_following) {
            emit setChosen(m_sets.setAt(m_list->currentIndex().row()));
        }
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SetListPane::selectedSetsChanged);
}

QList<int> SetListPane::selectedSets() const
{
    // By the ranges of the choice: asking each row whether all its columns
    // are chosen takes a tenth of a second when all 20,000 are.
    QList<int> out;
    const QItemSelection ranges = m_list->selectionModel()->selection();
    for (const QItemSelectionRange& range : ranges) {
        // The range bounds are inclusive. Ranges can overlap on a row, so the same set may be
        // appended twice: rows 2–3 and 3–5 give 2, 3, 3, 4, 5.
        for (int row = range.top(); row <= range.bottom(); ++row) {
            out.append(m_sets.setAt(row));
        }
    }
    // Sorting puts the numbers in set order, not view order, and unique then drops the repeats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void SetListPane::followSet(int number)
{
    // A hidden pane leaves its current row as it is.
    if (!isVisible()) {
        return;
    }
    const int row = m_sets.rowOfSet(number);
    const QModelIndex current = m_list->currentIndex();
    // A set that the filter hides, or that is absent, gives a negative row and is skipped; a row
    // already current is not selected again.
    if (row < 0 || (current.isValid() && current.row() == row)) {
        return;
    }
    m_following = true;
    const QModelIndex index = m_sets.index(row, 0);
    // Several sets chosen for comparing stay chosen; a single one follows.
    const bool several = m_list->selectionModel()->selectedRows().size() > 1;
    m_list->selectionModel()->setCurrentIndex(index, several ? QItemSelectionModel::NoUpdate
                                                             : QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    // The new current row is scrolled into view even when the selection is kept.
    m_list->scrollTo(index);
    // Lowered only after the move, so the currentRowChanged emitted inside setCurrentIndex was
    // ignored.
    m_following = false;
}

void SetListPane::focusFilter()
{
    // What was typed before is chosen, so that new words replace it.
    m_filter->setFocus(Qt::ShortcutFocusReason);
    m_filter->selectAll();
}

} // namespace kvor::ui
