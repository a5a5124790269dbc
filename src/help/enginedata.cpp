/*
 * Reads the engine's description file from the application folder and turns it into lines for the
 * About window. readEngineDataDescription always fills path, then either fields or problem: any
 * failure sets problem and leaves fields empty. engineDataLines shows only the problem when there
 * is one, else fixed labelled lines with defaults for missing keys. The two version texts do not
 * depend on the file.
 */
#include "help/enginedata.h"

#include "common/files.h"
#include "kvor/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvor::help {

// The context of this file's texts for translators.
class EngineDataText
{
    Q_DECLARE_TR_FUNCTIONS(EngineDataText)
};

namespace {
// A description is a handful of short lines; anything much larger is not one.
constexpr qint64 kLargestDescription = 64 * 1024;

// True for an empty line too. Any byte outside space to tilde, such as a tab or a UTF-8 byte,
// makes the line count as garbled.
bool isPrintableAscii(const QByteArray& line)
{
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e) {
            return false;
        }
    }
    return true;
}
} // namespace

EngineDataDescription readEngineDataDescription(const QString& appDir)
{
    EngineDataDescription d;
    d.path = files::resolve(appDir, QStringLiteral("dosedata.txt"));
    const QString shown = QDir::toNativeSeparators(d.path);
    const QFileInfo info(d.path);
    if (!info.exists()) {
        d.problem =
            EngineDataText::tr("No description of the engine and its data: %1 is missing.").arg(shown);
        return d;
    }
    // Opened as every working file is: a FIFO or a device under this name would
    // otherwise stall the window or be read without end.
    QFile file(d.path);
    if (!files::openForReading(file)) {
        // The system's words come from a plain open, tried only where it cannot block.
        QString reason = EngineDataText::tr("it is not a regular file");
        QFile plain(d.path);
        if ((info.isFile() || info.isDir()) && !plain.open(QIODevice::ReadOnly)) {
            reason = plain.errorString();
        }
        d.problem =
            EngineDataText::tr("The description of the engine and its data, %1, could not be read: %2.")
                .arg(shown, reason);
        return d;
    }
    // A file of 65,536 bytes is read, while one of 65,537 bytes is refused.
    if (file.size() > kLargestDescription) {
        d.problem =
            EngineDataText::tr("The description of the engine and its data, %1, is not one: it is %2 bytes "
                               "long.")
                .arg(shown)
                .arg(file.size());
        return d;
    }
    // Lines are split on LF and a trailing CR is removed, so CRLF and LF files read alike. number
    // counts blank lines too, so the message points at the file's own line.
    const QList<QByteArray> lines = file.readAll().split('\n');
    int number = 0;
    for (QByteArray line : lines) {
        ++number;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        // A line needs a key before its first '='. A line starting with '=' or having no '=' at
        // all (index -1) is garbled. A repeated key keeps its last value, because insert replaces
        // it.
        const qsizetype equals = line.indexOf('=');
        if (!isPrintableAscii(line) || equals <= 0) {
            d.problem =
                EngineDataText::tr("The description of the engine and its data, %1, is garbled: line %2 is "
                                   "not a plain key=value line.")
                    .arg(shown)
                    .arg(number);
            // Fields read before the bad line are dropped, so a caller sees a problem or fields,
            // never both.
            d.fields.clear();
            return d;
        }
        d.fields.insert(QString::fromLatin1(line.left(equals).trimmed()),
                        QString::fromLatin1(line.mid(equals + 1).trimmed()));
    }
    return d;
}

QStringList engineDataLines(const EngineDataDescription& d)
{
    if (!d.problem.isEmpty()) {
        return {d.problem};
    }
    // A missing or empty value reads as "not stated", so the four fixed lines always appear.
    const auto field = [&d](const char* key) {
        const QString value = d.fields.value(QString::fromLatin1(key));
        return value.isEmpty() ? EngineDataText::tr("not stated") : value;
    };
    QStringList lines = {EngineDataText::tr("Engine: ") + field("Engine"),
                         EngineDataText::tr("Data: ") + field("Table") + QStringLiteral(", ") +
                             field("Rows") + EngineDataText::tr(" rows"),
                         QStringLiteral("SHA-256: ") + field("SHA-256"),
                         EngineDataText::tr("Source: ") + field("Source")};
    // The marks that absorbed doses follow from; a description written before them has none.
    if (d.fields.contains(QStringLiteral("Chains"))) {
        // The Chains key alone adds all three chain lines; the other chain keys then default to
        // "not stated".
        lines << EngineDataText::tr("Decay chain marks: ") + field("Chains") + QStringLiteral(", ") +
                     field("ChainRows") + EngineDataText::tr(" rows")
              << QStringLiteral("SHA-256: ") + field("ChainSHA-256")
              << EngineDataText::tr("Source: ") + field("ChainSource");
    }
    return lines;
}

QString qtVersionText()
{
    // qVersion gives the version of the library loaded at run time.
    return QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
}

QString programVersionText()
{
    return EngineDataText::tr("Program version %1").arg(QLatin1String(kVersion));
}

} // namespace kvor::help
