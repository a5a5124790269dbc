/*
 * Picks the folder the program works in: its own folder when a probe file can be made there,
 * otherwise a per-user folder under the XDG data home. For the per-user folder, prepare first
 * links the shared files of the program folder into it. choose gathers translated problem texts
 * along the way. When neither folder can be written, choose still returns the program folder and
 * adds a problem saying that nothing can be stored or run. problemMessage joins the problems with
 * CR LF.
 */
#include "app/appfolder.h"

#include "common/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace kvor::appfolder {

// The context of this file's texts for translators.
class AppFolderText
{
    Q_DECLARE_TR_FUNCTIONS(AppFolderText)
};

namespace {
// An entry of the folder by that name, whatever its letter case, also a link
// that points nowhere (which QFileInfo::exists does not see).
QString entryIn(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString found;
    for (const QString& entry : entries) {
        if (entry == name) {
            return dir.filePath(entry);
        }
        if (found.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0) {
            found = dir.filePath(entry);
        }
    }
    return found;
}

QString linkProblem(const QString& link, const QString& target, const QString& reason)
{
    return AppFolderText::tr("The link %1 to %2 could not be made: %3.")
        .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target), reason);
}
} // namespace

QStringList sharedFiles()
{
    return {QStringLiteral("libreadcd.so"), QStringLiteral("dose.csv"),   QStringLiteral("dosedata.txt"),
            QStringLiteral("VERAVO.chm"),   QStringLiteral("KVOR31.CHM"), QStringLiteral("KVOR47.CHM"),
            QStringLiteral("BIO.chm")};
}

QString dataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules ignore a relative path here.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        return QDir::cleanPath(xdg);
    }
    return QDir(QDir::homePath()).filePath(QStringLiteral(".local/share"));
}

QString perUserFolder(const QString& dataHome)
{
    return QDir(dataHome).filePath(QStringLiteral("KVORDOSE"));
}

Status isWritable(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) {
        return Status::failure(ErrorKind::CannotWrite, AppFolderText::tr("it is not a folder"));
    }
    // The probe is removed again when it goes out of scope, so a successful check leaves the
    // folder as it was.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kvordose-probe-XXXXXX")));
    if (!probe.open()) {
        return Status::failure(ErrorKind::CannotWrite, probe.errorString(), probe.errorString());
    }
    return {};
}

QStringList prepare(const QString& programDir, const QString& userDir)
{
    QStringList problems;
    std::error_code error;
    // The error_code form does not throw. The isDir check below also catches a path that exists
    // but is not a folder without any error being set.
    std::filesystem::create_directories(std::filesystem::path(userDir.toStdString()), error);
    if (error || !QFileInfo(userDir).isDir()) {
        const QString reason = error ? QString::fromLocal8Bit(error.message().c_str())
                                     : AppFolderText::tr("a file of that name is in the way");
        problems << AppFolderText::tr("The folder %1 could not be created: %2.")
                        .arg(QDir::toNativeSeparators(userDir), reason);
        return problems;
    }
    for (const QString& name : sharedFiles()) {
        const QString source = files::resolve(programDir, name);
        const QString present = entryIn(userDir, name);
        const QFileInfo presentInfo(present);
        // A real file or folder of that name belongs to the user and is never replaced, even when
        // it is stale.
        if (!present.isEmpty() && !presentInfo.isSymLink()) {
            continue; // the user's own copy
        }
        const bool sourceThere = QFileInfo::exists(source);
        // The link's target is compared with the source's absolute path. A link that points
        // elsewhere, or whose source has gone, is removed and made anew.
        if (!present.isEmpty() && presentInfo.symLinkTarget() == QFileInfo(source).absoluteFilePath() &&
            sourceThere) {
            continue; // already right
        }
        if (!present.isEmpty()) {
            QFile old(present);
            if (!old.remove()) {
                problems << AppFolderText::tr("The link %1 could not be renewed: %2.")
                                .arg(QDir::toNativeSeparators(present), old.errorString());
                continue;
            }
        }
        // When the source is missing, no link is made. A problem is reported only if a link had
        // been there, because the program folder lacking the file is not itself an error here.
        if (!sourceThere) {
            // The program's folder lacks it too; a copy there would do without it as well.
            if (!present.isEmpty()) {
                problems << AppFolderText::tr("The link %1 pointed to %2, which does not exist.")
                                .arg(QDir::toNativeSeparators(present),
                                     QDir::toNativeSeparators(presentInfo.symLinkTarget()));
            }
            continue;
        }
        // The link takes the file name of the resolved source rather than the listed name.
        const QString link = QDir(userDir).filePath(QFileInfo(source).fileName());
        QFile target(source);
        if (!target.link(link)) {
            problems << linkProblem(link, source, target.errorString());
        }
    }
    return problems;
}

Choice choose(const QString& programDir, const QString& dataHome)
{
    Choice choice;
    // The program folder wins whenever it is writable; the per-user folder is then neither created
    // nor filled, and no problems are reported.
    if (isWritable(programDir)) {
        choice.folder = programDir;
        return choice;
    }
    const QString userDir = perUserFolder(dataHome);
    choice.problems = prepare(programDir, userDir);
    // When prepare could not make the folder, its problem stands alone before the closing message.
    if (QFileInfo(userDir).isDir()) {
        const Status writable = isWritable(userDir);
        if (writable) {
            choice.folder = userDir;
            choice.perUser = true;
            return choice;
        }
        choice.problems << AppFolderText::tr("The folder %1 cannot be written: %2.")
                               .arg(QDir::toNativeSeparators(userDir), writable.reasons().value(0));
    }
    choice.problems << AppFolderText::tr("KVORDOSE works in its own folder %1, which cannot be written: "
                                         "batches cannot be stored and runs cannot be made.")
                           .arg(QDir::toNativeSeparators(programDir));
    // Both folders failed; the program folder is returned anyway, and callers learn of it through
    // the problems.
    choice.folder = programDir;
    return choice;
}

QString problemMessage(const Choice& choice)
{
    return choice.problems.join(QLatin1String(kCrLf));
}

} // namespace kvor::appfolder
