#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace kvor::results {

// The state and rules of the save-results-as dialog FormRename: drive, folder,
// file pattern, the name field Text1 and lblDir1, and the copy of the results
// file. Drives are the mounted volumes, the root volume first, each named by
// its root path; "/" separates folders.
class SaveResultsModel
{
public:
    // Loading: the drive and folder of the application folder, pattern "*.*",
    // Text1 the application folder joined with "results.txt".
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
    QString text1() const { return m_text1; }
    QString lblDir1() const { return m_lblDir1; }
    QString selectedFile() const { return m_selectedFile; }

    // Names of the files of the current folder that match the pattern, sorted.
    QStringList files() const;
    // The folder list: the current folder's ancestors from the root down, the
    // folder itself, then its subfolders. Each entry is a full path.
    QStringList folderEntries() const;

    // Combo1 click: a pattern chosen from the list (several may be given,
    // separated by ';').
    void choosePattern(const QString& pattern);
    // Dir1 change.
    void changeFolder(const QString& folder);
    // Drive1 change. False when the drive cannot be read (after its message;
    // the drive is then back on the folder's drive).
    bool changeDrive(const QString& drive);
    // A single click selects only; a double click also fills Text1.
    void selectFile(const QString& name) { m_selectedFile = name; }
    void doubleClickFile(const QString& name);
    // The user edits the name field.
    void setText1(const QString& text) { m_text1 = text; }

    // cmdSave: copies the results file to Text1, replacing any file there.
    // True when the dialog is to close; false after a message.
    bool save() const;

private:
    QString m_appDir;
    QString m_drive;
    QString m_folder;
    QString m_pattern;
    QString m_text1;
    QString m_lblDir1;
    QString m_selectedFile;
    QHash<QString, QString> m_driveFolders;
};

} // namespace kvor::results
