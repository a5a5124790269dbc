// kvordose-query timed as a user meets it: one request from the start of the
// process to its last byte of output (and the start-up alone, --version),
// beside readcd-run on the same command line; then the largest batch the main
// window builds, its CSV made in this process from the engine's results, in
// megabytes of results per second, and the whole --batch run beside readcd-run.
//
//   bench_query [--runs N] [--brief]
//
// --brief: one run of each, the batch cut to its first ten lines. The exit
// status is 1 when a run fails or writes nothing.

#include "benchstats.h"
#include "query/queryoutput.h"
#include "query/queryrequest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kAppDir = QStringLiteral(KVOR_APP_DIR);

QStringList largestBatch(int size)
{
    QStringList lines;
    QFile catalogue(QStringLiteral(KVOR_CATALOGUE));
    if (!catalogue.open(QIODevice::ReadOnly)) {
        return lines;
    }
    while (lines.size() < size && !catalogue.atEnd()) {
        const QList<QByteArray> f = catalogue.readLine().trimmed().split(',');
        if (f.size() == 5) {
            lines.append(QString::fromLatin1(f[2] + '-' + f[3]) +
                         QStringLiteral(" INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) TEN UNIT(SV) FULL"));
        }
    }
    return lines;
}

// Wall time of one run of `program` in `folder`, output thrown away; -1 when it failed.
double timedRun(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1) {
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

// Output thrown away, counted.
class CountingSink : public QIODevice
{
public:
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        written += len;
        return len;
    }
};

bool writeInput(const QString& folder, const QStringList& lines)
{
    QFile input(QDir(folder).filePath(QStringLiteral("KVORDOSE.IN")));
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    input.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool brief = takeBriefFlag(argc, argv);
    QCoreApplication app(argc, argv);
    int runs = brief ? 1 : 21;
    const QStringList args = app.arguments();
    if (const auto i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size()) {
        runs = std::max(1, args[i + 1].toInt());
    }
    bool failed = false;
    QTemporaryDir work;
    const QString query = QDir(kAppDir).filePath(QStringLiteral("kvordose-query"));
    const QString engine = QDir(kAppDir).filePath(QStringLiteral("readcd-run"));
    const QStringList one{"Cs-137", "--worker", "--inhalation", "5", "--type", "F", "--period", "committed",
                          "--format", "csv"};
    const QString oneLine = QStringLiteral("Cs-137 INHL NINGT SIZE(5.0) OCCU CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(SV) FULL");

    QList<double> request, startup, engineOnly;
    for (int i = 0; i < runs; ++i) {
        request.append(timedRun(query, one, work.path()));
        startup.append(timedRun(query, {QStringLiteral("--version")}, work.path()));
        writeInput(work.path(), {oneLine});
        engineOnly.append(timedRun(engine, {work.path()}, work.path()));
    }
    failed = failed || *std::min_element(request.begin(), request.end()) < 0 ||
             *std::min_element(startup.begin(), startup.end()) < 0 ||
             *std::min_element(engineOnly.begin(), engineOnly.end()) < 0;
    std::printf("one request, start to output:   %8.1f ms median of %d (goal < 100 ms)\n", median(request), runs);
    std::printf("  start-up alone (--version):   %8.1f ms\n", median(startup));
    std::printf("  readcd-run, same line:        %8.1f ms\n", median(engineOnly));

    // The largest batch: its results once, then their CSV in this process.
    const QStringList batch = largestBatch(brief ? 10 : 255);
    writeInput(work.path(), batch);
    const double engineBatch = timedRun(engine, {work.path()}, work.path());
    QFile out(QDir(work.path()).filePath(QStringLiteral("KVORDOSE.OUT")));
    if (!out.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_query: readcd-run wrote no results\n");
        return 1;
    }
    const qint64 resultsBytes = out.size();
    QFile::copy(QDir(work.path()).filePath(QStringLiteral("KVORDOSE.IN")), QDir(work.path()).filePath("batch.in"));
    kvor::query::QueryRequest csv;
    csv.format = kvor::query::Format::Csv;
    QList<double> csvMs;
    qint64 csvBytes = 0;
    for (int i = 0; i < (brief ? 1 : std::max(3, runs / 4)); ++i) {
        // Written on as it is made, as the program writes it to its output.
        CountingSink sink;
        sink.open(QIODevice::WriteOnly);
        QElapsedTimer clock;
        clock.start();
        QFile in(out.fileName());
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_query: the results could not be read\n");
            return 1;
        }
        kvor::query::answer(in, csv, sink);
        csvMs.append(double(clock.nsecsElapsed()) / 1e6);
        csvBytes = sink.written;
    }
    const double mb = double(resultsBytes) / 1e6;
    std::printf("largest batch (%lld lines): %.1f MB of results, %.1f MB of CSV\n", qlonglong(batch.size()), mb,
                double(csvBytes) / 1e6);
    std::printf("  CSV made from the results:    %8.1f ms = %.0f MB/s of results (goal >= 100)\n", median(csvMs),
                mb / (median(csvMs) / 1e3));
    const double wholeBatch = timedRun(query, {"--batch", QDir(work.path()).filePath("batch.in"), "--format", "csv"},
                                       work.path());
    std::printf("  kvordose-query --batch, CSV:  %8.1f ms\n", wholeBatch);
    std::printf("  readcd-run, same batch:       %8.1f ms\n", engineBatch);
    failed = failed || engineBatch < 0 || wholeBatch < 0 || csvBytes == 0;
    if (failed) {
        std::fprintf(stderr, "bench_query: a run failed or wrote nothing\n");
    }
    return failed ? 1 : 0;
}
