// Opening a results file kept from an earlier run in the viewer: File, Open…,
// the recent files and drops.
#include "results/ui/resultsopening.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/setlistpane.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace kvor::ui {

// Open and Open Recent go in before the given action, followed by a separator. The menu item,
// recent picks and dropped files all end in openResultsFile. The window's file path follows the
// model's opened file.
void ResultViewerWindow::buildOpenItems(QMenu* file, QAction* before)
{
    auto* mnuOpen = new QAction(tr("&Open\u2026"), file);
    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->insertAction(before, mnuOpen);
    auto* recent = new QMenu(tr("Open &Recent"), file);
    recent->setObjectName(QStringLiteral("mnuRecent"));
    recent->menuAction()->setObjectName(QStringLiteral("mnuRecent"));
    file->insertMenu(before, recent);
    file->insertSeparator(before);
    connect(mnuOpen, &QAction::triggered, this, &ResultViewerWindow::chooseResultsFile);
    followRecentFiles(recent, m_recent, [this](const QString& path) { openResultsFile(path); });
    acceptResultsDrops(this, [this](const QString& path) { openResultsFile(path); });
    connect(&m_model, &results::ResultViewerModel::fileChanged, this,
            [this] { setWindowFilePath(m_model.openedFile()); });
}

void ResultViewerWindow::chooseResultsFile()
{
    const QString path = ui::chooseResultsFile(this);
    if (!path.isEmpty()) {
        openResultsFile(path);
    }
}

// Returns whether the model moved to the new file. The wait cursor covers only the opening itself.
bool ResultViewerWindow::openResultsFile(const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The sets of the file shown before are no longer there to compare.
    const QHash<int, results::ChartSet> compared = std::exchange(m_comparedSets, {});
    const results::ResultViewerModel::Step opened = m_model.openFile(path);
    QApplication::restoreOverrideCursor();
    // The file shown before stays in view, so its compared sets are put back. The status is told
    // either way.
    if (!opened.moved) {
        m_comparedSets = compared;
        tell(opened.status);
        return false;
    }
    // Only a file that opened joins the recent list. The set list is rebuilt only while it is
    // visible.
    m_recent.add(path);
    tell(opened.status);
    if (m_setList->isVisible()) {
        showSetList(true);
    }
    return true;
}

// Placement, units and the chart are restored before the file opens. The window shows only if the
// file opened.
bool ResultViewerWindow::loadFile(const QString& path)
{
    placeWindow();
    restoreUnits();
    restoreChart();
    if (!openResultsFile(path)) {
        return false;
    }
    show();
    return true;
}

// With "runs/a.out" open and "Viewer" as title, this gives "a.out - Viewer". With no file open, it
// gives the title alone.
QString ResultViewerWindow::withFileName(const QString& title) const
{
    const QString opened = m_model.openedFile();
    return opened.isEmpty() ? title : QFileInfo(opened).fileName() + QStringLiteral(" - ") + title;
}

} // namespace kvor::ui
