#include "run/runcycle.h"

#include "common/files.h"
#include "common/messagebox.h"
#include "request/batch.h"
#include "run/engine.h"
#include "run/enginehost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace kvor {
namespace {
const QString kInput = QStringLiteral("KVORDOSE.IN");
const QString kResults = QStringLiteral("KVORDOSE.OUT");
const QString kErrors = QStringLiteral("KVORDOSE.ERR");
// How much of the engine's error file a message quotes.
constexpr int kErrorLinesShown = 5;
constexpr int kErrorLineLength = 200;
const QString kEngineNotLoaded = QStringLiteral("The dose engine could not be loaded.");

// At most `count` non-empty lines of `text`, each cut to a readable length.
QString firstLines(const QString& text, int count)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        lines.append(trimmed.size() > kErrorLineLength ? trimmed.left(kErrorLineLength) + QStringLiteral("...")
                                                       : trimmed);
        if (lines.size() == count) {
            break;
        }
    }
    return lines.join(QLatin1String("\r\n"));
}
} // namespace

RunCycle::RunCycle(const QString& appDir, const BatchModel& batch, QObject* parent)
    : QObject(parent), m_appDir(appDir), m_batch(batch), m_hostPath(DoseEngine::defaultHostPath())
{
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer1.setParent(this);
    m_timer2.setParent(this);
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, &RunCycle::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &RunCycle::Timer2_Timer);
    m_cancelDelay.setParent(this);
    m_cancelDelay.setSingleShot(true);
    connect(&m_cancelDelay, &QTimer::timeout, this, [this] {
        m_cancelAvailable = true;
        emit cancelAvailableChanged(true);
    });
}

RunCycle::~RunCycle()
{
    if (m_engine) {
        // Not reported: the program itself is going.
        m_engine->disconnect(this);
        m_engine->kill();
        m_engine->waitForFinished(2000);
    }
}

void RunCycle::setStatus(const QString& status)
{
    if (m_status != status) {
        m_status = status;
        emit statusChanged(status);
    }
}

void RunCycle::setPointer(Pointer pointer)
{
    if (m_pointer != pointer) {
        m_pointer = pointer;
        emit pointerChanged(pointer);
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

void RunCycle::butRunFortran_Click()
{
    if (m_batch.viewerLines().isEmpty()) {
        MessageBox::error(QStringLiteral("The Batch File is Empty !"));
        return;
    }
    if (m_engine) {
        // The window takes no input while the engine runs; nothing may change under it.
        return;
    }
    if (closeViewer) {
        closeViewer();
    }
    setStatus(QStringLiteral("Idle"));
    if (repaintNow) {
        repaintNow();
    }
    makeFolderCurrent();
    if (files::exists(m_appDir, kResults)) {
        files::remove(m_appDir, kResults);
    }
    if (files::exists(m_appDir, kInput)) {
        files::remove(m_appDir, kInput);
    }
    QString reason;
    if (!WriteEngineInputFile(&reason)) {
        // Never run the engine on a partial batch whose results would then be
        // shown as the whole batch's.
        // An earlier poll still ticking would wait for results that never come.
        setInterval(m_timer1, 0);
        MessageBox::error(QStringLiteral("The engine input file could not be written.") +
                          QLatin1String(kCrLf) +
                          files::problemLine(files::resolve(m_appDir, kInput), reason));
        setStatus(QStringLiteral("Idle"));
        setPointer(Pointer::Arrow);
        return;
    }
    setPointer(Pointer::Busy);
    setInterval(m_timer2, 300);
}

bool RunCycle::WriteEngineInputFile(QString* reason)
{
    return files::writeLines(files::resolve(m_appDir, kInput), m_batch.commandLines(), reason);
}

void RunCycle::Timer2_Timer()
{
    makeFolderCurrent();
    setInterval(m_timer2, 0);
    if (m_engine) {
        return;
    }
    startEngine();
}

void RunCycle::startEngine()
{
    const QString library = DoseEngine::libraryPath(m_appDir);
    if (!QFileInfo(library).isFile()) {
        abandonRun(kEngineNotLoaded + QLatin1String(kCrLf) +
                   files::problemLine(library, QFileInfo::exists(library)
                                                   ? QStringLiteral("not a regular file")
                                                   : QString::fromLocal8Bit(std::strerror(ENOENT))));
        return;
    }
    m_engine = new QProcess(this);
    DoseEngine::prepare(*m_engine, m_hostPath, m_appDir);
    connect(m_engine, &QProcess::finished, this, &RunCycle::engineEnded);
    connect(m_engine, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            // No host, no engine: as if the library could not be loaded.
            const QString reason = files::problemLine(m_hostPath, m_engine->errorString());
            releaseEngine();
            abandonRun(kEngineNotLoaded + QLatin1String(kCrLf) + reason);
        }
    });
    m_cancelled = false;
    m_cancelAvailable = false;
    emit engineRunningChanged(true);
    m_cancelDelay.start(kCancelDelayMs);
    m_engine->start();
}

void RunCycle::cancelEngine()
{
    if (m_engine && m_engine->state() != QProcess::NotRunning) {
        m_cancelled = true;
        m_engine->kill();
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
    // The host says on its error output which library failed and why.
    const QString hostSays = firstLines(QString::fromLocal8Bit(m_engine->readAllStandardError()), 5);
    releaseEngine();
    QString failure;
    if (cancelled) {
        failure = QStringLiteral("The dose engine was stopped.");
    } else if (exitStatus == QProcess::CrashExit) {
        failure = QStringLiteral("The dose engine stopped unexpectedly (signal %1).").arg(exitCode);
    } else if (exitCode == enginehost::kExitCannotLoad) {
        failure = kEngineNotLoaded;
        if (!hostSays.isEmpty()) {
            failure += QLatin1String(kCrLf) + hostSays;
        }
    } else if (exitCode != 0) {
        failure = QStringLiteral("The dose engine stopped unexpectedly (exit code %1).").arg(exitCode);
    } else if (!files::exists(m_appDir, kResults)) {
        failure = QStringLiteral("The dose engine finished without writing results.") + engineErrorLines();
    }
    if (!failure.isEmpty()) {
        // Whatever an engine that did not finish left behind is not the batch's results.
        files::remove(m_appDir, kResults);
        files::remove(m_appDir, kErrors);
        abandonRun(failure);
        return;
    }
    setInterval(m_timer1, 1);
    files::remove(m_appDir, kErrors);
}

// The first lines of the engine's error file, for the message about a run
// without results; nothing when there is no such file.
QString RunCycle::engineErrorLines() const
{
    QFile file(files::resolve(m_appDir, kErrors));
    if (!files::openForReading(file)) {
        return QString();
    }
    QStringList lines;
    while (lines.size() < kErrorLinesShown && !file.atEnd()) {
        QByteArray line = file.readLine(4096);
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.size() > kErrorLineLength) {
            line = line.left(kErrorLineLength) + "...";
        }
        lines.append(QString::fromLatin1(line));
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    if (lines.isEmpty()) {
        return QString();
    }
    const QString crLf = QString::fromLatin1(kCrLf);
    return crLf + crLf + lines.join(crLf);
}

// The run ends without results: the poll stops, the user is told why, and the
// window is ready for the next run with the batch as it was.
void RunCycle::abandonRun(const QString& message)
{
    setInterval(m_timer1, 0);
    setStatus(QStringLiteral("Idle"));
    setPointer(Pointer::Arrow);
    MessageBox::error(message);
}

void RunCycle::Timer1_Timer()
{
    if (files::exists(m_appDir, kResults)) {
        if (loadViewer) {
            loadViewer();
        }
        files::remove(m_appDir, kInput);
        setStatus(QStringLiteral("Finished"));
        setPointer(Pointer::Arrow);
        setInterval(m_timer1, 0);
    } else {
        setStatus(QStringLiteral("Running"));
    }
}

} // namespace kvor
