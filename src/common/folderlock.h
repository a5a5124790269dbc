#pragma once

#include <QString>

namespace kvor {

// One copy of the program per application folder: a lock file in the folder,
// held while the program runs, and taken by every writer of the folder's shared
// files. Within one process the lock of a folder is shared, so a writer inside
// the running program finds it held already.
//
// Only a lock that a live process holds stops another: the holder keeps a lock
// of the system on the file for as long as it runs. Anything else under the
// lock's name is what a copy that ended without releasing it left behind (a
// crash, a power cut that leaves the file empty), or not ours at all (garbage,
// a folder, a link, another user's file that cannot be read), and is taken
// over. Age alone never makes a lock stale, since a copy may run for days.
class FolderLock
{
public:
    enum class Result
    {
        // Held now, by this process.
        Locked,
        // Another process holds it.
        HeldElsewhere,
        // The lock file cannot be made (a read-only folder): nothing can be
        // written there, by this copy or another.
        Unavailable,
        // What lies under the lock's name is held by no one but cannot be
        // removed; problem() says which file and why.
        Damaged
    };

    static const char* const kFileName; // "KVORDOSE.LCK"

    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result tryLock(int timeoutMs = 0);
    void unlock();
    bool isLocked() const { return m_locked; }

    // The lock file's path.
    QString path() const;
    // After Damaged: the system's words for why the stale lock stays.
    QString problem() const { return m_problem; }

private:
    QString m_key;
    QString m_problem;
    bool m_locked = false;
};

} // namespace kvor
