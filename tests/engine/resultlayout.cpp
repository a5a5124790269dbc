#include "resultlayout.h"

namespace {

bool isEffectiveDoseLine(const QByteArray& line)
{
    // Needs exactly one leading blank. A set line that starts with two blanks and Effective dose
    // does not end its set, but effectiveDoseItems still counts it, so the final count check
    // catches it.
    return line.startsWith(" Effective dose");
}

// The viewer's item reading: leading blanks dropped, an item ends at a comma or the line end.
int effectiveDoseItems(const QByteArray& file)
{
    int count = 0;
    for (const QByteArray& line : file.split('\n')) {
        QByteArray l = line;
        if (l.endsWith('\r'))
            l.chop(1);
        for (const QByteArray& item : l.split(',')) {
            int i = 0;
            while (i < item.size() && item[i] == ' ')
                ++i;
            if (item.mid(i).startsWith("Effective dose"))
                ++count;
        }
    }
    return count;
}

} // namespace

QStringList ResultSet::row(const QString& label) const
{
    const int i = labels.indexOf(label);
    if (i < 0)
        return {};
    QStringList out;
    for (const QString& c : cells[i])
        out << c.trimmed();
    return out;
}

QString readResultSets(const QByteArray& file, QList<ResultSet>& sets)
{
    sets.clear();
    if (file.isEmpty())
        return "empty results file";
    if (!file.endsWith("\r\n"))
        return "the file does not end with CR LF";
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast(); // after the last line end
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].endsWith('\r'))
            return QString("line %1 does not end with CR LF").arg(i + 1);
        lines[i].chop(1);
        if (lines[i].contains('\r'))
            return QString("line %1 holds a lone CR").arg(i + 1);
    }

    int at = 0;
    while (at < lines.size()) {
        ResultSet set;
        while (true) {
            if (at >= lines.size())
                return QString("set %1 has no effective-dose line").arg(sets.size() + 1);
            const QByteArray& l = lines[at++];
            if (l.contains(',') || l.contains('"'))
                return QString("line %1 holds a comma or a double quote").arg(at);
            set.lines << l;
            if (set.lines.size() > 50)
                return QString("set %1 runs past 50 lines").arg(sets.size() + 1);
            if (isEffectiveDoseLine(l))
                break;
        }
        if (set.lines.size() < 7)
            return QString("set %1 has only %2 lines").arg(sets.size() + 1).arg(set.lines.size());
        const QByteArray heading = set.lines[5];
        set.columns = 0;
        // Takes the largest K for which 28 + 10K is not above the heading length. A heading of 128
        // characters gives K = 10 and one of 78 gives K = 5. One of 130 also gives K = 10, and
        // then fails the exact-length check below.
        while (28 + 10 * (set.columns + 1) <= heading.size())
            ++set.columns;
        if (heading.size() != 28 + 10 * set.columns)
            return QString("set %1: heading line of %2 characters").arg(sets.size() + 1).arg(heading.size());
        for (int k = 1; k <= set.columns; ++k)
            set.headings << QString::fromLatin1(heading.mid(10 * k + 18, 10)).trimmed();
        for (int i = 6; i < set.lines.size(); ++i) {
            const QByteArray& row = set.lines[i];
            if (row.size() != heading.size())
                return QString("set %1 line %2 is not as long as its heading")
                    .arg(sets.size() + 1)
                    .arg(i + 1);
            set.labels << QString::fromLatin1(row.left(28)).trimmed();
            QStringList cells;
            for (int k = 1; k <= set.columns; ++k)
                cells << QString::fromLatin1(row.mid(10 * k + 18, 10));
            set.cells << cells;
        }
        sets << set;
        for (int gap = 0; gap < 4; ++gap) {
            if (at >= lines.size() || !lines[at].isEmpty())
                return QString("set %1 is not followed by four empty lines").arg(sets.size());
            ++at;
        }
    }
    const int items = effectiveDoseItems(file);
    if (items != sets.size())
        return QString("%1 items begin with Effective dose for %2 sets").arg(items).arg(sets.size());
    return {};
}
