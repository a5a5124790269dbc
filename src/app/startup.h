#pragma once

#include <QString>

namespace kvor {

class FolderLock;

// Start-up and shutdown steps that touch the application folder.
namespace startup {

// Creates the settings file with its three lines when it does not exist (an
// existing one, whatever it holds, is left alone). False when it had to be
// created and could not be.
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

// Takes the application folder's lock for this copy of the program, before
// any file is touched. False when another copy runs on the folder: that is said
// (naming the folder) and this copy is to end without touching anything; so
// it does when a stale lock cannot be removed (naming the file and the
// system's reason). A folder where no lock can be made (read-only) does not
// stop the start.
bool claimApplicationFolder(FolderLock& lock, const QString& appDir);

} // namespace startup
} // namespace kvor
