// Any bytes as the results file, in memory: count the sets, read and show
// sets around the ends of the file, with and without the index kept from
// counting; the list of sets with its fields and filter, copying cells and
// the page flow of printing. The viewer's model and the export on a real
// file are fuzz_resultsviewer's: kept apart, this one runs hundreds of
// times a second and goes deeper.
#include "common/messagebox.h"
#include "results/cellvalue.h"
#include "results/printlayout.h"
#include "results/resultexport.h"
#include "results/resultsetlist.h"
#include "results/resultsfile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

using namespace kvor::results;

namespace {
// The sets looked at one by one: those around both ends of the file, where
// the cases lie (before the first, the first two, a cut last set, past the
// last); reading one without the index costs a pass over the file.
QList<int> setsAroundTheEnds(int count)
{
    QList<int> sets;
    for (int k = -1; k <= count + 1; ++k) {
        if (k <= 2 || k >= count) {
            sets.append(k);
        }
    }
    return sets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Straight on the bytes, cut into small blocks so that items straddle them.
    // The blocks grow with the input: a byte-sized block over a long file
    // costs a read call per byte and slows the fuzzer to a crawl, while short
    // inputs keep the straddling down to single bytes.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const qint64 block = size > 0 ? 1 + data[0] % 13 + static_cast<qint64>(size / 256) : 1;
    const CountOutcome counted = countSets(buffer, block);
    buffer.seek(0);
    const CountOutcome whole = countSets(buffer, 1 << 12);
    // Where the file ends inside a set does not depend on how it is read.
    if (whole.count != counted.count || whole.index.cutSet != counted.index.cutSet ||
        counted.index.cutSet < 0 || counted.index.cutSet > counted.count + 1) {
        std::abort();
    }
    for (const int k : setsAroundTheEnds(counted.count)) {
        SetBuffer a;
        SetBuffer b;
        const ReadOutcome withIndex = readSet(buffer, k, a, &counted.index, block);
        const ReadOutcome without = readSet(buffer, k, b, nullptr, 1 << 12);
        if (withIndex != without || a != b) {
            std::abort(); // the index must never change what is read
        }
        const ShownSet shown = showSet(a);
        if (shown.grid &&
            (shown.grid->rows < 2 || shown.grid->cols < 1 || shown.grid->cells.size() != shown.grid->rows)) {
            std::abort();
        }
        if (shown.grid) {
            // A cell is a number exactly when it is whole; never both a value and damaged.
            for (const QStringList& row : shown.grid->cells) {
                for (const QString& cell : row) {
                    if (parseCellValue(cell).has_value() && (!isWholeNumber(cell) || isDamagedValue(cell))) {
                        std::abort();
                    }
                }
            }
            (void)hasDamagedValue(*shown.grid);
            cellsAsText(*shown.grid, {QPoint(1, 1), QPoint(shown.grid->cols - 1, shown.grid->rows - 1),
                                      QPoint(-3, 7), QPoint(0, 0)});
            setAsText(shown.captions, *shown.grid);
            copiedText(shown.captions, *shown.grid, {QPoint(1, 1)}, size % 2 == 0);
        }
    }

    // Reading sets one after the other through one buffer reads what
    // reading each on its own does.
    {
        SetReader reader(buffer, counted.index, block);
        for (int k = 1; k <= counted.count && k < 40; ++k) {
            SetBuffer a;
            SetBuffer b;
            if (reader.read(k, a) != readSet(buffer, k, b, &counted.index, 1 << 12) || a != b) {
                std::abort();
            }
        }
    }

    // The list of sets: one row per set or none at all.
    std::vector<SetSummary> list;
    if (readSetList(buffer, counted.index, list) == SetListOutcome::Ok &&
        list.size() != counted.index.afterSetEnd.size()) {
        std::abort();
    }
    for (const SetSummary& s : list) {
        for (const QString& line : s.lines) {
            if (line.size() > 1024) {
                std::abort();
            }
        }
        // The fields are read from the lines: a field's value is part of one.
        for (const QString& value : s.fields) {
            if (!value.isEmpty() && !(s.lines[0] + s.lines[1] + s.lines[2] + s.lines[3]).contains(value)) {
                std::abort();
            }
        }
    }

    // The fields and the filter on any text: the bytes as four lines and as
    // what is typed into the filter. A set's lines and a typed filter are
    // short; longer text only slows each run.
    {
        const QString text = QString::fromLatin1(bytes.left(512));
        const QStringList lines = text.split(QLatin1Char('\n'));
        const SetFields fields =
            parseSetFields(lines.value(0), lines.value(1), lines.value(2), lines.value(3));
        for (const auto& [name, value] : fields.pairs) {
            if (name.isEmpty() || !text.contains(name) || !text.contains(value)) {
                std::abort();
            }
        }
        const QList<FilterTerm> terms = parseFilter(text);
        SetSummary s;
        s.lines = {lines.value(0), lines.value(1), lines.value(2), lines.value(3)};
        s.fields = fields.values;
        s.searchText = text.simplified().toLower();
        (void)setMatches(s, terms);
        for (const FilterTerm& t : terms) {
            if (t.text.isEmpty()) {
                std::abort();
            }
        }
    }

    // The page flow prints every line once, in order, on pages of the size asked.
    {
        const int perPage = 1 + (size > 1 ? data[1] % 60 : 0);
        QByteArrayList in = bytes.split('\n');
        QByteArrayList out;
        PageFlow flow(perPage, [&](int, int row, const QByteArray& line) {
            if (row >= perPage) {
                std::abort();
            }
            out << line;
            return true;
        });
        for (const QByteArray& line : std::as_const(in)) {
            flow.addLine(line);
        }
        flow.finish();
        if (out != in) {
            std::abort();
        }
    }

    kvor::MessageBox::reset();
    return 0;
}
