// The chart series of any set: whatever the lines hold, each kind gives a
// chart whose values lie on its axis and whose categories are distinct, or a
// message.
#include "results/chartdata.h"

#include <QSet>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace kvor::results;

namespace {
// A chart that cannot be drawn only needs a message. A drawable one must have distinct categories,
// a range with 0 < min < max and a finite max, and one value slot per category in every series.
void check(const ChartData& d)
{
    if (!d.drawable()) {
        if (d.message.isEmpty()) {
            std::abort();
        }
        return;
    }
    if (QSet<QString>(d.categories.begin(), d.categories.end()).size() != d.categories.size()) {
        std::abort();
    }
    if (!(d.range.min > 0) || !std::isfinite(d.range.max) || !(d.range.min < d.range.max)) {
        std::abort();
    }
    // Ticks across the range: from 1e-12 to 1 at one decade per tick gives 12, which passes, while
    // 1e-14 to 1 gives 14 and aborts.
    if (std::log10(d.range.max / d.range.min) / d.range.decadesPerTick > 13) {
        std::abort();
    }
    for (const ChartSeries& s : d.series) {
        if (s.values.size() != d.categories.size()) {
            std::abort();
        }
        for (const auto& v : s.values) {
            // A present value must lie in (min, max]; a value equal to min aborts.
            if (v && (*v <= d.range.min || *v > d.range.max)) {
                std::abort();
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 200000) {
        return 0;
    }
    // Takes values from -1 to 14, so out-of-range columns are tried too.
    const int column = static_cast<int>(data[0] % 16) - 1;
    const int rowPick = data[1];
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qsizetype half = lines.size() / 2;
    ChartSet a = ChartSet::fromLines(lines);
    ChartSet b = ChartSet::fromLines(lines.mid(half));
    a.number = 1;
    b.number = 2;

    check(organsChart(a, column, OrganOrder::AsInSet));
    check(organsChart(b, column, OrganOrder::ByValue));
    // rowPick runs from 0 to 255; for example, 137 gives 37 and 2.
    check(timeChart(a, {rowPick % 50, rowPick / 50, -1}));
    check(compareChart({a, b, a}, {}, {}));
    // QList::value returns an empty string for an index out of range, including column -1.
    check(compareChart({a, b}, a.rowLabels.value(rowPick % 50), a.columnHeadings.value(column)));
    distinguishingLabels({a, b, b});
    return 0;
}
