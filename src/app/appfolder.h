#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>

namespace kvor::appfolder {

// The folder the program works in. A copy in a folder the user may write
// works where it lies; an installed copy, whose folder belongs to someone else,
// works in a folder of the user's own that links back to the engine, its data
// and the help documents and keeps the working files.
struct Choice
{
    QString folder;       // the application folder in use
    bool perUser = false; // true when that is the per-user folder
    QStringList problems; // what went wrong, in words, for the user
};

// Files of the program's folder that the per-user folder reaches through links.
QStringList sharedFiles();

// The XDG data home: $XDG_DATA_HOME when it is an absolute path, otherwise
// ~/.local/share.
QString dataHome();

// The per-user application folder under a data home.
QString perUserFolder(const QString& dataHome);

// True when a file can be created in the folder (tried, then removed). When
// not, `reason` says why in the system's words.
Status isWritable(const QString& folder);

// Makes the per-user folder ready: creates it when missing and links every
// shared file of the program's folder into it (a link that points elsewhere or
// nowhere is renewed; a real file of that name is the user's and stays).
// Returns what could not be done, in words; empty when all is well.
QStringList prepare(const QString& programDir, const QString& userDir);

// The program's own folder when it can be written; otherwise the per-user
// folder under `dataHome`, prepared. When even that cannot be made, the
// program's folder, with the reason among the problems.
Choice choose(const QString& programDir, const QString& dataHome);

// The problems joined into one message for the user.
QString problemMessage(const Choice& choice);

} // namespace kvor::appfolder
