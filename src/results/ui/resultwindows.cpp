/*
 * Keeps at most one result-set viewer and one save dialog alive, through guarded pointers that are
 * cleared when each window emits its closed signal. Loading the run's results and opening a file
 * both go through makeViewer, which first unloads any viewer and then wires the new viewer's
 * requests (save dialog, print instructions, help) to this object. While both windows are open,
 * the save dialog's source follows the file the viewer shows. A viewer that refuses its first file
 * is deleted at once, so the pointer never holds a viewer that failed to load.
 */
#include "results/ui/resultwindows.h"

#include "common/ui/windows.h"
#include "results/ui/resultsopening.h"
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
    makeViewer(appDir, mainWindow)->load();
}

void ResultWindows::openResultsFile(const QString& appDir, QWidget* mainWindow, const QString& path)
{
    // An open viewer keeps showing its file when the new one is refused, and it is raised only
    // when the new file opened.
    if (m_viewer) {
        if (m_viewer->openResultsFile(path)) {
            raiseWindow(m_viewer);
        }
        return;
    }
    ResultViewerWindow* viewer = makeViewer(appDir, mainWindow);
    if (!viewer->loadFile(path)) {
        // The viewer made for a refused file is dropped at once, so viewer() returns null and no
        // window is left behind.
        m_viewer = nullptr;
        delete viewer;
    }
}

void ResultWindows::chooseResultsFile(const QString& appDir, QWidget* mainWindow)
{
    // The file chooser sits over the viewer while one is open, otherwise over the main window; an
    // empty path opens nothing.
    const QString path = ui::chooseResultsFile(m_viewer ? static_cast<QWidget*>(m_viewer) : mainWindow);
    if (!path.isEmpty()) {
        openResultsFile(appDir, mainWindow, path);
    }
}

ResultViewerWindow* ResultWindows::makeViewer(const QString& appDir, QWidget* mainWindow)
{
    // Unloading first is what keeps the viewer single: the new one replaces it rather than joining
    // it.
    unloadViewer();
    m_mainWindow = mainWindow;
    auto* viewer = new ResultViewerWindow(appDir, mainWindow);
    m_viewer = viewer;
    // A closed viewer waits to be deleted; it no longer counts as open.
    connect(viewer, &ResultViewerWindow::closed, this, [this, viewer] {
        // A newer viewer may already hold m_viewer, so an old viewer's late closed signal must not
        // clear it.
        if (m_viewer == viewer) {
            m_viewer = nullptr;
        }
    });
    connect(viewer, &ResultViewerWindow::saveDialogRequested, this,
            [this, appDir] { showSaveDialog(appDir); });
    connect(viewer, &ResultViewerWindow::printInstructionsRequested, this,
            [this, viewer] { emit printInstructionsRequested(viewer); });
    connect(viewer, &ResultViewerWindow::helpRequested, this, &ResultWindows::helpPageRequested);
    // An open save dialog copies the file the viewer shows.
    connect(&viewer->model(), &results::ResultViewerModel::fileChanged, this, [this, viewer] {
        if (m_saveDialog) {
            m_saveDialog->model().setSource(viewer->model().openedFile());
        }
    });
    return viewer;
}

void ResultWindows::unloadViewer()
{
    if (ResultViewerWindow* viewer = m_viewer.data()) {
        // Cleared before close(), so the closed handler finds the pointer already moved on and
        // changes nothing.
        m_viewer = nullptr;
        viewer->close();
        // Gone at once, so that a viewer loaded right after is the only one
        // found by name. Never called from the viewer's own events.
        delete viewer;
    }
}

void ResultWindows::showSaveDialog(const QString& appDir)
{
    // A second request only raises the open dialog, keeping the name, folder and pattern the user
    // set there.
    if (m_saveDialog) {
        raiseWindow(m_saveDialog);
        return;
    }
    auto* dialog = new SaveResultsDialog(appDir);
    // Without a viewer the dialog gets no source here; it gets one through fileChanged once a
    // viewer opens a file.
    if (m_viewer) {
        dialog->model().setSource(m_viewer->model().openedFile());
    }
    // The owners decide where the dialog first centres and which window Cancel activates
    // afterwards.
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
