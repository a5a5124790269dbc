#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the help viewer: a shell script that writes the number of its
// arguments and then each argument, one per line, into a record file.
class StandInViewer
{
public:
    explicit StandInViewer(const QString& folder)
        : m_script(folder + "/viewer.sh"), m_record(folder + "/viewer-arguments.txt")
    {
        QFile script(m_script);
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + m_record.toLocal8Bit() +
                         ".part\"\n"
                         "mv \"" +
                         m_record.toLocal8Bit() + ".part\" \"" + m_record.toLocal8Bit() + "\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    const QString& program() const { return m_script; }
    bool called() const { return QFile::exists(m_record); }

    // The arguments the viewer was started with (empty before it ran).
    QStringList arguments() const
    {
        QFile record(m_record);
        if (!record.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines = QString::fromLocal8Bit(record.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) {
            lines.removeLast();
        }
        if (lines.isEmpty() || lines.first().toInt() != lines.size() - 1) {
            return {QStringLiteral("<malformed record>")};
        }
        lines.removeFirst();
        return lines;
    }

private:
    QString m_script;
    QString m_record;
};

// Points the per-user settings store at a fresh temporary folder.
inline void useTemporarySettings(const QTemporaryDir& dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}
