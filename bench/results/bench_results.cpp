// The largest results file the engine writes (about 20,000 sets, 100 MB):
// counting it against `grep -c "Effective dose"` on the same file in the same
// run, ">>" then "<" from the last set, the list of sets (opening, one
// keystroke of filtering by field, choosing a set), the CSV export of all sets
// in both shapes (each in a process of its own, for its peak memory) and the
// peak resident memory.
//
//   bench_results [sets] [--print] [--brief]
//       --brief: 900 sets, each step once; the exit status is 1 when the count,
//       a list, the print or an export goes wrong (never for a time)
//   bench_results --export-only wide|long <results file> [folder]
#include "benchstats.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "results/resultexport.h"
#include "results/resultsetlist.h"
#include "results/resultviewer.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace kvor;

namespace {
QByteArray padded(QByteArray line)
{
    return line.leftJustified(128, ' ', true) + "\r\n";
}

// Sets of 41 lines of 128 characters as the engine writes them: the request
// in `Name: value` pairs on lines 1 to 4 (six ages, the worker, three types,
// both routes), the source, the heading, 34 table rows and the effective
// dose, then four blank lines.
bool writeResults(const QString& path, int sets)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray heading = QByteArray(" Organ / tissue").leftJustified(28, ' ');
    QByteArray values;
    for (int c = 0; c < 10; ++c) {
        heading += QByteArray("  ") + QByteArray("Age ") + QByteArray::number(c).leftJustified(4, ' ');
        values += QByteArray("  1.23E-0") + QByteArray::number(c % 10);
    }
    const QByteArrayList ages{
        "3 month old", "1 year old", "5 year old", "10 year old", "15 year old", "Adult", ""};
    const QByteArrayList types{"F", "M", "S"};
    QByteArray block;
    for (int s = 1; s <= sets; ++s) {
        const QByteArray& age = ages[s % ages.size()];
        const bool ingestion = s % 4 == 0;
        block.clear();
        block += padded("Nuclide: Co-" + QByteArray::number(50 + s % 40) +
                        "   Element: Cobalt   Half-life: 5.27y");
        block += padded(
            (age.isEmpty() ? QByteArray("Subject: Adult Worker")
                           : "Subject: Public   Age at intake: " + age) +
            (ingestion ? QByteArray("   Route: Ingestion")
                       : "   Route: Inhalation   AMAD: " + QByteArray::number(1 + s % 10) + ".0 microns"));
        block += padded("Absorption type: " + (ingestion ? QByteArray("-") : types[s % 3]) +
                        "   Chemical form: -   Gut transfer factor f1: 0.1");
        block += padded("Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq");
        block += padded("Source: dose.csv 5d41402abc4b2a76b9719d911017c592");
        block += padded(heading);
        for (int r = 0; r < 34; ++r) {
            block +=
                padded(QByteArray(" Tissue ").append(QByteArray::number(r)).leftJustified(28, ' ') + values);
        }
        block += padded(QByteArray(" Effective dose").leftJustified(28, ' ') + values);
        block += "\r\n\r\n\r\n\r\n";
        if (f.write(block) != block.size()) {
            return false;
        }
    }
    return true;
}

long peakRssKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// Processor time (user and system) of this process so far, in ms: what a
// job costs when other processes share the machine.
double cpuMillis()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

template <class F> double millis(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

// Exports every set of `path` to CSV in this process alone, into a temporary
// folder under `under` (the system's when empty).
int exportOnly(const QString& path, const QString& under, results::ExportShape shape)
{
    QTemporaryDir dir(under.isEmpty() ? QDir::tempPath() + "/bench" : under + "/bench");
    // As the viewer does: with the positions of the sets it counted.
    results::ResultViewerModel viewer(QFileInfo(path).absolutePath());
    (void)viewer.countResultSets();
    results::CsvExport exporter(path, dir.filePath("all.csv"), shape);
    exporter.useIndex(viewer.setIndex());
    QElapsedTimer t;
    const double cpuBefore = cpuMillis();
    t.start();
    const results::ExportStatus status = exporter.run(1, -1);
    const double ms = t.nsecsElapsed() / 1e6;
    const double cpu = cpuMillis() - cpuBefore;
    const double mb = QFileInfo(path).size() / 1e6;
    std::printf("CSV export (%s) of all sets into %s: %d sets, %.0f ms, %.0f MB/s of results (processor time "
                "%.0f ms, "
                "%.0f MB/s), %.1f MB of CSV, status %d, peak resident memory %ld kB\n",
                shape == results::ExportShape::Long ? "one value per row" : "one row per organ",
                qPrintable(QFileInfo(dir.path()).absolutePath()), exporter.setsWritten(), ms, mb / (ms / 1e3),
                cpu, mb / (cpu / 1e3), QFileInfo(dir.filePath("all.csv")).size() / 1e6,
                static_cast<int>(status), peakRssKb());
    return status == results::ExportStatus::Written ? 0 : 1;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && QByteArray(argv[1]) == "--export-only") {
        QCoreApplication core(argc, argv);
        return exportOnly(
            QString::fromLocal8Bit(argv[3]), argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString(),
            QByteArray(argv[2]) == "long" ? results::ExportShape::Long : results::ExportShape::Wide);
    }
    const bool brief = takeBriefFlag(argc, argv);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int sets = brief ? 900 : args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 20000;
    const int rounds = brief ? 1 : 7;
    bool failed = false;
    const auto check = [&failed](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "%s went wrong\n", what);
            failed = true;
        }
    };
    const bool print = args.contains("--print");

    QTemporaryDir dir;
    const QString path = dir.filePath("KVORDOSE.OUT");
    if (!writeResults(path, sets)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const double mb = QFileInfo(path).size() / 1e6;
    std::printf("results file: %d sets, %.1f MB\n", sets, mb);

    // Counting and grep, alternating, on the same (cached) file.
    QList<double> counting;
    QList<double> grep;
    int counted = 0;
    QByteArray grepCount;
    for (int round = 0; round < rounds; ++round) {
        counting << millis([&] {
            results::ResultViewerModel model(dir.path());
            (void)model.countResultSets();
            counted = model.setCount();
        });
        grep << millis([&] {
            QProcess p;
            p.start("grep", {"-c", "Effective dose", path});
            p.waitForFinished(-1);
            grepCount = p.readAllStandardOutput().trimmed();
        });
    }
    check(counted == sets, "counting");
    const double count = median(counting);
    const double grepMs = median(grep);
    std::printf("counting: %d sets in %.1f ms (%.2f GB/s); grep -c: %s in %.1f ms; ratio %.2f\n", counted,
                count, mb / count, grepCount.constData(), grepMs, count / grepMs);

    // The model alone, with and without the index kept from counting.
    {
        results::ResultViewerModel model(dir.path());
        (void)model.beginLoading();
        (void)model.finishLoading();
        const double last = millis([&] { (void)model.goLast(); });
        const double previous = millis([&] { (void)model.goPrevious(); });
        model.setUseIndex(false);
        const double lastScanning = millis([&] { (void)model.goLast(); });
        model.setUseIndex(true);
        const double list = millis([&] { (void)model.loadSetList(); });
        std::printf(
            "model: >> %.2f ms, < %.2f ms (>> reading from the start of the file: %.1f ms); reading the "
            "list of sets %.1f ms\n",
            last, previous, lastScanning, list);
    }

    // The window, as the user drives it.
    ui::ResultWindows windows;
    QList<double> opening;
    QList<double> toLast;
    QList<double> back;
    QList<double> listOpening;
    QList<double> keystrokes;
    QList<double> choosing;
    int listed = 0;
    for (int round = 0; round < (brief ? 1 : 5); ++round) {
        opening << millis([&] { windows.loadViewer(dir.path(), nullptr); });
        ui::ResultViewerWindow* viewer = windows.viewer();
        if (!viewer) {
            std::fprintf(stderr, "no viewer\n");
            return 1;
        }
        auto* last = viewer->findChild<QAbstractButton*>("Command5");
        auto* previous = viewer->findChild<QAbstractButton*>("Command3");
        toLast << millis([&] { QTest::mouseClick(last, Qt::LeftButton); });
        back << millis([&] { QTest::mouseClick(previous, Qt::LeftButton); });
        std::printf("  %s\n", qPrintable(viewer->findChild<QLabel*>("lblResultSetNumbers")->text()));

        // The list of sets: opening it, typing a filter, choosing a row.
        listOpening << millis([&] {
            QTest::mouseClick(viewer->findChild<QAbstractButton*>("cmdFindSet"), Qt::LeftButton);
            QCoreApplication::processEvents();
        });
        auto* filter = viewer->findChild<QLineEdit*>("txtFilterSets");
        auto* list = viewer->findChild<QTableView*>("lstResultSets");
        for (const char c : QByteArray("age:1 year type:F co-55")) {
            keystrokes << millis([&] {
                QTest::keyClick(filter, c);
                QCoreApplication::processEvents();
            });
        }
        listed = list->model()->rowCount();
        check(listed > 0 && listed < sets, "the filter");
        filter->clear();
        check(list->model()->rowCount() == sets, "the list of sets");
        list->sortByColumn(results::ResultSetListModel::EffectiveDoseColumn, Qt::DescendingOrder);
        for (int row : {10, 5000, 15000, 19990}) {
            choosing << millis([&] {
                list->setCurrentIndex(list->model()->index(std::min(row, list->model()->rowCount() - 1), 0));
                QCoreApplication::processEvents();
            });
        }
        if (print && round == 0) {
            ui::PrintDialog::scriptNext({true, 1, dir.filePath("print.pdf")});
            const double printing = millis(
                [&] { QTest::mouseClick(viewer->findChild<QAbstractButton*>("Command1"), Qt::LeftButton); });
            QProcess info;
            info.start("pdfinfo", {dir.filePath("print.pdf")});
            info.waitForFinished(-1);
            int pages = 0;
            for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
                if (line.startsWith("Pages:")) {
                    pages = line.mid(6).trimmed().toInt();
                }
            }
            std::printf("printing the whole file to PDF: %.0f ms, %d pages, %.1f pages/s, %.1f MB of PDF, "
                        "peak resident %ld kB\n",
                        printing, pages, pages / (printing / 1e3),
                        QFileInfo(dir.filePath("print.pdf")).size() / 1e6, peakRssKb());
            check(QFileInfo(dir.filePath("print.pdf")).size() > 0, "the print");
            QFile::remove(dir.filePath("print.pdf"));
        }
    }
    // The chart pane beside the grid: a set's chart redrawn on "<", and 100
    // sets chosen at once in the list (spread over the file) read and compared.
    QList<double> chartStepping;
    QList<double> comparing;
    if (ui::ResultViewerWindow* viewer = windows.viewer()) {
        auto* chartButton = viewer->findChild<QAbstractButton*>("cmdChart");
        auto* list = viewer->findChild<QTableView*>("lstResultSets");
        auto* previous = viewer->findChild<QAbstractButton*>("Command3");
        QTest::mouseClick(chartButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        for (int i = 0; i < rounds; ++i) {
            chartStepping << millis([&] {
                QTest::mouseClick(previous, Qt::LeftButton);
                QCoreApplication::processEvents();
            });
        }
        viewer->findChild<QComboBox*>("cboChartKind")->setCurrentIndex(2);
        list->sortByColumn(0, Qt::AscendingOrder);
        const int rows = list->model()->rowCount();
        for (int round = 0; round < rounds && rows >= 100; ++round) {
            QItemSelection chosen;
            for (int i = 0; i < 100; ++i) {
                const QModelIndex index = list->model()->index((i * (rows / 100) + round * 7) % rows, 0);
                chosen.select(index, index);
            }
            comparing << millis([&] {
                list->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
                QCoreApplication::processEvents();
            });
        }
        // Hidden again: a later viewer opens as before.
        viewer->findChild<QComboBox*>("cboChartKind")->setCurrentIndex(0);
        QTest::mouseClick(chartButton, Qt::LeftButton);
    }
    windows.unloadViewer();
    if (!comparing.isEmpty()) {
        std::printf(
            "chart pane: \"<\" with the organs chart %.2f ms (worst %.2f); 100 sets chosen in the list "
            "and compared %.1f ms (worst %.1f)\n",
            median(chartStepping), *std::max_element(chartStepping.begin(), chartStepping.end()),
            median(comparing), *std::max_element(comparing.begin(), comparing.end()));
    }
    std::printf("viewer: opening %.1f ms, >> %.2f ms, < %.2f ms (medians of %lld)\n", median(opening),
                median(toLast), median(back), static_cast<long long>(opening.size()));
    // The same file kept under another name and opened as File, Open does:
    // the model alone, and the viewer from nothing to set 1 shown.
    {
        windows.unloadViewer();
        const QString kept = dir.filePath("results.txt");
        QFile::copy(path, kept);
        QList<double> modelOpening;
        QList<double> viewerOpening;
        for (int round = 0; round < 5; ++round) {
            modelOpening << millis([&] {
                results::ResultViewerModel model(dir.path());
                (void)model.openFile(kept);
            });
            viewerOpening << millis([&] { windows.openResultsFile(dir.path(), nullptr, kept); });
            windows.unloadViewer();
        }
        std::printf("opening a kept results file (File, Open...): model %.1f ms, viewer %.1f ms (the run's own: "
                    "%.1f ms)\n",
                    median(modelOpening), median(viewerOpening), median(opening));
        // A report of 100 sets spread over the file, chosen in the list, to PDF.
        windows.openResultsFile(dir.path(), nullptr, kept);
        if (ui::ResultViewerWindow* viewer = windows.viewer()) {
            viewer->showSetList(true);
            auto* list = viewer->findChild<QTableView*>("lstResultSets");
            QItemSelection chosen;
            for (int i = 0; i < 100; ++i) {
                const QModelIndex row = list->model()->index(i * (list->model()->rowCount() / 100), 0);
                chosen.select(row, row);
            }
            list->selectionModel()->select(chosen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ui::SaveFileDialog::scriptNext({true, dir.filePath("report.pdf"), {}});
            const double reporting = millis([&] { viewer->writeReport(); });
            std::printf("report of %lld sets to PDF: %.0f ms, %.1f MB (goal 5 s)\n",
                        static_cast<long long>(viewer->selectedSets().size()), reporting,
                        QFileInfo(dir.filePath("report.pdf")).size() / 1e6);
            windows.unloadViewer();
        }
    }
    std::printf(
        "list of sets: opening %.1f ms (worst %.1f); one filter keystroke %.2f ms (worst %.2f, %d sets "
        "left); choosing a set %.2f ms (worst %.2f)\n",
        median(listOpening), *std::max_element(listOpening.begin(), listOpening.end()), median(keystrokes),
        *std::max_element(keystrokes.begin(), keystrokes.end()), listed, median(choosing),
        *std::max_element(choosing.begin(), choosing.end()));
    std::fflush(stdout);
    // Once onto the disk (the CSV is synced to it before it replaces the
    // target), once into memory where there is such a file system: the
    // export's own speed.
    QStringList targets{QString()};
    if (QFileInfo("/dev/shm").isWritable()) {
        targets << "/dev/shm";
    }
    for (const char* shape : {"wide", "long"}) {
        for (const QString& under : targets) {
            QProcess exporting;
            exporting.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList exportArgs{"--export-only", shape, path};
            if (!under.isEmpty()) {
                exportArgs << under;
            }
            exporting.start(QCoreApplication::applicationFilePath(), exportArgs);
            exporting.waitForFinished(-1);
            check(exporting.exitStatus() == QProcess::NormalExit && exporting.exitCode() == 0, "an export");
        }
    }
    std::printf("messages shown: %lld; peak resident memory: %ld kB\n",
                static_cast<long long>(MessageBox::takeShown().size()), peakRssKb());
    return failed ? 1 : 0;
}
