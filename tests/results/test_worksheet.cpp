/*
 * Checks IntakeWorksheet, which adds up the doses of intakes taken from several sets. Sets are
 * built from engine-style lines through showSet and added as rows with an amount. The tests then
 * read back per-row doses, organ totals, the CSV and the saved bytes. exactSum is tested on its
 * own. load takes a callback that finds a set by number, and a refused load must leave the
 * worksheet as it was.
 */
#include "results/resultsfile.h"
#include "results/worksheet.h"
#include "resultsfixtures.h"

#include <QSignalSpy>
#include <QTest>

using namespace kvor;
using namespace kvor::results;

class TestWorksheet : public QObject
{
    Q_OBJECT
private:
    // A set's four captions and its grid, in the form addRow takes them.
    struct Set
    {
        std::array<QString, 4> captions;
        GridData grid;
    };
    // A set as the reader shows it, from the engine's lines.
    static Set set(const QByteArrayList& lines)
    {
        SetBuffer buffer;
        // Slot 0 of the buffer is left empty and the lines fill from slot 1; lines beyond
        // kSetSlots are dropped.
        for (int i = 0; i < lines.size() && i + 1 < kSetSlots; ++i) {
            buffer[static_cast<size_t>(i + 1)] = lines.at(i);
        }
        const ShownSet shown = showSet(buffer);
        return {shown.captions, *shown.grid};
    }
    // Cs-137 inhaled by a worker, type F, 5 µm: e(50) 6.7E-09 Sv/Bq.
    static Set caesium()
    {
        // Lungs, thyroid and effective dose have values only for To age 70.
        return set({"Nuclide: Cs-137", "Subject: Adult Worker   Route: Inhalation   AMAD: 5.0 microns",
                    "Absorption type: F", "Unit: Sv/Bq", "Source: table",
                    fixtures::tableLine(" Organ / tissue", {"1 year", "To age 70"}),
                    fixtures::tableLine(" Lungs", {"n/a", "6.1E-09"}),
                    fixtures::tableLine(" Thyroid", {"n/a", "6.3E-09"}), fixtures::effectiveDose({"n/a", "6.7E-09"})});
    }
    // Sr-90 ingested by a worker: e(50) 2.8E-08 Sv/Bq; no value for the lungs, no thyroid row.
    static Set strontium()
    {
        // Lungs at n/a and no thyroid row give the two kinds of incomplete total.
        return set({"Nuclide: Sr-90", "Subject: Adult Worker   Route: Ingestion", "Gut transfer factor f1: 0.3",
                    "Unit: Sv/Bq", "Source: table", fixtures::tableLine(" Organ / tissue", {"1 year", "To age 70"}),
                    fixtures::tableLine(" Lungs", {"n/a", "n/a"}), fixtures::effectiveDose({"n/a", "2.8E-08"})});
    }
    static void fill(IntakeWorksheet& sheet)
    {
        const Set cs = caesium();
        const Set sr = strontium();
        // Both at 1 kBq: rows 0 and 1 hold sets 1 and 2.
        QVERIFY(sheet.addRow(1, cs.captions, cs.grid, "1 kBq"));
        QVERIFY(sheet.addRow(2, sr.captions, sr.grid, "1 kBq"));
    }
    // Returns a pointer into the list passed in, valid only while that list lives, or nullptr when
    // no total has that organ.
    static const IntakeWorksheet::Total* totalOf(const QList<IntakeWorksheet::Total>& totals, const QString& organ)
    {
        for (const auto& t : totals) {
            if (t.organ == organ) {
                return &t;
            }
        }
        return nullptr;
    }
    // Finds a set for load: 1 gives caesium, 2 gives strontium, and any other number returns
    // false, which load reports as a missing set.
    static bool readSet(int number, std::array<QString, 4>& captions, GridData& grid)
    {
        if (number < 1 || number > 2) {
            return false;
        }
        const Set s = number == 1 ? caesium() : strontium();
        captions = s.captions;
        grid = s.grid;
        return true;
    }

private slots:
    // By hand: 1 kBq x 6.7E-09 Sv/Bq = 6.7E-06 Sv = 6.7E-03 mSv; 1 kBq x
    // 2.8E-08 Sv/Bq = 2.8E-02 mSv; the sum 3.47E-02 mSv, kept to the coarser
    // place of its terms (1E-03 mSv): 3.5E-02 mSv.
    void totalsByHand()
    {
        IntakeWorksheet sheet;
        QSignalSpy changed(&sheet, &IntakeWorksheet::totalsChanged);
        fill(sheet);
        // One totalsChanged per added row.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(sheet.data(sheet.index(0, IntakeWorksheet::EffectiveDoseColumn)).toString(), QStringLiteral("6.7E-03"));
        QCOMPARE(sheet.data(sheet.index(1, IntakeWorksheet::EffectiveDoseColumn)).toString(), QStringLiteral("2.8E-02"));
        QCOMPARE(sheet.data(sheet.index(1, IntakeWorksheet::IntakeColumn)).toString(), QStringLiteral("1 kBq"));
        auto totals = sheet.totals();
        QCOMPARE(totals.first().organ, QStringLiteral("Effective dose"));
        QCOMPARE(totals.first().value.value_or("none"), QStringLiteral("3.5E-02"));
        sheet.setDoseUnit(units::DoseUnit::uSv);
        // 3.5E-02 mSv = 3.5E+01 µSv.
        QCOMPARE(sheet.totals().first().value.value_or("none"), QStringLiteral("3.5E+01"));
        // 2 kBq of Cs-137: 1.34E-02 + 2.8E-02 = 4.14E-02 -> 4.1E-02 mSv.
        sheet.setDoseUnit(units::DoseUnit::mSv);
        // setAmount takes the row index, so row 0 is the Cs-137 intake.
        QVERIFY(sheet.setAmount(0, "2 kBq"));
        QCOMPARE(sheet.totals().first().value.value_or("none"), QStringLiteral("4.1E-02"));
    }

    // A total with a term that is no number says which, and holds no sum.
    void anIncompleteTotal()
    {
        IntakeWorksheet sheet;
        fill(sheet);
        const auto totals = sheet.totals();
        const auto* lungs = totalOf(totals, "Lungs");
        // Lungs has no sum because Sr-90's lungs hold n/a.
        QVERIFY(lungs && !lungs->value);
        QVERIFY2(lungs->missing.contains("intake 2 (set 2, Nuclide: Sr-90) holds n/a"), qPrintable(lungs->missing));
        const auto* thyroid = totalOf(totals, "Thyroid");
        QVERIFY(thyroid && !thyroid->value);
        QVERIFY2(thyroid->missing.contains("intake 2 (set 2, Nuclide: Sr-90) has no Thyroid"),
                 qPrintable(thyroid->missing));
        // In the CSV an incomplete total has an empty value and its reason in quotes; a complete
        // total carries its sum and unit.
        QVERIFY(sheet.csv().contains("Total,,\"incomplete: intake 2 (set 2, Nuclide: Sr-90) holds n/a\",,,Lungs,,mSv\r\n"));
        QVERIFY(sheet.csv().contains("Total,,,,,Effective dose,3.5E-02,mSv\r\n"));
    }

    void exactSums_data()
    {
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<QString>("sum"); // empty: none
        QTest::newRow("two intakes") << QStringList{"6.7E-03", "2.8E-02"} << "3.5E-02";
        // 9.5E-01 + 5.0E-02 = 1.00 at the coarser place 1E-02, so three digits are written.
        QTest::newRow("carries to a new place") << QStringList{"9.5E-01", "5.0E-02"} << "1.00E+00";
        // 1.25 + 0.01 = 1.26, kept to the coarser place 1E-02.
        QTest::newRow("half rounds up") << QStringList{"1.25E+00", "1.0E-02"} << "1.26E+00";
        // The coarser place is 1E-01, so the tiny term leaves 1.0E+00.
        QTest::newRow("a term far below") << QStringList{"1.0E+00", "1.0E-30"} << "1.0E+00";
        QTest::newRow("one term") << QStringList{"6.7E-03"} << "6.7E-03";
        // Any term that is no number, or no terms at all, gives no sum.
        QTest::newRow("n/a") << QStringList{"6.7E-03", "n/a"} << "";
        QTest::newRow("cut value") << QStringList{"6.7E-03", "1.2E"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void exactSums()
    {
        QFETCH(QStringList, terms);
        QFETCH(QString, sum);
        QCOMPARE(exactSum(terms).value_or(QString()), sum);
    }

    void amountsRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("negative") << "-1 kBq";
        QTest::newRow("zero") << "0 Bq";
        QTest::newRow("NaN") << "NaN Bq";
        QTest::newRow("1e400") << "1e400 Bq";
        QTest::newRow("text") << "some kBq";
        QTest::newRow("unknown unit") << "10 furlongs";
    }
    void amountsRefused()
    {
        QFETCH(QString, amount);
        IntakeWorksheet sheet;
        const Set cs = caesium();
        const Status added = sheet.addRow(1, cs.captions, cs.grid, amount);
        QVERIFY(!added);
        QVERIFY(!added.reasons().isEmpty());
        // A refused addRow adds no row and gives at least one reason.
        QCOMPARE(sheet.rowCount(), 0);
        QVERIFY(sheet.addRow(1, cs.captions, cs.grid, "1 kBq"));
        QVERIFY(!sheet.setAmount(0, amount));
        // A refused setAmount leaves the amount shown as it was.
        QCOMPARE(sheet.data(sheet.index(0, IntakeWorksheet::IntakeColumn)).toString(), QStringLiteral("1 kBq"));
    }

    void savedAndLoaded()
    {
        IntakeWorksheet sheet;
        fill(sheet);
        QVERIFY(sheet.setAmount(1, "2.5 uCi"));
        const QByteArray saved = sheet.saved();
        // Saved form: a header line, then for each row the set number, the amount, its unit as
        // typed and the set's first caption, tab-separated and CRLF-ended.
        QVERIFY(saved.startsWith("KVORDOSE intake worksheet 1\r\n1\t1\tkBq\tNuclide: Cs-137\r\n2\t2.5\tuCi\tNuclide: Sr-90\r\n"));
        IntakeWorksheet again;
        // load asks readSet for each saved set number.
        QVERIFY(again.load(saved, readSet));
        QCOMPARE(again.rowCount(), 2);
        // uCi is loaded back shown as µCi.
        QCOMPARE(again.data(again.index(1, IntakeWorksheet::IntakeColumn)).toString(), QStringLiteral("2.5 µCi"));
        QCOMPARE(again.totals().first().value, sheet.totals().first().value);
    }

    // A worksheet edited by hand or cut short: refused with the line and the
    // reason, and the worksheet shown stays as it was.
    void badWorksheetsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray head = "KVORDOSE intake worksheet 1\r\n";
        QTest::newRow("not a worksheet") << QByteArray("Nuclide: Cs-137\r\n") << "line 1: it does not begin";
        QTest::newRow("cut short") << head + "1\t1.0E+00\tkB" << "line 2: the file is cut short";
        QTest::newRow("three fields") << head + "1\t1.0E+00\tkBq\r\n" << "line 2: 4 fields";
        QTest::newRow("no set number") << head + "one\t1\tkBq\tNuclide: Cs-137\r\n" << "line 2: \"one\" is not a set";
        QTest::newRow("negative") << head + "1\t-1\tkBq\tNuclide: Cs-137\r\n" << "line 2: An intake must be more than 0";
        QTest::newRow("zero") << head + "1\t0\tkBq\tNuclide: Cs-137\r\n" << "line 2: An intake must be more than 0";
        QTest::newRow("1e400") << head + "1\t1e400\tkBq\tNuclide: Cs-137\r\n" << "line 2: An intake of 1e400 kBq";
        QTest::newRow("NaN") << head + "1\tNaN\tkBq\tNuclide: Cs-137\r\n" << "line 2: \"NaN kBq\" does not begin";
        QTest::newRow("unknown unit") << head + "1\t1\tkBX\tNuclide: Cs-137\r\n" << "line 2: \"kBX\" is not a unit";
        QTest::newRow("no such set") << head + "1\t1\tkBq\tNuclide: Cs-137\r\n9\t1\tkBq\tNuclide: I-131\r\n"
                                     << "line 3: the results file has no set 9";
        // Set 2 exists, but its first caption is Sr-90, not the Cs-137 saved, so the line is
        // refused.
        QTest::newRow("another file's set") << head + "2\t1\tkBq\tNuclide: Cs-137\r\n"
                                            << "line 2: set 2 is \"Nuclide: Sr-90\"";
    }
    void badWorksheetsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        IntakeWorksheet sheet;
        fill(sheet);
        const QByteArray before = sheet.saved();
        const Status loaded = sheet.load(bytes, readSet);
        QVERIFY(!loaded);
        QVERIFY2(loaded.reasons().join(' ').contains(reason), qPrintable(loaded.reasons().join(' ')));
        // The saved bytes match those from before, so no row of a refused file was kept.
        QCOMPARE(sheet.saved(), before);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestWorksheet)
#include "test_worksheet.moc"
