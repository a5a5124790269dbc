/*
 * Keeps one process-wide record of the open viewer and save dialog, plus the print-instructions
 * opener. The windows are held as guarded pointers, which turn null when those windows are
 * destroyed. Loading a viewer always unloads the previous one first. Showing the save dialog
 * brings an open one forward instead of making a second.
 */
#include "results/ui/resultswindows.h"

#include "common/ui/windows.h"
#include "results/ui/formrename.h"
#include "results/ui/frmresulttables.h"
#include "results/ui/resultswindows_p.h"

#include <QPointer>

namespace kvor::ui {
namespace {
struct Open
{
    QPointer<FrmResultTables> viewer;
    QPointer<FormRename> saveDialog;
    std::function<void(QWidget*)> printInstructions;
};

Open& open()
{
    // A function-local static, so it is built on first use.
    static Open o;
    return o;
}
} // namespace

FrmResultTables* openViewer()
{
    return open().viewer.data();
}

FormRename* openSaveDialog()
{
    return open().saveDialog.data();
}

void forgetWindow(QWidget* window)
{
    // Only the slot holding this window is cleared; any other window leaves both slots untouched.
    if (open().viewer == window) {
        open().viewer = nullptr;
    }
    if (open().saveDialog == window) {
        open().saveDialog = nullptr;
    }
}

void loadResultViewer(const QString& appDir, QWidget* mainWindow)
{
    unloadResultViewer();
    auto* viewer = new FrmResultTables(appDir, mainWindow);
    open().viewer = viewer;
    viewer->load();
}

void unloadResultViewer()
{
    if (FrmResultTables* viewer = openViewer()) {
        // Cleared before closing, so openViewer() already returns null while the window closes.
        forgetWindow(viewer);
        viewer->close();
        // Gone at once, so that a viewer loaded right after is the only one
        // found by name. Never called from the viewer's own events.
        delete viewer;
    }
}

void setPrintInstructionsOpener(std::function<void(QWidget* parent)> opener)
{
    open().printInstructions = std::move(opener);
}

void openPrintInstructions(QWidget* parent)
{
    if (open().printInstructions) {
        open().printInstructions(parent);
    }
}

void showSaveDialog(const QString& appDir)
{
    if (FormRename* dialog = openSaveDialog()) {
        raiseWindow(dialog);
        return;
    }
    auto* dialog = new FormRename(appDir);
    open().saveDialog = dialog;
    dialog->show();
}

} // namespace kvor::ui
