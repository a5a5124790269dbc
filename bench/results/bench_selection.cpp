// Choosing sets in the list of sets with the chart shown, on the largest
// results file (20,000 sets): Ctrl+A with the organs chart (which does not use
// the choice) and with the compare chart, then one Ctrl+click more; each timed
// from the choice to the end of the repaint. Goal: each under 300 ms, the
// process under 150 MB resident at its peak.
//
//   bench_selection [sets] [--brief]
//       --brief: 600 sets, goals not judged
#include "benchstats.h"
#include "results/chartdata.h"
#include "results/ui/resultwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <ctime>

using namespace kvor;

namespace {
// Pads or cuts each line to 128 characters and ends it with CRLF, so every line of a set is 130
// bytes long.
QByteArray padded(const QByteArray& line)
{
    return line.leftJustified(128, ' ', true) + "\r\n";
}

// Sets as the engine writes them: ten periods, 34 organs and the effective
// dose, the ages and types taking turns.
bool writeResults(const QString& path, int sets)
{
    // Set s takes age s % 6 and type (s / 6) % 3, so the pairs repeat every 18 sets; for example,
    // set 7 is "1 year old" with type "M".
    static const QByteArrayList ages{"3 month old", "1 year old", "5 year old", "10 year old", "15 year old",
                                     "Adult"};
    static const QByteArrayList types{"F", "M", "S"};
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray heading = QByteArray(" Organ / tissue").leftJustified(28, ' ');
    QByteArray values;
    // Each of the ten columns is right-justified to 10 characters, so the heading and every row
    // are 28 + 100 = 128 characters and fill the padded line without being cut.
    for (int c = 0; c < 10; ++c) {
        heading += QByteArray("Period " + QByteArray::number(c)).rightJustified(10, ' ');
        values += QByteArray("1.23E-0" + QByteArray::number(c)).rightJustified(10, ' ');
    }
    QByteArray block;
    // Each set is 41 lines of 130 bytes plus 8 bytes of blank lines, 5,338 bytes in all, so 20,000
    // sets make about 107 MB.
    for (int s = 0; s < sets; ++s) {
        block.clear();
        block += padded("Nuclide: Co-60   Element: Cobalt   Half-life: 5.27y");
        block += padded("Subject: Public   Age at intake: " + ages.at(s % ages.size()) +
                        "   Route: Inhalation   AMAD: 1.0 microns");
        block += padded("Absorption type: " + types.at((s / ages.size()) % types.size()) +
                        "   Chemical form: -   Gut transfer factor f1: 0.1");
        block += padded("Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq");
        block += padded("Source: bench");
        block += padded(heading);
        for (int r = 0; r < 34; ++r) {
            block += padded(QByteArray(" Tissue ").append(QByteArray::number(r)).leftJustified(28, ' ') + values);
        }
        block += padded(QByteArray(" Effective dose").leftJustified(28, ' ') + values);
        block += "\r\n\r\n\r\n\r\n";
        // A short write stops the writing, and main then exits with status 2.
        if (f.write(block) != block.size()) {
            return false;
        }
    }
    return true;
}

// Reads one field of /proc/self/status; `key` includes its colon, and the first word after it is
// returned as a number of kB. The result is -1 when the file cannot be opened or has no such
// field.
long statusKb(const char* key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// Finds the viewer among the visible top-level widgets by its object name.
QWidget* viewerWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmResultTables") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// The thread's own processor time: on a machine shared with other work the
// wall-clock figures wander; this one says what the work itself costs.
double cpuMs()
{
    timespec ts{};
    // This clock counts only the calling thread, so work done on other threads is left out of the
    // figure.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Timing
{
    double wall = 0;
    double cpu = 0;
};

// Delivering the posted events and then repainting synchronously makes the time run from the
// choice to the end of the repaint, not just through the selection call.
template <class F> Timing timed(QWidget* window, F&& change)
{
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    t.start();
    change();
    QCoreApplication::sendPostedEvents();
    window->repaint();
    return {t.nsecsElapsed() / 1e6, cpuMs() - cpu0};
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool brief = takeBriefFlag(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvordose-bench-selection"));
    const int sets = brief ? 600 : argc > 1 && QByteArray(argv[1]).toInt() > 0 ? QByteArray(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    if (!writeResults(dir.filePath("KVORDOSE.OUT"), sets)) {
        std::fprintf(stderr, "could not write the results file\n");
        return 2;
    }
    ui::ResultWindows windows;
    windows.loadViewer(dir.path(), nullptr);
    QWidget* w = viewerWindow();
    if (!w) {
        std::fprintf(stderr, "the viewer did not open\n");
        return 2;
    }
    auto* chart = w->findChild<QPushButton*>(QStringLiteral("cmdChart"));
    auto* kind = w->findChild<QComboBox*>(QStringLiteral("cboChartKind"));
    // The button toggles the pane, so it is clicked only when the pane is hidden.
    if (!chart->isChecked()) {
        chart->click();
    }
    kind->setCurrentIndex(0);
    w->findChild<QPushButton*>(QStringLiteral("cmdFindSet"))->click();
    // The short wait lets the list of sets open and fill before its rows are counted.
    QTest::qWait(50);
    auto* list = w->findChild<QTableView*>(QStringLiteral("lstResultSets"));
    // A list that does not hold exactly `sets` rows ends the run with status 2, before anything is
    // timed.
    if (!list || list->model()->rowCount() != sets) {
        std::fprintf(stderr, "the list of sets does not hold the %d sets\n", sets);
        return 2;
    }
    QItemSelectionModel* chosen = list->selectionModel();
    // The resident size before any choice is printed beside the peak, so the choosing's own growth
    // shows.
    const long before = statusKb("VmRSS:");

    const Timing organs = timed(w, [&] { list->selectAll(); });
    chosen->clearSelection();
    // Index 2 selects the compare chart, which uses the choice. The wait lets the chart change
    // settle before the timed Ctrl+A.
    kind->setCurrentIndex(2);
    QTest::qWait(20);
    const Timing compare = timed(w, [&] { list->selectAll(); });
    chosen->clearSelection();
    // All rows are chosen again without timing, so the timed step deselects row 0 alone from a
    // full choice and leaves sets - 1 rows chosen.
    list->selectAll();
    const Timing oneMore = timed(w, [&] {
        chosen->select(list->model()->index(0, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    });
    const long peak = statusKb("VmHWM:");
    std::printf("%d sets; Ctrl+A with the organs chart %.0f ms (processor %.0f), with the compare chart %.0f ms "
                "(processor %.0f), one set less %.0f ms (processor %.0f); resident %ld kB before choosing, peak "
                "%ld kB\n",
                sets, organs.wall, organs.cpu, compare.wall, compare.cpu, oneMore.wall, oneMore.cpu, before, peak);
    // The memory goal is 150 × 1024 = 153,600 kB of peak resident memory, and every wall time must
    // be under 300 ms.
    const bool ok = organs.wall < 300 && compare.wall < 300 && oneMore.wall < 300 && peak < 150 * 1024;
    std::printf("%s\n", ok ? "within the goals (300 ms, 150 MB)" : "GOAL MISSED");
    const bool allChosen = chosen->selectedRows().size() == sets - 1;
    if (!allChosen) {
        std::fprintf(stderr, "the list holds %lld chosen sets, not %d\n",
                     static_cast<long long>(chosen->selectedRows().size()), sets - 1);
    }
    w->close();
    // A wrong count of chosen rows always fails the run; missed goals fail it only without
    // --brief.
    return allChosen && (ok || brief) ? 0 : 1;
}
