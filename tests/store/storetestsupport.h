#pragma once

// Fixtures for the stored-batch tests: settings files written byte for byte,
// and writes that fail in ways that hold even for the superuser.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace storetest {

inline const QByteArray kStartupFile =
    "[KVORDOSE]\r\nLoadSplashScreen = False\r\nNumStoredBatchFiles = 0\r\n";

// A file with two stored batches, the first with two pairs, the second with one.
inline const QByteArray kTwoRecords = "[KVORDOSE]\r\n"
                                      "LoadSplashScreen=False\r\n"
                                      "NumStoredBatchFiles=2\r\n"
                                      "*first\r\n"
                                      "Co-60 INHL\r\n"
                                      "Cobalt (Co-60), Inhalation\r\n"
                                      "H-3 INGT\r\n"
                                      "Hydrogen (H-3), Ingestion\r\n"
                                      "#\r\n"
                                      "*second\r\n"
                                      "Cs-137 INGT\r\n"
                                      "Caesium (Cs-137), Ingestion\r\n"
                                      "#\r\n"
                                      "\r\n";

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Every file of the folder; a failed write must leave no temporary file behind.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// While alive, no file of this process can grow beyond `bytes`.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }
    void lift()
    {
        if (m_active) {
            setrlimit(RLIMIT_FSIZE, &m_old);
            std::signal(SIGXFSZ, m_oldHandler);
            m_active = false;
        }
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// While alive, the file can be neither replaced nor deleted, not even by the
// superuser. active() is false where the file system does not support it.
class Immutable
{
public:
    explicit Immutable(const QString& path) : m_path(QFile::encodeName(path)) { m_active = set(true); }
    ~Immutable()
    {
        if (m_active) {
            set(false);
        }
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool active() const { return m_active; }

private:
    bool set(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_path;
    bool m_active = false;
};

} // namespace storetest
