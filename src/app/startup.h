#pragma once

#include "common/result.h"

#include <QString>
#include <QTranslator>

namespace kvor {

class FolderLock;

// Start-up and shutdown steps that touch the application folder.
namespace startup {

// Removes the leftovers of a rewrite of the settings file that was killed
// half-way, then creates the file with its three lines when it does not exist
// (an existing one, whatever it holds, is left alone). False when it had to
// be created and could not be.
bool ensureSettingsFile(const QString& appDir);

// Rewrites datapath.dat: one line, the application folder's path as the
// platform reports it, without a closing separator.
bool writeDataPath(const QString& appDir);

// Removes the side file of an engine's results that a stopped engine left (it
// may be hundreds of megabytes); no engine runs on the folder before this copy
// starts one.
void removeStaleEngineOutput(const QString& appDir);

// The file steps of the Exit command: the application folder made current and
// the results file deleted. False when there was no results file to delete or
// it could not be deleted, which ends the program at once.
bool exitFileSteps(const QString& appDir);

// While one lives, a fatal message from Qt (above all: no display to show the
// windows on, none set or its server not there) ends the program with status 1
// after the message, instead of an abort with a core dump: the cause lies
// outside the program. Made before the application object, gone once it is
// built, so that a fault of the program later still aborts.
class FatalMessagesEndTheStart
{
public:
    FatalMessagesEndTheStart();
    ~FatalMessagesEndTheStart();
    FatalMessagesEndTheStart(const FatalMessagesEndTheStart&) = delete;
    FatalMessagesEndTheStart& operator=(const FatalMessagesEndTheStart&) = delete;
};

// Where the build compiles the program's translations in.
inline constexpr char kTranslationsResource[] = ":/translations";

// Loads the program's translation for the user's language from `folder`
// (kvordose_<language>.qm, else kvordose.qm, which leaves the texts as they
// are); the failure when there is none that can be read. The program loads
// its own, compiled in: no file on disk takes part in its start.
Status loadTranslation(QTranslator& translator, const QString& folder = QLatin1String(kTranslationsResource));

// Loads Qt's own translation (the texts of standard buttons and dialogs:
// "Yes", "Cancel") for `language`, the language of the program's translation
// that was loaded, so that a window never mixes two languages; from where Qt
// keeps its translations. The failure when there is none.
Status loadQtTranslation(QTranslator& translator, const QString& language);

// The program's translation. The translation tool names the context of a
// class's texts without the namespaces its sources declare in one go
// ("MainWindow" for kvor::ui::MainWindow), while tr() asks with the class's
// full name: a text not found under the full name is looked for under the
// class's own name.
class ProgramTranslator : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

// Takes the application folder's lock for this copy of the program, before
// any file is touched. The failure (naming the folder) when another copy runs
// on the folder, or when a stale lock cannot be removed (naming the file and
// the system's reason): this copy is then to say so and end without touching
// anything. A folder where no lock can be made (read-only) does not stop the start.
Status claimApplicationFolder(FolderLock& lock, const QString& appDir);

} // namespace startup
} // namespace kvor
