/*
 * Checks that a path can be opened as a results file, words the refusals for a file with no set or
 * one that changed while being read, and keeps the list of recently opened files in the user's
 * settings. checkResultsDocument looks at the path with stat, then opens it without blocking and
 * checks the open descriptor with fstat, so a file swapped in between is judged by what was
 * actually opened; it reads at most kSniffBytes looking for NUL bytes. RecentResultsFiles reloads
 * the stored list before each change and writes it back with keep, so entries another window
 * stored meanwhile are kept.
 */
#include "results/resultsdocument.h"

#include "common/files.h"
#include "common/usersettings.h"
#include "results/resultsmessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvor::results {
namespace messages = resultsmessages;
namespace {
// Key of the stored list; every RecentResultsFiles object reads and writes the same entry in the
// user's settings.
constexpr char kRecentKey[] = "frmResultTables/recentFiles";

// Every refusal has two lines joined by CRLF: the reader's message, then the file's problem line
// carrying the system's reason.
Status refuse(const QString& readerMessage, const QString& path, const QString& reason)
{
    return Status::failure(readerMessage + QLatin1String(kCrLf) + files::problemLine(path, reason));
}

// Native format in user scope, under the program's settings name; each call builds its own object.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, userSettingsName());
}

// Normalizes the path so that different spellings of one file give the same entry, which add
// relies on to list a file once: "data/../run.out" with working folder "/w" becomes "/w/run.out".
QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

Status checkResultsDocument(const QString& path)
{
    // An empty path is reported as missing, with ENOENT's reason, without any system call.
    if (path.isEmpty()) {
        return refuse(messages::cannotFind(), path, files::systemReason(ENOENT));
    }
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    if (::stat(native.constData(), &st) != 0) {
        const int error = errno;
        // Only a missing file gets "cannot find"; permission and every other error gets "cannot
        // read".
        return refuse(error == ENOENT ? messages::cannotFind() : messages::cannotRead(), path,
                      files::systemReason(error));
    }
    if (S_ISDIR(st.st_mode)) {
        return refuse(messages::cannotRead(), path, files::systemReason(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        return refuse(messages::cannotRead(), path, QString::fromLatin1(files::kNotRegularFile));
    }
    if (st.st_size == 0) {
        return refuse(messages::cannotRead(), path, messages::ResultsText::tr("the file is empty"));
    }
    // Sizes are shown in whole MB by shifting right 20 bits: a 1.5 GiB file reads "1536 MB"
    // against a limit of "1024 MB".
    if (st.st_size > kMaxOpenedBytes) {
        return refuse(messages::cannotRead(), path,
                      messages::ResultsText::tr("the file is %1 MB; results files of up to %2 MB are opened")
                          .arg(st.st_size >> 20)
                          .arg(kMaxOpenedBytes >> 20));
    }
    // O_NONBLOCK: a FIFO put in the file's place since the look above is not waited on.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return refuse(messages::cannotRead(), path, files::systemReason(errno));
    }
    struct stat opened{};
    // The path may have been replaced between stat and open, so the opened descriptor is checked
    // again.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return refuse(messages::cannotRead(), path, QString::fromLatin1(files::kNotRegularFile));
    }
    // Sized to the smaller of kSniffBytes and the file's size and left uninitialized; only the
    // first `got` bytes are examined below.
    QByteArray head(static_cast<qsizetype>(std::min<qint64>(kSniffBytes, opened.st_size)), Qt::Uninitialized);
    qsizetype got = 0;
    // read may return fewer bytes than asked: it is repeated until the buffer is full, retried on
    // EINTR, and stopped early at end of file if the file shrank.
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, static_cast<size_t>(head.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return refuse(messages::cannotRead(), path, files::systemReason(error));
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    ::close(fd);
    // The engine writes text only; a NUL byte means a program, an image or an archive.
    if (head.left(got).contains('\0')) {
        return refuse(messages::cannotRead(), path,
                      messages::ResultsText::tr("the file holds binary data, not a results file's text"));
    }
    return {};
}

QString noSetInDocument(const QString& path)
{
    return messages::cannotParse() + QLatin1String(kCrLf) +
           files::problemLine(path, messages::ResultsText::tr("no result set was found in the file"));
}

QString changedWhileOpening(const QString& path)
{
    return messages::cannotRead() + QLatin1String(kCrLf) +
           files::problemLine(path, messages::ResultsText::tr("the file changed while it was being read"));
}

RecentResultsFiles::RecentResultsFiles(QObject* parent) : QObject(parent)
{
    reload();
}

// Drops empty and repeated entries and keeps at most kMaxEntries in stored order; changed is
// emitted only when the result differs from the list held.
void RecentResultsFiles::reload()
{
    QStringList read;
    for (const QString& entry : userSettings().value(QLatin1String(kRecentKey)).toStringList()) {
        if (!entry.isEmpty() && !read.contains(entry) && read.size() < kMaxEntries) {
            read << entry;
        }
    }
    if (read != m_files) {
        m_files = read;
        emit changed();
    }
}

void RecentResultsFiles::add(const QString& path)
{
    // Reloading first keeps entries another window added since the last read.
    reload();
    const QString entry = absolute(path);
    // Removing the path wherever it stands before prepending keeps each file listed once; changed
    // is emitted even when it was already first.
    m_files.removeAll(entry);
    m_files.prepend(entry);
    while (m_files.size() > kMaxEntries) {
        m_files.removeLast();
    }
    keep();
    emit changed();
}

QStringList RecentResultsFiles::dropMissing()
{
    reload();
    QStringList gone;
    for (const QString& entry : std::as_const(m_files)) {
        // An entry also goes when its path now names a folder or anything other than a regular
        // file; the list is written and changed emitted only if something went.
        if (!QFileInfo(entry).isFile()) {
            gone << entry;
        }
    }
    if (!gone.isEmpty()) {
        for (const QString& entry : std::as_const(gone)) {
            m_files.removeAll(entry);
        }
        keep();
        emit changed();
    }
    return gone;
}

void RecentResultsFiles::keep()
{
    userSettings().setValue(QLatin1String(kRecentKey), m_files);
}

} // namespace kvor::results
