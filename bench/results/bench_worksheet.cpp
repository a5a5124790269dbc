// The intake worksheet's totals recomputed for 100 intakes of sets of 35
// organs and ten periods, as after each change of an amount or the unit.
#include "benchstats.h"
#include "results/resultsfile.h"
#include "results/worksheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    using namespace kvor::results;
    // The grid is shaped like a results table, with the heading row and the label column fixed: 35
    // organ rows under one heading row make 36 rows of 11 columns.
    GridData grid;
    grid.fixedRows = 1;
    grid.fixedCols = 1;
    QStringList heading{QStringLiteral("Organ / tissue")};
    for (int c = 1; c <= 10; ++c) {
        heading << (c == 10 ? QStringLiteral("To age 70") : QStringLiteral("Period %1").arg(c));
    }
    grid.cells << heading;
    for (int r = 1; r <= 35; ++r) {
        QStringList row{r == 35 ? QStringLiteral(" Effective dose") : QStringLiteral(" Organ %1").arg(r)};
        for (int c = 1; c <= 10; ++c) {
            // Each value varies with row and period: for r = 3 and c = 4 it reads "  4.4E-09"; the
            // leading digit stays in 1..9, and period 10 gives digit 0.
            row << QStringLiteral("  %1.%2E-09").arg(1 + r % 9).arg(c % 10);
        }
        grid.cells << row;
    }
    // Counted from the cells, so the heading row is included: 36.
    grid.rows = static_cast<int>(grid.cells.size());
    grid.cols = 11;
    IntakeWorksheet sheet;
    for (int i = 1; i <= 100; ++i) {
        (void)sheet.addRow(i, {QStringLiteral("Nuclide: Co-%1").arg(i), {}, {}, {}}, grid,
                           QStringLiteral("%1 kBq").arg(i));
    }
    QList<double> times;
    int shown = 0;
    // Twenty-one rounds give an odd count of times for the median; only the totals call is timed.
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer t;
        t.start();
        const auto totals = sheet.totals();
        // Nanoseconds divided by 1e6 give milliseconds.
        times << t.nsecsElapsed() / 1e6;
        // Only the last round's count is kept, for the printed line.
        shown = static_cast<int>(totals.size());
    }
    std::printf("worksheet: totals of 100 intakes (%d totals) recomputed in %.2f ms (median of %lld; goal 16 ms)\n",
                shown, median(times), static_cast<long long>(times.size()));
    return 0;
}
