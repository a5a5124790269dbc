#include "app/startup.h"

#include "common/files.h"
#include "common/folderlock.h"
#include "common/workingfiles.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace kvor::startup {

bool ensureSettingsFile(const QString& appDir)
{
    if (files::exists(appDir, workingfiles::kSettings)) {
        return true;
    }
    return files::writeLines(QDir(appDir).filePath(workingfiles::kSettings),
                             {QStringLiteral("[KVORDOSE]"), QStringLiteral("LoadSplashScreen = False"),
                              QStringLiteral("NumStoredBatchFiles = 0")});
}

bool writeDataPath(const QString& appDir)
{
    QString path = QDir::toNativeSeparators(QDir::cleanPath(appDir));
    return files::writeLines(files::resolve(appDir, workingfiles::kDataPath), {path});
}

bool exitFileSteps(const QString& appDir)
{
    if (!QDir::setCurrent(appDir)) {
        return false;
    }
    if (!files::exists(appDir, workingfiles::kResults)) {
        return false;
    }
    return files::remove(appDir, workingfiles::kResults);
}

Status loadTranslation(QTranslator& translator, const QString& folder)
{
    const QString name = QStringLiteral("kvordose");
    if (translator.load(QLocale(), name, QStringLiteral("_"), folder) || translator.load(name, folder)) {
        return {};
    }
    return Status::failure(ErrorKind::NotFound, QStringLiteral("No translation in ") + folder);
}

Status claimApplicationFolder(FolderLock& lock, const QString& appDir)
{
    if (lock.tryLock() != FolderLock::Result::HeldElsewhere) {
        return {};
    }
    return Status::failure(ErrorKind::InUse, QStringLiteral("KVORDOSE is already running in ") +
                                                 QDir::toNativeSeparators(appDir) + QStringLiteral("."));
}

} // namespace kvor::startup
