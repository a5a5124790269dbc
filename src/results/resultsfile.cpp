#include "results/resultsfile.h"

#include <QIODevice>

namespace kvor::results {
namespace {

constexpr char kEffectiveDoseLine[] = " Effective dose";
constexpr int kEffectiveDoseLineLength = 15;
constexpr int kLabelChars = 28;
constexpr int kValueChars = 10;

// Sequential reads of large blocks with a position inside the current one.
class BlockReader
{
public:
    BlockReader(QIODevice& device, qint64 blockSize)
        : m_device(device), m_buffer(static_cast<qsizetype>(blockSize), Qt::Uninitialized)
    {
    }

    // Makes bytes available; false at the end of the file or on a read error.
    bool fill()
    {
        if (m_pos < m_len) {
            return true;
        }
        m_pos = m_len = 0;
        const qint64 n = m_device.read(m_buffer.data(), m_buffer.size());
        if (n < 0) {
            m_error = true;
            return false;
        }
        m_len = static_cast<qsizetype>(n);
        return n > 0;
    }
    const char* begin() const { return m_buffer.constData() + m_pos; }
    const char* end() const { return m_buffer.constData() + m_len; }
    void advanceTo(const char* p) { m_pos = p - m_buffer.constData(); }
    bool seek(qint64 offset)
    {
        m_pos = m_len = 0;
        if (!m_device.seek(offset)) {
            m_error = true;
            return false;
        }
        return true;
    }
    bool error() const { return m_error; }

    // One whole line without its line end; false when the file is at its end.
    bool readLine(QByteArray& line)
    {
        line.clear();
        if (!fill()) {
            return false;
        }
        for (;;) {
            const char* b = begin();
            const auto* lf = static_cast<const char*>(std::memchr(b, '\n', static_cast<size_t>(end() - b)));
            if (lf) {
                line.append(b, lf - b);
                advanceTo(lf + 1);
                break;
            }
            line.append(b, end() - b);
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
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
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

bool ItemScanner::finish(bool& isEffectiveDose)
{
    if (!m_inItem) {
        isEffectiveDose = false;
        return false;
    }
    isEffectiveDose = endItem();
    return true;
}

CountOutcome countSets(QIODevice& device, qint64 blockSize)
{
    CountOutcome out;
    QByteArray buffer(static_cast<qsizetype>(blockSize), Qt::Uninitialized);
    ItemScanner scanner;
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
        scanner.feed(start, start + n, [&](bool ed, const char* after) {
            if (!ed) {
                return false;
            }
            if (out.count == kMaxSetCount) {
                tooMany = true;
                return true;
            }
            ++out.count;
            out.index.afterSetEnd.push_back(base + (after - start));
            return false;
        });
        if (tooMany) {
            out.failed = true;
            return out;
        }
        base += n;
    }
    bool ed = false;
    if (scanner.finish(ed) && ed) {
        if (out.count == kMaxSetCount) {
            out.failed = true;
            return out;
        }
        ++out.count;
        out.index.afterSetEnd.push_back(base);
    }
    out.index.complete = true;
    return out;
}

ReadOutcome readSet(QIODevice& device, int k, SetBuffer& buffer, const SetIndex* index, qint64 blockSize)
{
    buffer = SetBuffer{};
    BlockReader reader(device, blockSize);
    if (!reader.seek(0)) {
        return ReadOutcome::ParseError;
    }
    if (k != 1) {
        qint64 toSkip = k > 1 ? k - 1 : 0;
        if (toSkip > 0 && index) {
            const auto known = static_cast<qint64>(index->afterSetEnd.size());
            if (toSkip <= known) {
                if (!reader.seek(index->afterSetEnd[static_cast<size_t>(toSkip - 1)])) {
                    return ReadOutcome::ParseError;
                }
                toSkip = 0;
            } else if (index->complete) {
                return ReadOutcome::ParseError; // fewer sets than k - 1
            } else if (known > 0) {
                if (!reader.seek(index->afterSetEnd.back())) {
                    return ReadOutcome::ParseError;
                }
                toSkip -= known;
            }
        }
        if (!skipItems(reader, toSkip, true)) {
            return ReadOutcome::ParseError;
        }
        // The four gap lines between the previous set and this one.
        if (!skipItems(reader, 4, false)) {
            return ReadOutcome::ParseError;
        }
    }
    for (int slot = 1; slot < kSetSlots; ++slot) {
        if (!reader.readLine(buffer[static_cast<size_t>(slot)])) {
            return ReadOutcome::ParseError;
        }
        if (isEffectiveDoseLine(buffer[static_cast<size_t>(slot)])) {
            return ReadOutcome::Ok;
        }
    }
    return ReadOutcome::ParseError; // a 51st line does not fit the buffer
}

ShownSet showSet(const SetBuffer& buffer)
{
    ShownSet shown;
    for (int i = 0; i < 4; ++i) {
        shown.captions[static_cast<size_t>(i)] = QString::fromLatin1(buffer[static_cast<size_t>(i + 1)]);
    }

    const QByteArray& heading = buffer[6];
    int valueColumns = 0;
    for (qsizetype w = kLabelChars; w + kValueChars <= heading.size() && valueColumns < kMaxValueColumns;
         w += kValueChars) {
        ++valueColumns;
    }

    int slot = 7;
    while (slot < kSetSlots && !isEffectiveDoseLine(buffer[static_cast<size_t>(slot)])) {
        ++slot;
    }
    if (slot == kSetSlots) {
        return shown;
    }
    const int tableRows = slot - 7;

    GridData grid;
    grid.cols = valueColumns + 1;
    grid.rows = tableRows + 2;
    grid.fixedRows = 1;
    grid.fixedCols = grid.cols >= 2 && grid.rows >= 2 ? 1 : 0;
    for (int c = 0; c < grid.cols; ++c) {
        grid.widthsTwips.append(c == 0 ? kLabelColumnTwips : kValueColumnTwips);
    }
    for (int i = 0; i < grid.rows; ++i) {
        const QByteArray& line = buffer[static_cast<size_t>(6 + i)];
        QStringList row;
        row.reserve(grid.cols);
        row.append(QString::fromLatin1(line.left(kLabelChars)));
        for (int c = 1; c < grid.cols; ++c) {
            const qsizetype start = qsizetype(10) * c + 18; // character 10c + 19, counted from 1
            row.append(start < line.size() ? QString::fromLatin1(line.mid(start, kValueChars)) : QString());
        }
        grid.cells.append(row);
    }
    shown.grid = std::move(grid);
    return shown;
}

} // namespace kvor::results
