#pragma once

#include "common/result.h"
#include "results/doseunits.h"
#include "results/resultsfile.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kvor::results {

// The intake worksheet: several intakes of one person, each a result set and
// an amount, with each intake's committed doses and their totals. A total is
// a number only when every one of its terms is; otherwise it says which term
// is missing and is never summed from the others.
class IntakeWorksheet : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        SetColumn,
        RequestColumn,
        IntakeColumn,
        EffectiveDoseColumn,
        ColumnCount
    };

    struct Row
    {
        int set = 0;
        std::array<QString, 4> captions;
        GridData grid;
        units::Intake intake;
    };

    // One total: the organ (or "Effective dose"), the sum in the dose unit,
    // or why there is none.
    struct Total
    {
        QString organ;
        std::optional<QString> value;
        QString missing;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Adds an intake of the set whose lines 1 to 4 and grid are given; the
    // amount as typed ("1 kBq"). Refused, with the reason, for an amount that
    // is not an intake or a set without a table.
    Status addRow(int set, const std::array<QString, 4>& captions, const GridData& grid, const QString& amount);
    Status setAmount(int row, const QString& amount);
    void removeRow(int row);
    void clear();
    const QList<Row>& rows() const { return m_rows; }

    units::DoseUnit doseUnit() const { return m_doseUnit; }
    void setDoseUnit(units::DoseUnit unit);

    // The committed dose of row `row` for the organ (or "Effective dose"), as
    // the engine writes numbers, or the cell as it stands ("n/a"); none when
    // the set has no such row.
    std::optional<QString> dose(int row, const QString& organ) const;
    // The committed effective dose first, then each organ in the order met.
    QList<Total> totals() const;

    // Saved as text beside the results file (Latin-1, CR LF): a heading line,
    // then one line per intake: set number, amount, unit, the set's title.
    QByteArray saved() const;
    // Reads a saved worksheet; `readSet` gives the lines 1 to 4 and grid of a
    // set by number (false when the file has no such set). Anything wrong is
    // refused with the line and the reason, and the worksheet stays as it was.
    Status load(const QByteArray& bytes,
                const std::function<bool(int set, std::array<QString, 4>& captions, GridData& grid)>& readSet);
    // The intakes and totals as CSV (UTF-8, CR LF, as the export).
    QByteArray csv() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The intakes or the unit changed: the totals are to be shown again.
    void totalsChanged();

private:
    QList<Row> m_rows;
    units::DoseUnit m_doseUnit = units::DoseUnit::mSv;
};

// The sum of numbers in the engine's form, exactly, rounded to the coarsest
// decimal place among them; none when any is not a number.
std::optional<QString> exactSum(const QStringList& terms);

} // namespace kvor::results
