#pragma once

#include "common/result.h"
#include "results/chartdata.h"
#include "results/doseunits.h"
#include "results/resultexport.h"
#include "results/resultsfile.h"
#include "results/resulttablemodel.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace kvor::results {

// How the viewer shows the values of a set: the unit of the coefficients, an
// intake whose committed doses stand in a column beside them, and the annual
// dose limit of a worker's ALI. The file and the table model keep the engine's
// text; what is shown, copied and printed is made here from it.
class ValueDisplay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    units::CoefficientScale scale() const { return m_scale; }
    void setScale(units::CoefficientScale scale);

    // The intake as typed ("10 kBq"); an empty text takes the column away. A
    // failure keeps the intake shown before and says why.
    Status setIntake(const QString& text);
    // What the intake box holds beside its unit box: a bare amount takes
    // `boxUnit`, an amount typed with its unit ("10 kBq") keeps it and the
    // unit box is to follow (`unit`). The amount may be written with the
    // decimal separator of `locale` ("1,5") as well as with a point. A
    // refusal takes the column away (no doses of an intake other than the
    // one typed) and says why.
    struct TypedIntake
    {
        Status status;
        std::optional<units::ActivityUnit> unit; // the unit the box is to show
    };
    TypedIntake setTypedIntake(const QString& typed, units::ActivityUnit boxUnit, const QLocale& locale);
    const std::optional<units::Intake>& intake() const { return m_intake; }
    units::DoseUnit doseUnit() const { return m_doseUnit; }
    void setDoseUnit(units::DoseUnit unit);

    // The limit in Sv; anything but a positive number gives the default.
    QString limitSv() const { return m_limitSv; }
    void setLimitSv(const QString& limitSv);

    // The dose quantity of a set from its lines 1 to 4 (Sv when they name none).
    static units::DoseQuantity quantityOf(const std::array<QString, 4>& captions);

    // The set's grid as shown: values in the unit chosen and, with an intake,
    // a last column of committed doses from the committed period (the last
    // column when there is none). "n/a" and every other text that holds no
    // number stay as they are.
    GridData shownGrid(const GridData& grid, units::DoseQuantity quantity) const;

    // The value column the doses are worked out from; -1 when the grid has none.
    static int committedColumn(const GridData& grid);

    // Whether values are shown in another unit than the file's.
    bool converts() const { return m_scale != units::CoefficientScale::PerBq; }
    // The unit of the coefficients shown ("mSv/MBq").
    QString unitName(units::DoseQuantity quantity) const
    {
        return units::coefficientUnitName(m_scale, quantity);
    }

    // The grid's values in the unit chosen, nothing added: what the charts draw.
    GridData convertedGrid(const GridData& grid) const;

    // The grid as copied: as shown, and when converted each value column's
    // heading names the unit ("To age 70 (mSv/MBq)"), as a copied value must
    // not leave without it.
    GridData copiedGrid(const GridData& grid, units::DoseQuantity quantity) const;
    // Lines 1 to 4 with the unit shown in place of the file's ("Unit:
    // mSv/MBq"); a set that names none gets it at the end of line 4 when
    // converted.
    std::array<QString, 4> shownCaptions(const std::array<QString, 4>& captions) const;
    // What the copy of a set carries besides its fields: the intake and the
    // ALI and DAC, a "Name<tab>value" line each; empty when neither is shown.
    QString extraFieldsText(const std::array<QString, 4>& captions, const GridData& grid) const;
    // Ctrl+C and Copy with set of the chosen cells (grid coordinates of the
    // shown grid), in the unit shown, with the intake's dose column.
    // The program's `notices` of the set go with them (results::copiedText).
    QString copiedText(const std::array<QString, 4>& captions, const GridData& grid, const QList<QPoint>& cells,
                       bool withSet, const QStringList& notices = {}) const;
    // Copy Set: the whole set as shown, with its `notices`.
    QString setText(const std::array<QString, 4>& captions, const GridData& grid,
                    const QStringList& notices = {}) const;

    // A set as the chart draws it: values and unit as shown.
    ChartSet chartSet(ChartSet set) const;

    // What an export writes: the unit and the intake shown, and the ALI and
    // DAC columns when `withAnnualLimit`.
    ValueForm exportForm(bool withAnnualLimit) const;

    // ALI and DAC of a worker's set; none for a set that has none (not a
    // worker, not in Sv, no effective committed dose).
    std::optional<units::AnnualLimit> annualLimit(const std::array<QString, 4>& captions,
                                                  const GridData& grid) const;
    // ALI and DAC of a worker's set, in words, or empty for a set that has
    // none (not a worker, not in Sv, no effective committed dose).
    QString annualLimitText(const std::array<QString, 4>& captions, const GridData& grid) const;

    // "Dose Coefficients (mSv/MBq)".
    QString title(units::DoseQuantity quantity) const;

signals:
    void changed();

private:
    units::CoefficientScale m_scale = units::CoefficientScale::PerBq;
    std::optional<units::Intake> m_intake;
    units::DoseUnit m_doseUnit = units::DoseUnit::Sv;
    QString m_limitSv = QString::fromLatin1(units::kDefaultAnnualLimitSv);
};

// The table of the set shown, as the viewer shows it: the source's grid
// through a ValueDisplay, which keeps the engine's text. It follows both: a
// new grid in the source, a change of unit or intake. Its fixed rows and
// columns are the source's, so a cell of it is at the same grid coordinates
// as in the source; the dose column, when there is one, is the last.
class ShownTableModel : public ResultTableModel
{
    Q_OBJECT
public:
    // `captions` is the source's set's lines 1 to 4 (they name its unit);
    // it, `source` and `display` outlive this model.
    ShownTableModel(const ResultTableModel& source, const std::array<QString, 4>& captions,
                    const ValueDisplay& display, QObject* parent = nullptr);

    const ResultTableModel& source() const { return m_source; }
    // The model column of the committed doses; -1 without an intake.
    int doseColumn() const;
    units::DoseQuantity quantity() const { return ValueDisplay::quantityOf(m_captions); }

    // Headings name the unit (on a line of their own) when converted; the
    // dose column's heading says of which intake in its tool tip. A screen
    // reader hears them without the padding blanks.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A screen reader hears a cell with its row label, its heading and the
    // unit shown ("Lungs, 50 years: 3.2E-09 Sv/Bq"); the grid shows the value.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void update();

    const ResultTableModel& m_source;
    const std::array<QString, 4>& m_captions;
    const ValueDisplay& m_display;
};

} // namespace kvor::results
