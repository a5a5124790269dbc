/*
 * Checks how ValueDisplay turns the engine's dose coefficients into what the user sees, copies and
 * exports. Each test sets a scale, an intake, a dose unit or a limit on a ValueDisplay. It then
 * hands a grid and the set's four captions to the display's text methods, to a ShownTableModel
 * over a ResultTableModel, or to writeCsv through exportForm. The tests check that the source grid
 * and the plain export keep the engine's text. Only the shown, copied or exported form is scaled,
 * gains a dose column, and for a worker an ALI and a DAC. Expected numbers are worked by hand from
 * the Cs-137 worker set.
 */
#include "results/valuedisplay.h"
#include "resultsfixtures.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace kvor::results;
namespace units = kvor::results::units;

namespace {

// Captions of the Cs-137 worker set in the order the tests index them. Index 1 holds the subject
// and route, which decide whether an ALI and a DAC are given. Index 3 holds the unit that a scale
// replaces.
const std::array<QString, 4> kWorker{
    "Nuclide: Cs-137   Element: Caesium   Half-life: 30.0y",
    "Subject: Adult Worker   Route: Inhalation   AMAD: 5.0 microns",
    "Absorption type: F   Chemical form: -   Gut transfer factor f1: 1.0",
    "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq"};

// Three organs of the engine's Cs-137 worker set, two periods.
GridData workerGrid()
{
    GridData g;
    g.cols = 3;
    g.rows = 4;
    g.fixedRows = 1;
    g.fixedCols = 1;
    // Row 0 and column 0 are the fixed heading row and label column. Values keep the engine's
    // padded width of ten, and n/a marks a period with no value, so only To age 70 has numbers
    // here.
    g.cells = {{" Organ / tissue             ", "    1 year", " To age 70"},
               {" Thyroid                    ", "       n/a", "   6.3E-09"},
               {" ET1                        ", "       n/a", "       n/a"},
               {" Effective dose             ", "       n/a", "   6.7E-09"}};
    return g;
}

// The same set as the engine writes it in a results file.
QByteArray workerFile(const std::array<QString, 4>& captions = kWorker)
{
    QByteArrayList lines;
    // Each caption becomes one Latin-1 line ahead of the source line and the table lines the
    // fixtures build; crlf joins them as the engine's file lines.
    for (const QString& caption : captions) {
        lines << caption.toLatin1();
    }
    lines << "Source: dose.csv" << fixtures::tableLine(" Organ / tissue", {"1 year", "To age 70"})
          << fixtures::tableLine(" Thyroid", {"n/a", "6.3E-09"}) << fixtures::tableLine(" ET1", {"n/a", "n/a"})
          << fixtures::effectiveDose({"n/a", "6.7E-09"});
    return fixtures::crlf(lines);
}

// Simple CSV records: the fields here hold no quotes or line breaks.
QList<QStringList> records(const QByteArray& csv)
{
    QList<QStringList> out;
    // SkipEmptyParts drops the empty piece after the last CRLF. A comma inside a quoted field
    // would split it, so only fields known to hold none may be read this way.
    for (const QString& line : QString::fromUtf8(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        out << line.split(u',');
    }
    return out;
}

} // namespace

// Each private slot runs as one test; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestValueDisplay : public QObject
{
    Q_OBJECT

private slots:
    void valuesInTheUnitChosen()
    {
        ValueDisplay display;
        QSignalSpy changed(&display, &ValueDisplay::changed);
        display.setScale(units::CoefficientScale::MilliPerMega);
        // One setScale emits changed exactly once.
        QCOMPARE(changed.size(), 1);
        const GridData shown = display.shownGrid(workerGrid(), units::DoseQuantity::Sievert);
        QCOMPARE(shown.cols, 3);
        QCOMPARE(shown.cells[0], workerGrid().cells[0]); // headings and labels as read
        // 6.3E-09 Sv/Bq x 1E3 mSv/Sv x 1E6 Bq/MBq = 6.3E+00 mSv/MBq, written back at the cell's
        // width of ten; the heading row is passed through unscaled.
        QCOMPARE(shown.cells[1][2], QStringLiteral("   6.3E+00"));
        QCOMPARE(shown.cells[1][1], QStringLiteral("       n/a"));
        QCOMPARE(shown.cells[3][2], QStringLiteral("   6.7E+00"));
        QCOMPARE(display.title(units::DoseQuantity::Sievert), QStringLiteral("Dose Coefficients (mSv/MBq)"));
    }

    // Intake x coefficient per organ from the committed period; n/a kept.
    void intakeColumn()
    {
        ValueDisplay display;
        QVERIFY(display.setIntake(QStringLiteral("10 kBq")));
        display.setDoseUnit(units::DoseUnit::mSv);
        const GridData shown = display.shownGrid(workerGrid(), units::DoseQuantity::Sievert);
        // The intake adds a fourth column after the two periods.
        QCOMPARE(shown.cols, 4);
        QCOMPARE(shown.cells[0][3].trimmed(), QStringLiteral("Dose (mSv)"));
        // 10 kBq x 6.3E-09 Sv/Bq = 6.3E-05 Sv = 6.3E-02 mSv.
        QCOMPARE(shown.cells[1][3].trimmed(), QStringLiteral("6.3E-02"));
        QCOMPARE(shown.cells[2][3].trimmed(), QStringLiteral("n/a"));
        QCOMPARE(shown.cells[3][3].trimmed(), QStringLiteral("6.7E-02"));

        // A bad intake keeps the one shown and says why.
        const auto refused = display.setIntake(QStringLiteral("0 Bq"));
        // Zero is refused and the returned status converts to false, yet intake() still holds the
        // 10 kBq.
        QVERIFY(!refused);
        QVERIFY(display.intake());
        // An empty text is accepted and clears the intake, so the grid falls back to three
        // columns.
        QVERIFY(display.setIntake(QString()));
        QCOMPARE(display.shownGrid(workerGrid(), units::DoseQuantity::Sievert).cols, 3);
    }

    // The intake box beside its unit box: the user's decimal separator, the
    // unit typed winning over the box's, and amounts whose doses no number
    // holds refused with the reason.
    void typedIntake_data()
    {
        // Each row starts from a 3 MBq intake, so the intake column shows what is left after the
        // typed text.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("boxUnit");
        QTest::addColumn<QString>("intake"); // as read; empty: refused
        QTest::addColumn<int>("unit");       // the unit box afterwards; -1: as it was
        QTest::addColumn<QString>("reason");
        const int bq = int(units::ActivityUnit::Bq);
        const int kbq = int(units::ActivityUnit::kBq);
        const int uci = int(units::ActivityUnit::uCi);
        // The German comma is read as the decimal point; with no unit typed, the box's Bq is used
        // and reported back as the unit.
        QTest::newRow("German comma") << "1,5" << "de_DE" << bq << "1.5 Bq" << bq << "";
        QTest::newRow("German comma with a unit") << "2,5 kBq" << "de_DE" << bq << "2.5 kBq" << kbq << "";
        // A point is still read as a decimal point under de_DE.
        QTest::newRow("point in a German locale") << "1.5" << "de_DE" << kbq << "1.5 kBq" << kbq << "";
        // Under en_US the comma is no decimal separator, so the text after the number is taken as
        // a unit and refused.
        QTest::newRow("comma in an English locale") << "1,5" << "en_US" << bq << "" << -1 << "is not a unit";
        QTest::newRow("unit typed wins") << "10 kBq" << "en_US" << bq << "10 kBq" << kbq << "";
        // uCi typed is shown as µCi and moves the unit box from kBq to uCi.
        QTest::newRow("microcurie typed") << "2 uCi" << "en_US" << kbq << "2 µCi" << uci << "";
        QTest::newRow("too small") << "1e-400" << "en_US" << bq << "" << -1 << "less than 1E-200 Bq";
        // The bounds are in Bq: 1e-250 kBq is 1e-247 Bq, still below 1E-200.
        QTest::newRow("too small in a unit") << "1e-250 kBq" << "en_US" << bq << "" << -1
                                             << "less than 1E-200 Bq";
        // 1e19 Bq is above the 1E+18 Bq bound.
        QTest::newRow("too large") << "1e19" << "en_US" << bq << "" << -1 << "more than 1E+18 Bq";
        // Blank text is no error: the status is ok and the intake is cleared.
        QTest::newRow("empty") << "  " << "en_US" << bq << "" << -1 << "";
    }
    void typedIntake()
    {
        QFETCH(QString, typed);
        QFETCH(QString, locale);
        QFETCH(int, boxUnit);
        QFETCH(QString, intake);
        QFETCH(int, unit);
        QFETCH(QString, reason);
        ValueDisplay display;
        QVERIFY(display.setIntake(QStringLiteral("3 MBq")));
        const ValueDisplay::TypedIntake read =
            display.setTypedIntake(typed, units::ActivityUnit(boxUnit), QLocale(locale));
        // A refusal is expected exactly when a reason is given; the reason need only appear in the
        // joined text, and an empty reason matches any.
        QCOMPARE(read.status.ok(), reason.isEmpty());
        QVERIFY2(read.status.reasons().join(' ').contains(reason), qPrintable(read.status.reasons().join(' ')));
        // Refused rows expect no intake afterwards, so a refused typed amount does not leave the
        // earlier 3 MBq in place.
        QCOMPARE(display.intake() ? units::intakeText(*display.intake()) : QString(), intake);
        // An empty read.unit means the unit box stays as it was.
        QCOMPARE(read.unit ? int(*read.unit) : -1, unit);
    }

    void annualLimitOfAWorker()
    {
        ValueDisplay display;
        // 0.02 Sv / 6.7E-09 Sv/Bq = 2.985E+06 Bq, shown as 3.0E+06; 2.985E+06 / 3.7E4 = 80.7 µCi,
        // shown as 8.1E+01. The limit divides the effective dose at To age 70.
        QCOMPARE(display.annualLimitText(kWorker, workerGrid()),
                 QStringLiteral("ALI 3.0E+06 Bq (8.1E+01 µCi)   DAC 1.2E+03 Bq/m³"));
        display.setLimitSv(QStringLiteral("0.05"));
        // 0.05 / 6.7E-09 = 7.46E+06 Bq, hence 7.5E+06.
        QVERIFY(display.annualLimitText(kWorker, workerGrid()).startsWith("ALI 7.5E+06 Bq"));
        display.setLimitSv(QStringLiteral("nonsense"));
        // A text that is no number does not keep the 0.05 set just before; the limit reads 0.02
        // after it.
        QCOMPARE(display.limitSv(), QStringLiteral("0.02"));

        auto publicSet = kWorker;
        publicSet[1] = QStringLiteral("Subject: Public   Age at intake: Adult   Route: Inhalation");
        // A member of the public gets no ALI or DAC text.
        QVERIFY(display.annualLimitText(publicSet, workerGrid()).isEmpty());
        GridData none = workerGrid();
        none.cells[3][2] = QStringLiteral("       n/a");
        // Neither does a worker whose effective dose is n/a.
        QVERIFY(display.annualLimitText(kWorker, none).isEmpty());
    }

    // Every unit against the values worked out by hand: x 1E9 for the milli
    // and micro pairs, x 100 x 3.7E4 for rem (rad) per uCi; n/a kept.
    void shownModelInEveryUnit_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("unitField");
        QTest::addColumn<QString>("thyroid");
        QTest::addColumn<QString>("effective");
        QTest::addColumn<QString>("unit");
        // Scale indexes 0 to 3 run from the set's own unit through milli per mega and micro per
        // kilo to old units. The Gy rows reuse the same numbers to check the absorbed-dose names.
        QTest::newRow("Sv/Bq") << 0 << "Sv/Bq" << "6.3E-09" << "6.7E-09" << "Sv/Bq";
        QTest::newRow("mSv/MBq") << 1 << "Sv/Bq" << "6.3E+00" << "6.7E+00" << "mSv/MBq";
        QTest::newRow("µSv/kBq") << 2 << "Sv/Bq" << "6.3E+00" << "6.7E+00" << "µSv/kBq";
        // 6.3E-09 x 3.7E6 = 2.33E-02 and 6.7E-09 x 3.7E6 = 2.48E-02.
        QTest::newRow("rem/µCi") << 3 << "Sv/Bq" << "2.3E-02" << "2.5E-02" << "rem/µCi";
        QTest::newRow("Gy/Bq") << 0 << "Gy/Bq" << "6.3E-09" << "6.7E-09" << "Gy/Bq";
        QTest::newRow("mGy/MBq") << 1 << "Gy/Bq" << "6.3E+00" << "6.7E+00" << "mGy/MBq";
        QTest::newRow("µGy/kBq") << 2 << "Gy/Bq" << "6.3E+00" << "6.7E+00" << "µGy/kBq";
        QTest::newRow("rad/µCi") << 3 << "Gy/Bq" << "2.3E-02" << "2.5E-02" << "rad/µCi";
    }
    void shownModelInEveryUnit()
    {
        QFETCH(int, scale);
        QFETCH(QString, unitField);
        QFETCH(QString, thyroid);
        QFETCH(QString, effective);
        QFETCH(QString, unit);
        std::array<QString, 4> captions = kWorker;
        // Only the unit in caption 3 changes, so the Gy rows show that the quantity comes from
        // this caption.
        captions[3].replace(QStringLiteral("Sv/Bq"), unitField);
        ResultTableModel source;
        ValueDisplay display;
        ShownTableModel shown(source, captions, display);
        // The tester checks the model's indexes and change signals through every step below and
        // fails the test on any breach.
        QAbstractItemModelTester tester(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The grid arrives after the model is built and the scale after that, so both changes must
        // reach the shown model.
        source.setGrid(workerGrid());
        display.setScale(units::CoefficientScale(scale));
        // The fixed row and label column become headers: the grid's 4 rows by 3 columns give 3 by
        // 2.
        QCOMPARE(shown.rowCount(), 3);
        QCOMPARE(shown.columnCount(), 2);
        QCOMPARE(shown.index(0, 1).data().toString().trimmed(), thyroid);
        QCOMPARE(shown.index(2, 1).data().toString().trimmed(), effective);
        QCOMPARE(shown.index(1, 1).data().toString().trimmed(), QStringLiteral("n/a"));
        // Row 0, column 0 is Thyroid at 1 year.
        QCOMPARE(shown.index(0, 0).data().toString().trimmed(), QStringLiteral("n/a"));
        // The source keeps the engine's text.
        QCOMPARE(source.index(0, 1).data().toString(), QStringLiteral("   6.3E-09"));
        const QString heading = shown.headerData(1, Qt::Horizontal).toString();
        // At the set's own unit the heading stays as read, padding kept; otherwise it is trimmed
        // and the unit goes on a second line.
        QCOMPARE(heading, scale == 0 ? QStringLiteral(" To age 70") : QStringLiteral("To age 70\n") + unit);
        QCOMPARE(display.title(shown.quantity()), QStringLiteral("Dose Coefficients (%1)").arg(unit));
        // The captions as shown carry the scaled unit in place of the set's.
        QCOMPARE(display.shownCaptions(captions)[3],
                 QStringLiteral("Quantity: Equivalent and effective dose per unit intake   Unit: ") + unit);

        // An intake adds the doses as the last column; a new grid keeps it.
        QVERIFY(display.setIntake(QStringLiteral("10 kBq")));
        QCOMPARE(shown.columnCount(), 3);
        QCOMPARE(shown.doseColumn(), 2);
        // 10 kBq x 6.7E-09 = 6.7E-05 in the set's own quantity, whatever the scale: the dose does
        // not follow the coefficient unit.
        QCOMPARE(shown.index(2, 2).data().toString().trimmed(), QStringLiteral("6.7E-05"));
        QCOMPARE(shown.index(1, 2).data().toString().trimmed(), QStringLiteral("n/a"));
        // The dose heading names Sv or Gy, the first two letters of the unit field.
        QCOMPARE(shown.headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Dose\n%1").arg(unitField.left(2)));
        QVERIFY(shown.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString().contains("10 kBq"));
        GridData next = workerGrid();
        next.cells[3][2] = QStringLiteral("   1.0E-08");
        // A new grid recomputes the dose with the intake kept: 1.0E-08 x 1E4 = 1.0E-04.
        source.setGrid(next);
        QCOMPARE(shown.index(2, 2).data().toString().trimmed(), QStringLiteral("1.0E-04"));
        QVERIFY(display.setIntake(QString()));
        QCOMPARE(shown.columnCount(), 2);
        // doseColumn() is -1 when no intake is set.
        QCOMPARE(shown.doseColumn(), -1);
    }

    // A cut value is never read as a number: not converted, no dose.
    void aCutValueStandsAsWritten()
    {
        ResultTableModel source;
        ValueDisplay display;
        ShownTableModel shown(source, kWorker, display);
        GridData cut = workerGrid();
        // The value ends its exponent at a single digit, so it matches no value in the grid as the
        // engine writes it.
        cut.cells[3][2] = QStringLiteral("   6.7E-0");
        source.setGrid(cut);
        display.setScale(units::CoefficientScale::MilliPerMega);
        QVERIFY(display.setIntake(QStringLiteral("1 MBq")));
        // The text is shown untouched, padding kept, though the scale is milli per mega.
        QCOMPARE(shown.index(2, 1).data().toString(), QStringLiteral("   6.7E-0"));
        // The dose cell repeats the cut text rather than holding a product.
        QCOMPARE(shown.index(2, 2).data().toString().trimmed(), QStringLiteral("6.7E-0"));
        // With the effective dose cut there is no ALI or DAC.
        QVERIFY(display.annualLimitText(kWorker, cut).isEmpty());
    }

    // Ctrl+C, Copy with set and Copy Set carry the unit shown, the intake
    // and a worker's ALI and DAC.
    void copiesCarryTheUnit()
    {
        ValueDisplay display;
        display.setScale(units::CoefficientScale::MilliPerMega);
        QVERIFY(display.setIntake(QStringLiteral("10 kBq")));
        display.setDoseUnit(units::DoseUnit::mSv);
        // QPoint is (x, y): columns 2 and 3 of row 3, the effective dose at To age 70 and its
        // dose.
        const QList<QPoint> cells{{2, 3}, {3, 3}};
        // The copy adds the heading row and the label column for the chosen cells, trims padding
        // and names the unit in each value heading. The dose is 10 kBq x 6.7E-09 Sv/Bq = 6.7E-02
        // mSv.
        QCOMPARE(display.copiedText(kWorker, workerGrid(), cells, false),
                 QStringLiteral("Organ / tissue\tTo age 70 (mSv/MBq)\tDose (mSv)\nEffective dose\t6.7E+00\t6.7E-02\n"));
        // With the set, each caption field comes first as a name, a tab and its value. The unit,
        // intake, ALI and DAC lines follow, then the table.
        const QString withSet = display.copiedText(kWorker, workerGrid(), cells, true);
        QVERIFY2(withSet.startsWith("Nuclide\tCs-137\n"), qPrintable(withSet));
        QVERIFY2(withSet.contains("\nUnit\tmSv/MBq\nIntake\t10 kBq\nALI (Bq)\t3.0E+06\nALI (µCi)\t8.1E+01\n"
                                  "DAC (Bq/m³)\t1.2E+03\nOrgan / tissue\tTo age 70 (mSv/MBq)"),
                 qPrintable(withSet));
        // setText copies the whole set: caption lines with the unit swapped, then every column, 1
        // year included.
        const QString set = display.setText(kWorker, workerGrid());
        QVERIFY2(set.contains("Unit: mSv/MBq\nIntake\t10 kBq\n"), qPrintable(set));
        QVERIFY2(set.contains("Organ / tissue\t1 year (mSv/MBq)\tTo age 70 (mSv/MBq)\tDose (mSv)\n"
                              "Thyroid\tn/a\t6.3E+00\t6.3E-02\n"),
                 qPrintable(set));
    }

    // Both export shapes in the unit shown, with the intake's doses and the
    // worker's ALI and DAC; the plain form writes the columns of old.
    void exportCarriesTheUnit_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("valueColumn");
        QTest::addColumn<QString>("doseColumn");
        // Wide gives one row per organ with a Committed dose column; long gives one row per organ
        // and period with Value and Dose.
        QTest::newRow("one row per organ") << int(ExportShape::Wide) << "To age 70" << "Committed dose";
        QTest::newRow("one value per row") << int(ExportShape::Long) << "Value" << "Dose";
    }
    void exportCarriesTheUnit()
    {
        QFETCH(int, shape);
        QFETCH(QString, valueColumn);
        QFETCH(QString, doseColumn);
        QByteArray results = workerFile();
        QBuffer file(&results);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // countSets indexes the file, and writeCsv reads the set back through that index.
        const CountOutcome counted = countSets(file, 1 << 16);
        QCOMPARE(counted.count, 1);

        ValueDisplay display;
        // Old units with a µCi intake and a mrem dose unit put a conversion on all three.
        display.setScale(units::CoefficientScale::OldUnits);
        QVERIFY(display.setIntake(QStringLiteral("2 uCi")));
        display.setDoseUnit(units::DoseUnit::mrem);
        QByteArray csv;
        QBuffer out(&csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // exportForm(true) adds the display's unit, intake and limits; the call without it below
        // writes the plain form.
        QCOMPARE(writeCsv(file, counted.index, 1, 1, ExportShape(shape), out, display.exportForm(true)),
                 ExportStatus::Written);
        const QList<QStringList> rows = records(csv);
        const QStringList header = rows.value(0);
        // Every added column must appear, wherever the shape places it.
        for (const QString& c : {QStringLiteral("Unit"), QStringLiteral("Intake"), QStringLiteral("Dose unit"),
                                 QStringLiteral("ALI (Bq)"), QStringLiteral("ALI (µCi)"),
                                 QStringLiteral("DAC (Bq/m³)"), valueColumn, doseColumn}) {
            QVERIFY2(header.contains(c), qPrintable(c));
        }
        QCOMPARE(header.last(), QStringLiteral("Source"));
        bool effective = false;
        for (const QStringList& row : rows.mid(1)) {
            // Each record is as long as the header, so an empty field is written for every n/a.
            QCOMPARE(row.size(), header.size());
            QCOMPARE(row[header.indexOf("Unit")], QStringLiteral("rem/µCi"));
            QCOMPARE(row[header.indexOf("Intake")], QStringLiteral("2 µCi"));
            QCOMPARE(row[header.indexOf("Dose unit")], QStringLiteral("mrem"));
            QCOMPARE(row[header.indexOf("ALI (Bq)")], QStringLiteral("3.0E+06"));
            QCOMPARE(row[header.indexOf("DAC (Bq/m³)")], QStringLiteral("1.2E+03"));
            const QString organ = row[header.indexOf(shape == int(ExportShape::Wide) ? "Organ / tissue" : "Organ")];
            // Long rows count only at To age 70; the 1 year rows hold n/a here and so stay empty.
            const bool committed = shape == int(ExportShape::Wide) || row[header.indexOf("Period")] == "To age 70";
            if (organ == "ET1" || !committed) {
                QVERIFY(row[header.indexOf(valueColumn)].isEmpty());
                QVERIFY(row[header.indexOf(doseColumn)].isEmpty());
            } else if (organ == "Effective dose") {
                // 6.7E-09 Sv/Bq x 100 x 3.7E4 = 2.479E-02 rem/uCi; x 2 uCi = 4.958E-02 rem = 49.58 mrem.
                QCOMPARE(row[header.indexOf(valueColumn)], QStringLiteral("2.5E-02"));
                QCOMPARE(row[header.indexOf(doseColumn)], QStringLiteral("5.0E+01"));
                effective = true;
            }
        }
        // The effective-dose row must have been met, so an export with no such row cannot pass.
        QVERIFY(effective);

        // Plain: the export's columns of old, the values as written.
        QByteArray plain;
        QBuffer plainOut(&plain);
        QVERIFY(plainOut.open(QIODevice::WriteOnly));
        QCOMPARE(writeCsv(file, counted.index, 1, 1, ExportShape(shape), plainOut), ExportStatus::Written);
        const QStringList plainHeader = records(plain).value(0);
        QVERIFY(!plainHeader.contains("Intake") && !plainHeader.contains("ALI (Bq)"));
        // The plain form writes the engine's value unscaled.
        QVERIFY(plain.contains(",6.7E-09,"));
    }

    // A worker's set has an ALI by either route, a DAC only when breathed in:
    // the value bar's text, Copy with set and both export shapes agree.
    void dacOnlyForInhalation_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("hasDac");
        QTest::newRow("inhalation") << "Route: Inhalation   AMAD: 5.0 microns" << true;
        QTest::newRow("ingestion") << "Route: Ingestion" << false;
    }
    void dacOnlyForInhalation()
    {
        QFETCH(QString, route);
        QFETCH(bool, hasDac);
        auto captions = kWorker;
        // Only the route changes; the subject stays a worker.
        captions[1] = QStringLiteral("Subject: Adult Worker   ") + route;
        ValueDisplay display;
        const QString bar = display.annualLimitText(captions, workerGrid());
        QVERIFY2(bar.startsWith("ALI 3.0E+06 Bq (8.1E+01 µCi)"), qPrintable(bar));
        // Ingestion still gives the same 3.0E+06 Bq ALI, but no DAC.
        QCOMPARE(bar.contains("DAC"), hasDac);
        const QString withSet = display.copiedText(captions, workerGrid(), {{2, 3}}, true);
        QVERIFY2(withSet.contains("ALI (Bq)\t3.0E+06\n"), qPrintable(withSet));
        QCOMPARE(withSet.contains("DAC"), hasDac);

        QByteArray results = workerFile(captions);
        QBuffer file(&results);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const CountOutcome counted = countSets(file, 1 << 16);
        for (const ExportShape shape : {ExportShape::Wide, ExportShape::Long}) {
            QByteArray csv;
            QBuffer out(&csv);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(writeCsv(file, counted.index, 1, 1, shape, out, display.exportForm(true)),
                     ExportStatus::Written);
            const QList<QStringList> rows = records(csv);
            const auto ali = rows.value(0).indexOf(QStringLiteral("ALI (Bq)"));
            const auto dac = rows.value(0).indexOf(QStringLiteral("DAC (Bq/m³)"));
            // Both columns are present in either export; for ingestion the DAC field is empty on
            // each row.
            QVERIFY(ali > 0 && dac > 0);
            for (const QStringList& row : rows.mid(1)) {
                QCOMPARE(row[ali], QStringLiteral("3.0E+06"));
                QCOMPARE(row[dac], hasDac ? QStringLiteral("1.2E+03") : QString());
            }
        }
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestValueDisplay)
#include "test_valuedisplay.moc"
