#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

class QIODevice;

namespace kvor::results {

// Slot i holds line i of the current set; slot 0 is never used.
inline constexpr int kSetSlots = 51;
using SetBuffer = std::array<QByteArray, kSetSlots>;

// The viewer's set count is a 16-bit number: it steps to this many sets at
// most. Counting goes on past it, so that the list of sets and the export
// still reach every set of the file.
inline constexpr int kMaxSetCount = 32767;

// Each set counted keeps its place in memory (8 bytes); a file of nothing but
// effective-dose items would otherwise ask for gigabytes. No batch comes near.
inline constexpr qint64 kMaxIndexedSets = 10'000'000;

// A heading line of absurd length (a 10 MB line) would ask for a million grid
// columns; no real table comes near this, so the grid stops here.
inline constexpr int kMaxValueColumns = 1000;

// The fixed columns of a set's heading line, table rows and effective-dose
// line: a label of 28 characters, then values of 10 characters each.
inline constexpr int kLabelChars = 28;
inline constexpr int kValueChars = 10;

// The value columns a heading line of `length` characters makes: only whole
// columns count, and never more than kMaxValueColumns.
constexpr int valueColumnCount(qsizetype length)
{
    if (length < kLabelChars + kValueChars) {
        return 0;
    }
    const qsizetype whole = (length - kLabelChars) / kValueChars;
    return whole < kMaxValueColumns ? static_cast<int>(whole) : kMaxValueColumns;
}

// Where value column `column` (from 1) begins in a line, counted from 0.
constexpr qsizetype valueColumnStart(int column)
{
    return kLabelChars + qsizetype(kValueChars) * (column - 1);
}

// True for a line of a set that ends it: exactly one blank, then the words.
bool isEffectiveDoseLine(const QByteArray& line);

// The slot of the set's effective-dose line, looked for after the heading
// line (slot 6); kSetSlots when the buffer holds none.
int effectiveDoseSlot(const SetBuffer& buffer);

// Reads the file as a stream of items: leading blanks dropped, a comma or the
// line end ends an item, a blank line is one empty item, an item opened by a
// double quote runs to the next double quote (both dropped; the rest up to the
// next comma or line end is dropped too). The scanner is fed any slices of the
// file, so an item may straddle two blocks. It only tells whether an item
// begins with "Effective dose"; the item text itself is never needed.
class ItemScanner
{
public:
    // Feeds [p, end); calls onItem(isEffectiveDose, after) at each item end,
    // `after` pointing just past the item's delimiter. Returns where it stopped:
    // right after the item for which onItem returned true, or `end`.
    template <class OnItem> const char* feed(const char* p, const char* end, OnItem&& onItem);

    // At the end of the file: ends an item in progress. False when none was
    // in progress (reading another item would go past the end).
    bool finish(bool& isEffectiveDose);

private:
    enum Phase : std::uint8_t
    {
        Blanks,
        Unquoted,
        Quoted,
        AfterQuote
    };
    // The steps of feed, one per phase; each may stop anywhere when the block
    // runs out, and the next block goes on from there. startItem and
    // skipQuoted move `p` and return false when the block ran out;
    // endOfUnquoted returns the place just past the item's comma or line end,
    // nullptr when the block ran out.
    bool startItem(const char*& p, const char* end);
    const char* endOfUnquoted(const char* p, const char* end);
    bool skipQuoted(const char*& p, const char* end);

    bool endItem()
    {
        const bool ed = m_matched == kWordLength;
        m_phase = Blanks;
        m_matched = 0;
        m_inItem = false;
        return ed;
    }

    static constexpr int kWordLength = 14;
    Phase m_phase = Blanks;
    int m_matched = 0; // characters of "Effective dose" matched so far; -1: no match
    bool m_inItem = false;
};

// Offsets just past each "Effective dose" item, found while counting; the
// reader uses them to reach a set without scanning the sets before it.
struct SetIndex
{
    QString path;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    std::vector<qint64> afterSetEnd;
    bool complete = false; // the count reached the end of the file
    // The set the file ends inside, 0 when it ends after a whole set: the
    // last set's effective-dose line has no line end (the file was cut on
    // it), or text follows the last effective-dose line without one of its
    // own (a set cut before its effective-dose line, counted as one more).
    int cutSet = 0;
};

struct CountOutcome
{
    int count = 0;       // every set of the file, past kMaxSetCount too
    bool failed = false; // read error, or more than kMaxIndexedSets sets
    SetIndex index;
};

// Counts the "Effective dose" items of the whole stream and notes whether the
// file ends inside a set. More than `limit` sets fail the count; by default
// every set is counted (up to kMaxIndexedSets), as the list of sets and the
// export take every set and the viewer says how many lie past its own count.
inline constexpr int kNoSetLimit = static_cast<int>(kMaxIndexedSets);
CountOutcome countSets(QIODevice& device, qint64 blockSize, int limit = kNoSetLimit);

enum class ReadOutcome
{
    Ok,
    ParseError
};

// Fills `buffer` (made anew) with the lines of set k. With an index of this
// file, the sets before k are not scanned again.
ReadOutcome readSet(QIODevice& device, int k, SetBuffer& buffer, const SetIndex* index, qint64 blockSize);

struct GridData
{
    int cols = 0;
    int rows = 0;
    int fixedRows = 0;
    int fixedCols = 0;
    QList<QStringList> cells; // [row][col], blanks kept
};

struct ShownSet
{
    std::array<QString, 4> captions; // lblNuclideName, lblLine1, lblLine2, lblLine3
    std::optional<GridData> grid;    // none: no effective-dose line, grid left as it was
};

ShownSet showSet(const SetBuffer& buffer);

// True when a value cell of the table rows (the heading row and the label
// column aside) holds a cut or garbled value (isDamagedValue).
bool hasDamagedValue(const GridData& grid);
// The same for a set's lines in a buffer, its table rows up to its
// effective-dose line in `edSlot`.
bool hasDamagedValue(const SetBuffer& buffer, int edSlot);

// What the program itself knows against set `number`, beside what the engine
// wrote into it: its table is damaged (a value cut or garbled, or the file
// ends inside it) and, for the set the file ends inside (`cutSet`, 0 when it
// ends whole), that it may be incomplete. One line each; every copy of the
// set carries them (the grid, the copies, the charts, the exports).
QStringList programNotices(bool damaged, int number, int cutSet);

// Reads sets of one open results file in any order, as readSet does, but
// through one buffer kept between calls: sets read one after the other cost
// one sequential pass over the file however many there are.
class SetReader
{
public:
    SetReader(QIODevice& device, const SetIndex& index, qint64 blockSize = 1 << 16);
    ~SetReader();
    SetReader(const SetReader&) = delete;
    SetReader& operator=(const SetReader&) = delete;

    // Lines of set k into `buffer` (made anew), stopping after slot
    // `lastSlot` when the set is longer; Ok also when stopped there.
    ReadOutcome read(int k, SetBuffer& buffer, int lastSlot = kSetSlots - 1);

    // Lines 1 to 4 of set k (fewer when the set ends before) and the line that
    // holds its "Effective dose" item, each cut at `maxChars` characters.
    // Reads nothing else of the set. False when the set cannot be reached.
    bool readSummary(int k, std::array<QByteArray, 4>& lines, QByteArray& effectiveDoseLine,
                     qsizetype maxChars);

    // Bytes of the file read so far.
    qint64 bytesRead() const;

private:
    struct Blocks;
    const SetIndex& m_index;
    Blocks* m_blocks;
};

// ---- inline scanner ----

namespace detail {
inline const char* findCommaOrLineEnd(const char* p, const char* end)
{
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* limit = lf ? lf : end;
    const auto* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(limit - p)));
    return comma ? comma : lf;
}
inline constexpr char kWord[] = "Effective dose";
} // namespace detail

template <class OnItem> const char* ItemScanner::feed(const char* p, const char* end, OnItem&& onItem)
{
    while (p < end) {
        const char* after = nullptr; // just past the delimiter of an item that ended
        switch (m_phase) {
        case Blanks:
            if (!startItem(p, end)) {
                return end;
            }
            continue;
        case Quoted:
            if (!skipQuoted(p, end)) {
                return end;
            }
            continue;
        case Unquoted:
            after = endOfUnquoted(p, end);
            break;
        case AfterQuote:
            after = detail::findCommaOrLineEnd(p, end);
            if (after) {
                ++after;
            }
            break;
        }
        if (!after) {
            return end;
        }
        p = after;
        if (onItem(endItem(), p)) {
            return p;
        }
    }
    return end;
}

inline bool ItemScanner::startItem(const char*& p, const char* end)
{
    while (p < end && *p == ' ') {
        ++p;
        m_inItem = true;
    }
    if (p == end) {
        return false;
    }
    m_inItem = true;
    m_matched = 0;
    if (*p == '"') {
        ++p;
        m_phase = Quoted;
    } else {
        m_phase = Unquoted;
    }
    return true;
}

inline const char* ItemScanner::endOfUnquoted(const char* p, const char* end)
{
    // Matched character by character only while it can still be the word;
    // past that the delimiter is searched for at memchr's speed.
    while (m_matched >= 0 && m_matched < kWordLength && p < end) {
        const char c = *p;
        if (c == ',' || c == '\n') {
            return p + 1;
        }
        if (c == detail::kWord[m_matched]) {
            ++m_matched;
            ++p;
        } else {
            m_matched = -1;
        }
    }
    if (p == end) {
        return nullptr;
    }
    const char* d = detail::findCommaOrLineEnd(p, end);
    return d ? d + 1 : nullptr;
}

inline bool ItemScanner::skipQuoted(const char*& p, const char* end)
{
    while (m_matched >= 0 && m_matched < kWordLength && p < end && m_phase == Quoted) {
        const char c = *p;
        if (c == '"') {
            ++p;
            m_phase = AfterQuote;
        } else if (c == detail::kWord[m_matched]) {
            ++m_matched;
            ++p;
        } else {
            m_matched = -1;
        }
    }
    if (m_phase == Quoted) {
        if (p == end) {
            return false;
        }
        const auto* q = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        if (!q) {
            return false;
        }
        p = q + 1;
        m_phase = AfterQuote;
    }
    return true;
}

} // namespace kvor::results
