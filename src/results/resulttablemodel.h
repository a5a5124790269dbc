#pragma once

#include "results/resultsfile.h"

#include <QAbstractTableModel>

namespace kvor::results {

// The table of the set shown, for Grid1. The grid's fixed heading row and
// row-label column are the model's header sections, so a view keeps them in
// sight however far it scrolls; the other cells are the model's items. Every
// text is the reader's, blanks kept.
class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(const GridData& grid);
    const GridData& grid() const { return m_grid; }

    // The cell above the row labels (the label column's heading).
    QString cornerText() const;

    // Grid coordinates of an item of this model.
    int gridRow(int row) const { return row + m_grid.fixedRows; }
    int gridColumn(int column) const { return column + m_grid.fixedCols; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    GridData m_grid;
};

} // namespace kvor::results
