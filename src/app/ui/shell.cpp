#include "app/ui/shell.h"

#include "app/ui/formmain.h"
#include "app/ui/splash.h"
#include "common/messagebox.h"
#include "help/ui/helpwindows.h"
#include "results/ui/resultsopening.h"
#include "store/ui/storedialogs.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <memory>

namespace kvor::ui {

Shell::Shell(MainWindow& main) : QObject(&main), m_main(&main)
{
    connect(&main, &MainWindow::startupTipRequested, this, [this] { showStartupTip(m_main); });
    connect(&main, &MainWindow::storedBatchDialogRequested, this, &Shell::openStoredBatchDialog);
    connect(&main.runCycle(), &RunCycle::runStarting, &m_results, &ResultWindows::unloadViewer);
    connect(&main.runCycle(), &RunCycle::resultsReady, this,
            [this] { m_results.loadViewer(m_main->appDir(), m_main); });
    connect(&m_results, &ResultWindows::printInstructionsRequested, this,
            [](QWidget* parent) { openInfoWindow(InfoWindow::PrintInstructions, parent); });
    connect(&m_results, &ResultWindows::helpPageRequested, this,
            [this](const QString& page) { openGeneralHelpPage(m_main->appDir(), page); });
    addResultsOpening();
}

void Shell::addResultsOpening()
{
    QMenu* file = m_main->menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"));
    QAction* exit = m_main->findChild<QAction*>(QStringLiteral("mnuExit"));
    if (!file || !exit) {
        return;
    }
    const auto open = [this](const QString& path) { m_results.openResultsFile(m_main->appDir(), m_main, path); };
    auto* openResults = new QAction(tr("Open &Results\u2026"), file);
    openResults->setObjectName(QStringLiteral("mnuOpenResults"));
    // Ctrl+O loads a stored batch in this window.
    openResults->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    file->insertAction(exit, openResults);
    connect(openResults, &QAction::triggered, this,
            [this] { m_results.chooseResultsFile(m_main->appDir(), m_main); });
    auto* recent = new QMenu(tr("Recent Res&ults"), file);
    recent->setObjectName(QStringLiteral("mnuRecentResults"));
    recent->menuAction()->setObjectName(QStringLiteral("mnuRecentResults"));
    file->insertMenu(exit, recent);
    file->insertSeparator(exit);
    followRecentFiles(recent, m_recentResults, open);
    acceptResultsDrops(m_main, open);
}

namespace {
// The main window with its shell, built and prepared but neither loaded nor
// shown, so that little is left to do once the splash's second is up.
MainWindow* buildMainWindow(const QString& appDir)
{
    auto* main = new MainWindow(appDir);
    main->setAttribute(Qt::WA_DeleteOnClose);
    new Shell(*main);
    main->prepare();
    return main;
}
} // namespace

SplashWindow* startWindows(const QString& appDir, const QString& problems,
                           const std::function<void(MainWindow*)>& shown)
{
    auto* splash = new SplashWindow(appDir);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    // The main window is built while the splash is up, so that it comes sooner
    // once the second is over; it is loaded and shown only then.
    auto built = std::make_shared<QPointer<MainWindow>>();
    QTimer::singleShot(0, splash, [built, appDir] { *built = buildMainWindow(appDir); });
    QObject::connect(splash, &SplashWindow::elapsed, splash, [splash, built, appDir, problems, shown] {
        splash->close();
        MainWindow* main = *built ? built->data() : buildMainWindow(appDir);
        main->load();
        main->show();
        if (!problems.isEmpty()) {
            // Said once the window is there, so that the user sees what it concerns.
            QTimer::singleShot(0, main,
                               [problems] { MessageBox::untitled(problems, MessageBox::Exclamation); });
        }
        if (shown) {
            shown(main);
        }
    });
    splash->show();
    return splash;
}

void Shell::openStoredBatchDialog(StoredBatchDialog which)
{
    ui::openStoredBatchDialog(which, m_main->appDir(), m_main->model().batch(), m_main,
                              &m_storedBatchDialogs[static_cast<int>(which)]);
}

} // namespace kvor::ui
