#include "results/ui/resultwindows.h"

#include "common/ui/windows.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/saveresultsdialog.h"

namespace kvor::ui {

ResultWindows::ResultWindows(QObject* parent) : QObject(parent) {}

ResultViewerWindow* ResultWindows::viewer() const
{
    return m_viewer.data();
}

SaveResultsDialog* ResultWindows::saveDialog() const
{
    return m_saveDialog.data();
}

void ResultWindows::loadViewer(const QString& appDir, QWidget* mainWindow)
{
    unloadViewer();
    m_mainWindow = mainWindow;
    auto* viewer = new ResultViewerWindow(appDir, mainWindow);
    m_viewer = viewer;
    // A closed viewer waits to be deleted; it no longer counts as open.
    connect(viewer, &ResultViewerWindow::closed, this, [this, viewer] {
        if (m_viewer == viewer) {
            m_viewer = nullptr;
        }
    });
    connect(viewer, &ResultViewerWindow::saveDialogRequested, this,
            [this, appDir] { showSaveDialog(appDir); });
    connect(viewer, &ResultViewerWindow::printInstructionsRequested, this,
            [this, viewer] { emit printInstructionsRequested(viewer); });
    connect(viewer, &ResultViewerWindow::helpRequested, this, &ResultWindows::helpPageRequested);
    viewer->load();
}

void ResultWindows::unloadViewer()
{
    if (ResultViewerWindow* viewer = m_viewer.data()) {
        m_viewer = nullptr;
        viewer->close();
        // Gone at once, so that a viewer loaded right after is the only one
        // found by name. Never called from the viewer's own events.
        delete viewer;
    }
}

void ResultWindows::showSaveDialog(const QString& appDir)
{
    if (m_saveDialog) {
        raiseWindow(m_saveDialog);
        return;
    }
    auto* dialog = new SaveResultsDialog(appDir);
    dialog->setOwners(m_viewer, m_mainWindow);
    m_saveDialog = dialog;
    connect(dialog, &SaveResultsDialog::closed, this, [this, dialog] {
        if (m_saveDialog == dialog) {
            m_saveDialog = nullptr;
        }
    });
    dialog->show();
}

} // namespace kvor::ui
