#include "app/appfolder.h"
#include "app/startup.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "common/folderlock.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <optional>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // No display to start on is said, not dumped as a crash.
    std::optional<kvor::startup::FatalMessagesEndTheStart> withoutDisplay(std::in_place);
    QApplication app(argc, argv);
    withoutDisplay.reset();
    app.setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    app.setWindowIcon(QIcon(kvor::ui::SplashWindow::logo()));
    // The main window's closing ends the program, not the splash's.
    app.setQuitOnLastWindowClosed(false);
    kvor::ui::installMessageBoxPresenter();
    kvor::ui::showFocusOfViews();
    // Compiled into the program: nothing on disk can damage or replace it.
    // Without it the texts are the program's own.
    kvor::startup::ProgramTranslator translator;
    if (kvor::startup::loadTranslation(translator)) {
        QCoreApplication::installTranslator(&translator);
    }
    QTranslator qtTexts;
    if (kvor::startup::loadQtTranslation(qtTexts, translator.language())) {
        QCoreApplication::installTranslator(&qtTexts);
    }

    const kvor::appfolder::Choice folder =
        kvor::appfolder::choose(QCoreApplication::applicationDirPath(), kvor::appfolder::dataHome());
    const QString appDir = folder.folder;
    // One copy per application folder in use, decided before any working file is touched.
    kvor::FolderLock folderLock(appDir);
    if (const kvor::Status claimed = kvor::startup::claimApplicationFolder(folderLock, appDir); !claimed) {
        for (const QString& reason : claimed.reasons()) {
            kvor::MessageBox::untitled(reason, kvor::MessageBox::Exclamation);
        }
        return 1;
    }
    kvor::ui::startWindows(appDir, kvor::appfolder::problemMessage(folder));
    return app.exec();
}
