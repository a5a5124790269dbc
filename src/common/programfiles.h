#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The files the program is made of and works with. Nothing the user saves or
// exports may land on one of them: a results copy written over the engine
// breaks every later run, an export over the reference table empties every
// later set.
namespace kvor::programfiles {

// Names of the program's own files, as they lie in its folder and in the
// application folder: the executables, the engine and its data, the help
// documents, the working files and their temporaries. A translation
// (kvordose*.qm) counts too.
QStringList names();

// The name of the program's file that writing to `target` would replace,
// when it is one: `target` itself or what a link there points to lies in one
// of `folders` under one of names() in any letter case, or is the running
// executable. None when the target is the user's own.
std::optional<QString> ownFileAt(const QString& target, const QStringList& folders);

// The file of the program's per-user settings (KVORDOSE2.conf in the user's
// configuration folder); ownFileAt() counts it among the program's files.
QString userSettingsFile();

// The folders whose files are the program's: `appDir`, the running program's
// folder and the folders their links lead to.
QStringList folders(const QString& appDir);

// The two lines that refuse such a target, for the user: which file, and why.
QString refusalMessage(const QString& target, const QString& ownName);

} // namespace kvor::programfiles
