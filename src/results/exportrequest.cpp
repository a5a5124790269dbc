#include "results/exportrequest.h"

#include "common/files.h"
#include "common/programfiles.h"
#include "results/resultsmessages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kvor::results {

ExportRequest::ExportRequest(QString appDir) : m_appDir(std::move(appDir)) {}

void ExportRequest::setTarget(const QString& path)
{
    m_target = path.trimmed();
    if (!m_target.isEmpty() && !QFileInfo(m_target).isDir() && QFileInfo(m_target).suffix().isEmpty()) {
        m_target += QStringLiteral(".csv");
    }
}

QString ExportRequest::startFolder(const QString& remembered) const
{
    const QStringList own = programfiles::folders(m_appDir);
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
    return QDir::homePath();
}

Status ExportRequest::checkTarget() const
{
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
