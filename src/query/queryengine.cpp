/*
 * Runs the dose engine once as a child process for a list of command lines. It returns the path of
 * the results file the engine left, or a failure that quotes the engine's last words. runEngine
 * writes the input file into the work folder and checks that the engine library exists. It then
 * starts the host process with standard output discarded and reads standard error into an
 * OutputTail until the process ends or the time limit passes, when it is killed. Afterwards the
 * process group is ended and the exit is sorted in a fixed order: timeout, crash, cannot-load
 * code, other nonzero code, missing results file.
 */
#include "query/queryengine.h"

#include "common/files.h"
#include "common/workingfiles.h"
#include "run/engine.h"
#include "run/enginehost.h"
#include "run/outputtail.h"
#include "run/runmessages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cerrno>

namespace kvor::query {

namespace {

// Looks texts up in the "kvor::query" translation context, the same one queryoutput.cpp uses.
QString tr(const char* text)
{
    return QCoreApplication::translate("kvor::query", text);
}

// The quoted error text keeps at most 5 non-empty lines, each cut to 300 characters with "..."
// added after the cut.
constexpr int kErrorLinesShown = 5;
constexpr int kErrorLineLength = 300;

// The last lines the engine said, with the count of what was not kept before them.
QString engineSays(const OutputTail& tail)
{
    // SkipEmptyParts drops only truly empty lines; lines of spaces alone survive here and are
    // skipped by the trimmed check below.
    const QStringList lines = QString::fromLocal8Bit(tail.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList last;
    for (qsizetype i = lines.size() - 1; i >= 0 && last.size() < kErrorLinesShown; --i) {
        const QString line = lines[i].trimmed();
        if (!line.isEmpty()) {
            last.prepend(line.size() > kErrorLineLength ? line.left(kErrorLineLength) + QStringLiteral("...")
                                                        : line);
        }
    }
    QString said = last.join(QLatin1String(kCrLf));
    // The count of dropped output is added only when some text is left, so an engine that said
    // nothing still gives an empty string.
    if (!said.isEmpty() && tail.dropped() > 0) {
        said.prepend(runmessages::earlierOutputNotKept(tail.dropped()) + QLatin1String(kCrLf));
    }
    return said;
}

// Takes only what is already buffered, in 64 KB chunks, until read returns 0 (nothing more) or -1
// (error); it never waits.
void drain(QProcess& engine, OutputTail& tail)
{
    char chunk[1 << 16];
    for (qint64 n; (n = engine.read(chunk, sizeof chunk)) > 0;) {
        tail.append(chunk, n);
    }
}

} // namespace

int timeLimitSeconds()
{
    bool ok = false;
    // ok is false when the variable is unset or not a whole number, and zero or negative values
    // also fall back, so "30" gives 30 while "0" or "abc" gives the default 600.
    const int seconds = qEnvironmentVariableIntValue(kTimeLimitVariable, &ok);
    return ok && seconds > 0 ? seconds : kDefaultTimeLimitSeconds;
}

Result<QString> runEngine(const QStringList& commandLines, const QString& engineFolder, const QString& hostPath,
                          const QString& workFolder, int timeLimit)
{
    using namespace workingfiles;
    // The input file is written first; a failed write reports the first reason it gave.
    const QString input = files::resolve(workFolder, kEngineInput);
    if (const Status written = files::writeLines(input, commandLines); !written) {
        return Status::failure(runmessages::withDetail(
            runmessages::inputNotWritten(), files::problemLine(input, written.reasons().value(0))));
    }
    const QString library = DoseEngine::libraryPath(engineFolder);
    // Checked before starting, so a missing library is reported under its own path with ENOENT's
    // text rather than as a host exit code.
    if (!QFileInfo(library).isFile()) {
        return Status::failure(runmessages::withDetail(
            runmessages::engineNotLoaded(), files::problemLine(library, files::systemReason(ENOENT))));
    }
    QProcess engine;
    DoseEngine::prepare(engine, hostPath, engineFolder, workFolder);
    // The engine's own words on its output would mix with the answer.
    engine.setProcessChannelMode(QProcess::SeparateChannels);
    engine.setStandardOutputFile(QProcess::nullDevice());
    engine.start();
    // -1 waits with no time limit; a host that cannot start is named together with QProcess's
    // error text.
    if (!engine.waitForStarted(-1)) {
        return Status::failure(runmessages::withDetail(runmessages::engineNotLoaded(),
                                                       files::problemLine(hostPath, engine.errorString())));
    }
    // What the engine started ends with its run, as in the window's run.
    const qint64 group = engine.processId();
    // Its error output is read as it comes and only its end kept: an engine
    // may write gigabytes there.
    engine.setReadChannel(QProcess::StandardError);
    OutputTail said;
    // The deadline counts from here, after the start, not from the input write.
    const QDeadlineTimer deadline{std::chrono::seconds(timeLimit)};
    bool timedOut = false;
    while (engine.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            timedOut = true;
            // Waiting after kill settles the exit status before it is read below.
            engine.kill();
            engine.waitForFinished(-1);
            break;
        }
        // Each wait lasts at most 200 ms or the time left, whichever is shorter, so the deadline
        // is checked at least that often.
        const int slice = int(std::min<qint64>(deadline.remainingTime(), 200));
        // An engine that closed its error output and goes on is waited for.
        if (!engine.waitForReadyRead(slice)) {
            engine.waitForFinished(slice);
        }
        drain(engine, said);
    }
    // Picks up what arrived between the last read and the exit.
    drain(engine, said);
    DoseEngine::endProcessGroup(group);
    const QString hostSays = engineSays(said);
    // The timeout is tested first because a killed engine would otherwise read as a crash.
    if (timedOut) {
        return Status::failure(runmessages::withDetail(
            tr("The dose engine did not finish within %1 seconds and was stopped (%2 sets another limit).")
                .arg(timeLimit)
                .arg(QLatin1String(kTimeLimitVariable)),
            hostSays));
    }
    if (engine.exitStatus() == QProcess::CrashExit) {
        return Status::failure(runmessages::withDetail(runmessages::engineCrashed(engine.exitCode()), hostSays));
    }
    // The host's cannot-load exit gets the same message as a missing library, with the engine's
    // words added.
    if (engine.exitCode() == enginehost::kExitCannotLoad) {
        return Status::failure(runmessages::withDetail(runmessages::engineNotLoaded(), hostSays));
    }
    if (engine.exitCode() != 0) {
        return Status::failure(runmessages::withDetail(runmessages::engineFailed(engine.exitCode()), hostSays));
    }
    const QString results = files::resolve(workFolder, kResults);
    // A clean exit without a results file is still a failure; the first 4096 bytes of the engine's
    // error file, if it opens, follow after a blank line.
    QFile probe(results);
    if (!files::openForReading(probe)) {
        QFile errors(files::resolve(workFolder, kEngineErrors));
        QString lines;
        if (files::openForReading(errors)) {
            lines = QString::fromLatin1(errors.read(4096)).trimmed();
        }
        return Status::failure(runmessages::noResults(
            lines.isEmpty() ? QString() : QLatin1String(kCrLf) + QLatin1String(kCrLf) + lines));
    }
    return results;
}

} // namespace kvor::query
