/*
 * ValueDisplay holds the display options: coefficient scale, an optional intake, a dose unit and
 * an annual limit. The scale, dose unit, limit and clearing setters emit changed only on a real
 * change, while any intake set from text emits it. It turns a set's captions and raw grid into
 * what is shown, copied or charted. shownGrid converts the coefficients by the scale and, with an
 * intake, appends a dose column worked out from the committed column. The copied and whole-set
 * texts put units in the headings and captions and insert intake and ALI lines after the set's
 * fields. ShownTableModel rebuilds its grid from a source table model whenever the source resets
 * or the display changes, and gives accessible text with units.
 */
#include "results/valuedisplay.h"

#include "results/setfields.h"

#include <QRegularExpression>

namespace kvor::results {

void ValueDisplay::setScale(units::CoefficientScale scale)
{
    if (m_scale != scale) {
        m_scale = scale;
        emit changed();
    }
}

// Blank text clears the intake, emitting only if one was set, and succeeds. Text that does not
// parse leaves the old intake and returns the parse status. Any parsed intake replaces it and
// emits changed, even when equal.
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

ValueDisplay::TypedIntake ValueDisplay::setTypedIntake(const QString& typed, units::ActivityUnit boxUnit,
                                                       const QLocale& locale)
{
    QString text = typed.trimmed();
    if (text.isEmpty()) {
        return {setIntake(QString()), std::nullopt};
    }
    // "1,5" where a comma is the decimal separator; a point is read as one
    // everywhere, so a text that holds one is left as it is.
    const QString separator = locale.decimalPoint();
    if (separator != QLatin1String(".") && !text.contains(QLatin1Char('.'))) {
        text.replace(separator, QLatin1String("."));
    }
    std::optional<units::ActivityUnit> unit = boxUnit;
    if (units::parseDecimal(text)) {
        text += QLatin1Char(' ') + units::activityUnitAsciiName(boxUnit);
    } else {
        unit.reset();
    }
    const Status set = setIntake(text);
    if (!set) {
        (void)setIntake(QString());
        return {set, std::nullopt};
    }
    return {set, m_intake ? std::optional(m_intake->unit) : unit};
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
    // The text is normalised first, so two texts that give the same limit do not emit changed.
    const QString limit = units::annualLimitOrDefault(limitSv);
    if (m_limitSv != limit) {
        m_limitSv = limit;
        emit changed();
    }
}

units::DoseQuantity ValueDisplay::quantityOf(const std::array<QString, 4>& captions)
{
    return results::quantityOf(parseSetFields(captions));
}

// Column 0 holds the row labels, so the search starts at 1. Without a committed heading the last
// column is taken: three columns with no match give 2. Fewer than one row or two columns give -1.
int ValueDisplay::committedColumn(const GridData& grid)
{
    if (grid.rows < 1 || grid.cols < 2) {
        return -1;
    }
    for (int c = 1; c < grid.cols; ++c) {
        if (isCommittedHeading(grid.cells[0][c])) {
            return c;
        }
    }
    return grid.cols - 1;
}

GridData ValueDisplay::convertedGrid(const GridData& grid) const
{
    GridData shown = grid;
    // Per Bq needs no conversion. Fixed rows and fixed columns, and always column 0, are kept, and
    // a short row is read only up to its own size.
    if (m_scale != units::CoefficientScale::PerBq) {
        for (int r = grid.fixedRows; r < grid.rows; ++r) {
            for (int c = std::max(1, grid.fixedCols); c < std::min<int>(grid.cols, grid.cells[r].size());
                 ++c) {
                shown.cells[r][c] = units::convertCoefficient(grid.cells[r][c], m_scale);
            }
        }
    }
    return shown;
}

GridData ValueDisplay::shownGrid(const GridData& grid, units::DoseQuantity quantity) const
{
    GridData shown = convertedGrid(grid);
    if (grid.rows < 1) {
        return shown;
    }
    // The committed column and the dose are taken from the raw grid, not the converted one, so the
    // dose does not depend on the chosen scale.
    const int committed = committedColumn(grid);
    if (m_intake && committed > 0) {
        const QString doseUnit = units::doseUnitName(m_doseUnit, quantity);
        shown.cols += 1;
        for (int r = 0; r < grid.rows; ++r) {
            const QString cell = r < grid.fixedRows
                                     ? tr("Dose (%1)").arg(doseUnit)
                                     : units::doseFromIntake(grid.cells[r][committed], *m_intake, m_doseUnit);
            // A short row (a cut file) still gets its dose in the last column.
            while (shown.cells[r].size() < grid.cols) {
                shown.cells[r].append(QString());
            }
            // Padded to kValueChars like the file's own values.
            shown.cells[r].append(cell.rightJustified(kValueChars));
        }
    }
    return shown;
}

std::optional<units::AnnualLimit> ValueDisplay::annualLimit(const std::array<QString, 4>& captions,
                                                            const GridData& grid) const
{
    if (grid.rows < 2) {
        return std::nullopt;
    }
    const int committed = committedColumn(grid);
    // An ALI needs the last row to be the effective dose and a committed column; that row's
    // committed value is what it is derived from.
    if (committed < 1 || !grid.cells.last().value(0).trimmed().startsWith(QStringLiteral("Effective dose"))) {
        return std::nullopt;
    }
    return annualLimitOfSet(parseSetFields(captions), quantityOf(captions), grid.cells.last().value(committed),
                            m_limitSv);
}

QString ValueDisplay::annualLimitText(const std::array<QString, 4>& captions, const GridData& grid) const
{
    const auto ali = annualLimit(captions, grid);
    if (!ali) {
        return {};
    }
    if (ali->dacBqPerM3.isEmpty()) {
        return tr("ALI %1 Bq (%2 %3)")
            .arg(ali->aliBq, ali->aliMicroCurie, units::activityUnitName(units::ActivityUnit::uCi));
    }
    // The DAC part appears only when the limit has one; 0x00B3 is the superscript three of m³.
    return tr("ALI %1 Bq (%2 %3)   DAC %4 Bq/m%5")
        .arg(ali->aliBq, ali->aliMicroCurie, units::activityUnitName(units::ActivityUnit::uCi),
             ali->dacBqPerM3, QString(QChar(0x00B3)));
}

QString ValueDisplay::title(units::DoseQuantity quantity) const
{
    return tr("Dose Coefficients (%1)").arg(units::coefficientUnitName(m_scale, quantity));
}

GridData ValueDisplay::copiedGrid(const GridData& grid, units::DoseQuantity quantity) const
{
    GridData copied = shownGrid(grid, quantity);
    // Only up to the raw grid's columns: the appended dose column already names its unit.
    if (converts() && copied.fixedRows > 0) {
        const QString unit = unitName(quantity);
        for (int c = std::max(1, grid.fixedCols); c < grid.cols; ++c) {
            QString& heading = copied.cells[0][c];
            heading = heading.trimmed() + QStringLiteral(" (") + unit + QLatin1Char(')');
        }
    }
    return copied;
}

std::array<QString, 4> ValueDisplay::shownCaptions(const std::array<QString, 4>& captions) const
{
    if (!converts()) {
        return captions;
    }
    const QString unit = unitName(quantityOf(captions));
    std::array<QString, 4> shown = captions;
    // Only the first line holding a "Unit:" field is changed, and only its value: "Type F   Unit:
    // Sv/Bq" keeps "Type F   Unit: " and takes the new unit. Without such a line, the unit is
    // appended to the fourth line.
    static const QRegularExpression named(QStringLiteral("(\\bUnit:\\s*)(\\S+)"));
    for (QString& line : shown) {
        const auto m = named.match(line);
        if (m.hasMatch()) {
            line.replace(m.capturedStart(2), m.capturedLength(2), unit);
            return shown;
        }
    }
    shown[3] = shown[3].trimmed().isEmpty() ? QStringLiteral("Unit: ") + unit
                                            : shown[3].trimmed() + QStringLiteral("   Unit: ") + unit;
    return shown;
}

QString ValueDisplay::extraFieldsText(const std::array<QString, 4>& captions, const GridData& grid) const
{
    QStringList lines;
    if (m_intake) {
        lines << tr("Intake") + QLatin1Char('\t') + units::intakeText(*m_intake);
    }
    if (const auto ali = annualLimit(captions, grid)) {
        lines << QStringLiteral("ALI (Bq)\t") + ali->aliBq << QStringLiteral("ALI (µCi)\t") + ali->aliMicroCurie;
        if (!ali->dacBqPerM3.isEmpty()) {
            lines << QStringLiteral("DAC (Bq/m³)\t") + ali->dacBqPerM3;
        }
    }
    // Tab-separated name and value lines, each ending in a newline; empty when there is neither an
    // intake nor an ALI.
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ValueDisplay::copiedText(const std::array<QString, 4>& captions, const GridData& grid,
                                 const QList<QPoint>& cells, bool withSet, const QStringList& notices) const
{
    const units::DoseQuantity quantity = quantityOf(captions);
    const QString text =
        results::copiedText(shownCaptions(captions), copiedGrid(grid, quantity), cells, withSet, notices);
    if (!withSet || text.isEmpty()) {
        return text;
    }
    // The intake and the ALI go with the fields, above the cells.
    const QString fields = fieldsAsText(shownCaptions(captions));
    // The copied text is taken to start with exactly these field lines, so its remainder is cut at
    // their length and the extra lines go in between.
    return fields + extraFieldsText(captions, grid) + text.mid(fields.size());
}

QString ValueDisplay::setText(const std::array<QString, 4>& captions, const GridData& grid,
                              const QStringList& notices) const
{
    const QString text = setAsText(shownCaptions(captions), copiedGrid(grid, quantityOf(captions)), notices);
    const QString extra = extraFieldsText(captions, grid);
    if (extra.isEmpty()) {
        return text;
    }
    // After the four lines of the set, before its table.
    qsizetype at = 0;
    // Each pass moves at just past the next newline, so after four passes it is the start of the
    // fifth line.
    for (int i = 0; i < 4 && at >= 0; ++i) {
        at = text.indexOf(QLatin1Char('\n'), at) + 1;
    }
    return text.left(at) + extra + text.mid(at);
}

ChartSet ValueDisplay::chartSet(ChartSet set) const
{
    if (!converts()) {
        return set;
    }
    for (QStringList& row : set.cells) {
        for (QString& cell : row) {
            // Every cell goes through the conversion, headings and labels included.
            cell = units::convertCoefficient(cell, m_scale);
        }
    }
    set.lines = shownCaptions(set.lines);
    return set;
}

ValueForm ValueDisplay::exportForm(bool withAnnualLimit) const
{
    ValueForm form;
    form.scale = m_scale;
    form.intake = m_intake;
    form.doseUnit = m_doseUnit;
    if (withAnnualLimit) {
        // Without the annual limit, the form keeps its own default limit.
        form.limitSv = m_limitSv;
    }
    return form;
}

ShownTableModel::ShownTableModel(const ResultTableModel& source, const std::array<QString, 4>& captions,
                                 const ValueDisplay& display, QObject* parent)
    : ResultTableModel(parent), m_source(source), m_captions(captions), m_display(display)
{
    // The source and the display are held by reference and must outlive this model.
    connect(&source, &QAbstractItemModel::modelReset, this, &ShownTableModel::update);
    connect(&display, &ValueDisplay::changed, this, &ShownTableModel::update);
    update();
}

void ShownTableModel::update()
{
    setGrid(m_display.shownGrid(m_source.grid(), quantity()));
}

int ShownTableModel::doseColumn() const
{
    // The last column is the dose only while an intake is set and this model has more columns than
    // its source; otherwise -1.
    return m_display.intake() && columnCount() > m_source.columnCount() ? columnCount() - 1 : -1;
}

QVariant ShownTableModel::data(const QModelIndex& index, int role) const
{
    // Only the accessible text is built here; every other role is the plain cell.
    if (role != Qt::AccessibleTextRole) {
        return ResultTableModel::data(index, role);
    }
    const QString value = ResultTableModel::data(index, Qt::DisplayRole).toString().trimmed();
    if (value.isEmpty()) {
        return {};
    }
    const bool dose = index.column() == doseColumn();
    // Only a number has a unit: "n/a" stays as it is.
    const QString unit = !units::parseDecimal(value) ? QString()
                         : dose                      ? units::doseUnitName(m_display.doseUnit(), quantity())
                                                     : m_display.unitName(quantity());
    const QString said = unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
    QStringList where;
    const QString row = ResultTableModel::headerData(index.row(), Qt::Vertical).toString().trimmed();
    const QString column =
        dose ? tr("Dose") : ResultTableModel::headerData(index.column(), Qt::Horizontal).toString().trimmed();
    for (const QString& heading : {row, column}) {
        if (!heading.isEmpty()) {
            where << heading;
        }
    }
    // A cell is read as, for example, "Lung, 50 y: 1.2E-09" followed by its unit. Missing headings
    // are left out, and a cell with neither heading is only its value.
    return where.isEmpty() ? said : tr("%1: %2").arg(where.join(QLatin1String(", ")), said);
}

QVariant ShownTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::AccessibleTextRole) {
        // Heard without the file's padding blanks, the unit on the same line.
        return headerData(section, orientation, Qt::DisplayRole).toString().simplified();
    }
    const QVariant base = ResultTableModel::headerData(section, orientation, Qt::DisplayRole);
    if (orientation != Qt::Horizontal || !base.isValid()) {
        // Vertical headers give their text for display only and nothing for any other role.
        return role == Qt::DisplayRole ? base : QVariant();
    }
    const bool dose = section == doseColumn();
    if (role == Qt::ToolTipRole) {
        const units::DoseQuantity q = quantity();
        if (dose) {
            const int committed = ValueDisplay::committedColumn(m_source.grid());
            // The tool tip names the dose unit, the intake and the committed heading its dose is
            // taken from.
            return tr("Committed dose (%1) of an intake of %2: the intake times the coefficient of %3")
                .arg(units::doseUnitName(m_display.doseUnit(), q), units::intakeText(*m_display.intake()),
                     m_source.grid().cells.value(0).value(committed).trimmed());
        }
        return m_display.converts() ? tr("%1, in %2").arg(base.toString().trimmed(), m_display.unitName(q))
                                    : QVariant();
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (dose) {
        // The dose heading is two lines, the unit below, like the converted coefficient headings.
        return tr("Dose\n%1").arg(units::doseUnitName(m_display.doseUnit(), quantity()));
    }
    if (m_display.converts()) {
        return base.toString().trimmed() + QLatin1Char('\n') + m_display.unitName(quantity());
    }
    return base;
}

} // namespace kvor::results
