/*
 * Wraps a QProgressDialog whose bar runs from 0 to 1000 and which waits the shared delay before it
 * shows. Each update scales done/total onto that range, at most once every 50 ms unless the job is
 * done. It then pumps events, so the windows repaint and Cancel is seen.
 */
#include "results/ui/jobprogress.h"

#include <QCoreApplication>
#include <algorithm>

namespace kvor::ui {

// The context of this file's texts for translators.
class JobProgressText
{
    Q_DECLARE_TR_FUNCTIONS(JobProgressText)
};

namespace {
int g_delayMs = 700;
} // namespace

void JobProgress::setDelay(int ms)
{
    g_delayMs = ms;
}

JobProgress::JobProgress(QWidget* parent, const QString& label)
    : m_dialog(label, JobProgressText::tr("Cancel"), 0, 1000, parent)
{
    m_dialog.setObjectName(QStringLiteral("ProgressDialog"));
    // Titled for its job ("Exporting"), not with the program's file name.
    QString title = label;
    // Trailing ellipsis characters and dots are stripped, so a label of "Printing…" gives the
    // title "Printing".
    while (title.endsWith(QChar(0x2026)) || title.endsWith(QLatin1Char('.'))) {
        title.chop(1);
    }
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(g_delayMs);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setValue(0);
    m_timer.start();
}

bool JobProgress::update(qint64 done, qint64 total)
{
    if (m_timer.elapsed() >= 50 || done >= total) {
        m_timer.restart();
        // Example: 250 done of 1000 shows 250; done beyond total is capped at 1000; a total of 0
        // shows 0 instead of dividing by zero.
        m_dialog.setValue(total > 0 ? static_cast<int>(std::min<qint64>(1000, done * 1000 / total)) : 0);
        QCoreApplication::processEvents();
    }
    return !m_dialog.wasCanceled();
}

} // namespace kvor::ui
