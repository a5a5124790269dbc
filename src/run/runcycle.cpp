#include "run/runcycle.h"

#include "common/files.h"
#include "common/messagebox.h"
#include "request/batch.h"
#include "run/engine.h"

#include <QDir>

namespace kvor {
namespace {
const QString kInput = QStringLiteral("KVORDOSE.IN");
const QString kResults = QStringLiteral("KVORDOSE.OUT");
const QString kErrors = QStringLiteral("KVORDOSE.ERR");
} // namespace

RunCycle::RunCycle(const QString& appDir, const BatchModel& batch, QObject* parent)
    : QObject(parent), m_appDir(appDir), m_batch(batch)
{
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer1.setParent(this);
    m_timer2.setParent(this);
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, &RunCycle::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &RunCycle::Timer2_Timer);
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
    QString error;
    if (!DoseEngine::call(m_appDir, &error)) {
        // Without an engine the results never come: say so instead of polling forever.
        setInterval(m_timer1, 0);
        MessageBox::error(QStringLiteral("The dose engine could not be loaded.") + QLatin1String(kCrLf) +
                          error);
        setStatus(QStringLiteral("Idle"));
        setPointer(Pointer::Arrow);
        return;
    }
    setInterval(m_timer1, 1);
    files::remove(m_appDir, kErrors);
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
