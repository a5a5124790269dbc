/*
 * File helpers for the program's working files. variants() finds every name that matches without
 * regard to letter case, and resolve, exists and remove are built on it. openForReading opens only
 * regular files. ReplacingFile writes a hidden sibling and renames it over the target. replaceFile
 * and writeLines drive ReplacingFile in the order open, write, commit; anything not committed is
 * removed by discard, which the destructor also runs. removeLeftovers recognises exactly the
 * sibling names that open() generates, so the two formats must stay in step. outputProblem checks
 * a path the user names before anything is written, and failures are reported in the system's
 * words through systemReason.
 */
#include "common/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvor::files {

// The context of this file's texts for translators.
class FilesText
{
    Q_DECLARE_TR_FUNCTIONS(FilesText)
};

namespace {
// What the new file of a replacement carries after the name it replaces,
// before seven characters of its own: "<name>.kvor0a1b2c3".
constexpr char kLeftoverMark[] = ".kvor";
// The mark's length without the terminating null: sizeof counts it, so the five characters of
// ".kvor" give 5.
constexpr qsizetype kLeftoverMarkChars = sizeof(kLeftoverMark) - 1;

// Lists hidden and system entries too, since the sibling names begin with a dot. The order of the
// result is whatever the directory listing yields.
QStringList variants(const QString& folder, const QString& name)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            found.append(it.filePath());
        }
    }
    return found;
}
} // namespace

QString resolve(const QString& folder, const QString& name)
{
    const QString exact = QDir(folder).filePath(name);
    // An exact match found by a plain existence check is preferred over scanning the folder.
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QStringList found = variants(folder, name);
    // With several case variants present, the first one listed wins.
    return found.isEmpty() ? exact : found.first();
}

bool exists(const QString& folder, const QString& name)
{
    if (QFileInfo(QDir(folder).filePath(name)).isFile()) {
        return true;
    }
    const QStringList found = variants(folder, name);
    return std::any_of(found.begin(), found.end(),
                       [](const QString& path) { return QFileInfo(path).isFile(); });
}

bool remove(const QString& folder, const QString& name)
{
    bool ok = true;
    for (const QString& path : variants(folder, name)) {
        const QFileInfo info(path);
        if (info.isFile() || info.isSymLink()) {
            // The removal is evaluated before ok, so one failure does not stop later variants from
            // being removed; any failure leaves the result false.
            ok = QFile::remove(path) && ok;
        }
    }
    return ok;
}

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat st
    {
    };
    // A first look by path refuses empty names, missing files and anything but a regular file
    // (stat follows links), before anything is opened.
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    // Non-blocking, in case a FIFO has taken the file's place since the look.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // fstat on the open descriptor confirms the file opened is still regular. O_NONBLOCK is then
    // cleared so reads behave normally. On any failure the descriptor is closed here, because
    // QFile owns it only once open succeeds.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

ReplacingFile::ReplacingFile(const QString& path) : m_path(path) {}

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::open()
{
    // Reset so that a success after an earlier failure does not report a stale cause.
    m_oldInTheWay = false;
    struct stat old
    {
    };
    // lstat rather than stat, so a link at the path is seen as a link and is later replaced
    // instead of followed.
    const bool hadFile = ::lstat(QFile::encodeName(m_path).constData(), &old) == 0;
    if (hadFile && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        m_oldInTheWay = true;
        m_error = S_ISDIR(old.st_mode) ? systemReason(EISDIR) : QString::fromLatin1(kNotRegularFile);
        return false;
    }
    // Only a regular file's permissions carry over; a link is replaced by a file with default
    // permissions. For example, st_mode 0100644 masked with 07777 gives 0644.
    m_keepMode = hadFile && S_ISREG(old.st_mode);
    m_mode = old.st_mode & 07777;
    const QFileInfo info(m_path);
    // A 32-bit number in base 36 never needs more than seven digits (36^7 exceeds 2^32), so
    // padding to seven gives every name the same length that removeLeftovers expects.
    for (int attempt = 0; attempt < 16 && !m_file.isOpen(); ++attempt) {
        m_file.setFileName(info.dir().filePath(
            QStringLiteral(".") + info.fileName() + QLatin1String(kLeftoverMark) +
            QString::number(QRandomGenerator::global()->generate(), 36).rightJustified(7, QLatin1Char('0'))));
        // removeLeftovers() knows these names: keep the two in step.
        // NewOnly: never an existing file, never through a link.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
            !QFileInfo(m_file.fileName()).isSymLink() && !QFileInfo::exists(m_file.fileName())) {
            // An open that fails with nothing at the random name is a real error. A name that is
            // already taken, even by a link, just leads to another attempt, up to 16 in all.
            m_error = m_file.errorString();
            return false;
        }
    }
    return m_file.isOpen();
}

bool ReplacingFile::commit()
{
    if (!m_file.isOpen()) {
        return false;
    }
    bool ok = m_file.flush();
    // The mode is set through the still-open handle, before the rename makes the file visible
    // under the target name.
    if (ok && m_keepMode && ::fchmod(m_file.handle(), m_mode) != 0) {
        m_error = systemReason(errno);
        ok = false;
    }
    m_file.close();
    // The error is checked after close because close performs the last write of the buffer, which
    // flush alone may not report.
    if (m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        ok = false;
    }
    if (!ok) {
        discard();
        return false;
    }
    // rename() takes the name itself: a link there is replaced, its target untouched.
    if (::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) !=
        0) {
        m_error = systemReason(errno);
        // A failed rename is blamed on what stands at the target, so callers can tell it apart
        // from a failed write.
        m_oldInTheWay = true;
        discard();
        return false;
    }
    // Clearing the name keeps the destructor's discard from deleting the file now living under the
    // target name.
    m_file.setFileName(QString());
    return true;
}

int ReplacingFile::removeLeftovers(const QString& path)
{
    const QFileInfo info(path);
    // The name of the file replaced, in any letter case, then the mark and
    // a 32-bit number in base 36 in seven digits or small letters: nothing
    // else, so that the user's own ".KVORDOSE.INI.bak" stays.
    const QString head = QStringLiteral(".") + info.fileName();
    constexpr qsizetype kDigits = 7;
    auto isSuffix = [](QStringView suffix) {
        return std::all_of(suffix.begin(), suffix.end(),
                           [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); });
    };
    int removed = 0;
    QDirIterator it(info.path(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        // Example: for "a.ini" the head ".a.ini" has 6 characters, so only names of 6 + 5 + 7 = 18
        // characters qualify. The head matches in any case, but the mark must match exactly and
        // the suffix must be digits or lower-case letters.
        if (name.size() != head.size() + kLeftoverMarkChars + kDigits ||
            !name.startsWith(head, Qt::CaseInsensitive) ||
            QStringView(name).sliced(head.size(), kLeftoverMarkChars) != QLatin1String(kLeftoverMark) ||
            !isSuffix(QStringView(name).sliced(head.size() + kLeftoverMarkChars))) {
            continue;
        }
        struct stat st
        {
        };
        // Never a link (its target is not ours) nor anything but a plain file.
        if (::lstat(QFile::encodeName(it.filePath()).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            QFile::remove(it.filePath())) {
            ++removed;
        }
    }
    return removed;
}

void ReplacingFile::discard()
{
    if (m_file.isOpen()) {
        m_file.close();
    }
    if (!m_file.fileName().isEmpty()) {
        // Runs only while a new, uncommitted file exists under its temporary name; after a commit
        // or an earlier discard the name is empty and nothing is removed.
        QFile::remove(m_file.fileName());
        m_file.setFileName(QString());
    }
}

Status replaceFile(const QString& path, const QByteArray& bytes, bool* oldInTheWay)
{
    ReplacingFile out(path);
    QString why;
    bool ok = out.open();
    if (!ok) {
        why = out.errorString();
    } else if (out.file().write(bytes) != bytes.size()) {
        ok = false;
        why = out.file().error() != QFileDevice::NoError
                  ? out.file().errorString()
                  : FilesText::tr("the file was not written completely");
    } else if (!(ok = out.commit())) {
        why = out.errorString();
    }
    if (oldInTheWay) {
        *oldInTheWay = out.oldInTheWay();
    }
    if (!ok) {
        return Status::failure(ErrorKind::CannotWrite, why, why);
    }
    return {};
}

QString commitWhole(QSaveFile& file)
{
    // errno is cleared first, so a nonzero value after a failed flush comes from that flush and
    // not from an earlier call.
    errno = 0;
    if (!file.flush()) {
        const int error = errno;
        const QString why = error != 0 ? systemReason(error) : file.errorString();
        // Cancelling makes the later destruction of the QSaveFile discard its temporary file
        // rather than replace the old one.
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

QByteArray toLatin1(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        out.append(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
    }
    return out;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString outputProblem(const QString& path)
{
    if (path.trimmed().isEmpty()) {
        return FilesText::tr("no file name was given");
    }
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return FilesText::tr("the name holds a control character");
        }
    }
    const QFileInfo info(path);
    // The limit applies to the encoded bytes of the last path component, not to its count of
    // characters.
    if (QFile::encodeName(info.fileName()).size() > NAME_MAX) {
        return systemReason(ENAMETOOLONG);
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return systemReason(EISDIR);
        }
        // A link is replaced, never written through; what it leads to tells
        // what the user meant to write to.
        struct stat target
        {
        };
        // A dangling link passes, since nothing is at its target and it will simply be replaced.
        const bool leadsSomewhere = S_ISLNK(st.st_mode) && ::stat(name.constData(), &target) == 0;
        if (leadsSomewhere && S_ISDIR(target.st_mode)) {
            return systemReason(EISDIR);
        }
        if ((!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) || (leadsSomewhere && !S_ISREG(target.st_mode))) {
            return QString::fromLatin1(kNotRegularFile);
        }
    }
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::stat(folder.constData(), &st) != 0) {
        return systemReason(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return systemReason(ENOTDIR);
    }
    // Write and search permission on the folder are both needed to create the sibling file and
    // rename it into place.
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        return systemReason(errno);
    }
    return {};
}

QString problemLine(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

Status writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toLatin1(line);
        // Every line, the last included, ends in CR LF; for example, ["A", "B"] gives the six
        // bytes "A\r\nB\r\n". An empty list gives an empty file.
        bytes += kCrLf;
    }
    return replaceFile(path, bytes);
}

} // namespace kvor::files

namespace kvor {
bool FileExists(const QString& path)
{
    QFile file(path);
    // Opened only to prove the file is readable, and closed again at once; nothing is read.
    if (!files::openForReading(file)) {
        return false;
    }
    file.close();
    return true;
}
} // namespace kvor
