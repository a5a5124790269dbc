#include "results/resultexport.h"

#include "common/files.h"
#include "results/cellvalue.h"
#include "results/resultsmessages.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>

namespace kvor::results {
namespace {

// A spreadsheet pasted into takes a field that begins so for a formula, as
// it does a CSV field: unless it is a number, an apostrophe keeps it text.
QString pastedField(const QString& text)
{
    const QString field = text.trimmed();
    if (!field.isEmpty() && QStringView(u"=+-@").contains(field.front()) && !isWholeNumber(field)) {
        return QLatin1Char('\'') + field;
    }
    return field;
}

QString tsvLine(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) {
        out << pastedField(f);
    }
    return out.join(QLatin1Char('\t'));
}

// The program's notices of a set, a line each, as they go with its copies.
QString noticesText(const QStringList& notices)
{
    QString out;
    for (const QString& n : notices) {
        out += pastedField(n) + QLatin1Char('\n');
    }
    return out;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What a byte asks of a CSV field: quotes around it, or two bytes in UTF-8.
enum : unsigned char
{
    kQuote = 1,
    kHigh = 2
};
constexpr std::array<unsigned char, 256> kByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (int c = 0x80; c < 0x100; ++c) {
        kinds[static_cast<size_t>(c)] = kHigh;
    }
    for (const char c : {',', '"', '\r', '\n'}) {
        kinds[static_cast<size_t>(c)] = kQuote;
    }
    return kinds;
}();

// Whether [p, p + n) is a whole number in the engine's form, by the cells' own
// rule. Only a very long mantissa can go past what a double holds.
bool isCellNumber(const char* p, qsizetype n)
{
    return isWholeNumber(QLatin1String(p, n)) &&
           (n <= 24 || parseCellValue(QString::fromLatin1(p, n)).has_value());
}

void trim(const char*& p, qsizetype& n)
{
    while (n > 0 && isBlank(*p)) {
        ++p;
        --n;
    }
    while (n > 0 && isBlank(p[n - 1])) {
        --n;
    }
}

// A spreadsheet takes a field that begins so for a formula (or a number's
// sign); unless it is a number, an apostrophe keeps it text.
bool looksLikeFormula(const char* p, qsizetype n)
{
    if (n == 0) {
        return false;
    }
    const char c = p[0];
    return (c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r') && !isCellNumber(p, n);
}

// The trimmed bytes of [p, p + n) as one CSV field in UTF-8.
void appendField(std::string& out, const char* p, qsizetype n)
{
    trim(p, n);
    unsigned char kinds = 0;
    for (qsizetype i = 0; i < n; ++i) {
        kinds |= kByteKinds[static_cast<unsigned char>(p[i])];
    }
    const bool formula = looksLikeFormula(p, n);
    if (kinds == 0 && !formula) {
        out.append(p, static_cast<size_t>(n));
        return;
    }
    const bool quote = kinds & kQuote;
    if (quote) {
        out.push_back('"');
    }
    if (formula) {
        out.push_back('\'');
    }
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c == '"') {
            out.append("\"\"", 2);
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    if (quote) {
        out.push_back('"');
    }
}

void appendField(std::string& out, const QByteArray& bytes)
{
    appendField(out, bytes.constData(), bytes.size());
}

void appendField(std::string& out, const QString& text)
{
    appendField(out, text.toLatin1());
}

// Characters [from, from + n) of a line; nothing past its end.
QByteArray slice(const QByteArray& line, qsizetype from, qsizetype n)
{
    return from < line.size() ? line.mid(from, n) : QByteArray();
}

struct FileStamp
{
    qint64 size = -1;
    qint64 modifiedMs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The sets of the results file: the viewer's index when it was made of this
// very file, otherwise counted again, as the export stands for the file as it
// is now. False when the count broke off (a read error).
bool countSetsNow(QFile& file, const FileStamp& stamp, const SetIndex* known, CountOutcome& counted)
{
    if (known && known->complete && known->size == stamp.size && known->modifiedMs == stamp.modifiedMs) {
        counted.index = *known;
        counted.count = static_cast<int>(known->afterSetEnd.size());
        return true;
    }
    // Every set, also past the viewer's count.
    counted = countSets(file, 1 << 20, kNoSetLimit);
    return !counted.failed;
}

// What is looked at after every set of both passes: the caller's progress and,
// now and then, whether the results file is still the one the export began on.
class ExportWatch
{
public:
    ExportWatch(QString path, const FileStamp& stamp, qint64 total, CsvExport::Progress progress)
        : m_path(std::move(path)), m_stamp(stamp), m_total(total), m_progress(std::move(progress))
    {
    }

    // A watch without a path (a device given by the caller) sees no change.
    bool unchanged() const { return m_path.isEmpty() || stampOf(m_path) == m_stamp; }

    // Cancelled or ResultsChanged when the export must stop after set k.
    std::optional<ExportStatus> afterSet(int k)
    {
        ++m_done;
        if (m_done % 64 == 0 && m_progress && !m_progress(m_done, m_total)) {
            return ExportStatus::Cancelled;
        }
        if (k % 1024 == 0 && !unchanged()) {
            return ExportStatus::ResultsChanged;
        }
        return std::nullopt;
    }

    // The last report of progress; false cancels.
    bool finish() const { return !m_progress || m_progress(m_total, m_total); }

private:
    QString m_path;
    FileStamp m_stamp;
    qint64 m_total;
    qint64 m_done = 0;
    CsvExport::Progress m_progress;
};

// The CSV text on its way to the target, written in blocks of about a megabyte.
struct CsvOutput
{
    // Room for a set or two at first: a large export grows it to the flush
    // size in a few steps, while a small one does not take a block of
    // megabytes from the system (and give it back) for a few rows.
    explicit CsvOutput(QIODevice& device) : out(device) { bytes.reserve(1 << 16); }

    bool flush()
    {
        const bool ok =
            out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
        bytes.clear();
        return ok;
    }

    QIODevice& out;
    std::string bytes;
};

// Sets `first` to `last` of one open results file.
struct ExportedSets
{
    QIODevice& file;
    const SetIndex& index;
    int first;
    int last;
};

// First the headings, so that the columns are known before any row. Small
// blocks: only the first lines of each set are wanted here.
std::optional<ExportStatus> readHeadings(const ExportedSets& sets, ExportWatch& watch, CsvRows& rows,
                                         QByteArray& labelHeading, qint64& bytesRead)
{
    SetReader headings(sets.file, sets.index, 2048);
    SetBuffer buffer;
    for (int k = sets.first; k <= sets.last; ++k) {
        if (headings.read(k, buffer, 6) != ReadOutcome::Ok) {
            return ExportStatus::ParseError;
        }
        if (k == sets.first) {
            labelHeading = slice(buffer[6], 0, kLabelChars).trimmed();
        }
        rows.addHeadings(buffer[6]);
        if (const auto stop = watch.afterSet(k)) {
            return stop;
        }
    }
    bytesRead += headings.bytesRead();
    return std::nullopt;
}

// Then the rows of every set.
std::optional<ExportStatus> writeSets(const ExportedSets& sets, CsvRows& rows, CsvOutput& csv,
                                      ExportWatch& watch, qint64& bytesRead, int& setsWritten)
{
    SetReader reader(sets.file, sets.index);
    SetBuffer buffer;
    for (int k = sets.first; k <= sets.last; ++k) {
        if (reader.read(k, buffer) != ReadOutcome::Ok) {
            return ExportStatus::ParseError;
        }
        const int edSlot = effectiveDoseSlot(buffer);
        if (edSlot == kSetSlots) {
            return ExportStatus::ParseError;
        }
        rows.appendSet(csv.bytes, k, buffer, edSlot);
        ++setsWritten;
        if (csv.bytes.size() >= (size_t(1) << 20) && !csv.flush()) {
            return ExportStatus::WriteError;
        }
        if (const auto stop = watch.afterSet(k)) {
            return stop;
        }
    }
    bytesRead += reader.bytesRead();
    return std::nullopt;
}

// Both passes over sets `first` to `last` into `out`.
std::optional<ExportStatus> writeBoth(const ExportedSets& sets, ExportShape shape, const ValueForm& form,
                                      QIODevice& out, ExportWatch& watch, qint64& bytesRead, int& setsWritten)
{
    CsvRows rows(shape, form);
    rows.setCutSet(sets.index.cutSet);
    QByteArray labelHeading;
    if (shape == ExportShape::Wide) {
        if (const auto stop = readHeadings(sets, watch, rows, labelHeading, bytesRead)) {
            return stop;
        }
    }
    CsvOutput csv(out);
    rows.appendHeader(csv.bytes, labelHeading);
    if (const auto stop = writeSets(sets, rows, csv, watch, bytesRead, setsWritten)) {
        return stop;
    }
    if (!csv.flush()) {
        return ExportStatus::WriteError;
    }
    return std::nullopt;
}

// The fields of a set as the export names them: every field, the long shape
// leaving the unit to its own column after the value.
QList<SetField> exportedFields(ExportShape shape)
{
    QList<SetField> out;
    for (int f = 0; f < kSetFieldCount; ++f) {
        if (shape == ExportShape::Wide || SetField(f) != SetField::Unit) {
            out.append(SetField(f));
        }
    }
    return out;
}

SetFields fieldsOf(const SetBuffer& buffer)
{
    return parseSetFields(QString::fromLatin1(buffer[1]), QString::fromLatin1(buffer[2]),
                          QString::fromLatin1(buffer[3]), QString::fromLatin1(buffer[4]));
}

// Line 5 names where the values come from: "Source: ..." as the engine
// writes it, the line as it stands otherwise.
QByteArray sourceOf(const QByteArray& line5)
{
    const auto pairs = parsePairs(QString::fromLatin1(line5));
    if (pairs.size() == 1 && pairs[0].first.compare(QLatin1String("Source"), Qt::CaseInsensitive) == 0) {
        return pairs[0].second.toLatin1();
    }
    return line5.trimmed();
}

// The unit a set's values are written in: the set's own unless converted.
QString shownUnit(const SetFields& fields, units::CoefficientScale scale, units::DoseQuantity quantity)
{
    return scale == units::CoefficientScale::PerBq ? fields.value(SetField::Unit)
                                                   : units::coefficientUnitName(scale, quantity);
}

// ALI and DAC of a worker's set from the effective dose line's committed
// value; none for any other set, as the viewer shows them.
std::optional<units::AnnualLimit> annualLimitOf(const SetFields& fields, const SetBuffer& buffer, int edSlot,
                                                const QString& limitSv)
{
    if (!takesAnnualLimit(fields, quantityOf(fields)) || edSlot < 7) {
        return std::nullopt;
    }
    const QByteArray& line = buffer[static_cast<size_t>(edSlot)];
    const int committed = committedValueColumn(buffer[6]);
    if (committed < 1 || !line.trimmed().startsWith("Effective dose")) {
        return std::nullopt;
    }
    return annualLimitOfSet(fields, quantityOf(fields),
                            QString::fromLatin1(slice(line, valueColumnStart(committed), kValueChars)), limitSv);
}

} // namespace

bool isCommittedHeading(QStringView heading)
{
    return heading.trimmed().startsWith(u"To age 70", Qt::CaseInsensitive);
}

int committedValueColumn(const QByteArray& headingLine)
{
    const int columns = valueColumnCount(headingLine.size());
    for (int c = 1; c <= columns; ++c) {
        if (isCommittedHeading(QString::fromLatin1(slice(headingLine, valueColumnStart(c), kValueChars)))) {
            return c;
        }
    }
    return columns;
}

units::DoseQuantity quantityOf(const SetFields& fields)
{
    return units::quantityOfUnitField(fields.value(SetField::Unit)).value_or(units::DoseQuantity::Sievert);
}

bool takesAnnualLimit(const SetFields& fields, units::DoseQuantity quantity)
{
    return quantity == units::DoseQuantity::Sievert &&
           fields.value(SetField::Subject).compare(QLatin1String("Adult Worker"), Qt::CaseInsensitive) == 0;
}

std::optional<units::AnnualLimit> annualLimitOfSet(const SetFields& fields, units::DoseQuantity quantity,
                                                   const QString& e50Cell, const QString& limitSv)
{
    if (!takesAnnualLimit(fields, quantity)) {
        return std::nullopt;
    }
    auto ali = units::annualLimit(e50Cell, limitSv);
    if (ali && fields.value(SetField::Route).trimmed().compare(QLatin1String("Inhalation"), Qt::CaseInsensitive) != 0) {
        ali->dacBqPerM3.clear();
    }
    return ali;
}

void CsvRows::appendShownValue(std::string& csv, const char* p, qsizetype n) const
{
    trim(p, n);
    if (!isCellNumber(p, n)) {
        return;
    }
    if (m_form.scale == units::CoefficientScale::PerBq) {
        csv.append(p, static_cast<size_t>(n));
        return;
    }
    csv += units::convertCoefficient(QString::fromLatin1(p, n), m_form.scale).trimmed().toStdString();
}

void CsvRows::appendDose(std::string& csv, const char* p, qsizetype n) const
{
    trim(p, n);
    if (m_form.intake && isCellNumber(p, n)) {
        csv += units::doseFromIntake(QString::fromLatin1(p, n), *m_form.intake, m_form.doseUnit)
                   .trimmed()
                   .toStdString();
    }
}

void CsvRows::addHeadings(const QByteArray& headingLine)
{
    // Sets of one request share their heading line: its columns are known.
    if (m_shape == ExportShape::Wide && headingLine != m_lastHeading) {
        m_lastHeading = headingLine;
        columnsOf(headingLine, true);
    }
}

QList<int> CsvRows::columnsOf(const QByteArray& heading, bool addNew)
{
    QList<int> out;
    QHash<QByteArray, int> seen;
    const int k = valueColumnCount(heading.size()); // as the grid counts them
    for (int c = 1; c <= k; ++c) {
        const QByteArray text = slice(heading, valueColumnStart(c), kValueChars).trimmed();
        const int occurrence = seen[text]++;
        const QByteArray key = text + '\0' + QByteArray::number(occurrence);
        auto it = m_periodColumns.constFind(key);
        if (it == m_periodColumns.constEnd()) {
            if (!addNew) {
                out.append(-1);
                continue;
            }
            it = m_periodColumns.insert(key, static_cast<int>(m_periods.size()));
            m_periods.append(text);
        }
        out.append(*it);
    }
    return out;
}

QStringList CsvRows::header(const QByteArray& labelHeading) const
{
    QStringList names{QStringLiteral("Set")};
    if (m_shape == ExportShape::Wide) {
        names << QStringLiteral("Title") << QStringLiteral("Line 1") << QStringLiteral("Line 2")
              << QStringLiteral("Line 3");
    }
    for (const SetField f : exportedFields(m_shape)) {
        names << fieldName(f);
    }
    if (m_shape == ExportShape::Wide) {
        names << (labelHeading.isEmpty() ? QStringLiteral("Row label") : QString::fromLatin1(labelHeading));
        for (const QByteArray& period : m_periods) {
            names << QString::fromLatin1(period);
        }
        if (m_form.intake) {
            names << QStringLiteral("Intake") << QStringLiteral("Committed dose")
                  << QStringLiteral("Dose unit");
        }
    } else {
        names << QStringLiteral("Organ") << QStringLiteral("Period") << QStringLiteral("Value")
              << QStringLiteral("Unit");
        if (m_form.intake) {
            names << QStringLiteral("Intake") << QStringLiteral("Dose") << QStringLiteral("Dose unit");
        }
    }
    if (!m_form.limitSv.isEmpty()) {
        names << QStringLiteral("ALI (Bq)") << QStringLiteral("ALI (µCi)") << QStringLiteral("DAC (Bq/m³)");
    }
    names << QStringLiteral("Source");
    return names;
}

void CsvRows::appendHeader(std::string& csv, const QByteArray& labelHeading) const
{
    const QStringList names = header(labelHeading);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) {
            csv += ',';
        }
        // Latin-1 holds the µ and ³ of the ALI and DAC columns' names.
        appendField(csv, names[i]);
    }
    csv += "\r\n";
}

void CsvRows::appendSet(std::string& csv, int number, const SetBuffer& buffer, int edSlot)
{
    const SetFields fields = fieldsOf(buffer);
    const units::DoseQuantity quantity = quantityOf(fields);
    const QString unit = shownUnit(fields, m_form.scale, quantity);
    // What every row of the set begins with, and ends with: around the dose
    // of an intake when there is one.
    std::string head = std::to_string(number);
    if (m_shape == ExportShape::Wide) {
        for (int i = 1; i <= 4; ++i) {
            head += ',';
            appendField(head, buffer[static_cast<size_t>(i)]);
        }
    }
    // The program's notices of the set join the engine's warning: a value
    // left out of a damaged or cut table never leaves without its reason.
    QStringList said;
    if (!fields.value(SetField::Warning).isEmpty()) {
        said << fields.value(SetField::Warning);
    }
    said << programNotices(hasDamagedValue(buffer, edSlot), number, m_cutSet);
    const QString warning = said.join(QLatin1Char(' '));
    for (const SetField f : exportedFields(m_shape)) {
        head += ',';
        appendField(head, f == SetField::Unit ? unit : f == SetField::Warning ? warning : fields.value(f));
    }
    std::string beforeDose;
    if (m_shape == ExportShape::Long) {
        beforeDose += ',';
        appendField(beforeDose, unit);
    }
    std::string end;
    if (m_form.intake) {
        beforeDose += ',';
        appendField(beforeDose, units::intakeText(*m_form.intake));
        beforeDose += ',';
        end += ',';
        appendField(end, units::doseUnitName(m_form.doseUnit, quantity));
    }
    if (!m_form.limitSv.isEmpty()) {
        end += ',';
        if (const auto ali = annualLimitOf(fields, buffer, edSlot, m_form.limitSv)) {
            end += ali->aliBq.toStdString() + ',' + ali->aliMicroCurie.toStdString() + ',' +
                   ali->dacBqPerM3.toStdString();
        } else {
            end += ",,";
        }
    }
    end += ',';
    appendField(end, sourceOf(buffer[5]));
    end += "\r\n";
    if (!m_form.intake) {
        end.insert(0, beforeDose);
        beforeDose.clear();
    }
    const bool withDose = m_form.intake.has_value();

    const QByteArray& heading = buffer[6];
    if (m_shape == ExportShape::Wide) {
        // Each value into its heading's column, the others left empty.
        if (heading != m_lastHeading || m_at.size() != m_periods.size()) {
            m_lastHeading = heading;
            const QList<int> map = columnsOf(heading, false);
            m_at.fill(-1, m_periods.size());
            for (int c = 0; c < map.size(); ++c) {
                if (map[c] >= 0) {
                    m_at[map[c]] = valueColumnStart(c + 1);
                }
            }
        }
        const int committed = withDose ? committedValueColumn(heading) : 0;
        for (int slot = 7; slot <= edSlot; ++slot) {
            const QByteArray& line = buffer[static_cast<size_t>(slot)];
            csv += head;
            csv += ',';
            appendField(csv, line.constData(), std::min<qsizetype>(line.size(), kLabelChars));
            for (const qsizetype start : std::as_const(m_at)) {
                csv.push_back(',');
                if (start >= 0 && start < line.size()) {
                    appendShownValue(csv, line.constData() + start,
                                     std::min<qsizetype>(kValueChars, line.size() - start));
                }
            }
            if (withDose) {
                csv += beforeDose;
                const qsizetype start = valueColumnStart(committed);
                if (committed > 0 && start < line.size()) {
                    appendDose(csv, line.constData() + start,
                               std::min<qsizetype>(kValueChars, line.size() - start));
                }
            }
            csv += end;
        }
        return;
    }

    const int columns = valueColumnCount(heading.size());
    std::vector<std::string> periods(static_cast<size_t>(columns));
    for (int c = 1; c <= columns; ++c) {
        appendField(periods[static_cast<size_t>(c - 1)], slice(heading, valueColumnStart(c), kValueChars));
    }
    // A set with no value column still says what it is and why it holds nothing.
    if (columns == 0) {
        csv += head;
        csv += ",,,";
        csv += beforeDose;
        csv += end;
        return;
    }
    std::string organ;
    for (int slot = 7; slot <= edSlot; ++slot) {
        const QByteArray& line = buffer[static_cast<size_t>(slot)];
        organ.clear();
        appendField(organ, line.constData(), std::min<qsizetype>(line.size(), kLabelChars));
        for (int c = 1; c <= columns; ++c) {
            csv += head;
            csv += ',';
            csv += organ;
            csv += ',';
            csv += periods[static_cast<size_t>(c - 1)];
            csv += ',';
            const qsizetype start = valueColumnStart(c);
            const qsizetype n =
                start < line.size() ? std::min<qsizetype>(kValueChars, line.size() - start) : 0;
            const char* value = n > 0 ? line.constData() + start : line.constData();
            appendShownValue(csv, value, n);
            if (withDose) {
                csv += beforeDose;
                appendDose(csv, value, n);
            }
            csv += end;
        }
    }
}

QString cellsAsText(const GridData& grid, const QList<QPoint>& cells)
{
    std::set<int> rows;
    std::set<int> cols;
    QSet<QPoint> chosen;
    for (const QPoint& p : cells) {
        if (p.y() >= grid.fixedRows && p.y() < grid.rows && p.x() >= grid.fixedCols && p.x() < grid.cols) {
            rows.insert(p.y());
            cols.insert(p.x());
            chosen.insert(p);
        }
    }
    if (chosen.isEmpty()) {
        return {};
    }
    const bool labels = grid.fixedCols > 0;
    QStringList lines;
    QStringList fields;
    if (grid.fixedRows > 0) {
        if (labels) {
            fields << grid.cells.at(0).at(0).trimmed();
        }
        for (int c : cols) {
            fields << grid.cells.at(0).at(c).trimmed();
        }
        lines << tsvLine(fields);
    }
    for (int r : rows) {
        fields.clear();
        if (labels) {
            fields << grid.cells.at(r).at(0).trimmed();
        }
        for (int c : cols) {
            fields << (chosen.contains(QPoint(c, r)) ? grid.cells.at(r).at(c).trimmed() : QString());
        }
        lines << tsvLine(fields);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString setAsText(const std::array<QString, 4>& captions, const GridData& grid, const QStringList& notices)
{
    QStringList lines;
    for (const QString& caption : captions) {
        lines << pastedField(caption);
    }
    for (const QStringList& row : grid.cells) {
        QStringList fields;
        for (const QString& cell : row) {
            fields << cell.trimmed();
        }
        lines << tsvLine(fields);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + noticesText(notices);
}

QString fieldsAsText(const std::array<QString, 4>& captions)
{
    QStringList lines;
    for (const QString& caption : captions) {
        const auto pairs = parsePairs(caption);
        if (pairs.isEmpty()) {
            if (!caption.trimmed().isEmpty()) {
                lines << pastedField(caption);
            }
            continue;
        }
        for (const auto& [name, value] : pairs) {
            lines << tsvLine({name, value});
        }
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString notesAsText(const std::array<QString, 4>& captions)
{
    const SetFields fields = parseSetFields(captions);
    QStringList lines;
    for (const SetField f : {SetField::NoValues, SetField::NotInPart, SetField::Warning}) {
        if (!fields.value(f).isEmpty()) {
            lines << tsvLine({fieldName(f), fields.value(f)});
        }
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString copiedText(const std::array<QString, 4>& captions, const GridData& grid, const QList<QPoint>& cells,
                   bool withSet, const QStringList& notices)
{
    const QString chosen = cellsAsText(grid, cells);
    if (chosen.isEmpty()) {
        return {};
    }
    // The set's fields hold the engine's notes too; the program's own follow.
    return withSet ? fieldsAsText(captions) + noticesText(notices) + chosen
                   : chosen + notesAsText(captions) + noticesText(notices);
}

QString exportMessage(ExportStatus status, const QString& target, const QString& reason)
{
    switch (status) {
    case ExportStatus::NoResultsFile:
        return resultsmessages::cannotFind();
    case ExportStatus::NoSets:
    case ExportStatus::ParseError:
        return resultsmessages::cannotParse();
    case ExportStatus::ResultsChanged:
        return resultsmessages::changedDuringExport();
    case ExportStatus::WriteError:
        return resultsmessages::cannotSave(target, reason);
    case ExportStatus::Written:
    case ExportStatus::Cancelled:
        break;
    }
    return {};
}

CsvExport::CsvExport(QString resultsPath, QString target, ExportShape shape)
    : m_resultsPath(std::move(resultsPath)), m_target(std::move(target)), m_shape(shape)
{
}

ExportStatus CsvExport::run(int first, int last, const Progress& progress)
{
    m_bytesRead = 0;
    m_setsWritten = 0;
    m_error.clear();
    if (!FileExists(m_resultsPath)) {
        return ExportStatus::NoResultsFile;
    }
    const FileStamp stamp = stampOf(m_resultsPath);
    QFile file(m_resultsPath);
    if (!files::openForReading(file, QIODevice::Unbuffered)) {
        return ExportStatus::NoResultsFile;
    }
    CountOutcome counted;
    if (!countSetsNow(file, stamp, m_index, counted)) {
        return ExportStatus::ResultsChanged;
    }
    const SetIndex& index = counted.index;
    const int count = counted.count;
    if (last < 0 || last > count) {
        last = count;
    }
    first = std::max(first, 1);
    if (count == 0 || first > last) {
        return ExportStatus::NoSets;
    }
    const ExportedSets sets{file, index, first, last};
    const int passes = m_shape == ExportShape::Wide ? 2 : 1;
    ExportWatch watch(m_resultsPath, stamp, passes * qint64(last - first + 1), progress);

    // A device or FIFO in the target's place (or a link to one) would be
    // replaced by a file, or block: never written to.
    if (const QString why = files::outputProblem(m_target); !why.isEmpty()) {
        m_error = why;
        return ExportStatus::WriteError;
    }
    QSaveFile out(m_target);
    if (!out.open(QIODevice::WriteOnly)) {
        m_error = out.errorString();
        return ExportStatus::WriteError;
    }
    if (const auto stop = writeBoth(sets, m_shape, m_form, out, watch, m_bytesRead, m_setsWritten)) {
        if (*stop == ExportStatus::WriteError) {
            m_error = out.errorString();
        }
        return *stop;
    }
    file.close();
    if (!watch.unchanged()) {
        return ExportStatus::ResultsChanged;
    }
    if (!watch.finish()) {
        return ExportStatus::Cancelled;
    }
    if (const QString why = files::commitWhole(out); !why.isEmpty()) {
        m_error = why;
        return ExportStatus::WriteError;
    }
    return ExportStatus::Written;
}

ExportStatus writeCsv(QIODevice& results, const SetIndex& index, int first, int last, ExportShape shape,
                      QIODevice& out, const ValueForm& form)
{
    const int count = static_cast<int>(index.afterSetEnd.size());
    if (last < 0 || last > count) {
        last = count;
    }
    first = std::max(first, 1);
    if (count == 0 || first > last) {
        return ExportStatus::NoSets;
    }
    ExportWatch watch(QString(), FileStamp(), 0, {});
    qint64 bytesRead = 0;
    int setsWritten = 0;
    const auto stop =
        writeBoth({results, index, first, last}, shape, form, out, watch, bytesRead, setsWritten);
    return stop.value_or(ExportStatus::Written);
}

} // namespace kvor::results
