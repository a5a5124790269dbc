// The largest results file the engine writes (about 20,000 sets, 100 MB):
// counting it against `grep -c "Effective dose"` on the same file in the same
// run, ">>" then "<" from the last set, and the peak resident memory.
//
//   bench_results [sets] [--print]
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "results/resultviewer.h"
#include "results/ui/frmresulttables.h"
#include "results/ui/resultswindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace kvor;

namespace {
QByteArray padded(QByteArray line)
{
    return line.leftJustified(128, ' ', true) + "\r\n";
}

// Sets of 41 lines of 128 characters: title, three description lines, line 5,
// the heading, 34 table rows and the effective dose, then four blank lines.
bool writeResults(const QString& path, int sets)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray heading = QByteArray("Organ").leftJustified(28, ' ');
    QByteArray values;
    for (int c = 0; c < 10; ++c) {
        heading += QByteArray("  ") + QByteArray("Age ") + QByteArray::number(c).leftJustified(4, ' ');
        values += QByteArray("  1.23E-0") + QByteArray::number(c % 10);
    }
    QByteArray block;
    for (int s = 1; s <= sets; ++s) {
        block.clear();
        block += padded("Co-60   Result set " + QByteArray::number(s) + "   Half-life 5.27 y");
        block += padded("   Inhalation, AMAD 1.0 um, type M, f1 0.1");
        block += padded("   Adult worker, integration period 50 y");
        block += padded("   Dose coefficients (Sv/Bq)");
        block += padded("");
        block += padded(heading);
        for (int r = 0; r < 34; ++r) {
            block +=
                padded(QByteArray("Tissue ").append(QByteArray::number(r)).leftJustified(28, ' ') + values);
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

template <class F> double millis(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int sets = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 20000;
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
    for (int round = 0; round < 7; ++round) {
        counting << millis([&] {
            results::ResultViewerModel model(dir.path());
            model.CountResultSets();
            counted = model.setCount();
        });
        grep << millis([&] {
            QProcess p;
            p.start("grep", {"-c", "Effective dose", path});
            p.waitForFinished(-1);
            grepCount = p.readAllStandardOutput().trimmed();
        });
    }
    const double count = median(counting);
    const double grepMs = median(grep);
    std::printf("counting: %d sets in %.1f ms (%.2f GB/s); grep -c: %s in %.1f ms; ratio %.2f\n", counted,
                count, mb / count, grepCount.constData(), grepMs, count / grepMs);

    // The model alone, with and without the index kept from counting.
    {
        results::ResultViewerModel model(dir.path());
        model.beginLoading();
        model.finishLoading();
        const double last = millis([&] { model.GoLast(); });
        const double previous = millis([&] { model.GoPrevious(); });
        model.setUseIndex(false);
        const double lastScanning = millis([&] { model.GoLast(); });
        std::printf("model: >> %.2f ms, < %.2f ms (>> reading from the start of the file: %.1f ms)\n", last,
                    previous, lastScanning);
    }

    // The window, as the user drives it.
    QList<double> opening;
    QList<double> toLast;
    QList<double> back;
    for (int round = 0; round < 5; ++round) {
        opening << millis([&] { ui::loadResultViewer(dir.path(), nullptr); });
        auto* viewer = qobject_cast<ui::FrmResultTables*>(ui::findWindow("frmResultTables"));
        if (!viewer) {
            std::fprintf(stderr, "no viewer\n");
            return 1;
        }
        auto* last = viewer->findChild<QAbstractButton*>("Command5");
        auto* previous = viewer->findChild<QAbstractButton*>("Command3");
        toLast << millis([&] { QTest::mouseClick(last, Qt::LeftButton); });
        back << millis([&] { QTest::mouseClick(previous, Qt::LeftButton); });
        std::printf("  %s\n", qPrintable(viewer->findChild<QLabel*>("lblResultSetNumbers")->text()));
        if (print && round == 0) {
            ui::PrintDialog::scriptNext({true, 1, dir.filePath("print.pdf")});
            const double printing = millis(
                [&] { QTest::mouseClick(viewer->findChild<QAbstractButton*>("Command1"), Qt::LeftButton); });
            std::printf("printing the whole file to PDF: %.0f ms, %.1f MB of PDF, peak resident %ld kB\n",
                        printing, QFileInfo(dir.filePath("print.pdf")).size() / 1e6, peakRssKb());
            QFile::remove(dir.filePath("print.pdf"));
        }
    }
    ui::unloadResultViewer();
    std::printf("viewer: opening %.1f ms, >> %.2f ms, < %.2f ms (medians of %lld)\n", median(opening),
                median(toLast), median(back), static_cast<long long>(opening.size()));
    std::printf("messages shown: %lld; peak resident memory: %ld kB\n",
                static_cast<long long>(MessageBox::takeShown().size()), peakRssKb());
    return 0;
}
