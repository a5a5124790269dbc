#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The results file as the program's viewer reads it, checked strictly: every line ends
// CR LF; a set is at most 50 lines, at least 7, ends with its " Effective dose" line and is
// followed by four empty lines; no line of a set holds a comma or a double quote; the
// items beginning "Effective dose" are exactly one per set; every table row is as long as
// the column heading line.
struct ResultSet
{
    QList<QByteArray> lines;  // line 1 is lines[0]
    int columns = 0;          // K, decided by the column heading line
    QStringList headings;     // the K column headings, blanks trimmed
    QStringList labels;       // the row labels from line 7 on, blanks trimmed
    QList<QStringList> cells; // per row from line 7 on: the K cells as written (10 characters)

    QString line(int number) const { return QString::fromLatin1(lines.value(number - 1)); }
    // The cells of the row labelled `label`, blanks trimmed.
    QStringList row(const QString& label) const;
};

// Empty on success; otherwise what breaks the layout.
QString readResultSets(const QByteArray& file, QList<ResultSet>& sets);
