// Where the table holds values, as the main window marks it: building the index once (at
// start, while the splash is up), and a keystroke in the name box or a tick of a box with
// the lists marked, as the user sees it, beside the same without a table (no marks).
// Usage: bench_marks [rounds]   (runs offscreen unless a display is given)
#include "app/ui/formmain.h"
#include "benchstats.h"
#include "request/tablecoverage.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

// Keystrokes and ticks in one window; the times of each, in ms.
std::vector<double> typeAndTick(kvor::ui::MainWindow& form, int rounds)
{
    auto* box = form.findChild<QLineEdit*>("txtNuclideName");
    auto* worker = form.findChild<QCheckBox*>("chkOccupational");
    auto* ingestion = form.findChild<QCheckBox*>("chkIngestion");
    box->setFocus();
    std::vector<double> all;
    QElapsedTimer t;
    const auto time = [&](auto&& action) {
        t.start();
        action();
        QCoreApplication::processEvents(); // the queued caret move and the repaint requests
        all.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    for (int r = 0; r < rounds; ++r) {
        for (char c : QByteArray("cs-137")) {
            time([&] { QTest::keyClick(box, c); });
        }
        time([&] { QTest::mouseClick(worker, Qt::LeftButton); });
        time([&] { QTest::mouseClick(ingestion, Qt::LeftButton); });
        time([&] { QTest::mouseClick(ingestion, Qt::LeftButton); });
        time([&] { QTest::mouseClick(worker, Qt::LeftButton); });
        time([&] { box->clear(); });
    }
    return all;
}

void report(const char* what, std::vector<double> all)
{
    std::sort(all.begin(), all.end());
    std::printf("%s: %zu actions, median %.3f ms, 95th percentile %.3f ms, worst %.3f ms\n", what, all.size(),
                median(all), all[all.size() * 95 / 100], all.back());
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 100;

    std::vector<double> builds;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        const auto coverage = kvor::TableCoverage::fromFolder(QStringLiteral(KVOR_APP_DIR));
        builds.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!coverage->isLoaded()) {
            std::fprintf(stderr, "bench_marks: no table in %s\n", KVOR_APP_DIR);
            return 1;
        }
    }
    std::printf("index of the table built in: median %.1f ms, worst %.1f ms (10 builds)\n", median(builds),
                *std::max_element(builds.begin(), builds.end()));

    QTemporaryDir bare;
    QTemporaryDir withTable;
    for (const char* file : {"dose.csv", "chains.csv", "dosedata.txt"}) {
        QFile::copy(QStringLiteral(KVOR_APP_DIR "/") + QLatin1String(file), withTable.filePath(QLatin1String(file)));
    }
    for (const auto& [folder, what] : {std::pair{&withTable, "marked lists"}, std::pair{&bare, "no table (no marks)"}}) {
        kvor::ui::MainWindow form(folder->path());
        form.load();
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            return 1;
        }
        report(what, typeAndTick(form, rounds));
    }
    return 0;
}
