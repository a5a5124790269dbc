#pragma once

#include "common/result.h"
#include "results/doseunits.h"
#include "results/resultsfile.h"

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

} // namespace kvor::results
