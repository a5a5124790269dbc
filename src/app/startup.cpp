#include "app/startup.h"

#include "common/files.h"
#include "common/folderlock.h"
#include "common/messagebox.h"
#include "common/workingfiles.h"

#include <QDir>

namespace kvor::startup {

bool ensureSettingsFile(const QString& appDir)
{
    if (files::exists(appDir, QString::fromLatin1(workingfiles::kSettings))) {
        return true;
    }
    return files::writeLines(QDir(appDir).filePath(QString::fromLatin1(workingfiles::kSettings)),
                             {QStringLiteral("[KVORDOSE]"), QStringLiteral("LoadSplashScreen = False"),
                              QStringLiteral("NumStoredBatchFiles = 0")});
}

bool writeDataPath(const QString& appDir)
{
    QString path = QDir::toNativeSeparators(QDir::cleanPath(appDir));
    return files::writeLines(files::resolve(appDir, QString::fromLatin1(workingfiles::kDataPath)), {path});
}

bool exitFileSteps(const QString& appDir)
{
    if (!QDir::setCurrent(appDir)) {
        return false;
    }
    const QString results = QString::fromLatin1(workingfiles::kResults);
    if (!files::exists(appDir, results)) {
        return false;
    }
    return files::remove(appDir, results);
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
