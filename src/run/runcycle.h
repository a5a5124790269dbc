#pragma once

#include "common/result.h"
#include "run/outputtail.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

namespace kvor {

class BatchModel;

// The run of a batch: "Run" writes the engine input file, a timer tick 300 ms
// later starts the dose engine in its host process, and once that has ended a
// 1 ms poll finds the results file and says that results are ready. An empty
// batch, an input file that cannot be written, or an engine that crashes, ends
// with an error, is cancelled or writes no results is reported in words
// (runFailed) and the cycle goes back to "Idle". It shows nothing itself: the
// window layer connects its signals.
class RunCycle : public QObject
{
    Q_OBJECT
public:
    // Where the run stands; the window chooses the words for it.
    enum class State
    {
        Idle,
        Running,
        Finished
    };
    Q_ENUM(State)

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
    // Stops a running engine and everything it started; the run then ends
    // with "The dose engine was stopped."
    void cancelEngine();
    // The end of the engine's error output of the last run, and how much of it
    // there was.
    const OutputTail& engineErrorOutput() const { return m_errorOutput; }

    State state() const { return m_state; }
    // From the writing of the input file until the run has ended; not before
    // the first run.
    bool busy() const { return m_busy; }
    // The timer whose tick starts the engine (objectName "Timer2") and the
    // one that polls for its results (objectName "Timer1").
    QTimer* engineTimer() { return &m_engineTimer; }
    QTimer* pollTimer() { return &m_pollTimer; }

    // Answers butRunFortran: writes the input file and arms the engine timer.
    void runBatch();
    Status writeEngineInputFile();
    // Answers the engine timer's tick.
    void callEngine();
    // Answers the poll timer's tick.
    void pollResults();

signals:
    // A run begins, before anything of the last run is touched (a result-set
    // viewer still open shows the last run's results).
    void runStarting();
    // The status has gone back to "Idle" at the start of a run, before the
    // input file is written.
    void runStarted();
    // The results file is there; the cycle removes the input file and says
    // "Finished" once this has been handled.
    void resultsReady();
    // The run ends, or never began, for the reason in `message`; the window
    // shows it.
    void runFailed(const QString& message);

    void stateChanged(kvor::RunCycle::State state);
    void busyChanged(bool busy);
    // The window takes no input while the engine runs and offers Cancel once
    // cancelAvailableChanged(true) has come.
    void engineRunningChanged(bool running);
    void cancelAvailableChanged(bool available);

private:
    void setState(State state);
    void setBusy(bool busy);
    static void setInterval(QTimer& timer, int ms);
    void makeFolderCurrent();
    void startEngine();
    void engineEnded(int exitCode, QProcess::ExitStatus exitStatus);
    void releaseEngine();
    void readErrorOutput();
    // What the program's going leaves of a running engine: nothing.
    void endEngineForGood();
    QString engineErrorLines() const;
    QString engineSays() const;
    void abandonRun(const QString& message);

    QString m_appDir;
    const BatchModel& m_batch;
    QTimer m_pollTimer;
    QTimer m_engineTimer;
    State m_state = State::Idle;
    bool m_busy = false;
    QString m_hostPath;
    QProcess* m_engine = nullptr;
    // The host's process number, which is also its group's.
    qint64 m_engineGroup = 0;
    OutputTail m_errorOutput;
    QTimer m_cancelDelay;
    bool m_cancelAvailable = false;
    bool m_cancelled = false;
};

} // namespace kvor
