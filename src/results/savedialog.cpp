/*
 * Keeps the save dialog's state as plain values: drive, folder, pattern, editable file name,
 * folder caption and selected file. changeFolder and changeDrive keep these consistent and
 * remember the last folder per drive in m_driveFolders. files and folderEntries list the current
 * folder for the dialog's lists, and FolderListModel turns folderEntries into indented rows with
 * the current folder marked. saveCopy copies the source results file to the chosen name after
 * refusing the source itself and the program's own files, writing through ReplacingFile so the
 * target is replaced only on commit.
 */
#include "results/savedialog.h"

#include "common/files.h"
#include "common/programfiles.h"
#include "common/workingfiles.h"
#include "results/resultsmessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace kvor::results {

SaveResultsModel::SaveResultsModel(QString appDir) : m_appDir(std::move(appDir))
{
    // Sets drive, folder and caption; the file name it leaves is overwritten below.
    changeFolder(m_appDir);
    m_pattern = patterns().first();
    m_folderCaption = join(m_folder, QString());
    // e.g. appDir "/opt/app" gives the file name "/opt/app/results.txt".
    m_fileName = join(m_folder, QStringLiteral("results.txt"));
}

QString SaveResultsModel::join(const QString& folder, const QString& name)
{
    // "/" with "a.txt" gives "/a.txt", "/opt" gives "/opt/a.txt"; an empty name gives the folder
    // with a trailing separator, which serves as caption.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QStringList SaveResultsModel::drives()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Several mounts can report the same root path; it is listed once.
        if (volume.isValid() && !roots.contains(volume.rootPath())) {
            roots.append(volume.rootPath());
        }
    }
    roots.removeAll(QStringLiteral("/"));
    roots.sort();
    // The root is put first whether or not a volume reported it.
    roots.prepend(QStringLiteral("/"));
    return roots;
}

QString SaveResultsModel::driveOf(const QString& path)
{
    const QStorageInfo volume(path);
    // A path on no valid volume counts as on the root.
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

QStringList SaveResultsModel::files() const
{
    QStringList filters;
    // Empty pieces between ';' are skipped; a pattern of only separators gives no filter and an
    // empty list, not every file.
    for (const QString& p : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = p.trimmed();
        // "*.*" is every file, with or without a dot in its name.
        filters.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    if (filters.isEmpty()) {
        return {};
    }
    QDir dir(m_folder);
    dir.setNameFilters(filters);
    // The match is case-sensitive, so "*.TXT" does not list "report.txt".
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QStringList SaveResultsModel::folderEntries() const
{
    QStringList entries;
    QDir up(m_folder);
    QStringList chain;
    chain.prepend(up.absolutePath());
    // Climbs until cdUp fails at the root; "/opt/app" gives "/", "/opt", "/opt/app", then its
    // subfolders.
    while (up.cdUp()) {
        chain.prepend(up.absolutePath());
    }
    entries = chain;
    QDir dir(m_folder);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) {
        entries.append(dir.absoluteFilePath(s));
    }
    return entries;
}

void SaveResultsModel::choosePattern(const QString& pattern)
{
    m_pattern = pattern;
}

void SaveResultsModel::changeFolder(const QString& folder)
{
    m_folder = QDir(folder).absolutePath();
    // The folder list can walk onto another volume; the drive list follows.
    m_drive = driveOf(m_folder);
    // Remembered so changeDrive can return to this folder on this drive.
    m_driveFolders.insert(m_drive, m_folder);
    // The file list now shows another folder: nothing is selected in it.
    m_selectedFile.clear();
    m_folderCaption = join(m_folder, QString());
    // With the selection cleared, the file name is just the folder with a trailing separator.
    m_fileName = join(m_folder, m_selectedFile);
}

Status SaveResultsModel::changeDrive(const QString& drive)
{
    Status status;
    const QStorageInfo volume(drive);
    // Any one of these failures keeps the current folder and puts the drive back on the folder's
    // volume.
    if (!volume.isValid() || !volume.isReady() || !QDir(drive).isReadable() || !QDir(drive).exists()) {
        status = Status::failure(resultsmessages::driveUnavailable(drive));
        m_drive = driveOf(m_folder);
    } else {
        m_drive = drive;
        // Each drive keeps the folder last shown on it, as drive letters do.
        const QString target = m_driveFolders.value(drive, drive);
        // The folder is changed only when it differs, so the file selection survives picking the
        // current drive again.
        if (QDir(target).absolutePath() != m_folder) {
            // A remembered folder that has since gone falls back to the drive's root.
            changeFolder(QDir(target).exists() ? target : drive);
        }
    }
    // Rejoined in both branches, so an edited file name is replaced by folder plus selection.
    m_fileName = join(m_folder, m_selectedFile);
    return status;
}

void SaveResultsModel::pickFile(const QString& name)
{
    m_selectedFile = name;
    m_fileName = join(m_folder, name);
}

QString SaveResultsModel::source() const
{
    return m_source.isEmpty() ? files::resolve(m_appDir, workingfiles::kResults) : m_source;
}

Status SaveResultsModel::saveCopy() const
{
    const QString source = this->source();
    if (!FileExists(source)) {
        return Status::failure(resultsmessages::cannotFind());
    }
    // An opened file is only read; a copy onto itself would replace it.
    const QFileInfo target(m_fileName);
    // Only an opened file is guarded; canonical paths catch links and other spellings of the same
    // file, and the target must exist for its canonical path to be set.
    if (!m_source.isEmpty() && target.exists() &&
        target.canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
        return Status::failure(resultsmessages::cannotSave(m_fileName) + QLatin1String(kCrLf) +
                               files::problemLine(m_fileName, resultsmessages::ResultsText::tr(
                                                                  "this is the results file shown")));
    }
    // A copy over the engine or its table breaks every later run.
    if (const auto own = programfiles::ownFileAt(m_fileName, programfiles::folders(m_appDir))) {
        return Status::failure(programfiles::refusalMessage(m_fileName, *own));
    }
    // A reason from outputProblem skips reading and writing and goes straight to the failure
    // below.
    QString why = files::outputProblem(m_fileName);
    QFile in(source);
    if (why.isEmpty() && !files::openForReading(in)) {
        return Status::failure(resultsmessages::cannotRead());
    }
    if (why.isEmpty()) {
        // Written beside the target and put in its place at the end, so that
        // a failed copy leaves an existing file as it was; a link there is
        // replaced, never written through.
        files::ReplacingFile out(m_fileName);
        if (!out.open()) {
            why = out.errorString();
        } else {
            // One 1 MiB buffer, left uninitialised because each read fills the part that is
            // written.
            QByteArray block(1 << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 n = in.read(block.data(), block.size());
                if (n < 0) {
                    why = in.errorString();
                    break;
                }
                // A short write counts as a failure, with the file's own error text.
                if (n > 0 && out.file().write(block.constData(), n) != n) {
                    why = out.file().errorString();
                    break;
                }
                // End of input: only a successful commit puts the copy in the target's place.
                if (n == 0) {
                    if (!out.commit()) {
                        why = out.errorString();
                    }
                    break;
                }
            }
        }
        if (why.isEmpty()) {
            return {};
        }
    }
    // The reason is both in the message and passed separately with the CannotWrite kind.
    return Status::failure(ErrorKind::CannotWrite, resultsmessages::cannotSave(m_fileName, why), why);
}

void FolderListModel::showFolderOf(const SaveResultsModel& model)
{
    beginResetModel();
    m_entries.clear();
    m_currentRow = 0;
    const QString current = model.folder();
    const QString currentPath = QDir(current).absolutePath();
    const int depth = static_cast<int>(currentPath.count(QLatin1Char('/')));
    for (const QString& path : model.folderEntries()) {
        const QDir dir(path);
        const bool isRoot = dir.isRoot();
        const int level = isRoot ? 0 : static_cast<int>(path.count(QLatin1Char('/')));
        const bool sub = level > depth || (current == QLatin1String("/") && !isRoot);
        const QString name = isRoot ? path : dir.dirName();
        if (!sub && dir.absolutePath() == currentPath) {
            m_currentRow = static_cast<int>(m_entries.size());
        }
        // Level 0 shows the root's full path; every other entry shows its last name.
        m_entries.append({QString(level * 2, QLatin1Char(' ')) + name, path});
    }
    endResetModel();
}

int FolderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    // Rejects out-of-range rows and any index with a valid parent, since the list is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.text;
    case Qt::ToolTipRole:
    // Tool tip and PathRole both give the full path, which the dialog can hand back to
    // changeFolder.
    case PathRole:
        return entry.path;
    default:
        return {};
    }
}

} // namespace kvor::results
