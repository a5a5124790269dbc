#include "run/runcycle.h"

#include "common/files.h"
#include "common/workingfiles.h"
#include "request/batch.h"
#include "run/engine.h"
#include "run/enginehost.h"
#include "run/runmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace kvor {
namespace {
using workingfiles::kEngineErrors;
using workingfiles::kEngineInput;
using workingfiles::kResults;
// How much of the engine's error file a message quotes.
constexpr int kErrorLinesShown = 5;
constexpr int kErrorLineLength = 200;

// At most `count` non-empty lines of `text`, trimmed, each cut to a readable
// length, joined by CR LF: what a message quotes of an engine's own words.
QString firstLines(const QString& text, int count)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        lines.append(trimmed.size() > kErrorLineLength
                         ? trimmed.left(kErrorLineLength) + QStringLiteral("...")
                         : trimmed);
        if (lines.size() == count) {
            break;
        }
    }
    return lines.join(QLatin1String(kCrLf));
}

// At most `count` non-empty lines from the end of `text`, as firstLines gives them.
QString lastLines(const QString& text, int count)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList last;
    for (qsizetype i = lines.size() - 1; i >= 0 && last.size() < count; --i) {
        const QString trimmed = lines[i].trimmed();
        if (!trimmed.isEmpty()) {
            last.prepend(trimmed.size() > kErrorLineLength
                             ? trimmed.left(kErrorLineLength) + QStringLiteral("...")
                             : trimmed);
        }
    }
    return last.join(QLatin1String(kCrLf));
}
} // namespace

RunCycle::RunCycle(const QString& appDir, const BatchModel& batch, QObject* parent)
    : QObject(parent), m_appDir(appDir), m_batch(batch), m_hostPath(DoseEngine::defaultHostPath())
{
    m_pollTimer.setObjectName(QStringLiteral("Timer1"));
    m_engineTimer.setObjectName(QStringLiteral("Timer2"));
    m_pollTimer.setParent(this);
    m_engineTimer.setParent(this);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &RunCycle::pollResults);
    connect(&m_engineTimer, &QTimer::timeout, this, &RunCycle::callEngine);
    m_cancelDelay.setParent(this);
    m_cancelDelay.setSingleShot(true);
    connect(&m_cancelDelay, &QTimer::timeout, this, [this] {
        m_cancelAvailable = true;
        emit cancelAvailableChanged(true);
    });
    // The program may end without this object's end (its windows are not all
    // destroyed); the engine must not outlive it either way.
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &RunCycle::endEngineForGood);
    }
}

RunCycle::~RunCycle()
{
    endEngineForGood();
}

void RunCycle::endEngineForGood()
{
    if (m_engine) {
        // Not reported: the program itself is going.
        m_engine->disconnect(this);
        DoseEngine::endProcessGroup(m_engineGroup);
        m_engine->kill();
        m_engine->waitForFinished(2000);
        delete m_engine;
        m_engine = nullptr;
        m_engineGroup = 0;
    }
}

void RunCycle::setState(State state)
{
    if (m_state != state) {
        m_state = state;
        emit stateChanged(state);
    }
}

void RunCycle::setBusy(bool busy)
{
    if (m_busy != busy) {
        m_busy = busy;
        emit busyChanged(busy);
    }
}

// An interval of 0 stops a timer; a positive one (re)starts it, the first tick
// one interval later.
void RunCycle::setInterval(QTimer& timer, int ms)
{
    if (ms <= 0) {
        timer.stop();
    } else {
        timer.start(ms);
    }
}

void RunCycle::makeFolderCurrent()
{
    QDir::setCurrent(m_appDir);
}

void RunCycle::runBatch()
{
    // Judged by what is written: the lines that hold a command.
    if (m_batch.engineLines().isEmpty()) {
        emit runFailed(runmessages::batchEmpty());
        return;
    }
    if (m_engine) {
        // The window takes no input while the engine runs; nothing may change under it.
        return;
    }
    emit runStarting();
    setState(State::Idle);
    emit runStarted();
    makeFolderCurrent();
    if (files::exists(m_appDir, kResults)) {
        files::remove(m_appDir, kResults);
    }
    if (files::exists(m_appDir, kEngineInput)) {
        files::remove(m_appDir, kEngineInput);
    }
    if (const Status written = writeEngineInputFile(); !written) {
        // Never run the engine on a partial batch whose results would then be
        // shown as the whole batch's.
        // An earlier poll still ticking would wait for results that never come.
        setInterval(m_pollTimer, 0);
        emit runFailed(runmessages::withDetail(
            runmessages::inputNotWritten(),
            files::problemLine(files::resolve(m_appDir, kEngineInput), written.reasons().value(0))));
        setState(State::Idle);
        setBusy(false);
        return;
    }
    setBusy(true);
    setInterval(m_engineTimer, 300);
}

Status RunCycle::writeEngineInputFile()
{
    return files::writeLines(files::resolve(m_appDir, kEngineInput), m_batch.engineLines());
}

void RunCycle::callEngine()
{
    makeFolderCurrent();
    setInterval(m_engineTimer, 0);
    if (m_engine) {
        return;
    }
    startEngine();
}

void RunCycle::startEngine()
{
    const QString library = DoseEngine::libraryPath(m_appDir);
    if (!QFileInfo(library).isFile()) {
        abandonRun(runmessages::withDetail(
            runmessages::engineNotLoaded(),
            files::problemLine(library, QFileInfo::exists(library)
                                            ? QString::fromLatin1(files::kNotRegularFile)
                                            : files::systemReason(ENOENT))));
        return;
    }
    m_engine = new QProcess(this);
    DoseEngine::prepare(*m_engine, m_hostPath, m_appDir);
    connect(m_engine, &QProcess::finished, this, &RunCycle::engineEnded);
    connect(m_engine, &QProcess::readyReadStandardError, this, &RunCycle::readErrorOutput);
    connect(m_engine, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            // No host, no engine: as if the library could not be loaded.
            const QString reason = files::problemLine(m_hostPath, m_engine->errorString());
            m_engineGroup = 0;
            releaseEngine();
            abandonRun(runmessages::withDetail(runmessages::engineNotLoaded(), reason));
        }
    });
    m_cancelled = false;
    m_cancelAvailable = false;
    emit engineRunningChanged(true);
    m_cancelDelay.start(kCancelDelayMs);
    m_errorOutput.clear();
    m_engineGroup = 0;
    m_engine->start();
    if (m_engine) {
        m_engineGroup = m_engine->processId();
    }
}

void RunCycle::cancelEngine()
{
    if (m_engine && m_engine->state() != QProcess::NotRunning) {
        m_cancelled = true;
        DoseEngine::endProcessGroup(m_engineGroup);
        m_engine->kill();
    }
}

// Read as it comes, so that only the end of it is ever held.
void RunCycle::readErrorOutput()
{
    if (!m_engine) {
        return;
    }
    char chunk[16 * 1024];
    m_engine->setReadChannel(QProcess::StandardError);
    for (qint64 n; (n = m_engine->read(chunk, sizeof chunk)) > 0;) {
        m_errorOutput.append(chunk, n);
    }
}

void RunCycle::releaseEngine()
{
    m_cancelDelay.stop();
    if (m_engine) {
        m_engine->disconnect(this);
        m_engine->deleteLater();
        m_engine = nullptr;
    }
    const bool hadCancel = m_cancelAvailable;
    m_cancelAvailable = false;
    if (hadCancel) {
        emit cancelAvailableChanged(false);
    }
    emit engineRunningChanged(false);
}

void RunCycle::engineEnded(int exitCode, QProcess::ExitStatus exitStatus)
{
    const bool cancelled = m_cancelled;
    readErrorOutput();
    // The engine's run is over: nothing it started may go on writing in the folder.
    DoseEngine::endProcessGroup(m_engineGroup);
    m_engineGroup = 0;
    releaseEngine();
    // The host says on its error output which library failed and why; an
    // engine that stops says why last.
    const QString engineSays = this->engineSays();
    QString failure;
    if (cancelled) {
        failure = runmessages::engineCancelled();
    } else if (exitStatus == QProcess::CrashExit) {
        failure = runmessages::withDetail(runmessages::engineCrashed(exitCode), engineSays);
    } else if (exitCode == enginehost::kExitCannotLoad) {
        failure = runmessages::withDetail(runmessages::engineNotLoaded(), engineSays);
    } else if (exitCode != 0) {
        failure = runmessages::withDetail(runmessages::engineFailed(exitCode), engineSays);
    } else if (!files::exists(m_appDir, kResults)) {
        failure = runmessages::noResults(engineErrorLines());
    }
    if (!failure.isEmpty()) {
        // Whatever an engine that did not finish left behind is not the batch's results.
        files::remove(m_appDir, kResults);
        files::remove(m_appDir, kEngineErrors);
        abandonRun(failure);
        return;
    }
    setInterval(m_pollTimer, 1);
    files::remove(m_appDir, kEngineErrors);
}

// The last lines of the engine's error output, and how much before them was
// not kept; nothing when it wrote none.
QString RunCycle::engineSays() const
{
    const QString lines = lastLines(QString::fromLocal8Bit(m_errorOutput.text()), kErrorLinesShown);
    if (lines.isEmpty() || m_errorOutput.dropped() == 0) {
        return lines;
    }
    return runmessages::earlierOutputNotKept(m_errorOutput.dropped()) + QLatin1String(kCrLf) + lines;
}

// The first lines of the engine's error file, for the message about a run
// without results; nothing when there is no such file.
QString RunCycle::engineErrorLines() const
{
    QFile file(files::resolve(m_appDir, kEngineErrors));
    if (!files::openForReading(file)) {
        return QString();
    }
    // Enough of the file for the lines quoted, however long its lines are.
    const QString lines =
        firstLines(QString::fromLatin1(file.read(kErrorLinesShown * 4096)), kErrorLinesShown);
    if (lines.isEmpty()) {
        return QString();
    }
    const QString crLf = QString::fromLatin1(kCrLf);
    return crLf + crLf + lines;
}

// The run ends without results: the poll stops, the user is told why, and the
// window is ready for the next run with the batch as it was.
void RunCycle::abandonRun(const QString& message)
{
    setInterval(m_pollTimer, 0);
    setState(State::Idle);
    setBusy(false);
    emit runFailed(message);
}

void RunCycle::pollResults()
{
    if (files::exists(m_appDir, kResults)) {
        emit resultsReady();
        files::remove(m_appDir, kEngineInput);
        setState(State::Finished);
        setBusy(false);
        setInterval(m_pollTimer, 0);
    } else {
        setState(State::Running);
    }
}

} // namespace kvor
