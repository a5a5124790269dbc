#include "request/batch.h"

#include "request/linewords.h"
#include "request/tablecoverage.h"

#include <QItemSelectionModel>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace kvor {
namespace {
int currentRow(const QItemSelectionModel* selection)
{
    const QModelIndex current = selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Makes `row` the current and only selected line, or clears both when the
// row is not in the list.
void selectRow(QItemSelectionModel* selection, int row)
{
    const QModelIndex index = selection->model()->index(row, 0);
    if (!index.isValid()) {
        selection->clear();
    } else if (index != selection->currentIndex() || !selection->isSelected(index)) {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
}
} // namespace

BatchLineModel::BatchLineModel(const BatchModel& batch, Lines lines, QObject* parent)
    : QAbstractListModel(parent), m_batch(batch), m_lines(lines)
{
}

const QStringList& BatchLineModel::lines() const
{
    return m_lines == Lines::Commands ? m_batch.commandLines() : m_batch.viewerLines();
}

int BatchLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lines().size());
}

QVariant BatchLineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return lines().at(row);
    case Qt::ToolTipRole:
        // Lines whose viewer texts look alike are told apart by their command line.
        if (m_lines == Lines::Viewers && row < m_batch.commandLines().size()) {
            const QString count = m_batch.cellCountText(row);
            const QString words = describeCommandLine(m_batch.commandLines().at(row));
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
    if (!m_viewers.isEmpty()) {
        emit m_viewerModel.dataChanged(m_viewerModel.index(0), m_viewerModel.index(int(m_viewers.size()) - 1),
                                       {Qt::ToolTipRole});
    }
}

QString BatchModel::cellCountText(int row) const
{
    if (!m_coverage || !m_coverage->isLoaded() || row < 0 || row >= m_commands.size()) {
        return {};
    }
    const TableCoverage::Cells cells = m_coverage->cellsOf(m_commands.at(row));
    if (cells.total == 0) {
        return {};
    }
    const QLocale locale;
    return tr("%1 of %2 cells hold values").arg(locale.toString(cells.held), locale.toString(cells.total));
}

BatchModel::BatchModel(QObject* parent)
    : QObject(parent), m_commandModel(*this, BatchLineModel::Lines::Commands),
      m_viewerModel(*this, BatchLineModel::Lines::Viewers),
      m_commandSelectionModel(new QItemSelectionModel(&m_commandModel, this)),
      m_viewerSelectionModel(new QItemSelectionModel(&m_viewerModel, this))
{
}

int BatchModel::commandSelection() const
{
    return currentRow(m_commandSelectionModel);
}

int BatchModel::viewerSelection() const
{
    return currentRow(m_viewerSelectionModel);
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
    const int commandRow = static_cast<int>(m_commands.size());
    m_commandModel.beginInsertRows({}, commandRow, commandRow);
    m_commands.append(commandLine);
    m_commandModel.endInsertRows();
    const int viewerRow = static_cast<int>(m_viewers.size());
    m_viewerModel.beginInsertRows({}, viewerRow, viewerRow);
    m_viewers.append(viewerLine);
    m_viewerModel.endInsertRows();
    if (commandRow < viewerRow) {
        // A stored batch left more viewer lines than command lines: the viewer line
        // already at the new command line's number now tells it in its tool tip.
        emit m_viewerModel.dataChanged(m_viewerModel.index(commandRow), m_viewerModel.index(commandRow),
                                       {Qt::ToolTipRole});
    }
    // Both lists select the new command line's number, as they always have.
    selectRow(m_commandSelectionModel, commandRow);
    selectRow(m_viewerSelectionModel, commandRow);
}

void BatchModel::replace(const QStringList& commandLines, const QStringList& viewerLines)
{
    m_commandModel.beginResetModel();
    m_viewerModel.beginResetModel();
    m_viewers = viewerLines;
    m_commands = commandLines;
    m_viewerModel.endResetModel();
    m_commandModel.endResetModel();
    if (m_commands.isEmpty()) {
        select(-1, -1);
    } else {
        select(0, 0);
    }
}

void BatchModel::removeAt(int p)
{
    const int command = commandSelection();
    const int viewer = viewerSelection();
    if (p >= 0 && p < m_commands.size()) {
        m_commandModel.beginRemoveRows({}, p, p);
        m_commands.removeAt(p);
        m_commandModel.endRemoveRows();
    }
    if (p >= 0 && p < m_viewers.size()) {
        m_viewerModel.beginRemoveRows({}, p, p);
        m_viewers.removeAt(p);
        m_viewerModel.endRemoveRows();
    }
    // The selection keeps its number and is only pulled back from past the end.
    select(std::min(command, static_cast<int>(m_commands.size()) - 1),
           std::min(viewer, static_cast<int>(m_viewers.size()) - 1));
}

void BatchModel::removeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the end, so that the rows still to go keep their numbers; a run of
    // neighbours goes as one removal.
    auto removeFrom = [&rows](BatchLineModel& model, QStringList& lines) {
        for (qsizetype i = 0; i < rows.size();) {
            const int last = rows.at(i);
            qsizetype j = i;
            while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) - 1) {
                ++j;
            }
            const int first = rows.at(j);
            i = j + 1;
            if (first < 0 || last >= lines.size()) {
                continue;
            }
            model.beginRemoveRows({}, first, last);
            lines.remove(first, last - first + 1);
            model.endRemoveRows();
        }
    };
    removeFrom(m_commandModel, m_commands);
    removeFrom(m_viewerModel, m_viewers);
}

QList<int> BatchModel::chosenViewerRows() const
{
    QList<int> rows;
    const QModelIndexList selected = m_viewerSelectionModel->selectedRows();
    rows.reserve(selected.size());
    for (const QModelIndex& index : selected) {
        rows.append(index.row());
    }
    if (rows.isEmpty() && viewerSelection() >= 0) {
        rows.append(viewerSelection());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void BatchModel::select(int commandIndex, int viewerIndex)
{
    selectRow(m_commandSelectionModel, commandIndex);
    selectRow(m_viewerSelectionModel, viewerIndex);
}

void BatchModel::setViewerSelection(int index)
{
    if (index >= 0 && index < m_viewers.size()) {
        selectRow(m_viewerSelectionModel, index);
    }
}

} // namespace kvor
