#pragma once

#include "results/resultsfile.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <vector>

namespace kvor::results {

// What the list of sets shows of one set.
struct SetSummary
{
    int number = 0;
    std::array<QString, 4> lines; // title and the three description lines
    QString effectiveDose;        // of the last period column holding a value; empty: none does
    double effectiveDoseValue = 0;
    bool hasValue = false;
    QString searchText; // every shown text in lower case, for the filter
};

// The value of the last period column of an effective-dose line that holds a
// number ("n/a" and blanks hold none). False when no column does.
bool lastEffectiveDose(const QByteArray& effectiveDoseLine, QString& text, double& value);

enum class SetListOutcome
{
    Ok,
    Failed // the file could not be read or changed while being read
};

// One summary per set of the index, reading only lines 1 to 4 and the
// effective-dose line of each set.
SetListOutcome readSetList(QIODevice& device, const SetIndex& index, std::vector<SetSummary>& out);

// All the sets of the results file, one row each.
class ResultSetListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        SetColumn,
        TitleColumn,
        Line1Column,
        Line2Column,
        Line3Column,
        EffectiveDoseColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setSets(std::vector<SetSummary> sets);
    const std::vector<SetSummary>& sets() const { return m_sets; }
    // Row of a set number, -1 when not listed.
    int rowOfSet(int number) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<SetSummary> m_sets;
};

// Narrows the list to the sets holding every word of the filter text (any
// letter case, anywhere in the row) and sorts numbers as numbers.
class ResultSetFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ResultSetFilterModel(QObject* parent = nullptr);

    void setFilterWords(const QString& text);
    // Set number of a row of this model, 0 for none.
    int setAt(int row) const;
    int rowOfSet(int number) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const ResultSetListModel* list() const;
    QStringList m_words;
};

} // namespace kvor::results
