#include "common/programfiles.h"

#include "common/files.h"
#include "common/usersettings.h"
#include "common/workingfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kvor::programfiles {

namespace {

// The folder of a path that may not exist yet, with every link on the way
// resolved; the path cleaned when the folder is not there either.
QString realFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

bool isOwnName(const QString& name, QString* own)
{
    // A translation of an earlier copy, in the folder as the program's.
    if (name.startsWith(QLatin1String("kvordose"), Qt::CaseInsensitive) &&
        name.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive)) {
        *own = name;
        return true;
    }
    for (const QString& n : names()) {
        if (name.compare(n, Qt::CaseInsensitive) == 0) {
            *own = n;
            return true;
        }
    }
    return false;
}

// Whether `path` names an own file of one of the folders.
std::optional<QString> ownByPlace(const QString& path, const QStringList& realFolders)
{
    const QFileInfo info(path);
    const QString folder = realFolder(info.absolutePath());
    QString own;
    if (!realFolders.contains(folder) || !isOwnName(info.fileName(), &own)) {
        return std::nullopt;
    }
    return own;
}

} // namespace

QStringList names()
{
    using namespace workingfiles;
    return {
        QStringLiteral("KVORDOSE2"),
        QStringLiteral("readcd-host"),
        QStringLiteral("readcd-run"),
        QStringLiteral("kvordose-query"),
        QStringLiteral("libreadcd.so"),
        QStringLiteral("dose.csv"),
        QStringLiteral("dosedata.txt"),
        QStringLiteral("chains.csv"),
        QStringLiteral("VERAVO.chm"),
        QStringLiteral("KVOR31.CHM"),
        QStringLiteral("KVOR47.CHM"),
        QStringLiteral("BIO.chm"),
        kEngineInput,
        kResults,
        kEngineErrors,
        kSettings,
        kDataPath,
        kLock,
        kResultsPart,
    };
}

QString userSettingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, userSettingsName()).fileName();
}

QStringList folders(const QString& appDir)
{
    QStringList out;
    const auto add = [&out](const QString& folder) {
        if (folder.isEmpty()) {
            return;
        }
        const QString real = realFolder(folder);
        if (!out.contains(real)) {
            out.append(real);
        }
    };
    add(appDir);
    if (QCoreApplication::instance()) {
        add(QCoreApplication::applicationDirPath());
    }
    // A per-user folder reaches the program's files through links; where they
    // lead is the program's folder too.
    for (const QString& name : names()) {
        const QFileInfo link(files::resolve(appDir, name));
        if (link.isSymLink()) {
            add(QFileInfo(link.symLinkTarget()).absolutePath());
        }
    }
    return out;
}

std::optional<QString> ownFileAt(const QString& target, const QStringList& folders)
{
    // The per-user settings (the viewer's and the main window's places, the
    // start-up instructions) lie outside the folders.
    const QString settings = userSettingsFile();
    const QFileInfo settingsInfo(settings);
    const QString settingsReal =
        settingsInfo.exists() ? settingsInfo.canonicalFilePath() : QDir::cleanPath(settingsInfo.absoluteFilePath());
    const QFileInfo targetInfo(target);
    const QString targetReal =
        targetInfo.exists() ? targetInfo.canonicalFilePath()
                            : realFolder(targetInfo.absolutePath()) + QLatin1Char('/') + targetInfo.fileName();
    if (!settings.isEmpty() && targetReal == settingsReal) {
        return settingsInfo.fileName();
    }
    QStringList realFolders;
    for (const QString& f : folders) {
        realFolders.append(realFolder(f));
    }
    if (const auto own = ownByPlace(target, realFolders)) {
        return own;
    }
    const QFileInfo info(target);
    if (info.exists()) {
        // A link (or a chain of them) leading to one of the program's files.
        const QString real = info.canonicalFilePath();
        if (const auto own = ownByPlace(real, realFolders)) {
            return own;
        }
        if (QCoreApplication::instance()) {
            const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
            if (!self.isEmpty() && real == self) {
                return QFileInfo(self).fileName();
            }
        }
    }
    return std::nullopt;
}

QString refusalMessage(const QString& target, const QString& ownName)
{
    return QCoreApplication::translate("kvor::programfiles",
                                       "%1 is the program's own file %2 and cannot be written over.")
               .arg(QDir::toNativeSeparators(target), ownName) +
           QString::fromLatin1(kCrLf) +
           QCoreApplication::translate("kvor::programfiles",
                                       "Choose another name or folder; nothing was written.");
}

} // namespace kvor::programfiles
