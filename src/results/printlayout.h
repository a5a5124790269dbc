#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <functional>

class QIODevice;

namespace kvor::results {

struct SetIndex;

// Bytes of the results file, from `begin` up to `end`.
struct ByteRange
{
    qint64 begin = 0;
    qint64 end = 0;
};

// Where the sets numbered `sets` (from 1, in the order given) lie in `file`,
// which `index` was made of: each from just after the line on which the set
// before it ends (the blank lines between them included) to the end of the
// line on which it ends. Numbers the index does not hold are left out; an
// empty list when the file cannot be read.
QList<ByteRange> setRanges(QIODevice& file, const SetIndex& index, const QList<int>& sets);

// Lays the lines of the results file out on pages of a fixed number of lines.
// Every line is printed, in order; a set (its lines from the title to the
// effective-dose line) that fits on one page is moved to the top of the next
// page rather than split. Blank lines between sets stay where they fall.
class PageFlow
{
public:
    // Gets each line with its page (from 0) and row on that page (from 0);
    // false stops the flow.
    using Sink = std::function<bool(int page, int row, const QByteArray& line)>;

    PageFlow(int linesPerPage, Sink sink);

    // False once the sink has stopped the flow.
    bool addLine(const QByteArray& line);
    bool finish();

    // Pages begun so far (after finish: all of them).
    int pages() const { return m_page + (m_row > 0 || m_page > 0 ? 1 : 0); }

    static bool endsSet(const QByteArray& line);

private:
    bool putLine(const QByteArray& line);
    bool place();

    int m_linesPerPage;
    Sink m_sink;
    int m_page = 0;
    int m_row = 0;
    QByteArrayList m_set;
    bool m_inSet = false;
    bool m_flowing = false; // a set longer than a page: its lines go straight out
    bool m_stopped = false;
};

} // namespace kvor::results
