// A copy of the program's start on the folder given, without its windows: it
// claims the folder, writes the start-up files, says "started" and holds the
// folder until its input closes. Refused, it prints the message shown and ends
// with status 3.
#include "app/startup.h"
#include "common/folderlock.h"
#include "common/messagebox.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const QString appDir = QString::fromLocal8Bit(argv[1]);
    kvor::FolderLock lock(appDir);
    if (const kvor::Status claimed = kvor::startup::claimApplicationFolder(lock, appDir); !claimed) {
        // Told as the program tells it.
        for (const QString& reason : claimed.reasons()) {
            kvor::MessageBox::untitled(reason, kvor::MessageBox::Exclamation);
        }
        for (const auto& shown : kvor::MessageBox::takeShown()) {
            std::printf("%s|%s\n", qPrintable(shown.title), qPrintable(shown.text));
        }
        return 3;
    }
    kvor::startup::ensureSettingsFile(appDir);
    kvor::startup::writeDataPath(appDir);
    std::printf("started\n");
    std::fflush(stdout);
    char c = 0;
    while (read(0, &c, 1) > 0) {
    }
    return 0;
}
