/*
 * Keeps the batch as a list of lines, each a command text and a viewer text, and presents it as a
 * flat two-column table model with a single selection model that it creates and owns. Edits go
 * through append, replace, removeAt and removeLines. Each wraps its change in the model's
 * begin/end notifications, and all but removeLines then move the current line with select. Viewer
 * tool tips are built on demand from the command text plus, once a coverage table is set, its cell
 * count. The Run and Save flags share one change signal.
 */
#include "request/batch.h"

#include "request/linewords.h"
#include "request/tablecoverage.h"

#include <QItemSelectionModel>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace kvor {

// The selection model is made over this model and parented to it, so every view given it shares
// one current line and one selection.
BatchModel::BatchModel(QObject* parent) : QAbstractTableModel(parent), m_selection(new QItemSelectionModel(this, this))
{
}

int BatchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

int BatchModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const BatchLine& line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == CommandColumn ? line.command : line.viewer;
    case Qt::ToolTipRole:
        // Lines whose viewer texts look alike are told apart by their command line.
        if (index.column() == ViewerColumn && !line.command.isEmpty()) {
            const QString count = cellCountText(index.row());
            const QString words = describeCommandLine(line.command);
            return count.isEmpty() ? words : words + QLatin1Char('\n') + count;
        }
        return {};
    default:
        return {};
    }
}

void BatchModel::setCoverage(std::shared_ptr<const TableCoverage> coverage)
{
    m_coverage = std::move(coverage);
    if (!m_lines.isEmpty()) {
        // Each viewer tool tip may carry a coverage count, so every viewer cell is announced
        // changed, for the tool-tip role only; with no lines there is no range to announce.
        emit dataChanged(index(0, ViewerColumn), index(size() - 1, ViewerColumn), {Qt::ToolTipRole});
    }
}

QString BatchModel::cellCountText(int row) const
{
    // No coverage, a table not yet loaded, a row out of range or a line without a command all give
    // an empty text, which data() treats as no count.
    if (!m_coverage || !m_coverage->isLoaded() || row < 0 || row >= size() || m_lines.at(row).command.isEmpty()) {
        return {};
    }
    const TableCoverage::Cells cells = m_coverage->cellsOf(m_lines.at(row).command);
    if (cells.total == 0) {
        return {};
    }
    const QLocale locale;
    // Numbers follow the default locale, so in an English locale 1234 held of 5000 reads "1,234 of
    // 5,000".
    return tr("%1 of %2 cells hold values").arg(locale.toString(cells.held), locale.toString(cells.total));
}

QStringList BatchModel::commandLines() const
{
    QStringList out;
    out.reserve(m_lines.size());
    for (const BatchLine& line : m_lines) {
        out.append(line.command);
    }
    return out;
}

QStringList BatchModel::viewerLines() const
{
    QStringList out;
    out.reserve(m_lines.size());
    for (const BatchLine& line : m_lines) {
        out.append(line.viewer);
    }
    return out;
}

QStringList BatchModel::engineLines() const
{
    QStringList out;
    out.reserve(m_lines.size());
    for (const BatchLine& line : m_lines) {
        // Empty commands are dropped, so this list can be shorter than the batch and its positions
        // need not match row numbers.
        if (!line.command.isEmpty()) {
            out.append(line.command);
        }
    }
    return out;
}

int BatchModel::currentRow() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QList<int> BatchModel::chosenRows() const
{
    // A view chooses the cells of its own column, the model whole rows: the
    // rows of either count.
    QList<int> rows;
    for (const QModelIndex& index : m_selection->selectedIndexes()) {
        rows.append(index.row());
    }
    // Each chosen row appears once per selected column, so sorting and dropping repeats leaves one
    // entry per row: rows 3 and 1 in both columns give 3,3,1,1, then 1,1,3,3, then 1,3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() && currentRow() >= 0) {
        rows.append(currentRow());
    }
    return rows;
}

void BatchModel::setRunEnabled(bool enabled)
{
    if (m_runEnabled != enabled) {
        m_runEnabled = enabled;
        emit enabledChanged();
    }
}

void BatchModel::setSaveEnabled(bool enabled)
{
    if (m_saveEnabled != enabled) {
        m_saveEnabled = enabled;
        emit enabledChanged();
    }
}

void BatchModel::append(const QString& commandLine, const QString& viewerLine)
{
    const int row = size();
    beginInsertRows({}, row, row);
    m_lines.append({commandLine, viewerLine});
    endInsertRows();
    // Selecting after endInsertRows lets index() see the new row; before it, the row would be out
    // of range and select would clear the selection.
    select(row);
}

void BatchModel::replace(const QList<BatchLine>& lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
    // The reset drops the selection's indexes, so the first line is made current again, or the
    // selection is cleared when no line is left.
    select(m_lines.isEmpty() ? -1 : 0);
}

void BatchModel::replace(const QStringList& commandLines, const QStringList& viewerLines)
{
    QList<BatchLine> lines;
    const qsizetype count = std::max(commandLines.size(), viewerLines.size());
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // QStringList::value gives an empty string past the end, so three command lines and two
        // viewer lines make a third line with an empty viewer text.
        lines.append({commandLines.value(i), viewerLines.value(i)});
    }
    replace(lines);
}

void BatchModel::removeAt(int p)
{
    if (p < 0 || p >= size()) {
        return;
    }
    // Read before removal, since the removal notifications can move or drop the selection model's
    // current index.
    const int current = currentRow();
    beginRemoveRows({}, p, p);
    m_lines.removeAt(p);
    endRemoveRows();
    // The selection keeps its number and is only pulled back from past the end.
    select(std::min(current, size() - 1));
}

void BatchModel::removeLines(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the end, so that the rows still to go keep their numbers; a run of
    // neighbours goes as one removal.
    for (qsizetype i = 0; i < rows.size();) {
        const int last = rows.at(i);
        qsizetype j = i;
        // Extends the run while the next row is one lower: rows 5,4,2 give the run 4..5 first,
        // then 2..2.
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) - 1) {
            ++j;
        }
        const int first = rows.at(j);
        i = j + 1;
        // A run reaching outside the list is passed over whole: with seven lines, rows 7,6 remove
        // nothing.
        if (first < 0 || last >= size()) {
            continue;
        }
        beginRemoveRows({}, first, last);
        m_lines.remove(first, last - first + 1);
        endRemoveRows();
    }
}

void BatchModel::select(int row)
{
    // The current index is in the column the user sees, so that the shown
    // list draws its focus on it; the selection takes the whole line.
    const QModelIndex index = this->index(row, ViewerColumn);
    if (!index.isValid()) {
        m_selection->clear();
        return;
    }
    const bool alone = m_selection->selectedRows(ViewerColumn) == QModelIndexList{index} &&
                       m_selection->selectedIndexes().size() == ColumnCount;
    // Nothing changes when the row is already current and is the only selected row with just its
    // two cells selected, so a repeated select emits no selection signals.
    if (index != m_selection->currentIndex() || !alone) {
        // ClearAndSelect with Rows drops any other selection and selects every column of the row
        // while making the viewer cell current.
        m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

} // namespace kvor
