#include "app/ui/shell.h"

#include "app/ui/formmain.h"
#include "help/ui/helpwindows.h"
#include "results/ui/resultswindows.h"
#include "store/ui/storedialogs.h"

namespace kvor::ui {

void wireWindows(MainWindow& main)
{
    MainWindow* form = &main;
    MainWindow::Hooks hooks;
    hooks.showStartupTip = [](QWidget* mainWindow) { showStartupTip(mainWindow); };
    hooks.openStoredBatchDialog = [form](int which) {
        openStoredBatchDialog(StoredBatchDialog(which), form->appDir(), form->model().batch(), form);
    };
    hooks.closeResultViewer = [] { unloadResultViewer(); };
    hooks.loadResultViewer = [form] { loadResultViewer(form->appDir(), form); };
    main.setHooks(hooks);
    setPrintInstructionsOpener(
        [](QWidget* parent) { openInfoWindow(InfoWindow::PrintInstructions, parent); });
}

} // namespace kvor::ui
