#include "app/startup.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "common/folderlock.h"
#include "common/ui/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    app.setWindowIcon(QIcon(kvor::ui::FrmSplash::logo()));
    // The main window's closing ends the program, not the splash's.
    app.setQuitOnLastWindowClosed(false);
    kvor::ui::installMessageBoxPresenter();

    const QString appDir = QCoreApplication::applicationDirPath();
    // One copy per application folder, decided before any file is touched.
    kvor::FolderLock folderLock(appDir);
    if (!kvor::startup::claimApplicationFolder(folderLock, appDir)) {
        return 1;
    }
    auto* splash = new kvor::ui::FrmSplash(appDir);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &kvor::ui::FrmSplash::elapsed, &app, [splash, appDir] {
        splash->close();
        auto* main = new kvor::ui::FormMain(appDir);
        main->setAttribute(Qt::WA_DeleteOnClose);
        kvor::ui::wireWindows(*main);
        main->Form_Load();
        main->show();
    });
    splash->show();
    return app.exec();
}
