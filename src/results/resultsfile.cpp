#include "results/resultsfile.h"

#include "results/cellvalue.h"
#include "results/resultsmessages.h"

#include <QIODevice>
#include <algorithm>
#include <limits>

namespace kvor::results {
namespace {

constexpr char kEffectiveDoseLine[] = " Effective dose";
constexpr int kEffectiveDoseLineLength = 15;

// Sequential reads of large blocks with a position inside the current one.
// A seek to a place inside the block in hand costs no read.
class BlockReader
{
public:
    BlockReader(QIODevice& device, qint64 blockSize)
        : m_device(device), m_buffer(static_cast<qsizetype>(fitted(device, blockSize)), Qt::Uninitialized)
    {
    }

    // No larger than the whole of a file of known size (a file that grows
    // meanwhile takes more blocks): a results file of a few kilobytes does
    // not take a block of a megabyte.
    static qint64 fitted(const QIODevice& device, qint64 blockSize)
    {
        const qint64 size = device.isSequential() ? -1 : device.size();
        return size >= 0 ? std::clamp<qint64>(size, 1, blockSize) : blockSize;
    }

    // Makes bytes available; false at the end of the file or on a read error.
    bool fill()
    {
        if (m_pos < m_len) {
            return true;
        }
        if (m_error) {
            return false;
        }
        m_base += m_len;
        m_pos = m_len = 0;
        // Someone else may have read from the device since the last block.
        if (m_device.pos() != m_base && !m_device.seek(m_base)) {
            m_error = true;
            return false;
        }
        const qint64 n = m_device.read(m_buffer.data(), m_buffer.size());
        if (n < 0) {
            m_error = true;
            return false;
        }
        m_len = static_cast<qsizetype>(n);
        m_bytesRead += n;
        return n > 0;
    }
    const char* begin() const { return m_buffer.constData() + m_pos; }
    const char* end() const { return m_buffer.constData() + m_len; }
    void advanceTo(const char* p) { m_pos = p - m_buffer.constData(); }
    bool seek(qint64 offset)
    {
        if (!m_error && offset >= m_base && offset <= m_base + m_len && m_len > 0) {
            m_pos = static_cast<qsizetype>(offset - m_base);
            return true;
        }
        m_pos = m_len = 0;
        m_base = offset;
        if (!m_device.seek(offset)) {
            m_error = true;
            return false;
        }
        m_error = false;
        return true;
    }
    bool error() const { return m_error; }

    // Exactly `n` bytes from `offset`; false when the file ends before.
    bool readAt(qint64 offset, qsizetype n, QByteArray& out)
    {
        out.resize(0);
        if (!seek(offset)) {
            return false;
        }
        while (out.size() < n && fill()) {
            const qsizetype take = std::min<qsizetype>(n - out.size(), end() - begin());
            out.append(begin(), take);
            advanceTo(begin() + take);
        }
        return out.size() == n;
    }
    qint64 bytesRead() const { return m_bytesRead; }

    // One whole line without its line end, of which at most `maxChars` are
    // kept; false when the file is at its end.
    bool readLine(QByteArray& line, qsizetype maxChars = std::numeric_limits<qsizetype>::max())
    {
        line.resize(0);
        if (!fill()) {
            return false;
        }
        for (;;) {
            const char* b = begin();
            const auto* lf = static_cast<const char*>(std::memchr(b, '\n', static_cast<size_t>(end() - b)));
            const char* stop = lf ? lf : end();
            const qsizetype room = maxChars - line.size();
            if (room > 0) {
                line.append(b, std::min<qsizetype>(room, stop - b));
            }
            if (lf) {
                advanceTo(lf + 1);
                break;
            }
            advanceTo(end());
            if (!fill()) {
                break;
            }
        }
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        return !m_error;
    }

private:
    QIODevice& m_device;
    QByteArray m_buffer;
    qint64 m_base = 0; // file offset of the block in hand
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    qint64 m_bytesRead = 0;
    bool m_error = false;
};

// Reads items until `wanted` of them have ended (only "Effective dose" items
// when `effectiveDoseOnly`). False when the file ends first.
bool skipItems(BlockReader& reader, qint64 wanted, bool effectiveDoseOnly)
{
    if (wanted <= 0) {
        return true;
    }
    ItemScanner scanner;
    while (reader.fill()) {
        const char* stop = scanner.feed(reader.begin(), reader.end(), [&](bool ed, const char*) {
            if (ed || !effectiveDoseOnly) {
                --wanted;
            }
            return wanted == 0;
        });
        reader.advanceTo(stop);
        if (wanted == 0) {
            return true;
        }
    }
    if (reader.error()) {
        return false;
    }
    bool ed = false;
    if (scanner.finish(ed) && (ed || !effectiveDoseOnly)) {
        --wanted;
    }
    return wanted == 0;
}

} // namespace

bool isEffectiveDoseLine(const QByteArray& line)
{
    return line.size() >= kEffectiveDoseLineLength &&
           std::memcmp(line.constData(), kEffectiveDoseLine, kEffectiveDoseLineLength) == 0;
}

int effectiveDoseSlot(const SetBuffer& buffer)
{
    int slot = 7;
    while (slot < kSetSlots && !isEffectiveDoseLine(buffer[static_cast<size_t>(slot)])) {
        ++slot;
    }
    return slot;
}

bool ItemScanner::finish(bool& isEffectiveDose)
{
    if (!m_inItem) {
        isEffectiveDose = false;
        return false;
    }
    isEffectiveDose = endItem();
    return true;
}

namespace {
// What follows the last "Effective dose" item seen: whether its line has
// ended, and whether any text came after that line end. Only the bytes up to
// the first such text are looked at, so this costs a few lines per set.
class SetEndWatch
{
public:
    void effectiveDose(bool lineEnded)
    {
        m_lineEnded = lineEnded;
        m_textAfter = false;
    }
    void scan(const char* p, const char* end)
    {
        for (; p < end && !m_textAfter; ++p) {
            const char c = *p;
            if (!m_lineEnded) {
                m_lineEnded = c == '\n';
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                m_textAfter = true;
            }
        }
    }
    int cutSet(int count) const
    {
        if (!m_lineEnded) {
            return count;
        }
        return m_textAfter ? count + 1 : 0;
    }

private:
    bool m_lineEnded = true; // before the first set: nothing to end
    bool m_textAfter = false;
};
} // namespace

CountOutcome countSets(QIODevice& device, qint64 blockSize, int limit)
{
    CountOutcome out;
    QByteArray buffer(static_cast<qsizetype>(blockSize), Qt::Uninitialized);
    ItemScanner scanner;
    SetEndWatch setEnd;
    qint64 base = 0;
    bool tooMany = false;
    for (;;) {
        const qint64 n = device.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.failed = true;
            return out;
        }
        if (n == 0) {
            break;
        }
        const char* start = buffer.constData();
        const char* afterLast = start;
        scanner.feed(start, start + n, [&](bool ed, const char* after) {
            if (!ed) {
                return false;
            }
            if (out.count == std::min(limit, kNoSetLimit)) {
                tooMany = true;
                return true;
            }
            ++out.count;
            out.index.afterSetEnd.push_back(base + (after - start));
            setEnd.effectiveDose(after[-1] == '\n');
            afterLast = after;
            return false;
        });
        if (tooMany) {
            out.failed = true;
            return out;
        }
        setEnd.scan(afterLast, start + n);
        base += n;
    }
    bool ed = false;
    if (scanner.finish(ed) && ed) {
        if (out.count == std::min(limit, kNoSetLimit)) {
            out.failed = true;
            return out;
        }
        ++out.count;
        out.index.afterSetEnd.push_back(base);
        setEnd.effectiveDose(false);
    }
    out.index.complete = true;
    out.index.cutSet = setEnd.cutSet(out.count);
    return out;
}

namespace {
// Puts the reader at the first line of set k, as reading set k does: k - 1
// "Effective dose" items skipped (the index shortens this), then four items
// of gap lines.
bool seekSet(BlockReader& reader, int k, const SetIndex* index)
{
    if (k == 1) {
        return reader.seek(0);
    }
    qint64 toSkip = k > 1 ? k - 1 : 0;
    qint64 from = 0;
    if (toSkip > 0 && index) {
        const auto known = static_cast<qint64>(index->afterSetEnd.size());
        if (toSkip <= known) {
            from = index->afterSetEnd[static_cast<size_t>(toSkip - 1)];
            toSkip = 0;
        } else if (index->complete) {
            return false; // fewer sets than k - 1
        } else if (known > 0) {
            from = index->afterSetEnd.back();
            toSkip -= known;
        }
    }
    // One seek only: a place inside the block in hand costs no read.
    if (!reader.seek(from)) {
        return false;
    }
    if (!skipItems(reader, toSkip, true)) {
        return false;
    }
    // The four gap lines between the previous set and this one.
    return skipItems(reader, 4, false);
}

ReadOutcome readLines(BlockReader& reader, SetBuffer& buffer, int lastSlot)
{
    for (int slot = 1; slot < kSetSlots; ++slot) {
        if (!reader.readLine(buffer[static_cast<size_t>(slot)])) {
            return ReadOutcome::ParseError;
        }
        if (isEffectiveDoseLine(buffer[static_cast<size_t>(slot)]) ||
            (slot == lastSlot && lastSlot < kSetSlots - 1)) {
            return ReadOutcome::Ok;
        }
    }
    return ReadOutcome::ParseError; // a 51st line does not fit the buffer
}
} // namespace

ReadOutcome readSet(QIODevice& device, int k, SetBuffer& buffer, const SetIndex* index, qint64 blockSize)
{
    buffer = SetBuffer{};
    BlockReader reader(device, blockSize);
    if (!seekSet(reader, k, index)) {
        return ReadOutcome::ParseError;
    }
    return readLines(reader, buffer, kSetSlots - 1);
}

struct SetReader::Blocks
{
    BlockReader reader;
};

SetReader::SetReader(QIODevice& device, const SetIndex& index, qint64 blockSize)
    : m_index(index), m_blocks(new Blocks{BlockReader(device, blockSize)})
{
}

SetReader::~SetReader()
{
    delete m_blocks;
}

qint64 SetReader::bytesRead() const
{
    return m_blocks->reader.bytesRead();
}

ReadOutcome SetReader::read(int k, SetBuffer& buffer, int lastSlot)
{
    for (QByteArray& line : buffer) {
        line.resize(0); // keeps the room of the previous set's lines
    }
    if (!seekSet(m_blocks->reader, k, &m_index)) {
        return ReadOutcome::ParseError;
    }
    return readLines(m_blocks->reader, buffer, std::clamp(lastSlot, 1, kSetSlots - 1));
}

bool SetReader::readSummary(int k, std::array<QByteArray, 4>& lines, QByteArray& effectiveDoseLine,
                            qsizetype maxChars)
{
    BlockReader& reader = m_blocks->reader;
    for (QByteArray& line : lines) {
        line.resize(0);
    }
    effectiveDoseLine.resize(0);
    if (k < 1 || static_cast<size_t>(k) > m_index.afterSetEnd.size() || !seekSet(reader, k, &m_index)) {
        return false;
    }
    for (QByteArray& line : lines) {
        if (!reader.readLine(line, maxChars)) {
            return false;
        }
        if (isEffectiveDoseLine(line)) {
            break;
        }
    }
    // The line that holds the last character of the set's "Effective dose"
    // item: back from there to the line's start.
    const qint64 last = m_index.afterSetEnd[static_cast<size_t>(k - 1)] - 1;
    qint64 searchEnd = last;
    qint64 lineStart = 0;
    QByteArray chunk;
    // Lines are short; a long one is searched in ever larger steps.
    qint64 step = 512;
    while (searchEnd > 0) {
        const qint64 from = std::max<qint64>(0, searchEnd - step);
        step = std::min<qint64>(step * 2, 1 << 20);
        if (!reader.readAt(from, static_cast<qsizetype>(searchEnd - from), chunk)) {
            return false;
        }
        const qsizetype lf = chunk.lastIndexOf('\n');
        if (lf >= 0) {
            lineStart = from + lf + 1;
            break;
        }
        searchEnd = from;
    }
    return reader.seek(lineStart) && reader.readLine(effectiveDoseLine, maxChars);
}

ShownSet showSet(const SetBuffer& buffer)
{
    ShownSet shown;
    for (int i = 0; i < 4; ++i) {
        shown.captions[static_cast<size_t>(i)] = QString::fromLatin1(buffer[static_cast<size_t>(i + 1)]);
    }

    const QByteArray& heading = buffer[6];
    const int valueColumns = valueColumnCount(heading.size());

    const int slot = effectiveDoseSlot(buffer);
    if (slot == kSetSlots) {
        return shown;
    }
    const int tableRows = slot - 7;

    GridData grid;
    grid.cols = valueColumns + 1;
    grid.rows = tableRows + 2;
    grid.fixedRows = 1;
    grid.fixedCols = grid.cols >= 2 && grid.rows >= 2 ? 1 : 0;
    for (int i = 0; i < grid.rows; ++i) {
        const QByteArray& line = buffer[static_cast<size_t>(6 + i)];
        QStringList row;
        row.reserve(grid.cols);
        row.append(QString::fromLatin1(line.left(kLabelChars)));
        for (int c = 1; c < grid.cols; ++c) {
            const qsizetype start = valueColumnStart(c);
            row.append(start < line.size() ? QString::fromLatin1(line.mid(start, kValueChars)) : QString());
        }
        grid.cells.append(row);
    }
    shown.grid = std::move(grid);
    return shown;
}

bool hasDamagedValue(const GridData& grid)
{
    for (qsizetype r = 1; r < grid.cells.size(); ++r) {
        const QStringList& row = grid.cells.at(r);
        for (qsizetype c = 1; c < row.size(); ++c) {
            if (isDamagedValue(row.at(c))) {
                return true;
            }
        }
    }
    return false;
}

bool hasDamagedValue(const SetBuffer& buffer, int edSlot)
{
    const int columns = valueColumnCount(buffer[6].size());
    for (int slot = 7; slot <= edSlot && slot < kSetSlots; ++slot) {
        const QByteArray& line = buffer[static_cast<size_t>(slot)];
        for (int c = 1; c <= columns; ++c) {
            const qsizetype start = valueColumnStart(c);
            if (start < line.size() && isDamagedValue(QString::fromLatin1(line.mid(start, kValueChars)))) {
                return true;
            }
        }
    }
    return false;
}

QStringList programNotices(bool damaged, int number, int cutSet)
{
    const bool cut = cutSet > 0 && number == cutSet;
    QStringList notices;
    if (damaged || cut) {
        notices << resultsmessages::tableDamaged();
    }
    if (cut) {
        notices << resultsmessages::endsInsideSet(cutSet);
    }
    return notices;
}

} // namespace kvor::results
