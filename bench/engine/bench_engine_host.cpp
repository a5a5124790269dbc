// The run of the largest batch the main window builds (255 command lines, all
// subjects, sizes, periods and organs) through the engine host, beside the call
// the program used to make in its own process. Both are timed from the engine
// start to the moment the results poll finds KVORDOSE.OUT, as the viewer would
// then open; runs alternate so that both see the same machine.
//
//   bench_engine_host [--runs N] [--brief]
//
// --brief: one run each of the first ten lines and of one.

#include "benchstats.h"
#include "request/batch.h"
#include "run/engine.h"
#include "run/runcycle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

QStringList commandLines()
{
    QStringList lines;
    QFile catalogue(QStringLiteral(KVOR_CATALOGUE));
    if (!catalogue.open(QIODevice::ReadOnly)) {
        return lines;
    }
    while (lines.size() < 255 && !catalogue.atEnd()) {
        const QList<QByteArray> f = catalogue.readLine().trimmed().split(',');
        if (f.size() == 5) {
            lines.append(QString::fromLatin1(f[2] + '-' + f[3]) +
                         QStringLiteral(" INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) TEN UNIT(SV) FULL"));
        }
    }
    return lines;
}

// The old way: the library loaded into this process by its full path, ReadCD(0)
// called on the event loop's thread, then the 1 ms poll.
double inProcessRun(const QString& folder, const QStringList& lines)
{
    QFile::remove(QDir(folder).filePath(QStringLiteral("KVORDOSE.OUT")));
    QFile input(QDir(folder).filePath(QStringLiteral("KVORDOSE.IN")));
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return -1;
    }
    input.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    input.close();
    QElapsedTimer clock;
    clock.start();
    QLibrary library(kvor::DoseEngine::libraryPath(folder));
    auto entry = reinterpret_cast<void (*)(int)>(library.resolve("ReadCD"));
    if (!entry) {
        return -1;
    }
    QDir::setCurrent(folder);
    entry(0);
    library.unload();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (QFile::exists(QDir(folder).filePath(QStringLiteral("KVORDOSE.OUT")))) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QFile results(QDir(folder).filePath(QStringLiteral("KVORDOSE.OUT")));
    return results.size() > 0 ? ms : -1;
}

// The program's way now: the run cycle's engine tick, the host process, its end
// and the poll.
double hostRun(kvor::RunCycle& run, const QString& folder)
{
    run.runBatch(); // writes the input file and arms the engine tick
    run.engineTimer()->stop();
    QEventLoop loop;
    bool failed = false;
    QObject::connect(&run, &kvor::RunCycle::resultsReady, &loop, &QEventLoop::quit);
    QObject::connect(&run, &kvor::RunCycle::engineRunningChanged, &loop, [&](bool running) {
        if (!running && run.state() == kvor::RunCycle::State::Idle &&
            !run.busy()) {
            failed = true;
            loop.quit();
        }
    });
    QElapsedTimer clock;
    clock.start();
    run.callEngine();
    loop.exec();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (QFileInfo(QDir(folder).filePath(QStringLiteral("KVORDOSE.OUT"))).size() <= 0) {
        failed = true;
    }
    QObject::disconnect(&run, &kvor::RunCycle::engineRunningChanged, &loop, nullptr);
    return failed ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    const bool brief = takeBriefFlag(argc, argv);
    QCoreApplication app(argc, argv);
    int runs = brief ? 1 : 15;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--runs")) {
        runs = std::max(1, args[2].toInt());
    } else if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_engine_host [--runs N] [--brief]\n");
        return 2;
    }
    QStringList lines = commandLines();
    if (lines.size() != 255) {
        std::fprintf(stderr, "bench_engine_host: cannot read 255 nuclides\n");
        return 2;
    }
    if (brief) {
        lines = lines.mid(0, 10);
    }
    QTemporaryDir dir;
    const QString app_dir = QStringLiteral(KVOR_APP_DIR);
    for (const char* name : {"libreadcd.so", "dose.csv"}) {
        QFile::copy(QDir(app_dir).filePath(QString::fromLatin1(name)),
                    dir.filePath(QString::fromLatin1(name)));
    }
    bool ok = true;
    // The largest batch, then a single line, where the host's own cost stands
    // out from the engine's work and the disk's.
    for (const QStringList& batchLines : {lines, lines.mid(0, 1)}) {
        kvor::BatchModel batch;
        for (const QString& line : batchLines) {
            batch.append(line, line);
        }
        kvor::RunCycle run(dir.path(), batch);
        run.setHostPath(QDir(app_dir).filePath(QStringLiteral("readcd-host")));
        QList<double> inProcess;
        QList<double> host;
        for (int i = 0; i < runs; ++i) {
            const double h = hostRun(run, dir.path());
            const double p = inProcessRun(dir.path(), batchLines);
            ok = ok && h > 0 && p > 0;
            host.append(h);
            inProcess.append(p);
        }
        std::printf("%lld command line(s), %d runs each, results %.1f MB\n",
                    static_cast<long long>(batchLines.size()), runs,
                    static_cast<double>(QFileInfo(dir.filePath(QStringLiteral("KVORDOSE.OUT"))).size()) /
                        1e6);
        std::printf("  median: host %.1f ms, in-process %.1f ms, difference %+.1f ms (target <= 20 ms)\n",
                    median(host), median(inProcess), median(host) - median(inProcess));
        std::printf("  best:   host %.1f ms, in-process %.1f ms, difference %+.1f ms\n",
                    *std::min_element(host.begin(), host.end()),
                    *std::min_element(inProcess.begin(), inProcess.end()),
                    *std::min_element(host.begin(), host.end()) -
                        *std::min_element(inProcess.begin(), inProcess.end()));
    }
    return ok ? 0 : 1;
}
