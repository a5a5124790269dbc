#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

namespace kvor::ui {

// Runs a long job behind a progress dialog with Cancel, which shows only when
// the job takes longer than a moment; the windows keep repainting meanwhile.
class JobProgress
{
public:
    JobProgress(QWidget* parent, const QString& label);

    // False once the user cancelled.
    bool update(qint64 done, qint64 total);

    // How long a job runs before its dialog shows; tests make it show at once.
    static void setDelay(int ms);

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_timer;
};

} // namespace kvor::ui
