/*
 * Presents a Catalogue as a read-only flat table, one model row per catalogue row in catalogue
 * order and one column per field. Rows appear only after load, which wraps the reload in a model
 * reset so attached views fetch everything again.
 */
#include "request/cataloguemodel.h"

#include <QCoreApplication>

namespace kvor {

CatalogueTableModel::CatalogueTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void CatalogueTableModel::load()
{
    beginResetModel();
    m_catalogue.loadCatalogue();
    endResetModel();
}

int CatalogueTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_catalogue.count();
}

int CatalogueTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CatalogueTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // Model rows count from 0 and index straight into the rows list, unlike Catalogue::row, which
    // counts from 1.
    const CatalogueRow& row = m_catalogue.rows().at(index.row());
    switch (index.column()) {
    case AtomicNumber:
        return row.atomicNumber;
    case Element:
        return row.element;
    case Symbol:
        return row.symbol;
    case Mass:
        return row.mass;
    case HalfLife:
        return row.halfLife;
    default:
        return {};
    }
}

QVariant CatalogueTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; every other role or orientation gets an empty
    // value.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    switch (section) {
    case AtomicNumber:
        // Z and A stay untranslated symbols, while the word headers are translated under the
        // model's context.
        return QStringLiteral("Z");
    case Element:
        return QCoreApplication::translate("CatalogueTableModel", "Element");
    case Symbol:
        return QCoreApplication::translate("CatalogueTableModel", "Symbol");
    case Mass:
        return QStringLiteral("A");
    case HalfLife:
        return QCoreApplication::translate("CatalogueTableModel", "Half-life");
    default:
        return {};
    }
}

} // namespace kvor
