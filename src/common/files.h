#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

class QSaveFile;

namespace kvor {

// Line break of every text file and multi-line caption of the program.
inline constexpr char kCrLf[] = "\r\n";

// Working files live in the application folder and are named in several letter
// cases by the program ("KVORDOSE.OUT", "KVORDOSE.out", "kvordose.out"); on a
// file system that tells case apart they must all reach one file. These helpers
// match the file name without regard to case.
namespace files {

// Path of the existing file in `folder` whose name matches `name` whatever the
// case (an exact match preferred); when there is none, folder + "/" + name.
QString resolve(const QString& folder, const QString& name);

// Working files are regular files (or links to them). A folder, a FIFO, a
// device or a socket under a working file's name is neither read nor written
// nor deleted: it counts as a file that cannot be opened.

// True when a regular file of that name, in any letter case, exists in the folder.
bool exists(const QString& folder, const QString& name);

// Deletes every regular file (or link) of that name, in any letter case. True
// when none is left.
bool remove(const QString& folder, const QString& name);

// Opens `file` (its name already set) for reading when it is a regular file,
// without ever waiting on a FIFO or touching a device. False otherwise.
bool openForReading(QFile& file, QIODevice::OpenMode extra = {});

// A new file beside `path` that takes its place on commit(): a symbolic link
// at `path` is replaced, never written through; a folder, FIFO or device
// there is left alone and open() fails. Until commit() succeeds the old file
// stays as it was, and a new file not committed is removed. An existing
// regular file's permissions are kept.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool open();
    QFile& file() { return m_file; }
    bool commit();
    void discard();

    // Removes the new files that replacing `path` left behind when the
    // program was killed before commit() or discard() (they take the name
    // ".<file name>.kvor<seven digits or small letters>", the file's name in
    // any letter case). Only regular files of exactly that form are touched;
    // the user's ".<file name>.bak" and the like stay. Returns how many were
    // removed.
    static int removeLeftovers(const QString& path);
    // The failure was what is at `path` (not a regular file, or it could not
    // be replaced), not the writing of the new file.
    bool oldInTheWay() const { return m_oldInTheWay; }
    // The system's words for the last failure, for the user.
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    QFile m_file;
    bool m_oldInTheWay = false;
    bool m_keepMode = false;
    unsigned m_mode = 0;
};

// Replaces the file at `path` with `bytes` through a ReplacingFile.
// `oldInTheWay`, when given, tells a failure to replace what is there from a
// failure to write the new file.
// A failure (CannotWrite) carries the system's words as its message.
Status replaceFile(const QString& path, const QByteArray& bytes, bool* oldInTheWay = nullptr);

// Latin-1 bytes of `text`; characters outside Latin-1 become '?'.
QByteArray toLatin1(const QString& text);

// Writes the lines, each followed by CR LF, as Latin-1, replacing the file
// (replaceFile). A failure when the file cannot be created or written
// completely, with the system's words for it as its message.
Status writeLines(const QString& path, const QStringList& lines);

// The system's words for an error number (errno), as a reason for the user.
QString systemReason(int error);

// Commits `file` only when every byte reached the disk, and says why not
// (empty when it was committed). Qt's commit() does not see a failure of the
// last flush of its buffer (a disk that fills), and would put a cut file in
// the place of the old one; here the old file stays as it was.
QString commitWhole(QSaveFile& file);

// The reason given for a file that is there but is not a regular file.
inline constexpr char kNotRegularFile[] = "not a regular file";

// Why a file the user names cannot be written at `path`, before anything is
// written; empty when nothing stands in the way that can be seen beforehand.
// Refused: no name, a name holding a control character (a pasted line
// break), a name too long for the system, a folder, a device, FIFO or socket
// (or a link to one) in its place, and a folder that is missing or cannot be
// written.
QString outputProblem(const QString& path);

// "<file>: <reason>", the line our own messages about a file add to their text,
// so that the user learns which file and why.
QString problemLine(const QString& path, const QString& reason);

} // namespace files

// True when the file is a regular file that can be opened for reading (it is
// opened and closed again, nothing is read).
bool FileExists(const QString& path);

} // namespace kvor
