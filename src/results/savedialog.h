#pragma once

#include "common/result.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>

namespace kvor::results {

// The state and rules of the save-results-as dialog FormRename: drive, folder,
// file pattern, the file name (shown in Text1), the folder caption (lblDir1)
// and the copy of the results file. Drives are the mounted volumes, the root volume first, each named by
// its root path; "/" separates folders.
class SaveResultsModel
{
public:
    // Loading: the drive and folder of the application folder, pattern "*.*",
    // the file name the application folder joined with "results.txt".
    explicit SaveResultsModel(QString appDir);

    static QStringList patterns() { return {"*.*", "*.TXT", "*.BAT"}; }
    // Folder and name put together: a separator is added unless the folder
    // already ends with one.
    static QString join(const QString& folder, const QString& name);

    // Root paths of the mounted volumes, the root first.
    static QStringList drives();
    // The volume that holds `path` (its root path).
    static QString driveOf(const QString& path);

    QString drive() const { return m_drive; }
    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    QString fileName() const { return m_fileName; }
    QString folderCaption() const { return m_folderCaption; }
    QString selectedFile() const { return m_selectedFile; }

    // Names of the files of the current folder that match the pattern, sorted.
    QStringList files() const;
    // The folder list: the current folder's ancestors from the root down, the
    // folder itself, then its subfolders. Each entry is a full path.
    QStringList folderEntries() const;

    // A pattern chosen from the list (several may be given, separated by ';').
    void choosePattern(const QString& pattern);
    void changeFolder(const QString& folder);
    // The reason when the drive cannot be read; the drive is then back on
    // the folder's drive.
    Status changeDrive(const QString& drive);
    // Selecting a file only selects it; picking it also makes it the file name.
    void selectFile(const QString& name) { m_selectedFile = name; }
    void pickFile(const QString& name);
    // The user edits the file name.
    void setFileName(const QString& text) { m_fileName = text; }

    // The file copied: a results file opened in the viewer; empty for the
    // run's results file of the application folder.
    void setSource(const QString& path) { m_source = path; }
    QString source() const;

    // Copies the results file to the file name, replacing any file there but
    // the program's own and the source itself; the reason when it could not.
    Status saveCopy() const;

private:
    QString m_appDir;
    QString m_source;
    QString m_drive;
    QString m_folder;
    QString m_pattern;
    QString m_fileName;
    QString m_folderCaption;
    QString m_selectedFile;
    QHash<QString, QString> m_driveFolders;
};

// The folder list Dir1 of the dialog: the entries of SaveResultsModel's
// folderEntries, each name indented two blanks a level below the root, its full
// path as tool tip and under PathRole; the current folder's row is current.
class FolderListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int PathRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    void showFolderOf(const SaveResultsModel& model);
    int currentRow() const { return m_currentRow; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Entry
    {
        QString text;
        QString path;
    };
    QList<Entry> m_entries;
    int m_currentRow = 0;
};

} // namespace kvor::results
