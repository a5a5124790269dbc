#pragma once

#include <QDialog>

class QPushButton;

namespace kvor {
class RunCycle;
}

namespace kvor::ui {

// Shown while the dose engine runs. Being application-modal it keeps every
// other window from taking input (Run and the batch cannot change under the
// engine) while they go on repainting; Cancel appears once the run cycle
// offers it, a few seconds in.
class EngineRunningDialog : public QDialog
{
    Q_OBJECT
public:
    EngineRunningDialog(RunCycle& run, QWidget* parent);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RunCycle& m_run;
    QPushButton* m_cancel = nullptr;
};

} // namespace kvor::ui
