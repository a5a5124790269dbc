// The chart pane: redrawing when the set changes (a 35-organ, ten-period set,
// each kind of chart; goal: median under 30 ms) and comparing 100 sets (under
// 100 ms); medians of repeated runs, the pane shown at 1000 x 760, each run
// timed from the change to the end of the repaint. Then the viewer with each
// kind of chart shown (20 sets compared): a change of unit and a keystroke
// in the intake box, timed to the end of the window's repaint (goal: under
// 16 ms), with the number of times the chart was drawn anew.
//
//   bench_charts [runs] [--brief]
//       --brief: three runs of each, goals not judged
//   bench_charts --shots <results file> <folder> <name>
//       pictures of each kind of chart for the sets of a results file
#include "benchstats.h"
#include "results/chartdata.h"
#include "results/ui/chartresults.h"
#include "results/ui/resultwindows.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace kvor;
using kvor::results::ChartKind;
using kvor::results::ChartSet;

namespace {
const QStringList kOrgans{"Adrenals", "Bladder Wall", "Bone Surface", "Brain",    "Breast",     "Oesophagus",
                          "St Wall",  "SI Wall",      "ULI Wall",     "LLI wall", "Colon",      "Kidneys",
                          "Liver",    "Muscle",       "Ovaries",      "Pancreas", "Red Marrow", "ET Airways",
                          "ET1",      "ET2",          "LNet",         "Lungs",    "BBsec",      "BBbas",
                          "bb",       "AI",           "LNth",         "Skin",     "Spleen",     "Testes",
                          "Thymus",   "Thyroid",      "Uterus",       "Remainder"};
const QStringList kPeriods{"1 day",    "7 days",   "30 days",  "1 year",   "5 years",
                           "10 years", "20 years", "30 years", "45 years", "To age 70"};
const QStringList kAges{"3 month old", "1 year old", "5 year old", "10 year old", "15 year old", "Adult"};

QString row(const QString& label, const QStringList& cells)
{
    QString line = label.leftJustified(28);
    for (const QString& c : cells) {
        line += c.rightJustified(10);
    }
    return line;
}

// 34 organs and the effective dose over ten periods, values growing with the
// period; `variant` moves them so that consecutive sets differ.
ChartSet tenPeriodSet(int variant)
{
    QStringList lines{"Nuclide: Cs-137   Element: Caesium   Half-life: 30.0y",
                      "Subject: Public   Age at intake: " + kAges.at(variant % kAges.size()),
                      "Route: Ingestion",
                      "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq",
                      QStringLiteral("Source: set %1").arg(variant),
                      row(" Organ / tissue", kPeriods)};
    for (int r = 0; r <= kOrgans.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < kPeriods.size(); ++c) {
            const bool gap = (r + c + variant) % 17 == 0;
            cells << (gap ? QStringLiteral("n/a")
                          : QStringLiteral("%1.%2E-%3")
                                .arg(1 + (r + variant) % 9)
                                .arg(c % 10)
                                .arg(12 - c / 2 - r % 3, 2, 10, QLatin1Char('0')));
        }
        lines << row(r < kOrgans.size() ? " " + kOrgans.at(r) : QStringLiteral(" Effective dose"), cells);
    }
    auto set = ChartSet::fromLines(lines);
    set.number = variant + 1;
    return set;
}

// The thread's own processor time: on a machine shared with other work the
// wall-clock figures wander; this one says what the redraw itself costs.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Timing
{
    QList<double> total;
    QList<double> cpu;
    QList<double> rebuild; // the model and the chart's series and axes
    QList<double> layout;
    QList<double> paint;
};

double ms(QElapsedTimer& t)
{
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

// Everything the user waits for: the model, the chart rebuilt, laid out and
// painted once.
template <class Change> Timing timed(QChartView* view, int runs, Change change)
{
    Timing out;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        QElapsedTimer all;
        all.start();
        t.start();
        const double cpu0 = cpuMs();
        change(i);
        out.rebuild << ms(t);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        out.layout << ms(t);
        view->viewport()->repaint();
        out.paint << ms(t);
        out.total << all.nsecsElapsed() / 1e6;
        out.cpu << cpuMs() - cpu0;
        // Whatever the change left for later is not the next run's.
        QCoreApplication::processEvents();
    }
    return out;
}

void print(const char* what, const Timing& t)
{
    std::printf("%-28s %7.2f ms (max %7.2f; processor %6.2f): rebuild %6.2f, layout %6.2f, paint %6.2f\n",
                what, median(t.total), *std::max_element(t.total.begin(), t.total.end()), median(t.cpu),
                median(t.rebuild), median(t.layout), median(t.paint));
}

// The sets of a results file: each runs to its effective-dose line, four gap
// lines follow.
QList<ChartSet> readSets(const QString& path)
{
    QList<ChartSet> sets;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return sets;
    }
    QStringList lines;
    int skip = 0;
    while (!f.atEnd()) {
        QString line = QString::fromLatin1(f.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        lines << line;
        if (line.startsWith(QLatin1String(" Effective dose"))) {
            auto set = ChartSet::fromLines(lines);
            set.number = int(sets.size()) + 1;
            sets << set;
            lines.clear();
            skip = 4;
        }
    }
    return sets;
}

// A results file of `sets` sets like tenPeriodSet's, as the engine lays them
// out: lines 1 to 5, the heading, the rows, four blank lines.
bool writeResults(const QString& path, int sets)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (int s = 0; s < sets; ++s) {
        const ChartSet set = tenPeriodSet(s);
        QByteArray block;
        for (const QString& line : set.lines) {
            block += line.toLatin1() + "\r\n";
        }
        block += set.line5.toLatin1() + "\r\n";
        block += row(" Organ / tissue", kPeriods).toLatin1() + "\r\n";
        for (qsizetype r = 0; r < set.rowLabels.size(); ++r) {
            block += row(set.rowLabels.at(r), set.cells.at(r)).toLatin1() + "\r\n";
        }
        block += "\r\n\r\n\r\n\r\n";
        if (f.write(block) != block.size()) {
            return false;
        }
    }
    return true;
}

// The viewer with each kind of chart: a change of unit and an intake
// keystroke. False when the viewer cannot be driven.
bool viewerChanges(int runs, bool& met)
{
    QTemporaryDir dir;
    if (!writeResults(dir.filePath(QStringLiteral("KVORDOSE.OUT")), 40)) {
        std::fprintf(stderr, "cannot write the results file\n");
        return false;
    }
    ui::ResultWindows windows;
    windows.loadViewer(dir.path(), nullptr);
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmResultTables") && top->isVisible()) {
            w = top;
        }
    }
    auto* units = w ? w->findChild<QComboBox*>(QStringLiteral("cboUnits")) : nullptr;
    auto* intake = w ? w->findChild<QLineEdit*>(QStringLiteral("txtIntake")) : nullptr;
    auto* kind = w ? w->findChild<QComboBox*>(QStringLiteral("cboChartKind")) : nullptr;
    auto* list = w ? w->findChild<QTableView*>(QStringLiteral("lstResultSets")) : nullptr;
    auto* pane = w ? w->findChild<ui::ChartResults*>(QStringLiteral("chartResults")) : nullptr;
    if (!units || !intake || !kind || !list || !pane) {
        std::fprintf(stderr, "the viewer did not open with its value bar and chart\n");
        return false;
    }
    // Shown whatever the viewer remembered.
    for (const char* button : {"cmdChart", "cmdFindSet"}) {
        auto* toggle = w->findChild<QPushButton*>(QLatin1String(button));
        if (!toggle->isChecked()) {
            toggle->click();
        }
    }
    QTest::qWait(20);
    for (int r = 0; r < 20; ++r) {
        list->selectionModel()->select(list->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const char* names[] = {"organs", "time", "compare"};
    for (int k = 0; k < 3; ++k) {
        kind->setCurrentIndex(k);
        QTest::qWait(20);
        QList<double> unitMs;
        QList<double> keyMs;
        int unitDraws = 0;
        int keyDraws = 0;
        for (int i = 0; i < runs; ++i) {
            int before = pane->drawCount();
            QElapsedTimer t;
            t.start();
            units->setCurrentIndex((units->currentIndex() + 1) % units->count());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            w->repaint();
            unitMs << t.nsecsElapsed() / 1e6;
            unitDraws += pane->drawCount() - before;
            QCoreApplication::processEvents();

            before = pane->drawCount();
            t.restart();
            QTest::keyClick(intake, i % 2 ? Qt::Key_Backspace : Qt::Key_2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            w->repaint();
            keyMs << t.nsecsElapsed() / 1e6;
            keyDraws += pane->drawCount() - before;
            QCoreApplication::processEvents();
        }
        std::printf("viewer, %-8s chart: unit change %7.2f ms (max %7.2f), intake keystroke %7.2f ms (max %7.2f); "
                    "charts drawn: %d and %d in %d runs\n",
                    names[k], median(unitMs), *std::max_element(unitMs.begin(), unitMs.end()), median(keyMs),
                    *std::max_element(keyMs.begin(), keyMs.end()), unitDraws, keyDraws, runs);
        met = met && median(unitMs) < 16 && median(keyMs) < 16;
        // The chart draws the unit shown: a change of unit must reach it.
        if (unitDraws < runs) {
            std::fprintf(stderr, "a change of unit left the %s chart as it was\n", names[k]);
            w->close();
            return false;
        }
    }
    w->close();
    return true;
}

int shots(ui::ChartResults* pane, QWidget* window, const QString& file, const QString& folder,
          const QString& name)
{
    const QList<ChartSet> sets = readSets(file);
    if (sets.isEmpty()) {
        std::fprintf(stderr, "no sets in %s\n", qPrintable(file));
        return 1;
    }
    QDir().mkpath(folder);
    int failures = 0;
    auto shoot = [&](const QString& what) {
        QCoreApplication::processEvents();
        const QString path = QDir(folder).filePath(name + "-" + what + ".png");
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
        // A set without values draws nothing: its pane says so in words.
        if (!pane->shownData().drawable()) {
            std::printf("%s: %s\n", qPrintable(what), qPrintable(pane->shownData().message));
        } else if (!pane->saveImage(QDir(folder).filePath(name + "-" + what + ".svg"))) {
            std::fprintf(stderr, "cannot write the SVG of %s\n", qPrintable(what));
            ++failures;
        }
        std::printf("%s\n", qPrintable(path));
    };
    // The first set, and the sets that differ from it only in lines 1 to 4 or
    // in line 5 (the ages of one absorption type, the types of one age).
    const ChartSet& first = sets.first();
    QList<ChartSet> sameLine5;
    QList<ChartSet> sameLines;
    for (const ChartSet& s : sets) {
        if (s.line5 == first.line5 && s.rowLabels == first.rowLabels) {
            sameLine5 << s;
        }
        if (s.lines == first.lines) {
            sameLines << s;
        }
    }
    pane->setCurrentSet(first);
    pane->setKind(ChartKind::Organs);
    shoot("organs");
    pane->setOrder(results::OrganOrder::ByValue);
    shoot("organs-by-value");
    pane->setOrder(results::OrganOrder::AsInSet);
    pane->setKind(ChartKind::Time);
    const int thyroid = int(first.rowLabels.indexOf(QRegularExpression(" *Thyroid *")));
    const int bone = int(first.rowLabels.indexOf(QRegularExpression(" *Bone Surface *")));
    pane->setSelection(-1, {int(first.rowLabels.size()) - 1, thyroid, bone});
    shoot("time");
    pane->setKind(ChartKind::Compare);
    pane->setSelection(-1, {});
    pane->setComparedSets(sameLine5.size() > 1 ? sameLine5 : sets);
    shoot("compare");
    pane->setComparedSets(sameLines.size() > 1 ? sameLines : sets);
    shoot("compare-line5");
    pane->setSelection(-1, {thyroid >= 0 && bone >= 0 ? std::max(thyroid, bone) : 0});
    pane->setComparedSets(sets);
    shoot("compare-organ");
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const bool brief = takeBriefFlag(argc, argv);
    QApplication app(argc, argv);
    // Settings of its own: the user's remembered viewer stays as it was.
    QCoreApplication::setApplicationName(QStringLiteral("kvordose-bench-charts"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pane = new ui::ChartResults(&window);
    layout->addWidget(pane);
    window.resize(1000, 760);
    window.show();
    QCoreApplication::processEvents();
    auto* view = pane->findChild<QChartView*>(QStringLiteral("chartView"));

    const QStringList args = app.arguments();
    if (args.size() >= 5 && args.at(1) == QLatin1String("--shots")) {
        return shots(pane, &window, args.at(2), args.at(3), args.at(4));
    }
    const int runs = brief ? 3 : args.size() > 1 ? std::max(5, args.at(1).toInt()) : 51;

    QList<ChartSet> sets;
    for (int i = 0; i < 100; ++i) {
        sets << tenPeriodSet(i);
    }
    std::printf("set: %lld rows, %lld periods; pane %dx%d; medians of %d runs (max)\n",
                static_cast<long long>(sets.first().rowLabels.size()),
                static_cast<long long>(sets.first().columnHeadings.size()), view->width(), view->height(),
                runs);

    pane->setKind(ChartKind::Organs);
    const Timing organs = timed(view, runs, [&](int i) { pane->setCurrentSet(sets.at(i % 2)); });
    print("organs, set changed", organs);

    pane->setKind(ChartKind::Time);
    QList<int> allRows;
    for (int r = 0; r < sets.first().rowLabels.size(); ++r) {
        allRows << r;
    }
    const Timing time = timed(view, runs, [&](int i) { pane->setCurrentSet(sets.at(i % 2)); });
    print("time (effective dose)", time);
    const Timing time35 = timed(view, runs, [&](int i) {
        pane->setCurrentSet(sets.at(i % 2));
        pane->setSelection(-1, allRows);
    });
    print("time, all 35 rows (no goal)", time35);

    pane->setKind(ChartKind::Compare);
    const Timing compare = timed(
        view, runs, [&](int i) { pane->setComparedSets(i % 2 ? sets : sets.mid(0, 99) + sets.mid(0, 1)); });
    print("compare 100 sets", compare);

    // A new set clears the grid's selection, so the time chart of a new set
    // is the effective dose's; all 35 rows at once is the user's own doing.
    bool ok = median(organs.total) < 30 && median(time.total) < 30 && median(compare.total) < 100;
    window.hide();
    if (!viewerChanges(brief ? 3 : 21, ok)) {
        return 2;
    }
    std::printf("%s\n", ok ? "within the goals (30 ms, 100 ms, 16 ms)" : "GOAL MISSED");
    return ok || brief ? 0 : 1;
}
