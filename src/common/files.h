#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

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
bool openForReading(QFile& file);

// Replaces the file at `path` with `bytes`: they go to a new file beside it,
// which then takes its place. A symbolic link at `path` is replaced, never
// written through; a folder, FIFO or device there is left alone and the write
// fails. A failure leaves the old file as it was. An existing regular file's
// permissions are kept. `oldInTheWay`, when given, tells a failure to replace
// what is there (not a regular file, or it cannot be replaced) from a failure
// to write the new file.
bool replaceFile(const QString& path, const QByteArray& bytes, bool* oldInTheWay = nullptr);

// Latin-1 bytes of `text`; characters outside Latin-1 become '?'.
QByteArray toLatin1(const QString& text);

// Writes the lines, each followed by CR LF, as Latin-1, replacing the file
// (replaceFile). False when the file cannot be created or written completely.
bool writeLines(const QString& path, const QStringList& lines);

} // namespace files

// True when the file is a regular file that can be opened for reading (it is
// opened and closed again, nothing is read).
bool FileExists(const QString& path);

} // namespace kvor
