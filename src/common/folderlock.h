#pragma once

#include <QString>

namespace kvor {

// One copy of the program per application folder: a lock file in the folder,
// held while the program runs, and taken by every writer of the folder's shared
// files. Within one process the lock of a folder is shared, so a writer inside
// the running program finds it held already. A lock left by a copy that ended
// without releasing it (a crash, a power cut) is taken over: it names a process
// that no longer runs. Age alone never makes a lock stale, since a copy may run
// for days.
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
        Unavailable
    };

    static const char* const kFileName; // "KVORDOSE.LCK"

    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result tryLock(int timeoutMs = 0);
    void unlock();
    bool isLocked() const { return m_locked; }

private:
    QString m_key;
    bool m_locked = false;
};

} // namespace kvor
