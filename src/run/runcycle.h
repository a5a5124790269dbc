#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>

namespace kvor {

class BatchModel;

// The run of a batch: "Run" writes the engine input file, a timer tick 300 ms
// later starts the dose engine in its host process, and once that has ended a
// 1 ms poll finds the results file and hands it to the result-set viewer. An
// engine that crashes, ends with an error, is cancelled or writes no results
// is reported in words and the cycle goes back to "Idle".
class RunCycle : public QObject
{
    Q_OBJECT
public:
    enum class Pointer
    {
        Default,
        Busy,
        Arrow
    };

    // How long the engine runs before it can be cancelled.
    static constexpr int kCancelDelayMs = 3000;

    RunCycle(const QString& appDir, const BatchModel& batch, QObject* parent = nullptr);
    ~RunCycle() override;

    // The engine host program; readcd-host beside the running executable unless set.
    QString hostPath() const { return m_hostPath; }
    void setHostPath(const QString& path) { m_hostPath = path; }

    // True from the start of the engine until its host has ended.
    bool engineRunning() const { return m_engine != nullptr; }
    bool cancelAvailable() const { return m_cancelAvailable; }
    // Stops a running engine; the run then ends with "The dose engine was stopped."
    void cancelEngine();

    QString status() const { return m_status; }
    Pointer pointer() const { return m_pointer; }
    QTimer* timer1() { return &m_timer1; }
    QTimer* timer2() { return &m_timer2; }

    void butRunFortran_Click();
    bool WriteEngineInputFile(QString* reason = nullptr);
    void Timer2_Timer();
    void Timer1_Timer();

    // Set by the window layer: close an open result-set viewer, load it on the
    // results, and repaint the main window at once with the focus on it.
    std::function<void()> closeViewer;
    std::function<void()> loadViewer;
    std::function<void()> repaintNow;

signals:
    void statusChanged(const QString& status);
    void pointerChanged(kvor::RunCycle::Pointer pointer);
    // The window takes no input while the engine runs and offers Cancel once
    // cancelAvailableChanged(true) has come.
    void engineRunningChanged(bool running);
    void cancelAvailableChanged(bool available);

private:
    void setStatus(const QString& status);
    void setPointer(Pointer pointer);
    static void setInterval(QTimer& timer, int ms);
    void makeFolderCurrent();
    void startEngine();
    void engineEnded(int exitCode, QProcess::ExitStatus exitStatus);
    void releaseEngine();
    QString engineErrorLines() const;
    void abandonRun(const QString& message);

    QString m_appDir;
    const BatchModel& m_batch;
    QTimer m_timer1;
    QTimer m_timer2;
    QString m_status = QStringLiteral("Idle");
    Pointer m_pointer = Pointer::Default;
    QString m_hostPath;
    QProcess* m_engine = nullptr;
    QTimer m_cancelDelay;
    bool m_cancelAvailable = false;
    bool m_cancelled = false;
};

} // namespace kvor
