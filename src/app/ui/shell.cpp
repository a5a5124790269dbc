#include "app/ui/shell.h"

#include "app/ui/formmain.h"
#include "help/ui/helpwindows.h"
#include "store/ui/storedialogs.h"

namespace kvor::ui {

Shell::Shell(MainWindow& main) : QObject(&main), m_main(&main)
{
    connect(&main, &MainWindow::startupTipRequested, this, [this] { showStartupTip(m_main); });
    connect(&main, &MainWindow::storedBatchDialogRequested, this, &Shell::openStoredBatchDialog);
    connect(&main.runCycle(), &RunCycle::viewerMustClose, &m_results, &ResultWindows::unloadViewer);
    connect(&main.runCycle(), &RunCycle::resultsReady, this,
            [this] { m_results.loadViewer(m_main->appDir(), m_main); });
    connect(&m_results, &ResultWindows::printInstructionsRequested, this,
            [](QWidget* parent) { openInfoWindow(InfoWindow::PrintInstructions, parent); });
}

void Shell::openStoredBatchDialog(int which)
{
    ui::openStoredBatchDialog(StoredBatchDialog(which), m_main->appDir(), m_main->model().batch(), m_main,
                              &m_storedBatchDialogs[which]);
}

} // namespace kvor::ui
