#pragma once

#include "results/resultsfile.h"
#include "results/setfields.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <optional>
#include <vector>

namespace kvor::results {

// What the list of sets shows of one set.
struct SetSummary
{
    int number = 0;
    std::array<QString, 4> lines;               // title and the three description lines
    std::array<QString, kSetFieldCount> fields; // read from the four lines; empty when not written as pairs
    QString effectiveDose;                      // of the last period column holding a value; empty: none does
    double effectiveDoseValue = 0;
    bool hasValue = false;
    QString searchText; // the four lines and the dose, blanks run together, lower case, for the filter

    const QString& field(SetField f) const { return fields[static_cast<size_t>(f)]; }
};

// The value of the last period column of an effective-dose line that holds a
// number ("n/a" and blanks hold none). False when no column does.
bool lastEffectiveDose(const QByteArray& effectiveDoseLine, QString& text, double& value);

// The summary of one set from its first four lines and its effective-dose line.
SetSummary summarizeSet(int number, const std::array<QByteArray, 4>& lines,
                        const QByteArray& effectiveDoseLine);

enum class SetListOutcome
{
    Ok,
    Failed // the file could not be read or changed while being read
};

// One summary per set of the index, reading only lines 1 to 4 and the
// effective-dose line of each set.
SetListOutcome readSetList(QIODevice& device, const SetIndex& index, std::vector<SetSummary>& out);

// One part of what is typed into the filter: a word, a phrase in quotes, or
// either after `name:` to look in one field only.
struct FilterTerm
{
    enum Scope
    {
        AnyText,
        OneField,
        SetNumber
    };
    Scope scope = AnyText;
    SetField field = SetField::Nuclide;
    QString text; // lower case, blanks run together
};

// The terms of a filter text. Words and phrases are matched as whole words;
// a `name:` that names no field stays part of a plain word.
QList<FilterTerm> parseFilter(const QString& typed);

// Whether `term` (lower case) stands in `text` (lower case) as whole words:
// neither a letter or digit nor a decimal point inside a number continues it
// on either side, so "1" is not found in "15", "f1" or "1.0".
bool containsWholeWords(QStringView text, QStringView term);

bool setMatches(const SetSummary& set, const QList<FilterTerm>& terms);

// All the sets of the results file, one row each, one column per field.
class ResultSetListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        SetColumn,
        NuclideColumn,
        SubjectColumn,
        AgeColumn,
        RouteColumn,
        AmadColumn,
        TypeColumn,
        FormColumn,
        F1Column,
        UnitColumn,
        EffectiveDoseColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The field a column shows; none for the set number and the dose.
    static std::optional<SetField> fieldOf(int column);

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

// Narrows the list to the sets holding every term of the filter text and
// sorts numbers as numbers, sets without a value last whichever way.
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
    QString m_typed;
    QList<FilterTerm> m_terms;
};

} // namespace kvor::results
