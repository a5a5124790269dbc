#include "app/appfolder.h"
#include "app/startup.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "common/folderlock.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    app.setWindowIcon(QIcon(kvor::ui::SplashWindow::logo()));
    // The main window's closing ends the program, not the splash's.
    app.setQuitOnLastWindowClosed(false);
    kvor::ui::installMessageBoxPresenter();

    const kvor::appfolder::Choice folder =
        kvor::appfolder::choose(QCoreApplication::applicationDirPath(), kvor::appfolder::dataHome());
    const QString appDir = folder.folder;
    // One copy per application folder in use, decided before any working file is touched.
    kvor::FolderLock folderLock(appDir);
    if (!kvor::startup::claimApplicationFolder(folderLock, appDir)) {
        return 1;
    }
    const QString problems = kvor::appfolder::problemMessage(folder);
    auto* splash = new kvor::ui::SplashWindow(appDir);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &kvor::ui::SplashWindow::elapsed, &app, [splash, appDir, problems] {
        splash->close();
        auto* main = new kvor::ui::MainWindow(appDir);
        main->setAttribute(Qt::WA_DeleteOnClose);
        new kvor::ui::Shell(*main);
        main->load();
        main->show();
        if (!problems.isEmpty()) {
            // Said once the window is there, so that the user sees what it concerns.
            QTimer::singleShot(
                0, main, [problems] { kvor::MessageBox::untitled(problems, kvor::MessageBox::Exclamation); });
        }
    });
    splash->show();
    return app.exec();
}
