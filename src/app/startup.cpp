#include "app/startup.h"

#include "common/files.h"
#include "common/folderlock.h"
#include "common/messagebox.h"

#include <QDir>

namespace kvor::startup {

bool ensureSettingsFile(const QString& appDir)
{
    if (files::exists(appDir, QStringLiteral("kvordose.ini"))) {
        return true;
    }
    return files::writeLines(QDir(appDir).filePath(QStringLiteral("KVORDOSE.INI")),
                             {QStringLiteral("[KVORDOSE]"), QStringLiteral("LoadSplashScreen = False"),
                              QStringLiteral("NumStoredBatchFiles = 0")});
}

bool writeDataPath(const QString& appDir)
{
    QString path = QDir::toNativeSeparators(QDir::cleanPath(appDir));
    return files::writeLines(files::resolve(appDir, QStringLiteral("datapath.dat")), {path});
}

bool exitFileSteps(const QString& appDir)
{
    if (!QDir::setCurrent(appDir)) {
        return false;
    }
    if (!files::exists(appDir, QStringLiteral("kvordose.out"))) {
        return false;
    }
    return files::remove(appDir, QStringLiteral("kvordose.out"));
}

bool claimApplicationFolder(FolderLock& lock, const QString& appDir)
{
    if (lock.tryLock() != FolderLock::Result::HeldElsewhere) {
        return true;
    }
    MessageBox::show(QStringLiteral("KVORDOSE is already running in ") + QDir::toNativeSeparators(appDir) +
                         QStringLiteral("."),
                     MessageBox::applicationTitle(), MessageBox::Exclamation);
    return false;
}

} // namespace kvor::startup
