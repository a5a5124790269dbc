#include "results/resultexport.h"

#include "common/files.h"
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

QString tsvLine(const QStringList& fields)
{
    return fields.join(QLatin1Char('\t'));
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

// The trimmed bytes of [p, p + n) as one CSV field in UTF-8.
void appendField(std::string& out, const char* p, qsizetype n)
{
    while (n > 0 && isBlank(*p)) {
        ++p;
        --n;
    }
    while (n > 0 && isBlank(p[n - 1])) {
        --n;
    }
    unsigned char kinds = 0;
    for (qsizetype i = 0; i < n; ++i) {
        kinds |= kByteKinds[static_cast<unsigned char>(p[i])];
    }
    if (kinds == 0) {
        out.append(p, static_cast<size_t>(n));
        return;
    }
    const bool quote = kinds & kQuote;
    if (quote) {
        out.push_back('"');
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

// Characters [from, from + n) of a line; nothing past its end.
QByteArray slice(const QByteArray& line, qsizetype from, qsizetype n)
{
    return from < line.size() ? line.mid(from, n) : QByteArray();
}

// Output column of each value column of one set: the n-th heading of the same
// text within a set gets the n-th column of that text.
class HeadingColumns
{
public:
    QList<int> columnsOf(const QByteArray& heading, bool addNew)
    {
        QList<int> out;
        QHash<QByteArray, int> seen;
        const int k = valueColumnCount(heading.size()); // as the grid counts them
        for (int c = 1; c <= k; ++c) {
            const QByteArray text = slice(heading, valueColumnStart(c), kValueChars).trimmed();
            const int occurrence = seen[text]++;
            const QByteArray key = text + '\0' + QByteArray::number(occurrence);
            auto it = m_columns.constFind(key);
            if (it == m_columns.constEnd()) {
                if (!addNew) {
                    out.append(-1);
                    continue;
                }
                it = m_columns.insert(key, static_cast<int>(m_names.size()));
                m_names.append(text);
            }
            out.append(*it);
        }
        return out;
    }
    const QByteArrayList& names() const { return m_names; }

private:
    QHash<QByteArray, int> m_columns;
    QByteArrayList m_names;
};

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
    if (known && known->size == stamp.size && known->modifiedMs == stamp.modifiedMs) {
        counted.index = *known;
        counted.count = static_cast<int>(known->afterSetEnd.size());
        return true;
    }
    counted = countSets(file, 1 << 20);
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

    bool unchanged() const { return stampOf(m_path) == m_stamp; }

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
    explicit CsvOutput(QSaveFile& file) : out(file) { bytes.reserve(1 << 21); }

    bool flush()
    {
        const bool ok =
            out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
        bytes.clear();
        return ok;
    }

    QSaveFile& out;
    std::string bytes;
};

// Sets `first` to `last` of one open results file.
struct ExportedSets
{
    QFile& file;
    const SetIndex& index;
    int first;
    int last;
};

// First the headings, so that the columns are known before any row. Small
// blocks: only the first lines of each set are wanted here.
std::optional<ExportStatus> readHeadings(const ExportedSets& sets, ExportWatch& watch,
                                         HeadingColumns& columns, QByteArray& labelHeading, qint64& bytesRead)
{
    SetReader headings(sets.file, sets.index, 2048);
    SetBuffer buffer;
    QByteArray lastHeading;
    for (int k = sets.first; k <= sets.last; ++k) {
        if (headings.read(k, buffer, 6) != ReadOutcome::Ok) {
            return ExportStatus::ParseError;
        }
        if (k == sets.first) {
            labelHeading = slice(buffer[6], 0, kLabelChars).trimmed();
        }
        if (buffer[6] != lastHeading) {
            lastHeading = buffer[6];
            columns.columnsOf(lastHeading, true);
        }
        if (const auto stop = watch.afterSet(k)) {
            return stop;
        }
    }
    bytesRead += headings.bytesRead();
    return std::nullopt;
}

void appendHeadingRow(std::string& text, const QByteArray& labelHeading, const QByteArrayList& names)
{
    text += "Set,Title,Line 1,Line 2,Line 3,";
    appendField(text, labelHeading.isEmpty() ? QByteArray("Row label") : labelHeading);
    for (const QByteArray& name : names) {
        text += ',';
        appendField(text, name);
    }
    text += "\r\n";
}

// For each output column, where its value starts in a row of a set with this
// heading line; -1 when the set has no such column.
void placeValueColumns(HeadingColumns& columns, const QByteArray& heading, QList<qsizetype>& at)
{
    const QList<int> map = columns.columnsOf(heading, false);
    std::fill(at.begin(), at.end(), -1);
    for (int c = 0; c < map.size(); ++c) {
        if (map[c] >= 0) {
            at[map[c]] = valueColumnStart(c + 1);
        }
    }
}

// The rows of set k, from its first table row to its effective-dose line.
void appendSetRows(std::string& text, int k, const SetBuffer& buffer, int edSlot, const QList<qsizetype>& at)
{
    std::string head = std::to_string(k);
    for (int i = 1; i <= 4; ++i) {
        head += ',';
        appendField(head, buffer[static_cast<size_t>(i)]);
    }
    for (int slot = 7; slot <= edSlot; ++slot) {
        const QByteArray& line = buffer[static_cast<size_t>(slot)];
        text += head;
        text += ',';
        appendField(text, line.constData(), std::min<qsizetype>(line.size(), kLabelChars));
        // Each value into its heading's column, the others left empty.
        for (const qsizetype start : at) {
            text.push_back(',');
            if (start >= 0 && start < line.size()) {
                appendField(text, line.constData() + start,
                            std::min<qsizetype>(kValueChars, line.size() - start));
            }
        }
        text += "\r\n";
    }
}

// Then the rows of every set, each value under its heading's column.
std::optional<ExportStatus> writeSets(const ExportedSets& sets, HeadingColumns& columns, CsvOutput& csv,
                                      ExportWatch& watch, qint64& bytesRead, int& setsWritten)
{
    SetReader reader(sets.file, sets.index);
    SetBuffer buffer;
    QByteArray lastHeading;
    QList<qsizetype> at(columns.names().size());
    for (int k = sets.first; k <= sets.last; ++k) {
        if (reader.read(k, buffer) != ReadOutcome::Ok) {
            return ExportStatus::ParseError;
        }
        const int edSlot = effectiveDoseSlot(buffer);
        if (edSlot == kSetSlots) {
            return ExportStatus::ParseError;
        }
        // Sets of one request share their heading line: the columns found for
        // the previous set stand.
        if (buffer[6] != lastHeading) {
            lastHeading = buffer[6];
            placeValueColumns(columns, lastHeading, at);
        }
        appendSetRows(csv.bytes, k, buffer, edSlot, at);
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

} // namespace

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

QString setAsText(const std::array<QString, 4>& captions, const GridData& grid)
{
    QStringList lines;
    for (const QString& caption : captions) {
        lines << caption.trimmed();
    }
    for (const QStringList& row : grid.cells) {
        QStringList fields;
        for (const QString& cell : row) {
            fields << cell.trimmed();
        }
        lines << tsvLine(fields);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString exportMessage(ExportStatus status, const QString& target)
{
    switch (status) {
    case ExportStatus::NoResultsFile:
        return resultsmessages::kCannotFind;
    case ExportStatus::NoSets:
    case ExportStatus::ParseError:
        return resultsmessages::kCannotParse;
    case ExportStatus::ResultsChanged:
        return resultsmessages::kChangedDuringExport;
    case ExportStatus::WriteError:
        return resultsmessages::cannotSave(target);
    case ExportStatus::Written:
    case ExportStatus::Cancelled:
        break;
    }
    return {};
}

CsvExport::CsvExport(QString resultsPath, QString target)
    : m_resultsPath(std::move(resultsPath)), m_target(std::move(target))
{
}

ExportStatus CsvExport::run(int first, int last, const Progress& progress)
{
    m_bytesRead = 0;
    m_setsWritten = 0;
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
    ExportWatch watch(m_resultsPath, stamp, 2 * qint64(last - first + 1), progress);

    HeadingColumns columns;
    QByteArray labelHeading;
    if (const auto stop = readHeadings(sets, watch, columns, labelHeading, m_bytesRead)) {
        return *stop;
    }

    QSaveFile out(m_target);
    if (!out.open(QIODevice::WriteOnly)) {
        return ExportStatus::WriteError;
    }
    CsvOutput csv(out);
    appendHeadingRow(csv.bytes, labelHeading, columns.names());
    if (const auto stop = writeSets(sets, columns, csv, watch, m_bytesRead, m_setsWritten)) {
        return *stop;
    }
    if (!csv.flush()) {
        return ExportStatus::WriteError;
    }
    file.close();
    if (!watch.unchanged()) {
        return ExportStatus::ResultsChanged;
    }
    if (!watch.finish()) {
        return ExportStatus::Cancelled;
    }
    return out.commit() ? ExportStatus::Written : ExportStatus::WriteError;
}

} // namespace kvor::results
