#include "results/chartdata.h"

#include "results/resultsfile.h"
#include "results/setfields.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvor::results {

// The context of the charts' texts for translators.
class ChartText
{
    Q_DECLARE_TR_FUNCTIONS(ChartText)
};

namespace {

// Beyond these a value is taken for a fault of the file, not a dose: the
// logarithmic axis would lose every other value to the span.
constexpr double kSmallestDrawn = 1e-300;
constexpr double kLargestDrawn = 1e300;
constexpr int kMaxTicks = 12;

QString elided(const QString& text, int maxChars)
{
    if (text.size() <= maxChars) {
        return text;
    }
    // Cut between words where one ends in the last half.
    QString cut = text.left(maxChars - 1);
    const int blank = int(cut.lastIndexOf(QLatin1Char(' ')));
    if (blank > maxChars / 2) {
        cut.truncate(blank);
        while (!cut.isEmpty() && QStringLiteral(" ,;:").contains(cut.back())) {
            cut.chop(1);
        }
    }
    return cut + QChar(0x2026);
}

// Categories of a chart must be distinct (the category axis keeps one of
// equal names); an empty name takes `fallback(i)`.
template <class Fallback> QStringList uniqueLabels(QStringList labels, Fallback fallback)
{
    QSet<QString> used;
    used.reserve(labels.size());
    // The next number to try for each label taken, so that a thousand equal
    // labels are numbered in one pass rather than each counting from 2.
    QHash<QString, int> next;
    for (int i = 0; i < labels.size(); ++i) {
        QString label = labels.at(i).isEmpty() ? fallback(i) : labels.at(i);
        if (used.contains(label)) {
            int& n = next[label];
            for (n = std::max(n, 2);; ++n) {
                const QString candidate = label + QStringLiteral(" (%1)").arg(n);
                if (!used.contains(candidate)) {
                    label = candidate;
                    ++n;
                    break;
                }
            }
        }
        used.insert(label);
        labels[i] = label;
    }
    return labels;
}

// The parts of a description line: the file separates them by runs of blanks.
QStringList partsOf(const QString& line)
{
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    QStringList parts = line.trimmed().split(gap, Qt::SkipEmptyParts);
    return parts;
}

QString keyOf(const QString& part)
{
    const int colon = part.indexOf(QLatin1String(": "));
    return colon > 0 ? part.left(colon) : QString();
}

QString unitOf(const std::array<QString, 4>& lines)
{
    static const QRegularExpression named(QStringLiteral("\\bUnit:\\s*(\\S+)"));
    static const QRegularExpression perBq(QStringLiteral("([A-Za-z\\x{00B5}]+/Bq)\\b"));
    for (const QString& line : lines) {
        const auto m = named.match(line);
        if (m.hasMatch()) {
            return m.captured(1);
        }
    }
    for (const QString& line : lines) {
        const auto m = perBq.match(line);
        if (m.hasMatch()) {
            return m.captured(1);
        }
    }
    return {};
}

// What the values are, from line 4: its "Quantity:" part, or else the line
// without the unit.
QString quantityOf(const ChartSet& set, const QString& unit)
{
    for (const QString& part : partsOf(set.lines[3])) {
        if (keyOf(part) == QLatin1String("Quantity")) {
            return part.mid(10).trimmed();
        }
    }
    QString line = set.lines[3].simplified();
    if (!unit.isEmpty()) {
        line.remove(QStringLiteral("(") + unit + QStringLiteral(")"));
        line.remove(unit);
        line = line.simplified();
    }
    if (line.isEmpty() || line.contains(QLatin1Char(':'))) {
        return ChartText::tr("Dose coefficient");
    }
    return line;
}

QString valueAxisTitle(const QString& quantity, const QStringList& qualifiers, const QString& unit)
{
    QString title = quantity;
    for (const QString& q : qualifiers) {
        if (!q.isEmpty()) {
            title += QStringLiteral(", ") + q;
        }
    }
    if (!unit.isEmpty()) {
        title += QStringLiteral(" (") + unit + QLatin1Char(')');
    }
    return elided(title, kMaxTitleChars);
}

QString joinedNonEmpty(const QStringList& texts)
{
    QStringList kept;
    for (const QString& t : texts) {
        if (!t.trimmed().isEmpty()) {
            kept << t.trimmed();
        }
    }
    return kept.join(QStringLiteral("   "));
}

void setTitles(ChartData& d, const ChartSet& set)
{
    d.title = elided(set.lines[0].trimmed(), kMaxTitleChars);
    d.subtitle = elided(joinedNonEmpty({set.lines[1], set.lines[2]}), kMaxTitleChars);
    d.unit = unitOf(set.lines);
    d.notice = setNotices(set).join(QLatin1Char('\n'));
}

// Nothing to draw: why, and what the set itself says about it.
void setMessage(ChartData& d, const QString& message)
{
    d.message = d.notice.isEmpty() ? message : message + QLatin1Char('\n') + d.notice;
}

// Keeps the values a logarithmic axis can show and counts the others.
struct Drawn
{
    int nonPositive = 0;
    int outOfRange = 0;
    double min = 0;
    double max = 0;
    bool any = false;

    std::optional<double> take(const QString& text)
    {
        const auto v = parseCellValue(text);
        if (!v) {
            return std::nullopt;
        }
        if (*v <= 0) {
            ++nonPositive;
            return std::nullopt;
        }
        if (*v < kSmallestDrawn || *v > kLargestDrawn) {
            ++outOfRange;
            return std::nullopt;
        }
        min = any ? std::min(min, *v) : *v;
        max = any ? std::max(max, *v) : *v;
        any = true;
        return v;
    }

    QString note() const
    {
        QStringList parts;
        if (nonPositive > 0) {
            parts << ChartText::tr("%1 zero or negative %2 cannot be shown on the logarithmic axis.")
                         .arg(nonPositive)
                         .arg(nonPositive == 1 ? QStringLiteral("value") : QStringLiteral("values"));
        }
        if (outOfRange > 0) {
            parts << ChartText::tr("%1 %2 beyond 1E-300 to 1E+300 left out.")
                         .arg(outOfRange)
                         .arg(outOfRange == 1 ? QStringLiteral("value") : QStringLiteral("values"));
        }
        return parts.join(QLatin1Char(' '));
    }
};

LogAxisRange axisRange(double min, double max)
{
    const double lowLog = std::log10(min);
    int low = static_cast<int>(std::floor(lowLog));
    // A value on the axis's end would have a bar of no length.
    if (std::abs(lowLog - std::round(lowLog)) < 1e-9) {
        low = static_cast<int>(std::round(lowLog)) - 1;
    }
    // Above the largest value, so that its bar ends inside the chart.
    const double highLog = std::log10(max);
    int high = static_cast<int>(std::floor(highLog)) + 1;
    if (std::abs(highLog - std::round(highLog)) < 1e-9) {
        high = static_cast<int>(std::round(highLog)) + 1;
    }
    static constexpr int kSteps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 500};
    int step = 1;
    for (const int s : kSteps) {
        step = s;
        if ((high - low + s - 1) / s <= kMaxTicks) {
            break;
        }
    }
    LogAxisRange r;
    r.min = std::pow(10.0, low);
    r.max = std::pow(10.0, high);
    r.base = std::pow(10.0, step);
    r.decadesPerTick = step;
    return r;
}

// The room a bar's caption keeps for its value after the label.
constexpr int kCaptionValueChars = 12;

QString cellCaption(const QString& label, const QString& cellText)
{
    const QString value = cellText.trimmed();
    return elided(label, kMaxCategoryChars - kCaptionValueChars) + QStringLiteral("  ") +
           (value.isEmpty() ? ChartText::tr("no value") : elided(value, kCaptionValueChars - 2));
}

int lastColumnWithValue(const ChartSet& set, int row)
{
    for (int c = int(set.columnHeadings.size()) - 1; c >= 0; --c) {
        if (parseCellValue(set.cell(row, c))) {
            return c;
        }
    }
    return -1;
}

QString headingOf(const ChartSet& set, int column)
{
    const QString h = set.columnHeadings.value(column).trimmed();
    return h.isEmpty() ? ChartText::tr("Column %1").arg(column + 1) : h;
}

// ---- organs ----

// The column an organs chart shows when none is chosen: the last one that
// holds a value in any row; -1 when none does.
int lastColumnWithAnyValue(const ChartSet& set)
{
    const int columns = int(set.columnHeadings.size());
    int column = -1;
    for (int r = 0; r < set.rowLabels.size() && column < columns - 1; ++r) {
        column = std::max(column, lastColumnWithValue(set, r));
    }
    return column;
}

// Every row but the effective dose, as the set orders them or by value.
QList<int> organRowsInOrder(int edRow, const QList<std::optional<double>>& values, OrganOrder order)
{
    QList<int> organRows;
    for (int r = 0; r < values.size(); ++r) {
        if (r != edRow) {
            organRows << r;
        }
    }
    if (order == OrganOrder::ByValue) {
        std::stable_sort(organRows.begin(), organRows.end(), [&values](int a, int b) {
            if (values.at(a).has_value() != values.at(b).has_value()) {
                return values.at(a).has_value();
            }
            return values.at(a).has_value() && *values.at(a) > *values.at(b);
        });
    }
    return organRows;
}

// ---- time ----

// The rows a time chart draws: the chosen rows the set has, each once, or else
// the effective dose; none when there is neither.
QList<int> timeChartRows(const ChartSet& set, const QList<int>& rows)
{
    QList<int> chosen;
    for (const int r : rows) {
        if (r >= 0 && r < set.rowLabels.size() && !chosen.contains(r)) {
            chosen << r;
        }
    }
    if (chosen.isEmpty()) {
        const int ed = set.effectiveDoseRow();
        if (ed >= 0) {
            chosen << ed;
        }
    }
    return chosen;
}

bool hasGaps(const QList<ChartSeries>& series)
{
    bool gaps = false;
    for (const ChartSeries& s : series) {
        gaps = gaps || s.values.contains(std::nullopt);
    }
    return gaps;
}

// ---- labels that tell sets apart ----

// Parts keyed by the line they stand on, so that equal words on different
// lines are not taken for the same thing.
QStringList keyedParts(const ChartSet& s, bool withLine5)
{
    QStringList parts;
    for (int l = 0; l < (withLine5 ? 5 : 4); ++l) {
        for (const QString& p : partsOf(l < 4 ? s.lines[l] : s.line5)) {
            parts << QString::number(l) + QLatin1Char('|') + p;
        }
    }
    return parts;
}

// Per set, the parts that not every set has (into `distinct`) and, joined,
// its label.
QStringList labelsOfUncommonParts(const QList<ChartSet>& sets, bool withLine5, QList<QStringList>& distinct)
{
    QList<QStringList> all;
    for (const ChartSet& s : sets) {
        all << keyedParts(s, withLine5);
    }
    QSet<QString> common(all.isEmpty() ? QSet<QString>()
                                       : QSet<QString>(all.first().begin(), all.first().end()));
    for (const QStringList& p : all) {
        common &= QSet<QString>(p.begin(), p.end());
    }
    distinct.clear();
    QStringList labels;
    for (const QStringList& p : all) {
        QStringList kept;
        for (const QString& part : p) {
            if (!common.contains(part)) {
                kept << part.mid(part.indexOf(QLatin1Char('|')) + 1);
            }
        }
        distinct << kept;
        labels << kept.join(QStringLiteral(", "));
    }
    return labels;
}

bool allDistinct(const QStringList& labels)
{
    return QSet<QString>(labels.begin(), labels.end()).size() == labels.size() && !labels.contains(QString());
}

// True when every set's distinct parts are named, by the same names in the
// same order; the names into `keys`.
bool haveSameKeys(const QList<QStringList>& distinct, QStringList& keys)
{
    bool shared = true;
    for (int i = 0; i < distinct.size() && shared; ++i) {
        QStringList k;
        for (const QString& part : distinct.at(i)) {
            k << keyOf(part);
        }
        shared = !k.contains(QString()) && (i == 0 || k == keys);
        keys = k;
    }
    return shared;
}

// Per set, its distinct parts without their names.
QStringList valuesUnderKeys(const QList<QStringList>& distinct, const QStringList& keys)
{
    QStringList values;
    for (const QStringList& parts : distinct) {
        QStringList v;
        for (int p = 0; p < keys.size(); ++p) {
            v << parts.at(p).mid(keys.at(p).size() + 2).trimmed();
        }
        values << v.join(QStringLiteral(", "));
    }
    return values;
}

// The set's number where the parts do not tell the sets apart.
void addSetNumbers(QStringList& labels, const QList<ChartSet>& sets)
{
    for (int i = 0; i < sets.size(); ++i) {
        const QString number = ChartText::tr("Set %1").arg(sets.at(i).number > 0 ? sets.at(i).number : i + 1);
        labels[i] =
            labels.at(i).isEmpty() ? number : labels.at(i) + QStringLiteral(" (") + number + QLatin1Char(')');
    }
}

// The order of a label's parts: what was taken in and how, then by whom.
// What follows from those (the form, f1) comes last.
constexpr SetField kLabelOrder[] = {
    SetField::Nuclide, SetField::Route,        SetField::Amad, SetField::AbsorptionType, SetField::Subject,
    SetField::Age,     SetField::ChemicalForm, SetField::F1,   SetField::Quantity,       SetField::Unit};

// A field's value as a label shows it: the bare value where it speaks for
// itself ("1 year old", "Ingestion"), named where it does not ("Type F").
QString labelWords(SetField field, const QString& value)
{
    switch (field) {
    case SetField::Amad:
        return ChartText::tr("AMAD ") + value;
    case SetField::AbsorptionType:
        return ChartText::tr("Type ") + value;
    case SetField::F1:
        return QStringLiteral("f1 ") + value;
    default:
        return value;
    }
}

// Per set, the fields in which the sets differ, in words; `names` receives
// the names of those fields. Nothing when a set's lines are not fields, or
// when no field differs.
std::optional<QStringList> fieldLabels(const QList<ChartSet>& sets, QStringList& names)
{
    QList<SetFields> fields;
    fields.reserve(sets.size());
    for (const ChartSet& s : sets) {
        fields << parseSetFields(s.lines);
        if (fields.last().isEmpty()) {
            return std::nullopt;
        }
    }
    QList<SetField> differing;
    for (const SetField f : kLabelOrder) {
        const QString& first = fields.first().value(f);
        if (std::any_of(fields.begin(), fields.end(),
                        [&](const SetFields& x) { return x.value(f) != first; })) {
            differing << f;
            names << fieldName(f);
        }
    }
    if (differing.isEmpty()) {
        return std::nullopt;
    }
    QStringList labels;
    for (const SetFields& x : fields) {
        QStringList parts;
        for (const SetField f : differing) {
            if (!x.value(f).isEmpty()) {
                parts << labelWords(f, x.value(f));
            }
        }
        labels << parts.join(QStringLiteral(", "));
    }
    return labels;
}

// The set's number as the user knows it from the list.
int shownNumber(const ChartSet& s, int index)
{
    return s.number > 0 ? s.number : index + 1;
}

// "sets 2, 5 and 9", at most a handful of numbers.
QString setNumbers(const QList<int>& numbers)
{
    constexpr int kNamed = 6;
    QStringList named;
    for (int i = 0; i < numbers.size() && i < kNamed; ++i) {
        named << QString::number(numbers.at(i));
    }
    if (numbers.size() == 1) {
        return QStringLiteral("set ") + named.first();
    }
    if (numbers.size() > kNamed) {
        return QStringLiteral("sets %1 and %2 more")
            .arg(named.join(QStringLiteral(", ")))
            .arg(numbers.size() - kNamed);
    }
    const QString last = named.takeLast();
    return QStringLiteral("sets %1 and %2").arg(named.join(QStringLiteral(", ")), last);
}

// What the compared sets say against their values, each notice once with
// the sets it concerns unless it concerns them all; then the sets left out.
QString comparedNotice(const QList<ChartSet>& sets, int leftOut)
{
    QStringList notices;
    QList<QList<int>> concerned;
    for (int i = 0; i < sets.size(); ++i) {
        for (const QString& n : setNotices(sets.at(i))) {
            qsizetype at = notices.indexOf(n);
            if (at < 0) {
                notices << n;
                concerned << QList<int>();
                at = notices.size() - 1;
            }
            concerned[at] << shownNumber(sets.at(i), i);
        }
    }
    QStringList lines;
    for (int i = 0; i < notices.size(); ++i) {
        lines << (concerned.at(i).size() == sets.size() ? notices.at(i)
                                                        : notices.at(i) + QStringLiteral(" (") +
                                                              setNumbers(concerned.at(i)) + QLatin1Char(')'));
    }
    if (leftOut > 0) {
        lines << ChartText::tr("The first %1 of the %2 chosen sets are drawn; %3 are left out.")
                     .arg(sets.size())
                     .arg(sets.size() + leftOut)
                     .arg(leftOut);
    }
    return lines.join(QLatin1Char('\n'));
}

// ---- compare ----

// The title: what all the sets have in common, line by line.
void setCommonTitles(ChartData& d, const QList<ChartSet>& sets)
{
    QList<QStringList> commonParts(4);
    for (int l = 0; l < 4; ++l) {
        commonParts[l] = partsOf(sets.first().lines[l]);
        for (const ChartSet& s : sets) {
            const QStringList p = partsOf(s.lines[l]);
            commonParts[l].removeIf([&p](const QString& part) { return !p.contains(part); });
        }
    }
    d.title = elided(commonParts[0].join(QStringLiteral("   ")), kMaxTitleChars);
    d.subtitle = elided((commonParts[1] + commonParts[2]).join(QStringLiteral("   ")), kMaxTitleChars);
}

// The row of each set labelled `wantedRow` (empty: the effective dose), -1
// where there is none; `rowName` the label of the first one found.
QList<int> comparedRows(const QList<ChartSet>& sets, const QString& wantedRow, QString& rowName)
{
    QList<int> rows;
    for (const ChartSet& s : sets) {
        int row = -1;
        if (wantedRow.isEmpty()) {
            row = s.effectiveDoseRow();
        } else {
            for (int r = 0; r < s.rowLabels.size() && row < 0; ++r) {
                if (s.rowLabels.at(r).simplified().compare(wantedRow, Qt::CaseInsensitive) == 0) {
                    row = r;
                }
            }
        }
        if (row >= 0 && rowName.isEmpty()) {
            rowName = s.rowLabels.at(row).trimmed();
        }
        rows << row;
    }
    return rows;
}

// The last period holding a value of the compared row in most of the sets;
// empty when no set holds one.
QString mostUsualPeriod(const QList<ChartSet>& sets, const QList<int>& rows)
{
    QString period;
    QHash<QString, int> votes;
    int best = 0;
    for (int i = 0; i < sets.size(); ++i) {
        const int c = rows.at(i) >= 0 ? lastColumnWithValue(sets.at(i), rows.at(i)) : -1;
        if (c >= 0) {
            const QString h = sets.at(i).columnHeadings.at(c).simplified();
            const int v = ++votes[h];
            if (v > best) {
                best = v;
                period = h;
            }
        }
    }
    return period;
}

// The first column of the set headed `period`; -1 when there is none or the
// set has no compared row.
int columnHeaded(const ChartSet& s, int row, const QString& period)
{
    int column = -1;
    for (int c = 0; row >= 0 && c < s.columnHeadings.size() && column < 0; ++c) {
        if (s.columnHeadings.at(c).simplified() == period) {
            column = c;
        }
    }
    return column;
}

// The units the sets name, each once, in the order of the sets.
QStringList unitsNamed(const QList<ChartSet>& sets)
{
    QStringList units;
    for (const ChartSet& s : sets) {
        const QString unit = unitOf(s.lines);
        if (!unit.isEmpty() && !units.contains(unit)) {
            units << unit;
        }
    }
    return units;
}

} // namespace

// ---- ChartSet ----

ChartSet ChartSet::fromGrid(const std::array<QString, 4>& lines, const QList<QStringList>& grid)
{
    ChartSet set;
    set.lines = lines;
    if (grid.isEmpty()) {
        return set;
    }
    const QStringList& heading = grid.first();
    set.labelHeading = heading.value(0);
    set.columnHeadings = heading.mid(1);
    const int columns = int(set.columnHeadings.size());
    for (int r = 1; r < grid.size(); ++r) {
        const QStringList& row = grid.at(r);
        set.rowLabels << row.value(0);
        QStringList values = row.mid(1, columns);
        while (values.size() < columns) {
            values << QString();
        }
        set.cells << values;
    }
    return set;
}

ChartSet ChartSet::fromLines(const QStringList& lines)
{
    ChartSet set;
    for (int i = 0; i < 4; ++i) {
        set.lines[i] = lines.value(i);
    }
    set.line5 = lines.value(4);
    if (lines.size() < 6) {
        return set;
    }
    // No more rows or columns than the reader takes into a set.
    const QString& heading = lines.at(5);
    const int columns = std::min(valueColumnCount(heading.size()), kMaxValueColumns);
    // A row holds the cells it reaches; those past its end are empty
    // (cell()), so that a wide heading over many short rows costs nothing.
    auto cut = [columns](const QString& line, QString& label, QStringList& cells) {
        label = line.left(kLabelChars);
        for (int k = 1; k <= columns && valueColumnStart(k) < line.size(); ++k) {
            cells << line.mid(valueColumnStart(k), kValueChars);
        }
    };
    QStringList headings;
    cut(heading, set.labelHeading, headings);
    set.columnHeadings = headings;
    const int last = std::min(int(lines.size()), kSetSlots - 1);
    for (int i = 6; i < last; ++i) {
        QString label;
        QStringList cells;
        cut(lines.at(i), label, cells);
        set.rowLabels << label;
        set.cells << cells;
    }
    return set;
}

int ChartSet::effectiveDoseRow() const
{
    const int last = int(rowLabels.size()) - 1;
    if (last >= 0 &&
        rowLabels.at(last).trimmed().startsWith(QLatin1String("Effective dose"), Qt::CaseInsensitive)) {
        return last;
    }
    return -1;
}

QString ChartSet::cell(int row, int column) const
{
    if (row < 0 || row >= cells.size()) {
        return {};
    }
    return cells.at(row).value(column);
}

// ---- the three kinds ----

ChartData organsChart(const ChartSet& set, int column, OrganOrder order)
{
    ChartData d;
    d.kind = ChartKind::Organs;
    setTitles(d, set);
    d.categoryAxisTitle = elided(set.labelHeading.trimmed(), kMaxTitleChars);
    const int columns = int(set.columnHeadings.size());
    if (columns == 0) {
        setMessage(d, ChartText::tr("This set has no value columns, so there is nothing to draw."));
        return d;
    }
    if (column < 0 || column >= columns) {
        column = lastColumnWithAnyValue(set);
        if (column < 0) {
            setMessage(d, ChartText::tr("This set holds no values, so there is nothing to draw."));
            return d;
        }
    }
    const QString heading = headingOf(set, column);
    d.valueAxisTitle = valueAxisTitle(quantityOf(set, d.unit), {heading}, d.unit);

    const int edRow = set.effectiveDoseRow();
    Drawn drawn;
    QList<std::optional<double>> values(set.rowLabels.size());
    for (int r = 0; r < set.rowLabels.size(); ++r) {
        values[r] = drawn.take(set.cell(r, column));
    }
    const QList<int> organRows = organRowsInOrder(edRow, values, order);
    QList<int> shown = organRows;
    if (edRow >= 0) {
        shown.prepend(edRow);
    }
    ChartSeries organs{ChartText::tr("Organs and tissues"), {}};
    ChartSeries effective{edRow >= 0 ? set.rowLabels.at(edRow).trimmed() : QString(), {}, true};
    QStringList labels;
    for (const int r : shown) {
        labels << cellCaption(set.rowLabels.at(r).trimmed(), set.cell(r, column));
        d.toolTips << set.rowLabels.at(r).trimmed() + QStringLiteral(", ") + heading + QStringLiteral(": ") +
                          (set.cell(r, column).trimmed().isEmpty() ? ChartText::tr("no value")
                                                                   : set.cell(r, column).trimmed());
        organs.values << (r == edRow ? std::nullopt : values.at(r));
        effective.values << (r == edRow ? values.at(r) : std::nullopt);
    }
    d.categories = uniqueLabels(labels, [&](int i) { return ChartText::tr("Row %1").arg(shown.at(i) + 1); });
    if (!organRows.isEmpty()) {
        d.series << organs;
    }
    if (edRow >= 0) {
        d.series << effective;
    }
    if (!drawn.any) {
        setMessage(d,
                   ChartText::tr("The column \"%1\" holds no value that can be drawn. Choose another column "
                                 "in the table.")
                       .arg(heading));
        return d;
    }
    d.range = axisRange(drawn.min, drawn.max);
    d.note = drawn.note();
    return d;
}

ChartData timeChart(const ChartSet& set, const QList<int>& rows)
{
    ChartData d;
    d.kind = ChartKind::Time;
    setTitles(d, set);
    d.categoryAxisTitle = ChartText::tr("Integration period");
    d.valueAxisTitle = valueAxisTitle(quantityOf(set, d.unit), {}, d.unit);
    const int columns = int(set.columnHeadings.size());
    if (columns == 0) {
        setMessage(d, ChartText::tr("This set has no value columns, so there is nothing to draw."));
        return d;
    }
    const QList<int> chosen = timeChartRows(set, rows);
    if (chosen.isEmpty()) {
        setMessage(d, ChartText::tr("This set has no rows, so there is nothing to draw."));
        return d;
    }
    QStringList headings;
    for (int c = 0; c < columns; ++c) {
        headings << elided(headingOf(set, c), kMaxCategoryChars);
    }
    d.categories = uniqueLabels(headings, [](int i) { return ChartText::tr("Column %1").arg(i + 1); });

    Drawn drawn;
    QStringList names;
    for (const int r : chosen) {
        ChartSeries s;
        for (int c = 0; c < columns; ++c) {
            s.values << drawn.take(set.cell(r, c));
        }
        names << elided(set.rowLabels.at(r).trimmed(), kMaxCategoryChars);
        d.series << s;
    }
    names = uniqueLabels(names, [&](int i) { return ChartText::tr("Row %1").arg(chosen.at(i) + 1); });
    for (int i = 0; i < d.series.size(); ++i) {
        d.series[i].name = names.at(i);
    }
    if (!drawn.any) {
        setMessage(
            d, chosen.size() == 1
                   ? QStringLiteral(
                         "The row \"%1\" holds no value that can be drawn. Choose other rows in the table.")
                         .arg(names.first())
                   : QStringLiteral(
                         "The chosen rows hold no value that can be drawn. Choose other rows in the table."));
        return d;
    }
    d.range = axisRange(drawn.min, drawn.max);
    d.note = drawn.note();
    if (hasGaps(d.series)) {
        d.note = (d.note + ChartText::tr(" Periods without a value are left as gaps.")).trimmed();
    }
    return d;
}

QStringList distinguishingLabels(const QList<ChartSet>& sets, QString* commonKey)
{
    QStringList labels = fullDistinguishingLabels(sets, commonKey);
    for (QString& l : labels) {
        l = elided(l, kMaxCategoryChars);
    }
    return uniqueLabels(labels, [](int i) { return ChartText::tr("Set %1").arg(i + 1); });
}

QStringList fullDistinguishingLabels(const QList<ChartSet>& sets, QString* commonKey)
{
    if (commonKey) {
        commonKey->clear();
    }
    QStringList names;
    if (sets.size() > 1) {
        if (std::optional<QStringList> byField = fieldLabels(sets, names)) {
            QStringList labels = *byField;
            if (!allDistinct(labels)) {
                addSetNumbers(labels, sets);
            }
            if (commonKey) {
                *commonKey = names.join(QStringLiteral(", "));
            }
            return uniqueLabels(labels, [](int i) { return ChartText::tr("Set %1").arg(i + 1); });
        }
    }
    QList<QStringList> distinct;
    QStringList labels = labelsOfUncommonParts(sets, false, distinct);
    if (!allDistinct(labels)) {
        labels = labelsOfUncommonParts(sets, true, distinct);
    }
    // The same names in every label: the names go to the axis and the labels
    // keep the values ("3 month old" rather than "Age at intake: 3 month old").
    QStringList keys;
    if (allDistinct(labels) && sets.size() > 1 && haveSameKeys(distinct, keys)) {
        const QStringList values = valuesUnderKeys(distinct, keys);
        if (allDistinct(values)) {
            labels = values;
            if (commonKey) {
                *commonKey = keys.join(QStringLiteral(", "));
            }
        }
    }
    if (!allDistinct(labels)) {
        addSetNumbers(labels, sets);
    }
    return uniqueLabels(labels, [](int i) { return ChartText::tr("Set %1").arg(i + 1); });
}

QStringList setNotices(const ChartSet& set)
{
    const SetFields fields = parseSetFields(set.lines);
    QStringList notices;
    for (const SetField f : {SetField::Warning, SetField::NotInPart, SetField::NoValues}) {
        if (!fields.value(f).isEmpty()) {
            notices << fieldName(f) + QStringLiteral(": ") + fields.value(f);
        }
    }
    // A warning on a line that is not all fields is still a warning.
    if (fields.value(SetField::Warning).isEmpty()) {
        for (const QString& line : set.lines) {
            const qsizetype at = line.indexOf(QLatin1String("Warning:"));
            if (at >= 0) {
                notices.prepend(line.mid(at).simplified());
                break;
            }
        }
    }
    notices << set.notices;
    for (QString& n : notices) {
        n = elided(n, kMaxTitleChars);
    }
    return notices;
}

ChartData compareChart(const QList<ChartSet>& sets, const QString& rowLabel, const QString& columnHeading,
                       int leftOut)
{
    ChartData d;
    d.kind = ChartKind::Compare;
    if (sets.size() < 2) {
        d.message = ChartText::tr("Choose two or more sets in the list of sets to compare them.");
        return d;
    }
    const QString wantedRow = rowLabel.simplified();
    setCommonTitles(d, sets);
    d.notice = comparedNotice(sets, leftOut);

    QString key;
    const QStringList labels = fullDistinguishingLabels(sets, &key);
    // Labels that fit beside their bars stand there; a longer one would be
    // cut at what tells the sets apart, so then the bars carry their set's
    // number and a legend under the chart names each set in full.
    const bool numbered = std::any_of(labels.begin(), labels.end(), [](const QString& label) {
        return label.size() > kMaxCategoryChars - kCaptionValueChars;
    });
    d.categoryAxisTitle = key.isEmpty() || numbered ? ChartText::tr("Set") : key;

    // The row of each set, and the one period all sets are compared at: the
    // chosen one, or else the last period holding a value of that row in
    // most of the sets.
    QString rowName;
    const QList<int> rows = comparedRows(sets, wantedRow, rowName);
    QString period = columnHeading.simplified();
    if (period.isEmpty()) {
        period = mostUsualPeriod(sets, rows);
    }

    Drawn drawn;
    ChartSeries series;
    QStringList captions;
    for (int i = 0; i < sets.size(); ++i) {
        const ChartSet& s = sets.at(i);
        const int column = columnHeaded(s, rows.at(i), period);
        const QString text = column >= 0 ? s.cell(rows.at(i), column) : QString();
        series.values << drawn.take(text);
        if (numbered) {
            const QString number = QString::number(shownNumber(s, i));
            captions << cellCaption(number, text);
            d.legend << ChartText::tr("Set %1: %2").arg(number, labels.at(i));
        } else {
            captions << cellCaption(labels.at(i), text);
        }
        QStringList tip;
        for (const QString& line : s.lines) {
            if (!line.trimmed().isEmpty()) {
                tip << line.simplified();
            }
        }
        tip << ChartText::tr("Set %1: %2")
                   .arg(shownNumber(s, i))
                   .arg(text.trimmed().isEmpty() ? ChartText::tr("no value") : text.trimmed());
        d.toolTips << tip.join(QLatin1Char('\n'));
    }
    if (rowName.isEmpty()) {
        rowName = wantedRow.isEmpty() ? QStringLiteral("Effective dose") : wantedRow;
    }
    series.name = elided(rowName, kMaxCategoryChars);
    d.categories = uniqueLabels(captions, [](int i) { return ChartText::tr("Set %1").arg(i + 1); });
    d.series << series;
    const QStringList units = unitsNamed(sets);
    d.unit = units.size() == 1 ? units.first() : QString();
    d.valueAxisTitle = valueAxisTitle(quantityOf(sets.first(), d.unit), {rowName, period}, d.unit);
    QStringList notes;
    if (units.size() > 1) {
        notes << ChartText::tr("The sets name different units: %1.").arg(units.join(QStringLiteral(", ")));
    }
    if (!drawn.any) {
        d.message =
            ChartText::tr("None of the chosen sets holds a value of \"%1\" that can be drawn.").arg(rowName);
        if (!d.notice.isEmpty()) {
            d.message += QLatin1Char('\n') + d.notice;
        }
        return d;
    }
    notes << drawn.note();
    notes.removeAll(QString());
    d.note = notes.join(QLatin1Char(' '));
    d.range = axisRange(drawn.min, drawn.max);
    return d;
}

// ---- ChartModel ----

void ChartModel::setCurrentSet(const ChartSet& set)
{
    m_current = set;
    m_column = -1;
    m_rows.clear();
}

void ChartModel::setSelection(int column, const QList<int>& rows)
{
    m_column = column;
    m_rows = rows;
}

void ChartModel::setComparedSets(const QList<ChartSet>& sets, int leftOut)
{
    m_compared = sets.mid(0, kMaxComparedSets);
    m_leftOut = std::max(0, leftOut) + int(sets.size() - m_compared.size());
}

ChartData ChartModel::data() const
{
    switch (m_kind) {
    case ChartKind::Organs:
        return organsChart(m_current, m_column, m_order);
    case ChartKind::Time:
        return timeChart(m_current, m_rows);
    case ChartKind::Compare: {
        // The organ and period chosen in the grid of the current set.
        QString row;
        if (!m_rows.isEmpty() && m_rows.first() != m_current.effectiveDoseRow()) {
            row = m_current.rowLabels.value(m_rows.first());
        }
        const QString column = m_column >= 0 ? m_current.columnHeadings.value(m_column) : QString();
        return compareChart(m_compared, row, column, m_leftOut);
    }
    }
    return {};
}

} // namespace kvor::results

namespace kvor::results {

QString chartDescription(const ChartData& data, int largest)
{
    if (!data.drawable()) {
        return data.message;
    }
    // A category that names its value ("Thyroid  1.5E-07") is said with the
    // engine's text; others get the value drawn, in its shortest exact form.
    static const QRegularExpression namedValue(QStringLiteral("^(.*\\S)\\s{2,}([-+]?[0-9.]+E[-+][0-9]+)$"));
    const auto said = [&](int category, double value) {
        const QString label = data.categories.value(category);
        if (const auto m = namedValue.match(label); m.hasMatch()) {
            return m.captured(1).simplified() + QLatin1Char(' ') + m.captured(2);
        }
        return label.simplified() + QLatin1Char(' ') +
               QString::number(value, 'E', QLocale::FloatingPointShortest);
    };
    QStringList parts;
    QString kind;
    switch (data.kind) {
    case ChartKind::Organs:
        kind = ChartText::tr("Bar chart across the organs and tissues");
        break;
    case ChartKind::Time:
        kind = ChartText::tr("Line chart across the integration periods");
        break;
    case ChartKind::Compare:
        kind = ChartText::tr("Bar chart comparing sets");
        break;
    }
    parts << (data.title.isEmpty() ? kind : kind + QLatin1String(": ") + data.title.simplified());
    if (!data.subtitle.isEmpty()) {
        parts << data.subtitle.simplified();
    }
    parts << (data.unit.isEmpty() ? ChartText::tr("Values on a logarithmic axis")
                                  : ChartText::tr("Values in %1 on a logarithmic axis").arg(data.unit));
    for (const ChartSeries& series : data.series) {
        QList<std::pair<double, int>> drawn;
        for (int i = 0; i < series.values.size(); ++i) {
            if (series.values.at(i)) {
                drawn.append({*series.values.at(i), i});
            }
        }
        if (drawn.isEmpty()) {
            parts << ChartText::tr("%1: no value").arg(series.name);
            continue;
        }
        // Largest first; of equal values, the one drawn first.
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList values;
        for (qsizetype i = 0; i < std::min<qsizetype>(largest, drawn.size()); ++i) {
            values << said(drawn.at(i).second, drawn.at(i).first);
        }
        const QString joined = values.join(QLatin1String(", "));
        if (drawn.size() == 1 && joined.startsWith(series.name)) {
            parts << joined; // "Effective dose 7.4E-09", not the name twice
        } else if (drawn.size() == 1) {
            parts << ChartText::tr("%1: %2").arg(series.name, joined);
        } else {
            parts << ChartText::tr("%1, largest: %2").arg(series.name, joined);
        }
    }
    for (const QString& told : {data.note, data.notice}) {
        if (!told.isEmpty()) {
            parts << told.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).simplified();
        }
    }
    for (QString& part : parts) {
        while (part.endsWith(QLatin1Char('.'))) {
            part.chop(1);
        }
    }
    return parts.join(QLatin1String(". ")) + QLatin1Char('.');
}

} // namespace kvor::results
