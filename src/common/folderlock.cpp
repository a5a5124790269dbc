#include "common/folderlock.h"

#include "common/files.h"
#include "common/workingfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Whether some process holds a lock of the system on the file, as the system
// lists them: for a file this process may not open.
bool lockedBySomeone(const struct stat& st)
{
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray id = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(static_cast<qulonglong>(st.st_ino));
    for (const QByteArray& line : list.readAll().split('\n')) {
        if (line.simplified().split(' ').contains(id)) {
            return true;
        }
    }
    return false;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Verdict
{
    Live,
    Removed,
    Stuck
};

Verdict removed(int result, QString* why)
{
    if (result == 0 || errno == ENOENT) {
        return Verdict::Removed;
    }
    *why = files::systemReason(errno);
    return Verdict::Stuck;
}

// A copy that is starting this very moment has made its lock file but not yet
// locked it nor written its number in it: an empty file younger than this is
// looked at again before it is taken for a stale one.
constexpr int kNewbornSeconds = 2;
constexpr int kLooksAtNewborn = 20;
constexpr useconds_t kPauseBetweenLooksUs = 50'000;

// Looks at what lies under the lock's name that QLockFile could not take, and
// removes it unless a live process holds it.
Verdict takeOverStale(const QByteArray& path, QString* why)
{
    for (int look = 0;; ++look) {
        struct stat st
        {
        };
        if (::lstat(path.constData(), &st) != 0) {
            return removed(-1, why);
        }
        if (S_ISDIR(st.st_mode)) {
            return removed(::rmdir(path.constData()), why);
        }
        if (!S_ISREG(st.st_mode)) {
            // A link is removed itself; where it leads is never touched.
            return removed(::unlink(path.constData()), why);
        }
        const Descriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.fd() < 0) {
            if (errno == ENOENT || errno == ELOOP) {
                continue; // replaced since the look: look again
            }
            // Another user's file: who holds it is all that can be known.
            if (lockedBySomeone(st)) {
                return Verdict::Live;
            }
            return removed(::unlink(path.constData()), why);
        }
        struct stat opened
        {
        };
        if (::fstat(file.fd(), &opened) != 0) {
            return removed(-1, why);
        }
        // Left unlocked, so that the copy being born can take it.
        if (opened.st_size == 0 && look < kLooksAtNewborn &&
            std::abs(std::time(nullptr) - opened.st_mtime) < kNewbornSeconds) {
            ::usleep(kPauseBetweenLooksUs);
            continue;
        }
        if (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            return Verdict::Live;
        }
        // Held by this process now: the file under the name must still be this one.
        struct stat now
        {
        };
        if (::lstat(path.constData(), &now) != 0 || !sameFile(opened, now)) {
            if (look < kLooksAtNewborn) {
                continue;
            }
            return Verdict::Live;
        }
        return removed(::unlink(path.constData()), why);
    }
}
} // namespace

FolderLock::FolderLock(const QString& folder) : m_key(folderKey(folder)) {}

FolderLock::~FolderLock()
{
    unlock();
}

QString FolderLock::path() const
{
    return QDir(m_key).filePath(QString::fromLatin1(kFileName));
}

FolderLock::Result FolderLock::tryLock(int timeoutMs)
{
    if (m_locked) {
        return Result::Locked;
    }
    m_problem.clear();
    auto it = held().find(m_key);
    if (it == held().end()) {
        // QLockFile reads what lies under the name when it cannot create it:
        // a FIFO there would hold the start forever. Anything but a regular
        // file is taken over before it is asked.
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(path()).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
            takeOverStale(QFile::encodeName(path()), &m_problem) == Verdict::Stuck) {
            return Result::Damaged;
        }
        auto file = std::make_unique<QLockFile>(path());
        // Staleness by age would let a second copy take the lock of a first
        // that has simply been running longer than the limit.
        file->setStaleLockTime(0);
        // A stale lock removed may be taken by another copy first; then that
        // copy holds it.
        constexpr int kAttempts = 4;
        bool locked = false;
        for (int attempt = 0; attempt < kAttempts && !locked; ++attempt) {
            if (file->tryLock(attempt == 0 ? timeoutMs : 0)) {
                locked = true;
                break;
            }
            if (file->error() != QLockFile::LockFailedError) {
                return Result::Unavailable;
            }
            switch (takeOverStale(QFile::encodeName(path()), &m_problem)) {
            case Verdict::Live:
                return Result::HeldElsewhere;
            case Verdict::Stuck:
                return Result::Damaged;
            case Verdict::Removed:
                break;
            }
        }
        if (!locked) {
            return Result::HeldElsewhere;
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
