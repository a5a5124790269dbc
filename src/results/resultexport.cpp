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

// The value columns of a heading line, as the grid counts them.
int valueColumns(const QByteArray& heading)
{
    return valueColumnCount(heading.size());
}

qsizetype valueStart(int column)
{
    return qsizetype(10) * column + 18;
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
        const int k = valueColumns(heading);
        for (int c = 1; c <= k; ++c) {
            const QByteArray text = slice(heading, valueStart(c), kValueChars).trimmed();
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
    // Without the viewer's index of this very file the sets are counted
    // again: the export stands for the file as it is now.
    CountOutcome counted;
    if (m_index && m_index->size == stamp.size && m_index->modifiedMs == stamp.modifiedMs) {
        counted.index = *m_index;
        counted.count = static_cast<int>(m_index->afterSetEnd.size());
    } else {
        counted = countSets(file, 1 << 20);
        if (counted.failed && counted.count < kMaxSetCount) {
            return ExportStatus::ResultsChanged;
        }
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
    const qint64 total = 2 * qint64(last - first + 1);
    qint64 done = 0;
    const auto unchanged = [&] { return stampOf(m_resultsPath) == stamp; };
    const auto tick = [&] {
        ++done;
        return (done % 64 != 0 || !progress || progress(done, total));
    };

    // First the headings, so that the columns are known before any row.
    // Small blocks: only the first lines of each set are wanted here.
    SetReader headings(file, index, 2048);
    SetBuffer buffer;
    QByteArray lastHeading;
    HeadingColumns columns;
    QByteArray labelHeading;
    for (int k = first; k <= last; ++k) {
        if (headings.read(k, buffer, 6) != ReadOutcome::Ok) {
            return ExportStatus::ParseError;
        }
        if (k == first) {
            labelHeading = slice(buffer[6], 0, kLabelChars).trimmed();
        }
        if (buffer[6] != lastHeading) {
            lastHeading = buffer[6];
            columns.columnsOf(lastHeading, true);
        }
        if (!tick()) {
            return ExportStatus::Cancelled;
        }
        if (k % 1024 == 0 && !unchanged()) {
            return ExportStatus::ResultsChanged;
        }
    }
    m_bytesRead += headings.bytesRead();
    lastHeading.clear();

    QSaveFile out(m_target);
    if (!out.open(QIODevice::WriteOnly)) {
        return ExportStatus::WriteError;
    }
    std::string text;
    text.reserve(1 << 21);
    const auto flush = [&] {
        const bool ok =
            out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
        text.clear();
        return ok;
    };
    const QByteArrayList& names = columns.names();
    text += "Set,Title,Line 1,Line 2,Line 3,";
    appendField(text, labelHeading.isEmpty() ? QByteArray("Row label") : labelHeading);
    for (const QByteArray& name : names) {
        text += ',';
        appendField(text, name);
    }
    text += "\r\n";

    SetReader sets(file, index);
    QList<qsizetype> at(names.size());
    for (int k = first; k <= last; ++k) {
        if (sets.read(k, buffer) != ReadOutcome::Ok) {
            return ExportStatus::ParseError;
        }
        const QByteArray& heading = buffer[6];
        int edSlot = 7;
        while (edSlot < kSetSlots && !isEffectiveDoseLine(buffer[static_cast<size_t>(edSlot)])) {
            ++edSlot;
        }
        if (edSlot == kSetSlots) {
            return ExportStatus::ParseError;
        }
        // Sets of one request share their heading line: the columns found for
        // the previous set stand.
        if (heading != lastHeading) {
            lastHeading = heading;
            const QList<int> map = columns.columnsOf(heading, false);
            std::fill(at.begin(), at.end(), -1);
            for (int c = 0; c < map.size(); ++c) {
                if (map[c] >= 0) {
                    at[map[c]] = valueStart(c + 1);
                }
            }
        }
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
            for (const qsizetype start : std::as_const(at)) {
                text.push_back(',');
                if (start >= 0 && start < line.size()) {
                    appendField(text, line.constData() + start,
                                std::min<qsizetype>(kValueChars, line.size() - start));
                }
            }
            text += "\r\n";
        }
        ++m_setsWritten;
        if (text.size() >= (size_t(1) << 20) && !flush()) {
            return ExportStatus::WriteError;
        }
        if (!tick()) {
            return ExportStatus::Cancelled;
        }
        if (k % 1024 == 0 && !unchanged()) {
            return ExportStatus::ResultsChanged;
        }
    }
    m_bytesRead += sets.bytesRead();
    if (!flush()) {
        return ExportStatus::WriteError;
    }
    file.close();
    if (!unchanged()) {
        return ExportStatus::ResultsChanged;
    }
    if (progress && !progress(total, total)) {
        return ExportStatus::Cancelled;
    }
    return out.commit() ? ExportStatus::Written : ExportStatus::WriteError;
}

} // namespace kvor::results
