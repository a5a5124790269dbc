#include "common/folderlock.h"

#include "common/workingfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <map>
#include <memory>

namespace kvor {

const char* const FolderLock::kFileName = workingfiles::kLock.data();

namespace {
struct Held
{
    std::unique_ptr<QLockFile> file;
    int users = 0;
};

// The locks this process holds, by folder.
std::map<QString, Held>& held()
{
    static std::map<QString, Held> locks;
    return locks;
}

// One key for every spelling of a folder (links, "..", a closing separator).
QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
} // namespace

FolderLock::FolderLock(const QString& folder) : m_key(folderKey(folder)) {}

FolderLock::~FolderLock()
{
    unlock();
}

FolderLock::Result FolderLock::tryLock(int timeoutMs)
{
    if (m_locked) {
        return Result::Locked;
    }
    auto it = held().find(m_key);
    if (it == held().end()) {
        auto file = std::make_unique<QLockFile>(QDir(m_key).filePath(QString::fromLatin1(kFileName)));
        // Staleness by age would let a second copy take the lock of a first
        // that has simply been running longer than the limit.
        file->setStaleLockTime(0);
        if (!file->tryLock(timeoutMs)) {
            return file->error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Unavailable;
        }
        it = held().emplace(m_key, Held{std::move(file), 0}).first;
    }
    ++it->second.users;
    m_locked = true;
    return Result::Locked;
}

void FolderLock::unlock()
{
    if (!m_locked) {
        return;
    }
    m_locked = false;
    auto it = held().find(m_key);
    if (it != held().end() && --it->second.users <= 0) {
        held().erase(it); // QLockFile's destructor removes the lock file
    }
}

} // namespace kvor
