/*
 * Checks the conversions applied to result cells: a per-Bq coefficient shown in other coefficient
 * units, an intake turned into a committed dose, typed intakes and annual limits parsed, ALI and
 * DAC derived, and decimals parsed and written back exactly. Most tests are data-driven: a _data
 * slot adds rows, and the slot of the same name fetches each row's columns and compares text
 * exactly. Leading blanks and the count of significant figures are therefore part of each expected
 * result. A cell that is not a whole number in the engine's form passes through unchanged. One
 * test reads the shipped table to tie the hand-worked ALI to the table's own coefficient.
 */
#include "results/doseunits.h"

#include <QFile>
#include <QTest>

using namespace kvor::results::units;

// Each private slot is a test, and a slot ending in _data feeds rows to the slot of the same name.
class TestDoseUnits : public QObject
{
    Q_OBJECT

private slots:
    // Every expected figure was worked out by hand from the exact factors
    // 1 Sv = 100 rem and 1 uCi = 3.7E4 Bq.
    void coefficientInEachUnit_data()
    {
        // The cell text is given with its leading blanks, because a converted value must keep the
        // cell's width.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Sv/Bq as held") << "   6.7E-09" << "Sv/Bq" << "   6.7E-09";
        // Sv/Bq to mSv/MBq multiplies by 1E3 x 1E6 = 1E9, so 6.7E-09 becomes 6.7E+00 and the three
        // leading blanks stay.
        QTest::newRow("mSv/MBq") << "   6.7E-09" << "mSv/MBq" << "   6.7E+00";
        // uSv/kBq has the same factor, 1E6 x 1E3 = 1E9.
        QTest::newRow("uSv/kBq") << "   6.7E-09" << "uSv/kBq" << "   6.7E+00";
        // The micro sign is read as the same prefix as u.
        QTest::newRow("micro sign") << "6.7E-09" << "µSv/kBq" << "6.7E+00";
        QTest::newRow("rem/uCi 6.7E-9 x 3.7E6 = 0.02479") << "6.7E-09" << "rem/uCi" << "2.5E-02";
        // 2.5E-9 x 3.7E6 is exactly 9.25E-3. The expected text fixes a tie at one half to round
        // up, giving 9.3E-03.
        QTest::newRow("rem/uCi exact half rounds up: 9.25E-3") << "2.5E-09" << "rem/uCi" << "9.3E-03";
        // 2.7E-9 x 3.7E6 = 9.99E-3, and rounding to two figures carries into the exponent, so the
        // result is written 1.0E-02.
        QTest::newRow("rem/uCi carries: 9.99E-3") << "2.7E-09" << "rem/uCi" << "1.0E-02";
        // The count of figures follows the cell: 9.99E-9 x 3.7E6 = 3.6963E-2 keeps three figures,
        // giving 3.70E-02.
        QTest::newRow("three figures kept") << "9.99E-09" << "rem/uCi" << "3.70E-02";
        QTest::newRow("Gy/Bq as held") << "1.2E-10" << "Gy/Bq" << "1.2E-10";
        // 1.2E-10 Gy/Bq x 1E9 = 1.2E-01 mGy/MBq, the same factor as for sieverts.
        QTest::newRow("mGy/MBq") << "1.2E-10" << "mGy/MBq" << "1.2E-01";
        // rad/µCi uses the rem/uCi factor, 100 x 3.7E4 = 3.7E6: 1.0E-9 x 3.7E6 = 3.7E-03.
        QTest::newRow("rad/uCi") << "1.0E-09" << "rad/µCi" << "3.7E-03";
        // 1 Sv/Bq = 1E5 mrem/Bq, 1 pCi = 0.037 Bq: 6.7E-9 x 1E5 x 0.037 = 2.479E-5.
        QTest::newRow("mrem/pCi 6.7E-9 x 3.7E3 = 2.479E-5") << "6.7E-09" << "mrem/pCi" << "2.5E-05";
        // 1.23E-8 x 3.7E3 = 4.551E-5. Three figures give 4.55E-05, and the cell's width is kept.
        QTest::newRow("mrem/pCi three figures") << "   1.23E-08" << "mrem/pCi" << "   4.55E-05";
        QTest::newRow("mrad/pCi 1E-9 x 3.7E3") << "1.0E-09" << "mrad/pCi" << "3.7E-06";
        // Only a whole number in the engine's form is a value; the rest stands as written.
        QTest::newRow("no exponent") << "0.00012" << "mSv/MBq" << "0.00012";
        QTest::newRow("cut after a point") << "        1." << "mSv/MBq" << "        1.";
        QTest::newRow("cut at the exponent") << "      1.2E" << "rem/uCi" << "      1.2E";
        QTest::newRow("cut inside the exponent") << "    1.2E-0" << "mSv/MBq" << "    1.2E-0";
        // Text that is not a number, and the empty cell, come back unchanged whatever the unit.
        QTest::newRow("n/a stays") << "       n/a" << "mSv/MBq" << "       n/a";
        QTest::newRow("empty stays") << "" << "rem/uCi" << "";
        QTest::newRow("wider than the cell") << "1.0E-09" << "rem/uCi" << "3.7E-03";
    }
    // The unit is looked up by name first, and the row fails if the name is refused. The
    // conversion itself takes only the unit's scale.
    void coefficientInEachUnit()
    {
        QFETCH(QString, cell);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        const auto u = coefficientUnitOfName(unit);
        QVERIFY(u);
        QCOMPARE(convertCoefficient(cell, u->scale), expected);
    }

    // The rows show the matching rule: the base unit's letters may be in any case, but prefix
    // letters must match exactly, so milli and mega, or pico and peta, stay apart.
    void unitNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // empty: not a unit
        QTest::newRow("as written") << "mSv/MBq" << "mSv/MBq";
        QTest::newRow("mbq is not MBq") << "msv/mbq" << "";
        QTest::newRow("prefix case matters") << "MSv/mBq" << "";
        // The name shown is rebuilt in one spelling: u becomes the micro sign, and the base unit
        // and Bq get their usual case.
        QTest::newRow("lower-case base, prefixes kept") << "usv/kBQ" << "µSv/kBq";
        QTest::newRow("micro sign") << "µGy/kBq" << "µGy/kBq";
        QTest::newRow("old units") << "REM/uCi" << "rem/µCi";
        QTest::newRow("rad") << "rad/uCi" << "rad/µCi";
        QTest::newRow("mrem/pCi") << "mrem/pci" << "mrem/pCi";
        QTest::newRow("pico is not peta") << "mrem/PCi" << "";
        // Each part of mSv/Bq is valid alone, but the pair is not one of the known units, so it is
        // refused.
        QTest::newRow("mixed scale") << "mSv/Bq" << "";
        QTest::newRow("non-ASCII") << "Зв/Бк" << "";
        // Blanks around the name are ignored.
        QTest::newRow("blanks around") << " Sv/Bq " << "Sv/Bq";
    }
    void unitNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const auto u = coefficientUnitOfName(typed);
        // A refused name maps to an empty string, so the one column covers both outcomes. The
        // shown name comes from the unit's scale and quantity, not from the text typed.
        QCOMPARE(u ? coefficientUnitName(u->scale, u->quantity) : QString(), shown);
    }

    void doseFromAnIntake_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("intake");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        // Cs-137, adult worker, inhalation type F: 6.7E-09 Sv/Bq.
        QTest::newRow("10 kBq in mSv") << "6.7E-09" << "10kBq" << "mSv" << "6.7E-02";
        QTest::newRow("10 kBq in uSv") << "6.7E-09" << "10 kBq" << "uSv" << "6.7E+01";
        // 6.7E-05 Sv x 100 rem/Sv = 6.7E-03 rem. In mrem the same dose is 6.7E+00.
        QTest::newRow("10 kBq in rem") << "6.7E-09" << "10 kBq" << "rem" << "6.7E-03";
        QTest::newRow("10 kBq in mrem") << "6.7E-09" << "10 kBq" << "mrem" << "6.7E+00";
        // 3.7E4 Bq x 6.7E-9 Sv/Bq = 2.479E-4 Sv, which two figures round to 2.5E-04.
        QTest::newRow("1 uCi = 3.7E4 Bq, in Sv") << "6.7E-09" << "1 uCi" << "Sv" << "2.5E-04";
        QTest::newRow("1 uCi in mrem") << "6.7E-09" << "1 µCi" << "mrem" << "2.5E+01";
        // 37 Bq x 6.7E-9 = 2.479E-7 Sv = 0.2479 uSv, written 2.5E-01.
        QTest::newRow("1 nCi = 37 Bq, in uSv") << "6.7E-09" << "1 nCi" << "uSv" << "2.5E-01";
        // 2.5E6 Bq x 1.4E-8 Sv/Bq = 3.5E-2 Sv.
        QTest::newRow("2.5 MBq ingested, Sv") << "1.4E-08" << "2.5 MBq" << "Sv" << "3.5E-02";
        // 1 pCi = 0.037 Bq: 1000 pCi = 37 Bq; x 6.7E-9 = 2.479E-7 Sv = 2.479E-2 mrem.
        QTest::newRow("1000 pCi in mrem") << "6.7E-09" << "1000 pCi" << "mrem" << "2.5E-02";
        // 0.037 Bq x 6.7E-9 = 2.479E-10 Sv = 2.479E-4 uSv.
        QTest::newRow("1 pCi in uSv") << "6.7E-09" << "1 pCi" << "uSv" << "2.5E-04";
        // 1 mCi = 3.7E7 Bq: x 6.7E-9 = 0.2479 Sv.
        QTest::newRow("1 mCi in Sv") << "6.7E-09" << "1 mCi" << "Sv" << "2.5E-01";
        // 2 GBq x 1.4E-8 = 28 Sv = 2.8E4 mSv.
        QTest::newRow("2 GBq in mSv") << "1.4E-08" << "2 GBq" << "mSv" << "2.8E+04";
        // 2E3 Bq x 1.3E-8 Sv/Bq = 2.6E-5 Sv = 26 uSv, so an exponent is accepted in the amount.
        QTest::newRow("exponent in the amount") << "1.3E-08" << "2E3 Bq" << "uSv" << "2.6E+01";
        // With 1 Bq and Sv the factor is one, so the cell comes back with its width unchanged.
        QTest::newRow("cell width kept") << "   1.3E-08" << "1 Bq" << "Sv" << "   1.3E-08";
        QTest::newRow("n/a stays") << "       n/a" << "10 kBq" << "mSv" << "       n/a";
        QTest::newRow("cut value stays") << "      6.7E" << "10 kBq" << "mSv" << "      6.7E";
    }
    void doseFromAnIntake()
    {
        QFETCH(QString, cell);
        QFETCH(QString, intake);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        // parseIntake's result tests true on success and carries reasons on failure. The reasons
        // are joined into the failure message so a refused row shows why.
        const auto parsed = parseIntake(intake);
        QVERIFY2(parsed, qPrintable(parsed.reasons().join(u' ')));
        const auto dose = doseUnitOfName(unit);
        QVERIFY(dose);
        QCOMPARE(doseFromIntake(cell, parsed.value(), *dose), expected);
    }

    void badIntakes_data()
    {
        QTest::addColumn<QString>("intake");
        QTest::addColumn<QString>("named"); // a word the reason must hold
        // Zero and negative amounts are refused with the same wording.
        QTest::newRow("zero") << "0 Bq" << "more than 0";
        QTest::newRow("negative") << "-5 kBq" << "more than 0";
        // The upper bound is applied after conversion to Bq: 1E15 uCi = 3.7E19 Bq, which is above
        // 1E18.
        QTest::newRow("absurd") << "1E+300 Bq" << "1E+18";
        QTest::newRow("absurd in uCi") << "1E+15 uCi" << "1E+18";
        QTest::newRow("no unit") << "10" << "no unit";
        QTest::newRow("no amount") << "kBq" << "amount";
        QTest::newRow("empty") << "" << "amount";
        QTest::newRow("unknown unit") << "10 furlongs" << "furlongs";
        QTest::newRow("milli is not mega") << "10 mBq" << "mBq";
        QTest::newRow("pico is not peta") << "10 PCi" << "PCi";
        QTest::newRow("giga is written G") << "10 gBq" << "gBq";
        QTest::newRow("absurd in mCi: 3.7E18 Bq") << "1E+11 mCi" << "1E+18";
        // Non-ASCII unit letters and digits are not read as units or numbers.
        QTest::newRow("non-ASCII unit") << "10 кБк" << "кБк";
        QTest::newRow("non-ASCII digits") << "١٠ kBq" << "amount";
    }
    void badIntakes()
    {
        QFETCH(QString, intake);
        QFETCH(QString, named);
        const auto parsed = parseIntake(intake);
        QVERIFY(!parsed);
        // Only a word in the joined reasons is checked, so the wording around it can change
        // without breaking the test.
        QVERIFY2(parsed.reasons().join(u' ').contains(named), qPrintable(parsed.reasons().join(u' ')));
    }

    void largestIntakeAccepted()
    {
        // 1E+18 Bq is the bound itself, and it is accepted.
        QVERIFY(parseIntake(u"1E+18 Bq"));
        // intakeText writes the amount as a plain decimal with a blank before the unit: 2.5E3
        // becomes 2500, and uCi becomes µCi.
        QCOMPARE(intakeText(parseIntake(u"2.5E3Bq").value()), QStringLiteral("2500 Bq"));
        QCOMPARE(intakeText(parseIntake(u"0.5 uCi").value()), QStringLiteral("0.5 µCi"));
    }

    // The dose limit as typed in the viewer: Sv, above 0 and at most 1.
    void annualLimitTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("limit"); // empty: refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("20 mSv") << "0.02" << "0.02" << "";
        QTest::newRow("blanks") << " 0.05 " << "0.05" << "";
        // An accepted limit comes back as the text typed, trimmed but not reformatted, so 5E-2 and
        // 1.00 stay as they are.
        QTest::newRow("exponent") << "5E-2" << "5E-2" << "";
        QTest::newRow("1 Sv") << "1" << "1" << "";
        QTest::newRow("1.00 Sv") << "1.00" << "1.00" << "";
        // The upper bound is tight: 1.000001 Sv is already refused.
        QTest::newRow("just above 1") << "1.000001" << "" << "more than 1 Sv";
        QTest::newRow("mSv typed as Sv") << "20" << "" << "more than 1 Sv";
        // 1e400 is beyond the range of a double, and it is still reported as above 1 Sv.
        QTest::newRow("1e400") << "1e400" << "" << "more than 1 Sv";
        QTest::newRow("zero") << "0" << "" << "greater than 0";
        QTest::newRow("negative") << "-0.02" << "" << "greater than 0";
        // NaN, words and the empty string share the reason given for zero.
        QTest::newRow("NaN") << "NaN" << "" << "greater than 0";
        QTest::newRow("text") << "twenty" << "" << "greater than 0";
        QTest::newRow("empty") << "" << "" << "greater than 0";
    }
    void annualLimitTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, limit);
        QFETCH(QString, reason);
        const auto parsed = parseAnnualLimit(typed);
        // A row with an empty limit expects a refusal, and then only the reason is checked.
        QCOMPARE(parsed.ok(), !limit.isEmpty());
        if (parsed) {
            QCOMPARE(parsed.value(), limit);
        } else {
            QVERIFY2(parsed.reasons().join(u' ').contains(reason), qPrintable(parsed.reasons().join(u' ')));
        }
    }

    // ALI = 0.02 Sv / e(50), DAC = ALI / 2,400 m3, by hand:
    // 0.02 / 6.7E-09 = 2,985,074.6 Bq; / 3.7E4 = 80.68 uCi; / 2,400 = 1,243.8 Bq/m3.
    void annualLimitOnIntake_data()
    {
        QTest::addColumn<QString>("e50");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("aliBq");
        QTest::addColumn<QString>("aliMicroCurie");
        QTest::addColumn<QString>("dac");
        QTest::newRow("Cs-137 inhalation F") << "   6.7E-09" << "0.02" << "3.0E+06" << "8.1E+01" << "1.2E+03";
        // 0.02 / 1.3E-8 = 1.538E6 Bq, giving 1.5E+06. Divided by 3.7E4 that is 41.6 uCi (4.2E+01),
        // and divided by 2,400 it is 641 Bq/m3 (6.4E+02).
        QTest::newRow("Cs-137 ingestion") << "1.3E-08" << "0.02" << "1.5E+06" << "4.2E+01" << "6.4E+02";
        // 0.05 / 6.7E-9 = 7.46E6 Bq, giving 7.5E+06. That is 201.7 uCi (2.0E+02), and 3,109 Bq/m3
        // (3.1E+03).
        QTest::newRow("a limit of 50 mSv") << "6.7E-09" << "0.05" << "7.5E+06" << "2.0E+02" << "3.1E+03";
    }
    void annualLimitOnIntake()
    {
        QFETCH(QString, e50);
        QFETCH(QString, limit);
        const auto ali = annualLimit(e50, limit);
        QVERIFY(ali);
        // QTEST compares against the current row's named column without a QFETCH, so only e50 and
        // limit are fetched.
        QTEST(ali->aliBq, "aliBq");
        QTEST(ali->aliMicroCurie, "aliMicroCurie");
        QTEST(ali->dacBqPerM3, "dac");
    }

    void noLimitWithoutACoefficient()
    {
        // A coefficient of n/a, a cut value or zero gives no ALI, since the limit is divided by
        // it.
        QVERIFY(!annualLimit(QStringLiteral("       n/a"), QStringLiteral("0.02")));
        QVERIFY(!annualLimit(QStringLiteral("      6.7E"), QStringLiteral("0.02")));
        QVERIFY(!annualLimit(QStringLiteral("0.0E+00"), QStringLiteral("0.02")));
        // A limit of 0 gives no ALI either.
        QVERIFY(!annualLimit(QStringLiteral("6.7E-09"), QStringLiteral("0")));
        // annualLimitOrDefault falls back to 0.02 for a refused limit and passes a valid one
        // through.
        QCOMPARE(annualLimitOrDefault(QStringLiteral("-1")), QStringLiteral("0.02"));
        QCOMPARE(annualLimitOrDefault(QStringLiteral("0.05")), QStringLiteral("0.05"));
    }

    // The coefficient the ALI above starts from is the table's own.
    void csWorkerTypeFFromTheTable()
    {
        // KVOR_SOURCE_DIR points the test at the table in the source tree, so the test needs no
        // installed copy.
        QFile table(QStringLiteral(KVOR_SOURCE_DIR "/engine/data/dose.csv"));
        QVERIFY(table.open(QIODevice::ReadOnly));
        const QList<QByteArray> header = table.readLine().trimmed().split(',');
        // The effective-dose column is found from the header. The > 0 check fails when it is
        // missing, since indexOf then gives -1.
        const auto effective = header.indexOf("Effective dose");
        QVERIFY(effective > 0);
        QString e50;
        while (!table.atEnd()) {
            const QList<QByteArray> row = table.readLine().trimmed().split(',');
            // Rows are matched on columns 0, 1, 2 and 4 after plain comma splitting. The loop does
            // not stop at a match, so the last matching row wins.
            if (row.value(0) == "Cs-137" && row.value(1) == "Adult Worker" && row.value(2) == "inhalation" &&
                row.value(4) == "F") {
                e50 = QString::fromLatin1(row.value(effective));
            }
        }
        QCOMPARE(e50, QStringLiteral("6.7E-09"));
        const auto ali = annualLimit(e50, QString::fromLatin1(kDefaultAnnualLimitSv));
        QVERIFY(ali);
        // These are the same figures as the first row of annualLimitOnIntake_data.
        QCOMPARE(ali->aliBq, QStringLiteral("3.0E+06"));
        QCOMPARE(ali->dacBqPerM3, QStringLiteral("1.2E+03"));
    }

    void exactDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        // formatDecimal writes the significant figures as a mantissa and an exponent with at least
        // two exponent digits.
        QTest::newRow("engine form") << "6.7E-09" << "6.7E-09";
        QTest::newRow("one figure") << "3E-10" << "3E-10";
        // A trailing zero after the point counts as a figure, so 1.0 keeps two figures: 1.0E+00.
        QTest::newRow("trailing zero counts") << "1.0" << "1.0E+00";
        QTest::newRow("leading zeros do not") << "0.00012" << "1.2E-04";
        // 19 digits are cut to 18. The dropped 9 rounds ...678 up to ...679.
        QTest::newRow("long mantissa rounded to 18") << "1234567890123456789" << "1.23456789012345679E+18";
        QTest::newRow("three-digit exponent") << "1E+300" << "1E+300";
        // Zero has no significant figure and is written 0E+00.
        QTest::newRow("zero") << "0.0" << "0E+00";
    }
    void exactDecimals()
    {
        QFETCH(QString, text);
        const auto d = parseDecimal(text);
        QVERIFY(d);
        QTEST(formatDecimal(*d), "formatted");
    }
};

// No test here creates a widget, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestDoseUnits)
#include "test_doseunits.moc"
