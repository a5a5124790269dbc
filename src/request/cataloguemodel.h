#pragma once

#include "request/catalogue.h"

#include <QAbstractTableModel>

namespace kvor {

// The catalogue as the list view shows it: one row a nuclide, in catalogue
// order, with five columns (Z, Element, Symbol, A, Half-life).
class CatalogueTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        AtomicNumber,
        Element,
        Symbol,
        Mass,
        HalfLife,
        ColumnCount
    };

    explicit CatalogueTableModel(QObject* parent = nullptr);

    const Catalogue& catalogue() const { return m_catalogue; }
    // Fills the model from the built-in rows.
    void load();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Catalogue m_catalogue;
};

} // namespace kvor
