/*
 * Keeps one person's intakes as rows of a table model, each row holding a set's captions, grid and
 * parsed intake. dose() finds an organ's row in a grid, takes the value from
 * ValueDisplay::committedColumn and scales it by the intake. totals() collects every organ met
 * across the rows and passes that organ's per-row doses to exactSum, which adds them in 128-bit
 * whole numbers. Each change to the rows or the dose unit sends the model's own signals and then
 * totalsChanged. saved() and load() round-trip the rows as tab-separated lines, and csv() writes
 * each row's doses followed by the totals.
 */
#include "results/worksheet.h"

#include "common/files.h"
#include "results/cellvalue.h"
#include "results/resultexport.h"
#include "results/valuedisplay.h"
#include "results/widedecimal.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace kvor::results {
namespace {
class WorksheetText
{
    Q_DECLARE_TR_FUNCTIONS(WorksheetText)
};

using wide::digitCount;
using wide::power10;
using wide::Wide;

constexpr char kHeading[] = "KVORDOSE intake worksheet 1";
constexpr char kEffective[] = "Effective dose";
// Terms this many decimal places below the coarsest are added truncated:
// they cannot move the rounded total but in a tie no table holds.
constexpr int kGuardPlaces = 18;


QString title(const std::array<QString, 4>& captions)
{
    return captions[0].simplified();
}

// The row of `organ` in the grid, by its label without blanks; -1 when none.
int organRow(const GridData& grid, const QString& organ)
{
    // Only rows below the fixed heading rows are searched, and the first row whose trimmed label
    // matches wins.
    for (int r = grid.fixedRows; r < grid.rows; ++r) {
        if (!grid.cells[r].isEmpty() && grid.cells[r][0].trimmed() == organ) {
            return r;
        }
    }
    return -1;
}

// The amount as the user would write it ("1", "2.5", "1.0E-13").
QString amountText(const units::Intake& intake)
{
    // Only the first space-separated word of the intake text is kept, so the unit is written as a
    // field of its own.
    return units::intakeText(intake).section(QLatin1Char(' '), 0, 0);
}

QString csvField(const QString& text)
{
    // A field is quoted only when it holds a comma, quote or newline; a"b becomes "a""b".
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))) {
        return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
               QLatin1Char('"');
    }
    return text;
}
} // namespace

std::optional<QString> exactSum(const QStringList& terms)
{
    QList<units::Decimal> values;
    int coarse = std::numeric_limits<int>::min();
    int finest = std::numeric_limits<int>::max();
    for (const QString& term : terms) {
        const auto value = units::parseDecimal(term);
        // A term that fails parseDecimal or isWholeNumber, or a negative term, makes the whole sum
        // absent.
        if (!value || !isWholeNumber(term) || value->negative) {
            return std::nullopt;
        }
        // place is the decimal place of a term's last significant digit. For digits 3200, 2
        // significant and exponent -12, it is -12 + (4 - 2) = -10.
        const int place = value->exponent + std::max(0, digitCount(value->digits) - value->significant);
        coarse = std::max(coarse, place);
        finest = std::min(finest, value->exponent);
        values << *value;
    }
    if (values.isEmpty()) {
        return std::nullopt;
    }
    // The sum is kept at the finest exponent, but never more than kGuardPlaces below the coarsest
    // place.
    const int base = std::max(finest, coarse - kGuardPlaces);
    Wide sum = 0;
    for (const units::Decimal& v : values) {
        // For example, 12×10^-10 and 345×10^-12 give coarse -10 and base -12, so the sum is 12·100
        // + 345 = 1545.
        if (v.exponent >= base) {
            sum += Wide(v.digits) * power10(v.exponent - base);
        } else if (base - v.exponent <= 38) {
            sum += Wide(v.digits) / power10(base - v.exponent);
        }
    }
    // Half up at the coarsest place.
    const int drop = coarse - base;
    // Continuing the example: drop 2, rest 45, 90 < 100, so the result is 15×10^-10.
    if (drop > 0) {
        const Wide unit = power10(drop);
        const Wide rest = sum % unit;
        sum /= unit;
        if (rest * 2 >= unit) {
            ++sum;
        }
    }
    units::Decimal total;
    total.digits = static_cast<quint64>(sum);
    total.exponent = coarse;
    total.significant = sum == 0 ? 1 : digitCount(sum);
    return units::formatDecimal(total);
}

Status IntakeWorksheet::addRow(int set, const std::array<QString, 4>& captions, const GridData& grid,
                               const QString& amount)
{
    const auto intake = units::parseIntake(amount);
    if (!intake) {
        return intake.status();
    }
    // A grid needs at least two rows and an "Effective dose" row; without them the set is refused
    // before the model is touched.
    if (grid.rows < 2 || organRow(grid, QLatin1String(kEffective)) < 0) {
        return Status::failure(WorksheetText::tr("Set %1 holds no table of doses; it is not added.").arg(set));
    }
    const int at = static_cast<int>(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append({set, captions, grid, intake.value()});
    endInsertRows();
    emit totalsChanged();
    return {};
}

Status IntakeWorksheet::setAmount(int row, const QString& amount)
{
    // An out-of-range row is refused with a failure that gives no reason.
    if (row < 0 || row >= m_rows.size()) {
        return Status::failure();
    }
    const auto intake = units::parseIntake(amount);
    if (!intake) {
        return intake.status();
    }
    m_rows[row].intake = intake.value();
    // The whole row is reported changed, because the intake text and the dose both depend on the
    // amount.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit totalsChanged();
    return {};
}

void IntakeWorksheet::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit totalsChanged();
}

void IntakeWorksheet::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit totalsChanged();
}

void IntakeWorksheet::setDoseUnit(units::DoseUnit unit)
{
    // Setting the same unit again sends no signal, so the totals are not recomputed.
    if (unit != m_doseUnit) {
        m_doseUnit = unit;
        emit headerDataChanged(Qt::Horizontal, EffectiveDoseColumn, EffectiveDoseColumn);
        emit dataChanged(index(0, EffectiveDoseColumn), index(rowCount() - 1, EffectiveDoseColumn));
        emit totalsChanged();
    }
}

std::optional<QString> IntakeWorksheet::dose(int row, const QString& organ) const
{
    // at() requires row to be in range; callers pass only indices below m_rows.size().
    const Row& r = m_rows.at(row);
    const int at = organRow(r.grid, organ);
    const int column = ValueDisplay::committedColumn(r.grid);
    // The result is absent when the organ is not in the grid or the grid has no value column. A
    // cell like "n/a" is still returned, passed through doseFromIntake.
    if (at < 0 || column < 0) {
        return std::nullopt;
    }
    return units::doseFromIntake(r.grid.cells[at].value(column), r.intake, m_doseUnit).trimmed();
}

QList<IntakeWorksheet::Total> IntakeWorksheet::totals() const
{
    // "Effective dose" always comes first, even for a set whose grid lacks it. The organ labels
    // follow in order of first appearance across the rows, each listed once.
    QStringList organs{QLatin1String(kEffective)};
    for (const Row& r : m_rows) {
        for (int i = r.grid.fixedRows; i < r.grid.rows; ++i) {
            const QString organ = r.grid.cells[i].value(0).trimmed();
            if (!organ.isEmpty() && !organs.contains(organ)) {
                organs << organ;
            }
        }
    }
    QList<Total> out;
    // With no rows there are no totals at all, not even a zero effective dose.
    if (m_rows.isEmpty()) {
        return out;
    }
    for (const QString& organ : organs) {
        Total total;
        total.organ = organ;
        QStringList terms;
        QStringList missing;
        for (int row = 0; row < m_rows.size(); ++row) {
            const auto term = dose(row, organ);
            const QString who = WorksheetText::tr("intake %1 (set %2, %3)")
                                    .arg(row + 1)
                                    .arg(m_rows[row].set)
                                    .arg(title(m_rows[row].captions));
            // A missing organ row and a non-numeric cell are reported differently. Either one
            // leaves the total without a value.
            if (!term) {
                missing << WorksheetText::tr("%1 has no %2").arg(who, organ);
            } else if (!isWholeNumber(*term) || !units::parseDecimal(*term)) {
                missing << WorksheetText::tr("%1 holds %2").arg(who, term->isEmpty() ? QStringLiteral("nothing") : *term);
            } else {
                terms << *term;
            }
        }
        // The sum is attempted only when every row gave a numeric term.
        if (missing.isEmpty()) {
            total.value = exactSum(terms);
        } else {
            total.missing = WorksheetText::tr("incomplete: %1").arg(missing.join(QLatin1String("; ")));
        }
        out << total;
    }
    return out;
}

QByteArray IntakeWorksheet::saved() const
{
    QStringList lines{QLatin1String(kHeading)};
    for (const Row& r : m_rows) {
        const QString amount = amountText(r.intake);
        // The fields are set number, amount, unit in ASCII form and title, separated by tabs.
        lines << QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(r.set)
                     .arg(amount, units::activityUnitAsciiName(r.intake.unit), title(r.captions));
    }
    return files::toLatin1(lines.join(QLatin1String(kCrLf)) + QLatin1String(kCrLf));
}

Status IntakeWorksheet::load(
    const QByteArray& bytes,
    const std::function<bool(int set, std::array<QString, 4>& captions, GridData& grid)>& readSet)
{
    const auto refuse = [](int line, const QString& reason) {
        return Status::failure(ErrorKind::Malformed,
                               WorksheetText::tr("The worksheet cannot be read: line %1: %2").arg(line).arg(reason));
    };
    // A file that does not end in a newline is taken as cut short. The line reported is the
    // newline count plus one, which is the unfinished line.
    if (!bytes.endsWith('\n')) {
        return refuse(int(bytes.count('\n')) + 1, WorksheetText::tr("the file is cut short"));
    }
    // The bytes are read as Latin-1, matching what saved() writes through files::toLatin1.
    const QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    if (lines.value(0).trimmed() != QLatin1String(kHeading)) {
        return refuse(1, WorksheetText::tr("it does not begin with \"%1\"").arg(QLatin1String(kHeading)));
    }
    QList<Row> read;
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // A CR LF line ending loses its CR here, so plain LF files are read the same way.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        // Only the empty piece after the final newline ends the loop. An empty line anywhere else
        // splits into 1 field and is refused.
        if (line.isEmpty() && i == lines.size() - 1) {
            break;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 4) {
            return refuse(i + 1, WorksheetText::tr("4 fields parted by tabs are needed, not %1").arg(fields.size()));
        }
        bool numbered = false;
        const int set = fields.at(0).toInt(&numbered);
        if (!numbered || set < 1) {
            return refuse(i + 1, WorksheetText::tr("\"%1\" is not a set number").arg(fields.at(0)));
        }
        // The amount and unit are joined with a space so that parseIntake sees the "10 kBq" form
        // that users type.
        const auto intake = units::parseIntake(fields.at(1) + QLatin1Char(' ') + fields.at(2));
        if (!intake) {
            return refuse(i + 1, intake.reasons().join(QLatin1Char(' ')));
        }
        Row row{set, {}, {}, intake.value()};
        // readSet fills the row's captions and grid from the results file being read.
        if (!readSet(set, row.captions, row.grid)) {
            return refuse(i + 1, WorksheetText::tr("the results file has no set %1").arg(set));
        }
        // A worksheet of another results file would sum the wrong sets.
        if (title(row.captions) != fields.at(3).simplified()) {
            return refuse(i + 1, WorksheetText::tr("set %1 is \"%2\" in the results file, not \"%3\"")
                                     .arg(set)
                                     .arg(title(row.captions), fields.at(3)));
        }
        read << row;
    }
    // Rows are gathered into a local list and swapped in only after every line has passed, so a
    // refusal leaves the worksheet as it was.
    beginResetModel();
    m_rows = read;
    endResetModel();
    emit totalsChanged();
    return {};
}

QByteArray IntakeWorksheet::csv() const
{
    // Doses are named as Sv quantities, so the CSV unit text does not depend on any set's
    // captions.
    const units::DoseQuantity quantity = units::DoseQuantity::Sievert;
    const QString unit = units::doseUnitName(m_doseUnit, quantity);
    QStringList lines{QStringLiteral("Intake,Set,Request,Amount,Unit,Organ,Committed dose,Dose unit")};
    const QList<Total> sums = totals();
    // Each intake gets one line per organ in totals(), including organs its set lacks; those lines
    // have an empty dose.
    for (int row = 0; row < m_rows.size(); ++row) {
        const Row& r = m_rows.at(row);
        for (const Total& t : sums) {
            const auto d = dose(row, t.organ);
            // A cell that is not a number, such as "n/a", is written as an empty field.
            const QString value = d && units::parseDecimal(*d) && isWholeNumber(*d) ? *d : QString();
            lines << QStringList{QString::number(row + 1), QString::number(r.set), csvField(title(r.captions)),
                                 amountText(r.intake), units::activityUnitName(r.intake.unit),
                                 csvField(t.organ), value, unit}
                         .join(QLatin1Char(','));
        }
    }
    for (const Total& t : sums) {
        // On a total line, the Request field carries the reason the total is missing, and the
        // value is empty in that case.
        lines << QStringList{QStringLiteral("Total"), QString(), csvField(t.missing), QString(), QString(),
                             csvField(t.organ), t.value.value_or(QString()), unit}
                     .join(QLatin1Char(','));
    }
    return (lines.join(QLatin1String(kCrLf)) + QLatin1String(kCrLf)).toUtf8();
}

int IntakeWorksheet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int IntakeWorksheet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IntakeWorksheet::data(const QModelIndex& index, int role) const
{
    // Edit requests get the same text as display requests. Any other role gives an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const Row& r = m_rows.at(index.row());
    switch (index.column()) {
    case SetColumn:
        return r.set;
    case RequestColumn:
        return title(r.captions);
    case IntakeColumn:
        return units::intakeText(r.intake);
    case EffectiveDoseColumn:
        // An intake whose set has no effective-dose value shows an empty cell.
        return dose(index.row(), QLatin1String(kEffective)).value_or(QString());
    default:
        return {};
    }
}

QVariant IntakeWorksheet::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display are left to QAbstractTableModel.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case SetColumn:
        return WorksheetText::tr("Set");
    case RequestColumn:
        return WorksheetText::tr("Request");
    case IntakeColumn:
        return WorksheetText::tr("Intake");
    case EffectiveDoseColumn:
        // The effective-dose heading names the current dose unit, which is why setDoseUnit also
        // reports a header change.
        return WorksheetText::tr("Committed effective dose (%1)")
            .arg(units::doseUnitName(m_doseUnit, units::DoseQuantity::Sievert));
    default:
        return {};
    }
}

} // namespace kvor::results
