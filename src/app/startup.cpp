/*
 * Carries out the start-up and Exit steps on the application folder's working files, loads the
 * program's and Qt's translations, and guards the start against Qt's fatal messages.
 * claimApplicationFolder takes the folder lock before any other step touches the folder. The
 * leftover clean-ups rely on that lock: while it is held, no other copy can be half-way through a
 * rewrite. FatalMessagesEndTheStart and endTheStartOnFatal share one saved handler: the
 * constructor stores the previous one and the destructor puts it back.
 */
#include "app/startup.h"

#include "common/files.h"
#include "common/folderlock.h"
#include "common/workingfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kvor::startup {

// The context of this file's texts for translators.
class StartupText
{
    Q_DECLARE_TR_FUNCTIONS(StartupText)
};

bool ensureSettingsFile(const QString& appDir)
{
    // A rewrite of the file killed before its commit leaves its new file
    // (perhaps megabytes) beside it; this copy holds the folder, so no
    // rewrite of its own is under way.
    files::ReplacingFile::removeLeftovers(QDir(appDir).filePath(workingfiles::kSettings));
    if (files::exists(appDir, workingfiles::kSettings)) {
        return true;
    }
    return files::writeLines(QDir(appDir).filePath(workingfiles::kSettings),
                             {QStringLiteral("[KVORDOSE]"), QStringLiteral("LoadSplashScreen = False"),
                              QStringLiteral("NumStoredBatchFiles = 0")})
        .ok();
}

bool writeDataPath(const QString& appDir)
{
    // Example: a folder given as /home/u/kvor/ is written as /home/u/kvor, and on Windows its
    // separators become backslashes.
    QString path = QDir::toNativeSeparators(QDir::cleanPath(appDir));
    const QString dataPath = files::resolve(appDir, workingfiles::kDataPath);
    // As in ensureSettingsFile, a killed rewrite's leftovers go first; the file is then written
    // whole, whether or not it already existed.
    files::ReplacingFile::removeLeftovers(dataPath);
    return files::writeLines(dataPath, {path}).ok();
}

void removeStaleEngineOutput(const QString& appDir)
{
    files::remove(appDir, workingfiles::kResultsPart);
    // The new input file of a run whose program was killed while writing it.
    files::ReplacingFile::removeLeftovers(files::resolve(appDir, workingfiles::kEngineInput));
}

bool exitFileSteps(const QString& appDir)
{
    // When the current folder cannot be changed, the results file is left untouched and the result
    // is false, so the caller ends the program as it does when there is no results file.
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

// Every message is first passed to the handler that was in place before or, when there was none,
// written to standard error in Qt's log format, so nothing is lost; only a fatal message then ends
// the process.
void endTheStartOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_previousHandler) {
        g_previousHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
    // _Exit ends the process at once, before Qt's own fatal handling can abort; no exit handlers
    // or destructors run.
    if (type == QtFatalMsg) {
        // Nothing is held yet and nothing half-written: no clean-up to run.
        std::_Exit(1);
    }
}
} // namespace

FatalMessagesEndTheStart::FatalMessagesEndTheStart()
{
    // The handler Qt had is kept in g_previousHandler, which endTheStartOnFatal forwards to.
    g_previousHandler = qInstallMessageHandler(endTheStartOnFatal);
}

FatalMessagesEndTheStart::~FatalMessagesEndTheStart()
{
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

Status loadQtTranslation(QTranslator& translator, const QString& language)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // An empty language, meaning the program's translation named none, fails without a load;
    // otherwise the file looked for is qtbase_<language> in Qt's translations folder.
    if (!language.isEmpty() &&
        translator.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        return {};
    }
    return Status::failure(ErrorKind::NotFound, StartupText::tr("No translation in ") + folder);
}

QString ProgramTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                     int n) const
{
    // Example: tr() in kvor::ui::MainWindow asks under that full context; when nothing is found,
    // strrchr finds the last colon and the search is repeated under MainWindow. A context without
    // a colon gets only the first look, and a null result means the text stays untranslated.
    QString found = QTranslator::translate(context, sourceText, disambiguation, n);
    if (found.isNull() && context) {
        if (const char* last = std::strrchr(context, ':')) {
            found = QTranslator::translate(last + 1, sourceText, disambiguation, n);
        }
    }
    return found;
}

Status loadTranslation(QTranslator& translator, const QString& folder)
{
    const QString name = QStringLiteral("kvordose");
    if (translator.load(QLocale(), name, QStringLiteral("_"), folder) || translator.load(name, folder)) {
        return {};
    }
    return Status::failure(ErrorKind::NotFound, StartupText::tr("No translation in ") + folder);
}

Status claimApplicationFolder(FolderLock& lock, const QString& appDir)
{
    // Locked and Unavailable both let the start go on; Unavailable is the case of a folder where
    // no lock file can be made.
    switch (lock.tryLock()) {
    case FolderLock::Result::Locked:
    case FolderLock::Result::Unavailable:
        return {};
    case FolderLock::Result::HeldElsewhere:
        return Status::failure(ErrorKind::InUse, StartupText::tr("KVORDOSE is already running in ") +
                                                     QDir::toNativeSeparators(appDir) + QStringLiteral("."));
    case FolderLock::Result::Damaged:
        // No copy holds it, yet it stays: only the user can clear it.
        return Status::failure(
            ErrorKind::Malformed,
            QCoreApplication::translate("kvor::startup", "KVORDOSE cannot start: its lock file is damaged.") +
                QLatin1String(kCrLf) + files::problemLine(lock.path(), lock.problem()),
            lock.problem());
    }
    // Reached only for a value outside the four results; the start then stops with a failure that
    // carries no reason.
    return Status::failure();
}

} // namespace kvor::startup
