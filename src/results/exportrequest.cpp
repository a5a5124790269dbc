/*
 * Chooses where a file dialog starts and decides whether a typed export target may be written.
 * startFolder tries the remembered folder, then the documents folder, then home, skipping any that
 * is missing or resolves to one of the program's folders. ExportRequest holds the dialog's
 * choices: setTarget normalises the typed name, and checkTarget refuses, in this order, the
 * results file being read, one of the program's own files, and any path files::outputProblem
 * objects to.
 */
#include "results/exportrequest.h"

#include "common/files.h"
#include "common/programfiles.h"
#include "results/resultsmessages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kvor::results {

QString startFolder(const QString& appDir, const QString& remembered)
{
    const QStringList own = programfiles::folders(appDir);
    // Folders are compared by canonical path, so one reached through a symbolic link still matches
    // a program folder; isDir has already ruled out a missing folder, whose canonical path would
    // be empty.
    const auto usable = [&own](const QString& folder) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            return false;
        }
        const QString real = QFileInfo(folder).canonicalFilePath();
        return !own.contains(real);
    };
    for (const QString& folder :
         {remembered, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
          QDir::homePath()}) {
        if (usable(folder)) {
            return QDir(folder).absolutePath();
        }
    }
    // Reached only when even the home folder resolves to one of the program's own; it is returned
    // all the same.
    return QDir::homePath();
}

ExportRequest::ExportRequest(QString appDir) : m_appDir(std::move(appDir)) {}

void ExportRequest::setTarget(const QString& path)
{
    m_target = path.trimmed();
    // A folder or a name that has a suffix is left as typed: "out" becomes "out.csv", while
    // "out.txt" stays.
    if (!m_target.isEmpty() && !QFileInfo(m_target).isDir() && QFileInfo(m_target).suffix().isEmpty()) {
        m_target += QStringLiteral(".csv");
    }
}

Status ExportRequest::checkTarget() const
{
    // The existence check matters: canonicalFilePath gives an empty string for a missing file, so
    // a missing target would otherwise be compared by an empty path.
    if (!m_source.isEmpty() && QFileInfo::exists(m_target) &&
        QFileInfo(m_target).canonicalFilePath() == QFileInfo(m_source).canonicalFilePath()) {
        return Status::failure(resultsmessages::cannotSave(m_target) + QLatin1String(kCrLf) +
                               files::problemLine(m_target, resultsmessages::ResultsText::tr(
                                                                "this is the results file shown")));
    }
    if (const auto own = programfiles::ownFileAt(m_target, programfiles::folders(m_appDir))) {
        return Status::failure(programfiles::refusalMessage(m_target, *own));
    }
    // Before the question whether to replace it: a device is never replaced.
    if (const QString why = files::outputProblem(m_target); !why.isEmpty()) {
        return Status::failure(ErrorKind::CannotWrite, resultsmessages::cannotSave(m_target, why), why);
    }
    return {};
}

QString ExportRequest::targetFolder() const
{
    return QFileInfo(m_target).absolutePath();
}

} // namespace kvor::results
