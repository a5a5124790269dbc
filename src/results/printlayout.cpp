/*
 * Finds the byte ranges of chosen sets in a results file and lays the file's lines out on pages of
 * fixed height. setRanges widens each end offset from the index to whole lines. PageFlow takes
 * lines one at a time through addLine: blank lines outside a set go straight to the sink, while a
 * set's lines are held in m_set until its effective-dose line and are then placed on the current
 * page, or at the top of the next one when they would overrun it but fit a page. A set that
 * outgrows a page switches to flowing and is written straight through; finish places any set still
 * held.
 */
#include "results/printlayout.h"

#include "results/resultsfile.h"

#include <QIODevice>
#include <algorithm>

namespace kvor::results {
namespace {
// The offset just after the line that holds the byte before `offset`: a set's
// last item may end before its line does.
bool endOfLine(QIODevice& file, qint64 offset, qint64& out)
{
    // Offset 0 is the start of the file, which is already the start of a line.
    if (offset <= 0) {
        out = 0;
        return true;
    }
    char before = 0;
    if (!file.seek(offset - 1) || !file.getChar(&before)) {
        return false;
    }
    // When the byte before the offset is a newline, the offset already starts a line; otherwise
    // the rest of that line is read past, so the range ends on a line boundary.
    if (before != '\n') {
        file.readLine();
    }
    out = file.pos();
    return true;
}
} // namespace

QList<ByteRange> setRanges(QIODevice& file, const SetIndex& index, const QList<int>& sets)
{
    QList<ByteRange> out;
    const auto count = static_cast<qsizetype>(index.afterSetEnd.size());
    for (const int k : sets) {
        if (k < 1 || k > count) {
            continue;
        }
        ByteRange range;
        // Set k starts at the line end after afterSetEnd[k-2], and set 1 at the file's start; e.g.
        // k = 3 runs from the line end after afterSetEnd[1] to the one after afterSetEnd[2].
        if (!endOfLine(file, k > 1 ? index.afterSetEnd[static_cast<size_t>(k - 2)] : 0, range.begin) ||
            !endOfLine(file, index.afterSetEnd[static_cast<size_t>(k - 1)], range.end)) {
            // A single failed seek or read discards every range found so far.
            return {};
        }
        out.append(range);
    }
    return out;
}

namespace {
bool isBlank(const QByteArray& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}
} // namespace

PageFlow::PageFlow(int linesPerPage, Sink sink)
    : m_linesPerPage(std::max(1, linesPerPage)), m_sink(std::move(sink))
{
}

bool PageFlow::endsSet(const QByteArray& line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ') {
        ++i;
    }
    // Only leading spaces, not tabs, are skipped before the first 14 bytes are compared.
    return line.mid(i, 14) == "Effective dose";
}

bool PageFlow::putLine(const QByteArray& line)
{
    if (m_stopped) {
        return false;
    }
    // A page is begun only when a line arrives for a full one, so pages() counts no empty trailing
    // page.
    if (m_row == m_linesPerPage) {
        ++m_page;
        m_row = 0;
    }
    if (!m_sink(m_page, m_row, line)) {
        m_stopped = true;
        return false;
    }
    ++m_row;
    return true;
}

bool PageFlow::place()
{
    const auto size = static_cast<int>(m_set.size());
    // Moves to a fresh page only when the set fits on one page, the current page already holds
    // lines, and the set would overrun it; e.g. with 60 lines a page at row 50, a 15-line set
    // starts at row 0 of the next page.
    if (size <= m_linesPerPage && m_row > 0 && m_row + size > m_linesPerPage) {
        ++m_page;
        m_row = 0;
    }
    for (const QByteArray& line : std::as_const(m_set)) {
        if (!putLine(line)) {
            return false;
        }
    }
    m_set.clear();
    return true;
}

bool PageFlow::addLine(const QByteArray& line)
{
    if (m_stopped) {
        return false;
    }
    if (!m_inSet) {
        if (isBlank(line)) {
            return putLine(line);
        }
        m_inSet = true;
        m_flowing = false;
    }
    const bool last = endsSet(line);
    // Once flowing, the rest of an oversized set goes out line by line until its effective-dose
    // line ends the set.
    if (m_flowing) {
        if (last) {
            m_inSet = false;
        }
        return putLine(line);
    }
    m_set.append(line);
    if (last) {
        m_inSet = false;
        return place();
    }
    if (m_set.size() > m_linesPerPage) {
        // Cannot be kept on one page: it starts where it stands.
        m_flowing = true;
        for (const QByteArray& l : std::as_const(m_set)) {
            if (!putLine(l)) {
                return false;
            }
        }
        m_set.clear();
    }
    return !m_stopped;
}

bool PageFlow::finish()
{
    m_inSet = false;
    // A set whose effective-dose line never came is still placed, as it stands.
    return m_set.isEmpty() || place();
}

} // namespace kvor::results
