/*
 * Presents one GridData as a Qt table model: the grid's first row supplies the horizontal
 * headings, its first column the vertical headings, and the remaining cells are the items, shifted
 * by gridRow and gridColumn. setGrid replaces the whole grid under a model reset, so attached
 * views reread every count and cell.
 */
#include "results/resulttablemodel.h"

namespace kvor::results {

void ResultTableModel::setGrid(const GridData& grid)
{
    beginResetModel();
    m_grid = grid;
    endResetModel();
    // A heading view keeps the height it measured while the number of its
    // sections stays; told that the headings changed, it measures them again
    // (two lines under a unit change, one without).
    if (columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

QString ResultTableModel::cornerText() const
{
    // Cell (0,0) lies above the row labels only when the grid has both a fixed row and a fixed
    // column; otherwise the corner is empty.
    return m_grid.fixedRows > 0 && m_grid.fixedCols > 0 ? m_grid.cells.at(0).at(0) : QString();
}

int ResultTableModel::rowCount(const QModelIndex& parent) const
{
    // Clamped so a grid with fewer rows than fixed rows gives 0, not a negative count; rows 5 with
    // fixedRows 1 gives 4 items.
    return parent.isValid() ? 0 : std::max(0, m_grid.rows - m_grid.fixedRows);
}

int ResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_grid.cols - m_grid.fixedCols);
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return m_grid.cells.at(gridRow(index.row())).at(gridColumn(index.column()));
    }
    return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        if (m_grid.fixedRows == 0 || section >= columnCount()) {
            return {};
        }
        // Only the grid's first row is used as the heading; with one fixed column, section 0 reads
        // cells[0][1].
        return m_grid.cells.at(0).at(gridColumn(section));
    }
    if (m_grid.fixedCols == 0 || section >= rowCount()) {
        return {};
    }
    return m_grid.cells.at(gridRow(section)).at(0);
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace kvor::results
