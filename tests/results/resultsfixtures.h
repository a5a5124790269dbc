#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>

// Small results files in the engine's layout, built line by line.
namespace fixtures {

// A label of 28 characters followed by values right-aligned in fields of 10.
inline QByteArray tableLine(const QByteArray& label, const QByteArrayList& values)
{
    QByteArray line = label.leftJustified(28, ' ');
    for (const QByteArray& v : values) {
        line += v.rightJustified(10, ' ');
    }
    return line;
}

inline QByteArray effectiveDose(const QByteArrayList& values)
{
    return tableLine(" Effective dose", values);
}

// One set: title, three description lines, line 5, heading, `rows` table rows
// and the effective-dose line, each value column filled.
inline QByteArrayList resultSet(const QByteArray& title, int rows, int columns = 3)
{
    QByteArrayList heads;
    QByteArrayList values;
    for (int c = 1; c <= columns; ++c) {
        heads << "HEAD " + QByteArray::number(c);
        values << QByteArray::number(c) + ".00E-09";
    }
    QByteArrayList lines{title,
                         "DESCRIPTION LINE 1",
                         "DESCRIPTION LINE 2",
                         "DESCRIPTION LINE 3",
                         "LINE 5 NOT SHOWN",
                         tableLine("LABEL HEADING", heads)};
    for (int r = 1; r <= rows; ++r) {
        lines << tableLine("ROW LABEL " + QByteArray::number(r), values);
    }
    lines << effectiveDose(values);
    return lines;
}

inline QByteArrayList gap()
{
    return {"", "", "", ""};
}

// Sets separated by the four blank gap lines.
inline QByteArrayList sets(int count, int rows = 2)
{
    QByteArrayList lines;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) {
            lines += gap();
        }
        lines += resultSet("TITLE LINE OF SET " + QByteArray::number(i), rows);
    }
    return lines;
}

inline QByteArray crlf(const QByteArrayList& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines) {
        out += l + "\r\n";
    }
    return out;
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace fixtures

namespace fixtures {

// A set as the engine writes it: its request in `Name: value` pairs on lines
// 1 to 4, its source on line 5, two organs and the effective dose over
// `periods`. An empty `age` is the adult worker, an empty `amad` ingestion;
// `values` (one per period) go into every row; `line4` replaces the quantity
// and unit.
struct EngineSet
{
    QByteArray nuclide = "Cs-137";
    QByteArray age;
    QByteArray amad;
    QByteArray type = "F";
    QByteArray f1 = "1.0";
    QByteArrayList periods{"1 day", "50 years"};
    QByteArrayList values{"1.0E-10", "2.0E-09"};
    QByteArray line4 = "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq";

    QByteArrayList lines() const
    {
        const QByteArray who =
            age.isEmpty() ? QByteArray("Subject: Adult Worker") : "Subject: Public   Age at intake: " + age;
        const QByteArray route = amad.isEmpty() ? QByteArray("Route: Ingestion")
                                                : "Route: Inhalation   AMAD: " + amad + " microns";
        QByteArrayList out{"Nuclide: " + nuclide + "   Element: Caesium   Half-life: 30.0y",
                           who + "   " + route,
                           "Absorption type: " + type + "   Chemical form: -   Gut transfer factor f1: " + f1,
                           line4,
                           "Source: dose.csv 1234abcd",
                           tableLine(" Organ / tissue", periods)};
        out << tableLine(" Lungs", values) << tableLine(" Thyroid", values) << effectiveDose(values);
        return out;
    }
};

inline QByteArrayList engineSets(const QList<EngineSet>& sets)
{
    QByteArrayList lines;
    for (const EngineSet& s : sets) {
        if (!lines.isEmpty()) {
            lines += gap();
        }
        lines += s.lines();
    }
    return lines;
}

} // namespace fixtures
