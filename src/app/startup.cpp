#include "app/startup.h"

#include "common/files.h"
#include "common/folderlock.h"
#include "common/messagebox.h"
#include "common/workingfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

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

void removeStaleEngineOutput(const QString& appDir)
{
    files::remove(appDir, workingfiles::kResultsPart);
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

namespace {
QtMessageHandler g_previousHandler = nullptr;

void endTheStartOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_previousHandler) {
        g_previousHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
    if (type == QtFatalMsg) {
        // Nothing is held yet and nothing half-written: no clean-up to run.
        std::_Exit(1);
    }
}
} // namespace

FatalMessagesEndTheStart::FatalMessagesEndTheStart()
{
    g_previousHandler = qInstallMessageHandler(endTheStartOnFatal);
}

FatalMessagesEndTheStart::~FatalMessagesEndTheStart()
{
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

bool claimApplicationFolder(FolderLock& lock, const QString& appDir)
{
    switch (lock.tryLock()) {
    case FolderLock::Result::Locked:
    case FolderLock::Result::Unavailable:
        return true;
    case FolderLock::Result::HeldElsewhere:
        MessageBox::show(QStringLiteral("KVORDOSE is already running in ") + QDir::toNativeSeparators(appDir) +
                             QStringLiteral("."),
                         MessageBox::applicationTitle(), MessageBox::Exclamation);
        return false;
    case FolderLock::Result::Damaged:
        // No copy holds it, yet it stays: only the user can clear it.
        MessageBox::show(QCoreApplication::translate("kvor::startup",
                                                     "KVORDOSE cannot start: its lock file is damaged.") +
                             QLatin1String(kCrLf) + files::problemLine(lock.path(), lock.problem()),
                         MessageBox::applicationTitle(), MessageBox::Exclamation);
        return false;
    }
    return false;
}

} // namespace kvor::startup
