#include "results/valuedisplay.h"

#include "results/setfields.h"


namespace kvor::results {

void ValueDisplay::setScale(units::CoefficientScale scale)
{
    if (m_scale != scale) {
        m_scale = scale;
        emit changed();
    }
}

Status ValueDisplay::setIntake(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        if (m_intake) {
            m_intake.reset();
            emit changed();
        }
        return {};
    }
    const Result<units::Intake> intake = units::parseIntake(text);
    if (!intake) {
        return intake.status();
    }
    m_intake = intake.value();
    emit changed();
    return {};
}

void ValueDisplay::setDoseUnit(units::DoseUnit unit)
{
    if (m_doseUnit != unit) {
        m_doseUnit = unit;
        emit changed();
    }
}

void ValueDisplay::setLimitSv(const QString& limitSv)
{
    const QString limit = units::annualLimitOrDefault(limitSv);
    if (m_limitSv != limit) {
        m_limitSv = limit;
        emit changed();
    }
}

units::DoseQuantity ValueDisplay::quantityOf(const std::array<QString, 4>& captions)
{
    const SetFields fields = parseSetFields(captions);
    return units::quantityOfUnitField(fields.value(SetField::Unit)).value_or(units::DoseQuantity::Sievert);
}

int ValueDisplay::committedColumn(const GridData& grid)
{
    if (grid.rows < 1 || grid.cols < 2) {
        return -1;
    }
    for (int c = 1; c < grid.cols; ++c) {
        if (grid.cells[0][c].trimmed().startsWith(QStringLiteral("To age 70"), Qt::CaseInsensitive)) {
            return c;
        }
    }
    return grid.cols - 1;
}

GridData ValueDisplay::shownGrid(const GridData& grid, units::DoseQuantity quantity) const
{
    GridData shown = grid;
    if (grid.rows < 1) {
        return shown;
    }
    if (m_scale != units::CoefficientScale::PerBq) {
        for (int r = grid.fixedRows; r < grid.rows; ++r) {
            for (int c = std::max(1, grid.fixedCols); c < grid.cols; ++c) {
                shown.cells[r][c] = units::convertCoefficient(grid.cells[r][c], m_scale);
            }
        }
    }
    const int committed = committedColumn(grid);
    if (m_intake && committed > 0) {
        const QString doseUnit = units::doseUnitName(m_doseUnit, quantity);
        shown.cols += 1;
        for (int r = 0; r < grid.rows; ++r) {
            const QString cell =
                r < grid.fixedRows ? tr("Dose (%1)").arg(doseUnit)
                                   : units::doseFromIntake(grid.cells[r][committed], *m_intake, m_doseUnit);
            shown.cells[r].append(cell.rightJustified(kValueChars));
        }
    }
    return shown;
}

QString ValueDisplay::annualLimitText(const std::array<QString, 4>& captions, const GridData& grid) const
{
    const SetFields fields = parseSetFields(captions);
    if (fields.value(SetField::Subject).compare(QStringLiteral("Adult Worker"), Qt::CaseInsensitive) != 0 ||
        quantityOf(captions) != units::DoseQuantity::Sievert || grid.rows < 2) {
        return {};
    }
    const int committed = committedColumn(grid);
    if (committed < 1 || !grid.cells.last().value(0).trimmed().startsWith(QStringLiteral("Effective dose"))) {
        return {};
    }
    const auto ali = units::annualLimit(grid.cells.last().value(committed), m_limitSv);
    if (!ali) {
        return {};
    }
    return tr("ALI %1 Bq (%2 %3)   DAC %4 Bq/m%5")
        .arg(ali->aliBq, ali->aliMicroCurie, units::activityUnitName(units::ActivityUnit::uCi), ali->dacBqPerM3,
             QString(QChar(0x00B3)));
}

QString ValueDisplay::title(units::DoseQuantity quantity) const
{
    return tr("Dose Coefficients (%1)").arg(units::coefficientUnitName(m_scale, quantity));
}

} // namespace kvor::results
