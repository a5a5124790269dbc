#pragma once

#include "results/cellvalue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kvor::results {

// One result set as the viewer holds it. Every text is exactly as the results
// file holds it (blanks kept); nothing here has been converted to a number.
struct ChartSet
{
    int number = 0;               // the set's number in the results file; 0 when not known
    std::array<QString, 4> lines; // lines 1 to 4: the title line and the three description lines
    QString line5;                // line 5; only used to tell sets apart that lines 1 to 4 do not
    QString labelHeading;         // characters 1 to 28 of the column heading line
    QStringList columnHeadings;   // one per value column
    QStringList rowLabels;        // the table rows, then the effective-dose row
    QList<QStringList> cells;     // [row][value column], parallel to rowLabels; a short row
                                  // has fewer cells (read them through cell())
    QStringList notices;          // the program's own against the set (programNotices)

    // The grid as shown: row 0 the heading line, column 0 the row labels, the
    // last row the effective-dose line. Short rows give empty cells.
    static ChartSet fromGrid(const std::array<QString, 4>& lines, const QList<QStringList>& grid);
    // The lines of one set as the file holds them (line 1 first, the
    // effective-dose line last), cut at the fixed columns of the results file;
    // no more lines and columns than the reader takes into a set.
    static ChartSet fromLines(const QStringList& lines);

    // The row whose label is the effective dose: the last row when its label
    // says so, otherwise none.
    int effectiveDoseRow() const;
    QString cell(int row, int column) const;
};

enum class ChartKind
{
    Organs, // one period column across the organs and tissues
    Time,   // chosen rows across the period columns
    Compare // several sets side by side
};

enum class OrganOrder
{
    AsInSet,
    ByValue // largest first, cells without a value last
};

// A logarithmic value axis that holds every drawn value: min and max are
// powers of ten, `base` a power of ten chosen so that there are at most a
// dozen ticks however many decades the values span.
struct LogAxisRange
{
    double min = 1e-10;
    double max = 1e-9;
    double base = 10;
    int decadesPerTick = 1;
};

struct ChartSeries
{
    QString name;
    QList<std::optional<double>> values; // one per category; none is a gap
    bool setApart = false;               // the effective dose beside the organs: drawn in its own colour
};

// Everything a chart shows, in words and numbers, ready to be drawn.
// Categories run from the top (bars) or the left (lines).
struct ChartData
{
    ChartKind kind = ChartKind::Organs;
    QString title;
    QString subtitle;
    QString categoryAxisTitle;
    QString valueAxisTitle;
    QString unit; // as the set names it, e.g. "Sv/Bq"; empty when it names none
    QStringList categories;
    QList<ChartSeries> series;
    LogAxisRange range;
    QStringList toolTips; // per category, its full text; empty where there is none
    QString message;      // nothing to draw: says why, and the chart is not drawn
    QString note;         // values left out of a drawn chart, in words
    // What the sets say against their own values (the engine's warning, the
    // reason a set holds none, sets left out): shown with the titles, so that
    // every picture of the chart carries it.
    QString notice;
    // A compare chart whose bars carry their sets' numbers: each set named in
    // full, one line each, drawn under the chart.
    QStringList legend;

    bool drawable() const { return message.isEmpty(); }
};

// What a chart shows, in words, for those who cannot see it and to copy:
// its kind and titles, the unit, the `largest` greatest values of each
// series with their categories (in the shortest notation that is the value
// exactly), and what it says against its values. A chart that cannot be
// drawn is described by why.
QString chartDescription(const ChartData& data, int largest = 3);

// The longest category label; longer ones are cut with an ellipsis so that a
// label never squeezes the bars out of the chart.
inline constexpr int kMaxCategoryChars = 40;
// The longest title or axis title the model hands on.
inline constexpr int kMaxTitleChars = 200;

// Organs: column `column` (0-based value column; -1: the last column that
// holds a value in any row) across the rows, the effective dose first and in
// a series of its own.
ChartData organsChart(const ChartSet& set, int column, OrganOrder order);
// Time: the rows `rows` (indexes into set.rowLabels; empty: the effective
// dose) across the value columns, one series per row.
ChartData timeChart(const ChartSet& set, const QList<int>& rows);
// Compare: one value per set, from the row labelled `rowLabel` (compared
// without blanks and letter case; empty: the effective dose) and the column
// headed `columnHeading` (empty: each set's last column that holds a value in
// that row). Each set is labelled by what tells it apart from the others.
// `leftOut` chosen sets were not handed over (beyond kMaxComparedSets); the
// chart says so.
ChartData compareChart(const QList<ChartSet>& sets, const QString& rowLabel, const QString& columnHeading,
                       int leftOut = 0);

// The most sets a compare chart draws: beyond it, bars a pixel thick and a
// chart many screens tall tell nothing, and reading them would hold the
// window up.
inline constexpr int kMaxComparedSets = 100;

// The labels that tell the sets apart. When every set's lines 1 to 4 are
// fields, only the fields that differ, in words ("1 year old", "Type F, 1
// year old"); `commonKey` then receives their names ("Absorption type, Age
// at intake"). Otherwise the parts of lines 1 to 4 not common to every set,
// line 5 when those do not suffice, and the set number last of all.
QStringList distinguishingLabels(const QList<ChartSet>& sets, QString* commonKey = nullptr);
// The same, never cut: what a legend names each set by.
QStringList fullDistinguishingLabels(const QList<ChartSet>& sets, QString* commonKey = nullptr);

// What the set says against its values, in one line each: the engine's
// warning, why values are "n/a" in part, why it holds none, and the
// program's own notices of it.
QStringList setNotices(const ChartSet& set);

// The chart the pane shows: the current set, the grid's selection and the
// sets chosen in the list of sets, and the kind and order the user picked.
class ChartModel
{
public:
    void setKind(ChartKind kind) { m_kind = kind; }
    ChartKind kind() const { return m_kind; }
    void setOrder(OrganOrder order) { m_order = order; }
    OrganOrder order() const { return m_order; }

    // On every navigation: the set now shown. The grid's selection is cleared.
    void setCurrentSet(const ChartSet& set);
    const ChartSet& currentSet() const { return m_current; }
    // The grid's selection: the value column (0-based, -1 none) and the rows
    // (indexes into rowLabels).
    void setSelection(int column, const QList<int>& rows);
    // The sets chosen in the list of sets (the current one too), at most
    // kMaxComparedSets; `leftOut` more were chosen and not handed over.
    void setComparedSets(const QList<ChartSet>& sets, int leftOut = 0);

    ChartData data() const;

private:
    ChartKind m_kind = ChartKind::Organs;
    OrganOrder m_order = OrganOrder::AsInSet;
    ChartSet m_current;
    int m_column = -1;
    QList<int> m_rows;
    QList<ChartSet> m_compared;
    int m_leftOut = 0;
};

} // namespace kvor::results
