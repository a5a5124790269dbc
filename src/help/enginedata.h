#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace kvor::help {

// What the About window tells of the dose engine, its reference table and its
// decay chain marks, read from dosedata.txt in the application folder (ASCII
// key=value lines: Engine, Table, Rows, SHA-256, Source, and Chains, ChainRows,
// ChainSHA-256, ChainSource). Written beside the table when the
// engine is built; the program only reads it, and never trusts it to be there
// or to be whole.
struct EngineDataDescription
{
    QString path;                  // the file read (or looked for)
    QMap<QString, QString> fields; // key -> value, as read
    QString problem;               // empty when the file was read whole
};

EngineDataDescription readEngineDataDescription(const QString& appDir);

// Lines for the user: the engine, the table, its rows and checksum and its
// source, then the same of the decay chain marks where the file names them; a
// missing or garbled file, or a missing entry, said in words.
QStringList engineDataLines(const EngineDataDescription& description);

// "Qt 6.4.2", the Qt library the program runs on.
QString qtVersionText();

// "Program version 3.0".
QString programVersionText();

} // namespace kvor::help
