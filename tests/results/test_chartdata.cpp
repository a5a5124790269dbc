/*
 * Checks how result sets become chart data. Single cells are read by parseCellValue and
 * isWholeNumber, and whole sets by ChartSet from lines or from the viewer's grid. organsChart,
 * timeChart and compareChart then turn sets into ChartData, whose labels tell compared sets apart,
 * and chartDescription puts it into words. ChartModel keeps the chosen kind, selection and sets
 * between calls. Most cases start from the iodine set in chartfixtures and change one line by
 * index before parsing. verifyAxisHolds checks the logarithmic range that every drawable chart
 * must satisfy.
 */
#include "chartfixtures.h"
#include "results/chartdata.h"
#include "results/resultsfile.h"

#include <QTest>
#include <cmath>

using namespace kvor::results;
using namespace chartfixtures;
using fixtures::effectiveDose;
using fixtures::tableLine;

// Needed so QTest data columns and QFETCH can carry optional values and whole sets.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(kvor::results::ChartSet)

namespace {
using Values = QList<std::optional<double>>;

// Every drawn value inside the axis, and a dozen ticks at most.
void verifyAxisHolds(const ChartData& d)
{
    QVERIFY(std::isfinite(d.range.min) && std::isfinite(d.range.max));
    QVERIFY(d.range.min > 0 && d.range.min < d.range.max);
    // Decades spanned by the axis; for 1e-10 to 1e-6 this is 4, and with one decade per tick that
    // gives 4 ticks, well inside the 12.5 allowed.
    const double decades = std::log10(d.range.max) - std::log10(d.range.min);
    QVERIFY2(decades / d.range.decadesPerTick <= 12.5, qPrintable(QString::number(decades)));
    // The tick base is ten raised to decadesPerTick, so two decades per tick means ticks a factor
    // of 100 apart.
    QCOMPARE(d.range.base, std::pow(10.0, d.range.decadesPerTick));
    for (const ChartSeries& s : d.series) {
        // Every series has one slot per category, with nullopt marking a gap, so series line up
        // with the category list.
        QCOMPARE(s.values.size(), d.categories.size());
        for (const auto& v : s.values) {
            if (v) {
                // The lower bound is strict: a value lying exactly on range.min would fail, which
                // is why a value on a power of ten pushes the axis a decade lower.
                QVERIFY2(*v > d.range.min && *v <= d.range.max, qPrintable(QString::number(*v)));
            }
        }
    }
}
} // namespace

class TestChartData : public QObject
{
    Q_OBJECT
private slots:
    void cellNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        // Accepted cells are an optional sign, digits, an optional point followed by digits, then
        // E with a signed two-digit exponent, surrounded by blanks; the rows below reject every
        // other shape.
        QTest::newRow("engine cell") << "   7.2E-08" << std::optional<double>(7.2e-8);
        QTest::newRow("no fraction") << "1E-09" << std::optional<double>(1e-9);
        QTest::newRow("lower-case exponent, sign") << " -3.0e+05 " << std::optional<double>(-3e5);
        QTest::newRow("plus sign") << "+5.5E+01" << std::optional<double>(55.0);
        QTest::newRow("full column") << "1.2345E-09" << std::optional<double>(1.2345e-9);
        // A 10-character column can cut a longer number; each cut form must read as no value
        // rather than as a shorter, wrong number.
        QTest::newRow("cut after point") << "        1." << std::optional<double>();
        QTest::newRow("cut at exponent") << "      1.2E" << std::optional<double>();
        QTest::newRow("cut at exponent sign") << "     1.2E-" << std::optional<double>();
        QTest::newRow("cut inside exponent") << "    1.2E-0" << std::optional<double>();
        QTest::newRow("cut mantissa") << "       1.2" << std::optional<double>();
        QTest::newRow("exponent alone") << "E-09" << std::optional<double>();
        QTest::newRow("point then exponent") << "5.E+01" << std::optional<double>();
        QTest::newRow("leading point") << ".5E-01" << std::optional<double>();
        // The exponent needs its sign and exactly two digits, so "1.0E09" and "1.0E-300" are both
        // no value.
        QTest::newRow("exponent without sign") << "1.0E09" << std::optional<double>();
        QTest::newRow("three exponent digits") << "1.0E-300" << std::optional<double>();
        QTest::newRow("n/a") << "       n/a" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blanks") << "          " << std::optional<double>();
        QTest::newRow("two points") << "1.2.3E-01" << std::optional<double>();
        QTest::newRow("text after") << "1.0E-08x" << std::optional<double>();
        QTest::newRow("blank inside") << "1.0 E-08" << std::optional<double>();
        QTest::newRow("inf") << "inf" << std::optional<double>();
        QTest::newRow("nan") << "nan" << std::optional<double>();
        QTest::newRow("hex") << "0x10" << std::optional<double>();
        QTest::newRow("dash") << "-" << std::optional<double>();
        QTest::newRow("sign alone before exponent") << "-E-09" << std::optional<double>();
    }
    void cellNumbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(parseCellValue(text), value);
        // isWholeNumber must agree with parseCellValue on every row, so code relying on either
        // sees the same cells as numbers.
        QCOMPARE(isWholeNumber(text), value.has_value());
    }

    // The fixed columns of the file, blanks kept; short rows give short cells.
    void setFromLines()
    {
        QByteArrayList lines = iodineLines();
        // Index 7 is the ET1 row; cut to fewer than 28 characters, it has no value column at all.
        lines[7] = " ET1"; // a row shorter than its first column
        const ChartSet set = setOf(lines);
        QCOMPARE(set.lines[0], QStringLiteral("Nuclide: I-131   Element: Iodine   Half-life: 8.04d"));
        // The label heading keeps its padding to the full 28-character label field.
        QCOMPARE(set.labelHeading, QStringLiteral(" Organ / tissue").leftJustified(28));
        // Headings keep the leading blanks of their 10-character fields, so columns can be rebuilt
        // exactly.
        QCOMPARE(set.columnHeadings, (QStringList{"     1 day", "    1 year", " To age 70"}));
        // Four organs plus the effective dose make five rows.
        QCOMPARE(set.rowLabels.size(), 5);
        // Row 2 is Thyroid and column 2 is "To age 70"; the cell keeps its blanks.
        QCOMPARE(set.cells.at(2).at(2), QStringLiteral("   1.5E-07"));
        QVERIFY(set.cells.at(1).isEmpty()); // no cells where the row has none
        // Asking a short row for a column it lacks gives an empty string rather than failing.
        QCOMPARE(set.cell(1, 2), QString());
        // The effective dose is found as the last row, index 4.
        QCOMPARE(set.effectiveDoseRow(), 4);

        // Beyond what the reader takes into a set, nothing is kept.
        QByteArrayList huge = lines;
        // The heading is given kMaxValueColumns + 5 periods and 100 more rows are added, so both
        // limits of the reader are passed.
        huge[5] = fixtures::tableLine(" Organ / tissue", QByteArrayList(kvor::results::kMaxValueColumns + 5, "P"));
        for (int r = 0; r < 100; ++r) {
            huge << fixtures::tableLine(" Organ", {"1.0E-09"});
        }
        const ChartSet capped = setOf(huge);
        QCOMPARE(capped.columnHeadings.size(), kvor::results::kMaxValueColumns);
        // Only kSetSlots - 1 - 6 rows stay, the expression counting from the six lines before the
        // table; rows past that are dropped.
        QCOMPARE(capped.rowLabels.size(), kvor::results::kSetSlots - 1 - 6);

        // The grid as the viewer holds it gives the same set.
        QList<QStringList> grid{QStringList{set.labelHeading} + set.columnHeadings};
        for (int r = 0; r < set.rowLabels.size(); ++r) {
            grid << QStringList{set.rowLabels.at(r)} + set.cells.at(r);
        }
        // Grid row 2 is table row 1 (ET1), cut to its label; fromGrid must fill the missing cells
        // so every column still exists.
        grid[2] = QStringList{set.rowLabels.at(1)}; // short rows of the grid are filled
        const ChartSet fromGrid = ChartSet::fromGrid(set.lines, grid);
        QCOMPARE(fromGrid.columnHeadings, set.columnHeadings);
        QCOMPARE(fromGrid.rowLabels, set.rowLabels);
        for (int r = 0; r < set.rowLabels.size(); ++r) {
            for (int c = 0; c < set.columnHeadings.size(); ++c) {
                // Cells are compared trimmed because the grid need not keep the column padding.
                QCOMPARE(fromGrid.cell(r, c).trimmed(), set.cell(r, c).trimmed());
            }
        }
    }

    // The last column holding a value; the effective dose first and apart,
    // then the set's own order, each category naming the value it shows.
    void organsInSetOrder()
    {
        // Column -1 means the default, the last column holding a value, here "To age 70".
        const ChartData d = organsChart(setOf(iodineLines()), -1, OrganOrder::AsInSet);
        QVERIFY(d.drawable());
        // A category is the trimmed row label, two blanks, then the trimmed cell text, so ET1
        // reads "ET1  n/a"; the effective dose comes first.
        QCOMPARE(d.categories, (QStringList{"Effective dose  7.4E-09", "Bone Surface  2.6E-10", "ET1  n/a",
                                            "Thyroid  1.5E-07", "Lungs  3.9E-10"}));
        QCOMPARE(d.series.size(), 2);
        QCOMPARE(d.series[0].name, QStringLiteral("Organs and tissues"));
        // Both series span all five categories: the organ series leaves the effective-dose slot
        // empty, and the effective-dose series fills only that slot, so its bar stands apart.
        QCOMPARE(d.series[0].values, (Values{std::nullopt, 2.6e-10, std::nullopt, 1.5e-7, 3.9e-10}));
        QVERIFY(!d.series[0].setApart);
        QCOMPARE(d.series[1].name, QStringLiteral("Effective dose"));
        QCOMPARE(d.series[1].values,
                 (Values{7.4e-9, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
        QVERIFY(d.series[1].setApart);
        QCOMPARE(d.title, QStringLiteral("Nuclide: I-131   Element: Iodine   Half-life: 8.04d"));
        QCOMPARE(d.subtitle, QStringLiteral("Subject: Public   Age at intake: Adult   "
                                            "Route: Inhalation   Aerosol size (AMAD): 1.0 microns"));
        // The value axis title joins the quantity, the chosen period and the unit in brackets.
        QCOMPARE(d.valueAxisTitle,
                 QStringLiteral("Equivalent and effective dose per unit intake, To age 70 (Sv/Bq)"));
        QCOMPARE(d.categoryAxisTitle, QStringLiteral("Organ / tissue"));
        QCOMPARE(d.unit, QStringLiteral("Sv/Bq"));
        QVERIFY(d.note.isEmpty());
        // Drawn values run from 2.6e-10 to 1.5e-7; the floor power of ten of the smallest gives
        // 1e-10, and the power above the largest gives 1e-6.
        QCOMPARE(d.range.min, 1e-10);
        QCOMPARE(d.range.max, 1e-6);
        verifyAxisHolds(d);
    }

    // What a screen reader says of a chart and what is copied with it: the
    // kind, titles, unit and the largest values with their organs.
    void describedInWords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("words");
        // In the description, runs of blanks collapse to one, and the title and subtitle each end
        // with a period.
        const QString head = QStringLiteral("Nuclide: I-131 Element: Iodine Half-life: 8.04d. Subject: Public Age "
                                            "at intake: Adult Route: Inhalation Aerosol size (AMAD): 1.0 microns. "
                                            "Values in Sv/Bq on a logarithmic axis. ");
        // Organs are listed three at most, largest first, with the effective dose said apart after
        // them.
        QTest::newRow("organs") << 0
                                << "Bar chart across the organs and tissues: " + head +
                                       "Organs and tissues, largest: Thyroid 1.5E-07, Lungs 3.9E-10, "
                                       "Bone Surface 2.6E-10. Effective dose 7.4E-09.";
        // The time chart writes values from the parsed numbers, so 2.0E-09 reads "2E-09", and
        // lists each row's periods largest first.
        QTest::newRow("time") << 1
                              << "Line chart across the integration periods: " + head +
                                     "Thyroid, largest: To age 70 1.5E-07, 1 day 2E-09. Lungs, largest: "
                                     "1 year 5E-10, 1 day 4E-10, To age 70 3.9E-10. Periods without a value are "
                                     "left as gaps.";
    }
    void describedInWords()
    {
        QFETCH(int, kind);
        QFETCH(QString, words);
        const ChartSet set = setOf(iodineLines());
        // Kind 0 is the organ chart at its default column; otherwise a time chart of rows 2 and 3,
        // Thyroid and Lungs.
        const ChartData d = kind == 0 ? organsChart(set, -1, OrganOrder::AsInSet) : timeChart(set, {2, 3});
        QCOMPARE(chartDescription(d), words);
        // A chart that cannot be drawn says why.
        QCOMPARE(chartDescription(timeChart(set, {1})), timeChart(set, {1}).message);
    }

    void organsByValue()
    {
        // Organs are sorted by value, largest first, with the effective dose still leading and
        // rows without a value last.
        const ChartData d = organsChart(setOf(iodineLines()), -1, OrganOrder::ByValue);
        QCOMPARE(d.categories, (QStringList{"Effective dose  7.4E-09", "Thyroid  1.5E-07", "Lungs  3.9E-10",
                                            "Bone Surface  2.6E-10", "ET1  n/a"}));
        QCOMPARE(d.series[0].values, (Values{std::nullopt, 1.5e-7, 3.9e-10, 2.6e-10, std::nullopt}));
    }

    // A column chosen in the grid; one without any value says so.
    void organsOfChosenColumn()
    {
        const ChartSet set = setOf(iodineLines());
        // Column 0 is "1 day"; its name enters the value axis title.
        const ChartData first = organsChart(set, 0, OrganOrder::AsInSet);
        QCOMPARE(first.series[0].values, (Values{std::nullopt, 1e-11, std::nullopt, 2e-9, 4e-10}));
        QVERIFY(first.valueAxisTitle.contains(QLatin1String(", 1 day (Sv/Bq)")));
        // Column 7 does not exist, so the chart falls back to the default column and the effective
        // dose shows 7.4E-09.
        QCOMPARE(organsChart(set, 7, OrganOrder::AsInSet).categories.first(), // out of range: the default
                 QStringLiteral("Effective dose  7.4E-09"));

        QByteArrayList lines = iodineLines();
        // With Bone Surface and Thyroid empty in the last two columns, column 1 ("1 year") keeps
        // only the Lungs value 5e-10.
        lines[6] = tableLine(" Bone Surface", {"1.0E-11", "n/a", "n/a"});
        lines[8] = tableLine(" Thyroid", {"2.0E-09", "n/a", "n/a"});
        // The effective dose is n/a in "1 year", so its slot is a gap too.
        const ChartData middle = organsChart(setOf(lines), 1, OrganOrder::AsInSet);
        QCOMPARE(middle.series[0].values,
                 (Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5e-10}));
        // Lungs now lacks "1 year" as well, leaving column 1 without any value, and the message
        // names the trimmed heading.
        lines[9] = tableLine(" Lungs", {"4.0E-10", "n/a", "3.9E-10"});
        const ChartData none = organsChart(setOf(lines), 1, OrganOrder::AsInSet);
        QVERIFY(!none.drawable());
        QCOMPARE(none.message, QStringLiteral("The column \"1 year\" holds no value that can be drawn. "
                                              "Choose another column in the table."));
    }

    // Rows across the periods: every column a category, n/a a gap, never zero.
    void rowsAcrossPeriods()
    {
        const ChartSet set = setOf(iodineLines());
        // Duplicates and indices outside the rows (99, -1) are dropped; first-seen order stays, so
        // Thyroid comes before Bone Surface.
        const ChartData d = timeChart(set, {2, 0, 2, 99, -1});
        QVERIFY(d.drawable());
        QCOMPARE(d.categories, (QStringList{"1 day", "1 year", "To age 70"}));
        QCOMPARE(d.series.size(), 2);
        QCOMPARE(d.series[0].name, QStringLiteral("Thyroid"));
        // The "1 year" n/a is a gap, never a zero.
        QCOMPARE(d.series[0].values, (Values{2e-9, std::nullopt, 1.5e-7}));
        QCOMPARE(d.series[1].name, QStringLiteral("Bone Surface"));
        QCOMPARE(d.series[1].values, (Values{1e-11, std::nullopt, 2.6e-10}));
        QCOMPARE(d.categoryAxisTitle, QStringLiteral("Integration period"));
        // Periods are the categories here, so the value axis title names no period.
        QCOMPARE(d.valueAxisTitle, QStringLiteral("Equivalent and effective dose per unit intake (Sv/Bq)"));
        verifyAxisHolds(d);

        // An empty selection charts the effective-dose row alone.
        const ChartData ed = timeChart(set, {}); // nothing selected: the effective dose
        QCOMPARE(ed.series.size(), 1);
        QCOMPARE(ed.series[0].name, QStringLiteral("Effective dose"));
        QCOMPARE(ed.series[0].values, (Values{1e-10, std::nullopt, 7.4e-9}));

        // ET1 holds only n/a, so selecting it alone gives the row message.
        const ChartData empty = timeChart(set, {1});
        QVERIFY(!empty.drawable());
        QCOMPARE(empty.message, QStringLiteral("The row \"ET1\" holds no value that can be drawn. "
                                               "Choose other rows in the table."));
    }

    // Each set is named by what the others do not share, the shared name on the axis.
    void comparisonLabels_data()
    {
        QTest::addColumn<QList<ChartSet>>("sets");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("key");

        // Six sets differing only in age: labels are the bare ages, and the shared key is the
        // field name.
        QList<ChartSet> ages;
        const QByteArrayList ageNames{"3 month old", "1 year old",  "5 year old",
                                      "10 year old", "15 year old", "Adult"};
        for (const QByteArray& age : ageNames) {
            ages << setOf(iodineLines(age));
        }
        QTest::newRow("six ages") << ages << QStringList{"3 month old", "1 year old",  "5 year old",
                                                         "10 year old", "15 year old", "Adult"}
                                  << "Age at intake";

        // Index 2 holds route, AMAD, type and f1 together; only type and f1 differ, so labels read
        // "Type M, f1 5.0E-4" and the key joins both field names.
        auto typed = [](const QByteArray& line3) {
            QByteArrayList l = iodineLines();
            l[2] = "Route: Inhalation   Aerosol size (AMAD): 5.0 microns   " + line3;
            return setOf(l);
        };
        QTest::newRow("types and f1")
            << QList<ChartSet>{typed("Absorption type: M   Gut transfer factor f1: 5.0E-4"),
                               typed("Absorption type: S   Gut transfer factor f1: 1.0E-5")}
            << QStringList{"Type M, f1 5.0E-4", "Type S, f1 1.0E-5"} << "Absorption type, Gut transfer factor f1";

        auto withLine5 = [](const QByteArray& line5, int number) {
            QByteArrayList l = iodineLines();
            l[4] = line5;
            return setOf(l, number);
        };
        QTest::newRow("told apart by line 5 only")
            << QList<ChartSet>{withLine5("Absorption type: F   Gut transfer factor f1: 1.0", 1),
                               withLine5("Absorption type: M   Gut transfer factor f1: 0.2", 2),
                               withLine5("Absorption type: S   Gut transfer factor f1: 0.01", 3)}
            << QStringList{"F, 1.0", "M, 0.2", "S, 0.01"} << "Absorption type, Gut transfer factor f1";
        // One route has an AMAD field and the other none; only the Route field appears in both, so
        // only its value labels the sets.
        auto routed = [](const QByteArray& line3) {
            QByteArrayList l = iodineLines();
            l[2] = line3;
            return setOf(l);
        };
        QTest::newRow("parts of different names")
            << QList<ChartSet>{routed("Route: Inhalation   Aerosol size (AMAD): 1.0 microns"),
                               routed("Route: Ingestion")}
            << QStringList{"Inhalation", "Ingestion"} << "Route";
        // Identical sets fall back to "Set" plus their numbers, with an empty key.
        QTest::newRow("not told apart at all")
            << QList<ChartSet>{setOf(iodineLines(), 4), setOf(iodineLines(), 9)}
            << QStringList{"Set 4", "Set 9"} << "";
        // Labels shared by two sets get the set number in brackets, and the third set gets it too.
        QTest::newRow("two alike, one not")
            << QList<ChartSet>{setOf(iodineLines("Adult"), 1), setOf(iodineLines("Adult"), 2),
                               setOf(iodineLines("1 year old"), 3)}
            << QStringList{"Adult (Set 1)", "Adult (Set 2)", "1 year old (Set 3)"} << "Age at intake";

        // As the engine writes them: only what differs, the type before the age.
        auto engineSet = [](const QByteArray& who, const QByteArray& route, const QByteArray& type) {
            QByteArrayList l = iodineLines();
            l[1] = who + "   " + route;
            l[2] = "Absorption type: " + type + "   Chemical form: -   Gut transfer factor f1: 1.0";
            return setOf(l);
        };
        const QByteArray child = "Subject: Public   Age at intake: 1 year old";
        const QByteArray adult = "Subject: Public   Age at intake: Adult";
        const QByteArray ingested = "Route: Ingestion";
        QTest::newRow("type and age")
            << QList<ChartSet>{engineSet(child, ingested, "F"), engineSet(adult, ingested, "M")}
            << QStringList{"Type F, 1 year old", "Type M, Adult"} << "Absorption type, Age at intake";
        QTest::newRow("three types")
            << QList<ChartSet>{engineSet(child, ingested, "F"), engineSet(child, ingested, "M"),
                               engineSet(child, ingested, "S")}
            << QStringList{"Type F", "Type M", "Type S"} << "Absorption type";
        // The worker line has no age field, so its label is "Adult Worker", while the public set
        // shows subject and age.
        QTest::newRow("worker and public")
            << QList<ChartSet>{engineSet("Subject: Adult Worker", ingested, "F"), engineSet(adult, ingested, "F")}
            << QStringList{"Adult Worker", "Public, Adult"} << "Subject, Age at intake";
        // Route and AMAD both differ; the ingestion set, which has no AMAD, shows the route alone.
        QTest::newRow("routes")
            << QList<ChartSet>{engineSet(adult, "Route: Inhalation   AMAD: 5.0 microns", "F"),
                               engineSet(adult, ingested, "F")}
            << QStringList{"Inhalation, AMAD 5.0 microns", "Ingestion"} << "Route, AMAD";
    }
    void comparisonLabels()
    {
        QFETCH(QList<ChartSet>, sets);
        QFETCH(QStringList, labels);
        QFETCH(QString, key);
        QString commonKey;
        // distinguishingLabels also fills commonKey with the shared field names, empty when sets
        // differ in nothing.
        QCOMPARE(distinguishingLabels(sets, &commonKey), labels);
        QCOMPARE(commonKey, key);
    }

    // Sets that differ in several fields: labels that would be cut where they
    // tell the sets apart number the bars instead, and a legend names each
    // set in full; no label is cut and none needs "(2)" to be told apart.
    void longLabelsNumberTheBars()
    {
        auto set = [](const QByteArray& nuclide, const QByteArray& who, const QByteArray& route,
                      const QByteArray& type, int number) {
            QByteArrayList l = iodineLines();
            l[0] = "Nuclide: " + nuclide + "   Element: -   Half-life: -";
            l[1] = who + "   " + route;
            l[2] = "Absorption type: " + type + "   Chemical form: -   Gut transfer factor f1: 1.0";
            return setOf(l, number);
        };
        const QByteArray worker = "Subject: Adult Worker";
        const QByteArray adult = "Subject: Public   Age at intake: Adult";
        const QByteArray small = "Route: Inhalation   AMAD: 1.0 microns";
        const QByteArray large = "Route: Inhalation   AMAD: 5.0 microns";
        // The four sets differ in nuclide, subject, AMAD and type, so full labels are too long to
        // sit beside bars.
        const QList<ChartSet> sets{set("Cs-137", worker, small, "F", 3), set("Cs-137", adult, small, "M", 7),
                                   set("Pu-239", worker, large, "S", 12), set("Pu-239", adult, large, "M", 15)};
        QString key;
        const QStringList full = fullDistinguishingLabels(sets, &key);
        const ChartData d = compareChart(sets, {}, {});
        QVERIFY(d.drawable());
        // The bars are labelled by set number, two blanks and the effective dose, under the axis
        // title "Set".
        QCOMPARE(d.categories, (QStringList{"3  7.4E-09", "7  7.4E-09", "12  7.4E-09", "15  7.4E-09"}));
        QCOMPARE(d.categoryAxisTitle, QStringLiteral("Set"));
        QCOMPARE(d.legend.size(), sets.size());
        for (int i = 0; i < sets.size(); ++i) {
            // The legend has one entry per set, in order, reading "Set N: " and the full label.
            QCOMPARE(d.legend.at(i), QStringLiteral("Set %1: %2").arg(sets.at(i).number).arg(full.at(i)));
            QVERIFY2(!full.at(i).contains(QChar(0x2026)) && !full.at(i).contains("(2)"), qPrintable(full.at(i)));
        }
        // Set 12 differs in every field, and all four appear in its full label.
        QVERIFY2(full.at(2).contains("Pu-239") && full.at(2).contains("5.0") && full.at(2).contains("Type S") &&
                     full.at(2).contains("Adult Worker"),
                 qPrintable(full.at(2)));

        // Short labels stay beside their bars, without a legend.
        const ChartData ages = compareChart({setOf(iodineLines("1 year old")), setOf(iodineLines("Adult"))}, {}, {});
        QVERIFY(ages.legend.isEmpty());
        QCOMPARE(ages.categories.first(), QStringLiteral("1 year old  7.4E-09"));
    }

    void compareSets()
    {
        // Thyroid "To age 70" values are 1.2E-06, 1.5E-07 and n/a; the effective dose is 7.4E-09
        // in all three.
        QList<ChartSet> sets{setOf(iodineLines("1 year old", "1.2E-06")),
                             setOf(iodineLines("Adult", "1.5E-07")), setOf(iodineLines("5 year old", "n/a"))};
        const ChartData ed = compareChart(sets, {}, {});
        QVERIFY(ed.drawable());
        QCOMPARE(ed.categories,
                 (QStringList{"1 year old  7.4E-09", "Adult  7.4E-09", "5 year old  7.4E-09"}));
        QCOMPARE(ed.categoryAxisTitle, QStringLiteral("Age at intake"));
        QCOMPARE(ed.title, QStringLiteral("Nuclide: I-131   Element: Iodine   Half-life: 8.04d"));
        // Fields that differ, here the age, drop out of the subtitle; shared ones stay.
        QCOMPARE(ed.subtitle,
                 QStringLiteral("Subject: Public   Route: Inhalation   Aerosol size (AMAD): 1.0 microns"));
        // The axis title names the quantity, the compared row and the period.
        QCOMPARE(ed.valueAxisTitle,
                 QStringLiteral("Equivalent and effective dose per unit intake, Effective dose, "
                                "To age 70 (Sv/Bq)"));

        // The organ chosen in the grid, found whatever its blanks and case;
        // a set without its value is a gap.
        const ChartData thyroid = compareChart(sets, QStringLiteral(" THYROID  "), {});
        QCOMPARE(thyroid.series.size(), 1);
        QCOMPARE(thyroid.series[0].name, QStringLiteral("Thyroid"));
        QCOMPARE(thyroid.series[0].values, (Values{1.2e-6, 1.5e-7, std::nullopt}));
        // A set without the value keeps its category, showing n/a.
        QCOMPARE(thyroid.categories.last(), QStringLiteral("5 year old  n/a"));
        verifyAxisHolds(thyroid);

        // A named period picks that column, and every set's Thyroid "1 day" is 2e-9.
        const ChartData day = compareChart(sets, QStringLiteral("Thyroid"), QStringLiteral("1 day"));
        QCOMPARE(day.series[0].values, (Values{2e-9, 2e-9, 2e-9}));
        QVERIFY(day.valueAxisTitle.contains(QLatin1String("Thyroid, 1 day (Sv/Bq)")));

        // A single set cannot be compared and gets a message instead.
        QVERIFY(!compareChart({sets.first()}, {}, {}).drawable());
        QCOMPARE(compareChart({sets.first()}, {}, {}).message,
                 QStringLiteral("Choose two or more sets in the list of sets to compare them."));
        // No set holds a Liver row, so nothing can be drawn.
        const ChartData missing = compareChart(sets, QStringLiteral("Liver"), {});
        QVERIFY(!missing.drawable());
        QCOMPARE(missing.message,
                 QStringLiteral("None of the chosen sets holds a value of \"Liver\" that can be drawn."));
    }

    void compareDifferentUnits()
    {
        QByteArrayList gray = iodineLines();
        // Index 3 is the quantity and unit line; this set names Gy/Bq instead of Sv/Bq.
        gray[3] = "Quantity: Absorbed dose per unit intake   Unit: Gy/Bq";
        const ChartData d = compareChart({setOf(iodineLines()), setOf(gray)}, {}, {});
        QVERIFY(d.drawable());
        // With units that differ, no unit is claimed, and the note lists them in set order.
        QVERIFY(d.unit.isEmpty());
        QVERIFY(!d.valueAxisTitle.contains(QLatin1String("Sv/Bq")));
        QCOMPARE(d.note, QStringLiteral("The sets name different units: Sv/Bq, Gy/Bq."));
    }

    // The model the pane holds: the grid's selection chooses the column, the
    // rows and the organ to compare; a new set clears it.
    void modelFollowsSelection()
    {
        ChartModel model;
        model.setCurrentSet(setOf(iodineLines()));
        // Column 0 and row 2 are chosen; in the organ chart slot 3 is Thyroid (after the effective
        // dose, Bone Surface and ET1), read at "1 day".
        model.setSelection(0, {2});
        QCOMPARE(model.data().series[0].values[3], std::optional<double>(2e-9));
        // The time chart takes its rows from the same selection.
        model.setKind(ChartKind::Time);
        QCOMPARE(model.data().series[0].name, QStringLiteral("Thyroid"));
        model.setKind(ChartKind::Compare);
        // The compare chart takes the selected row as its organ and column 0's heading, "1 day",
        // as its period.
        model.setComparedSets({setOf(iodineLines("Adult")), setOf(iodineLines("1 year old"))});
        QCOMPARE(model.data().series[0].name, QStringLiteral("Thyroid"));
        QVERIFY(model.data().valueAxisTitle.contains(QLatin1String("1 day")));
        // A new current set clears the selection, so comparing returns to the effective dose.
        model.setCurrentSet(setOf(iodineLines()));
        QCOMPARE(model.data().series[0].name, QStringLiteral("Effective dose"));
        model.setKind(ChartKind::Organs);
        // With values sorted, Thyroid follows the effective dose.
        model.setOrder(OrganOrder::ByValue);
        QCOMPARE(model.data().categories[1], QStringLiteral("Thyroid  1.5E-07"));
    }

    // What a set says against its values travels with every kind of chart:
    // in the notice drawn with the titles, or in the message instead of it.
    void noticesTravel_data()
    {
        QTest::addColumn<QByteArray>("line4");
        QTest::addColumn<QString>("notice");
        const QByteArray quantity = "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq";
        QTest::newRow("none") << quantity << "";
        QTest::newRow("warning") << quantity + "   Warning: dose.csv changed or damaged"
                                 << "Warning: dose.csv changed or damaged";
        QTest::newRow("n/a in part") << quantity + "   n/a in part: dose.csv line 12: bad value"
                                     << "n/a in part: dose.csv line 12: bad value";
        QTest::newRow("no values")
            << QByteArray("No values: the table holds none for this subject and route")
            << "No values: the table holds none for this subject and route";
        QTest::newRow("warning on a line of other words")
            << QByteArray("Dose per intake (Sv/Bq) Warning: dose.csv may be changed or damaged")
            << "Warning: dose.csv may be changed or damaged";
    }
    void noticesTravel()
    {
        QFETCH(QByteArray, line4);
        QFETCH(QString, notice);
        QByteArrayList lines = iodineLines();
        lines[3] = line4;
        // Set number 7 is what the compare notice names when only this set carries the notice.
        const ChartSet set = setOf(lines, 7);
        const ChartData organs = organsChart(set, -1, OrganOrder::AsInSet);
        QCOMPARE(organs.notice, notice);
        QCOMPARE(timeChart(set, {}).notice, notice);

        // Compared, a notice of every set stands alone, one of some names them.
        const ChartData all = compareChart({set, setOf(lines, 9)}, {}, {});
        QCOMPARE(all.notice, notice);
        // Only set 7 carries it here, so " (set 7)" is added.
        const ChartData some = compareChart({setOf(iodineLines("1 year old"), 3), set}, {}, {});
        QCOMPARE(some.notice, notice.isEmpty() ? QString() : notice + QStringLiteral(" (set 7)"));

        // Nothing to draw: the message says why, with the set's own reason.
        lines = lines.mid(0, 6) << fixtures::effectiveDose({"n/a", "n/a", "n/a"});
        const ChartData empty = organsChart(setOf(lines), -1, OrganOrder::AsInSet);
        QVERIFY(!empty.drawable());
        QVERIFY(empty.message.startsWith(QLatin1String("This set holds no values")));
        // With no notice, endsWith of an empty string holds trivially.
        QVERIFY(empty.message.endsWith(notice));
    }

    // At most kMaxComparedSets are drawn; the chart says how many were left out.
    void compareLeavesOutBeyondTheLimit()
    {
        QList<ChartSet> sets;
        // Five more sets than the limit, numbered from 1 and differing only in age.
        for (int i = 0; i < kMaxComparedSets + 5; ++i) {
            sets << setOf(iodineLines(QByteArray::number(i + 1) + " year old"), i + 1);
        }
        ChartModel model;
        model.setKind(ChartKind::Compare);
        model.setComparedSets(sets, 20);
        const ChartData d = model.data();
        QVERIFY(d.drawable());
        QCOMPARE(d.categories.size(), kMaxComparedSets);
        QCOMPARE(d.toolTips.size(), kMaxComparedSets);
        // Tooltips carry the set's full text and end with "Set N: " and its value.
        QVERIFY(d.toolTips.first().contains(QLatin1String("Age at intake: 1 year old")));
        QVERIFY(d.toolTips.first().endsWith(QLatin1String("Set 1: 7.4E-09")));
        // The notice expects 100 drawn, the value of kMaxComparedSets it implies, and 125 - 100 =
        // 25 left out.
        QCOMPARE(d.notice, QStringLiteral("The first 100 of the 125 chosen sets are drawn; 25 are left out."));
        // Three sets with no second argument stay under the limit and give no notice.
        model.setComparedSets(sets.mid(0, 3));
        QVERIFY(model.data().notice.isEmpty());
    }

    // Whatever the set holds, every kind gives a sensible chart or a message.
    void badInput_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<bool>("organsDrawn");
        QTest::addColumn<int>("categories");
        QTest::addColumn<QString>("note");

        const QByteArrayList periods{"1 day", "To age 70"};
        auto set = [&](const QList<QByteArrayList>& rows, const QByteArrayList& ed) {
            QByteArrayList l = head("Subject: Adult Worker", "Route: Ingestion", "", periods);
            for (const QByteArrayList& r : rows) {
                l << tableLine(" Organ", r);
            }
            l << effectiveDose(ed);
            return l;
        };
        // No cell parses, so the organ chart cannot be drawn; the category count is checked only
        // for drawable charts.
        QTest::newRow("not numbers") << set({{"abc", "1.0E"}, {"--", "?"}}, {"n/a", "*****"}) << false << 3
                                     << "";
        // In the default column, -1.0E-09 and 0.0E+00 are counted in the note and left off the
        // axis; the 3.0E-09 effective dose keeps the chart drawable.
        QTest::newRow("zero and negative")
            << set({{"0.0E+00", "-1.0E-09"}, {"2.0E-09", "0.0E+00"}}, {"n/a", "3.0E-09"}) << true << 3
            << "2 zero or negative values cannot be shown on the logarithmic axis.";
        // Only the effective dose remains, giving one category.
        QTest::newRow("no table rows") << set({}, {"n/a", "3.0E-09"}) << true << 1 << "";
        // The engine writes two exponent digits; more is no value of its.
        QTest::newRow("three-digit exponents")
            << set({{"x", "1E-300"}, {"x", "9.9E+300"}, {"x", "1.0E-301"}}, {"n/a", "1E+300"}) << false << 0
            << "";
        QTest::newRow("cut values")
            << set({{"x", "1."}, {"x", "1.2E"}, {"x", "E-09"}}, {"n/a", "1.2E-0"}) << false << 0 << "";
        // Empty cells are no values, so nothing is drawn.
        QTest::newRow("all empty") << set({{"", ""}}, {"", ""}) << false << 2 << "";

        QByteArrayList one = head("Subject: Adult Worker", "Route: Ingestion", "", {"To age 70"});
        one << tableLine(" Liver", {"1.0E-09"}) << effectiveDose({"2.0E-09"});
        QTest::newRow("one column") << one << true << 2 << "";

        // With no period in the heading, no value column exists.
        QByteArrayList none = head("Subject: Adult Worker", "Route: Ingestion", "", {});
        none << tableLine(" Liver", {"1.0E-09"}) << effectiveDose({"2.0E-09"});
        QTest::newRow("no value column") << none << false << 0 << "";

        // Rows sharing one label must still give 44 distinct categories, as badInput checks with a
        // set.
        QByteArrayList many = head("Subject: Adult Worker", "Route: Ingestion", "", periods);
        for (int r = 0; r < 43; ++r) {
            many << tableLine(" Organ", {"1.0E-09", "2.0E-08"}); // one label and value, 43 times
        }
        many << effectiveDose({"n/a", "2.0E-09"});
        QTest::newRow("43 rows of one label") << many << true << 44 << "";

        QByteArrayList longText = set({{"1.0E-09", "2.0E-09"}}, {"n/a", "3.0E-09"});
        // Overlong title and subject lines must be cut to kMaxTitleChars in the chart titles.
        longText[0] = QByteArray(10000, 'T');
        longText[1] = QByteArray(10000, 'S');
        longText[6] = QByteArray(10000, 'L'); // a row label of 28 characters and columns cut from the rest
        QTest::newRow("10,000-character lines") << longText << true << 2 << "";
        // A single line gives a set with no heading and no rows.
        QTest::newRow("nothing but a title") << QByteArrayList{QByteArray(10000, 'x')} << false << 0 << "";
        QTest::newRow("empty set") << QByteArrayList{} << false << 0 << "";
    }
    void badInput()
    {
        QFETCH(QByteArrayList, lines);
        QFETCH(bool, organsDrawn);
        QFETCH(int, categories);
        QFETCH(QString, note);
        const ChartSet set = setOf(lines);

        // Values sorted by size, so sorting also meets every bad case.
        const ChartData organs = organsChart(set, -1, OrganOrder::ByValue);
        QCOMPARE(organs.drawable(), organsDrawn);
        QVERIFY(organs.drawable() || !organs.message.isEmpty());
        if (organs.drawable()) {
            QCOMPARE(organs.categories.size(), categories);
            QCOMPARE(organs.note, note);
            verifyAxisHolds(organs);
        }
        // Each kind is tried on the same set: an existing column, a time chart with index 50
        // beyond the rows, three copies of one set, and a named organ and period.
        for (const ChartData& d :
             {organs, organsChart(set, 1, OrganOrder::AsInSet), timeChart(set, {0, 1, 50}),
              compareChart({set, set, set}, {}, {}),
              compareChart({set, set}, QStringLiteral("Organ"), QStringLiteral("1 day"))}) {
            // A chart that is not drawn must always say why.
            QVERIFY(d.drawable() || !d.message.isEmpty());
            QVERIFY(d.title.size() <= kMaxTitleChars);
            QVERIFY(d.subtitle.size() <= kMaxTitleChars);
            QVERIFY(d.valueAxisTitle.size() <= kMaxTitleChars);
            // Categories must stay distinct even for three copies of one set numbered 0.
            QCOMPARE(QSet<QString>(d.categories.begin(), d.categories.end()).size(), d.categories.size());
            for (const QString& c : d.categories) {
                // Each category may run at most five characters past kMaxCategoryChars.
                QVERIFY2(c.size() <= kMaxCategoryChars + 5, qPrintable(c));
            }
            if (d.drawable()) {
                verifyAxisHolds(d);
            }
        }
    }

    // The axis ends on powers of ten around the values; a value on a power of
    // ten still gets a bar, and the largest bar ends inside the chart.
    void axisRange_data()
    {
        QTest::addColumn<QByteArray>("low");
        QTest::addColumn<QByteArray>("high");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("decadesPerTick");
        // One value of 7.4e-9 sits between 1e-9 and 1e-8, which become the ends.
        QTest::newRow("one value") << QByteArray("7.4E-09") << QByteArray("7.4E-09") << 1e-9 << 1e-8 << 1;
        // Values on powers of ten push both ends out a decade, because the lower end is strict and
        // the largest bar must end inside.
        QTest::newRow("on a power of ten")
            << QByteArray("1.0E-09") << QByteArray("1.0E-07") << 1e-10 << 1e-6 << 1;
        // 1e-26 to 1e-5 spans 21 decades; at one per tick that exceeds 12.5 ticks, so two per tick
        // gives 10.5.
        QTest::newRow("twenty decades")
            << QByteArray("1.0E-25") << QByteArray("3.0E-06") << 1e-26 << 1e-5 << 2;
        // 200 decades at 20 per tick give 10 ticks; 10 per tick would give 20, too many.
        QTest::newRow("whole range") << QByteArray("1.0E-99") << QByteArray("9.9E+99") << 1e-100 << 1e100
                                     << 20;
    }
    void axisRange()
    {
        QFETCH(QByteArray, low);
        QFETCH(QByteArray, high);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, decadesPerTick);
        // One period: the Liver row carries the low value and the effective dose the high one.
        QByteArrayList l = head("Subject: Adult Worker", "Route: Ingestion", "", {"To age 70"});
        l << tableLine(" Liver", {low}) << effectiveDose({high});
        const ChartData d = organsChart(setOf(l), -1, OrganOrder::AsInSet);
        QVERIFY(d.drawable());
        // Fuzzy comparison, since powers of ten computed in floating point may differ in the last
        // bits.
        QVERIFY(qFuzzyCompare(d.range.min, min));
        QVERIFY(qFuzzyCompare(d.range.max, max));
        QCOMPARE(d.range.decadesPerTick, decadesPerTick);
        verifyAxisHolds(d);
    }
};

QTEST_APPLESS_MAIN(TestChartData)
#include "test_chartdata.moc"
