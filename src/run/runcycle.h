#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace kvor {

class BatchModel;

// The run of a batch: "Run" writes the engine input file, a timer tick 300 ms
// later calls the dose engine, and a 1 ms poll waits for the results file and
// hands it to the result-set viewer.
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

    RunCycle(const QString& appDir, const BatchModel& batch, QObject* parent = nullptr);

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

private:
    void setStatus(const QString& status);
    void setPointer(Pointer pointer);
    static void setInterval(QTimer& timer, int ms);
    void makeFolderCurrent();

    QString m_appDir;
    const BatchModel& m_batch;
    QTimer m_timer1;
    QTimer m_timer2;
    QString m_status = QStringLiteral("Idle");
    Pointer m_pointer = Pointer::Default;
};

} // namespace kvor
