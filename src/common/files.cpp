#include "common/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace kvor::files {
namespace {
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
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QStringList found = variants(folder, name);
    return found.isEmpty() ? exact : found.first();
}

bool exists(const QString& folder, const QString& name)
{
    const QFileInfo exact(QDir(folder).filePath(name));
    if (exact.exists() && !exact.isDir()) {
        return true;
    }
    return !variants(folder, name).isEmpty();
}

bool remove(const QString& folder, const QString& name)
{
    bool ok = true;
    for (const QString& path : variants(folder, name)) {
        ok = QFile::remove(path) && ok;
    }
    return ok;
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

bool writeLines(const QString& path, const QStringList& lines)
{
    return writeLines(path, lines, nullptr);
}

QString problemLine(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

bool writeLines(const QString& path, const QStringList& lines, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (reason) {
            *reason = file.errorString();
        }
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toLatin1(line);
        bytes += kCrLf;
    }
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    const bool ok = written && file.error() == QFileDevice::NoError;
    if (!ok && reason) {
        *reason = file.error() == QFileDevice::NoError ? QStringLiteral("the file was not written completely")
                                                       : file.errorString();
    }
    return ok;
}

} // namespace kvor::files

namespace kvor {
bool FileExists(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    file.close();
    return true;
}
} // namespace kvor
