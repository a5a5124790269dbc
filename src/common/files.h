#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// True when a file of that name, in any letter case, exists in the folder.
bool exists(const QString& folder, const QString& name);

// Deletes every file of that name, in any letter case. True when none is left.
bool remove(const QString& folder, const QString& name);

// Latin-1 bytes of `text`; characters outside Latin-1 become '?'.
QByteArray toLatin1(const QString& text);

// Writes the lines, each followed by CR LF, as Latin-1, replacing the file.
// False when the file cannot be created or written completely.
bool writeLines(const QString& path, const QStringList& lines);
// The same; on failure `reason` holds the system's words for it.
bool writeLines(const QString& path, const QStringList& lines, QString* reason);

// "<file>: <reason>", the line our own messages about a file add to their text,
// so that the user learns which file and why.
QString problemLine(const QString& path, const QString& reason);

} // namespace files

// True when the file can be opened for reading (it is opened and closed again,
// nothing is read).
bool FileExists(const QString& path);

} // namespace kvor
