#include "results/valuedisplay.h"

#include <QSignalSpy>
#include <QTest>

using namespace kvor::results;
namespace units = kvor::results::units;

namespace {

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
    g.cells = {{" Organ / tissue             ", "    1 year", " To age 70"},
               {" Thyroid                    ", "       n/a", "   6.3E-09"},
               {" ET1                        ", "       n/a", "       n/a"},
               {" Effective dose             ", "       n/a", "   6.7E-09"}};
    return g;
}

} // namespace

class TestValueDisplay : public QObject
{
    Q_OBJECT

private slots:
    void valuesInTheUnitChosen()
    {
        ValueDisplay display;
        QSignalSpy changed(&display, &ValueDisplay::changed);
        display.setScale(units::CoefficientScale::MilliPerMega);
        QCOMPARE(changed.size(), 1);
        const GridData shown = display.shownGrid(workerGrid(), units::DoseQuantity::Sievert);
        QCOMPARE(shown.cols, 3);
        QCOMPARE(shown.cells[0], workerGrid().cells[0]); // headings and labels as read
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
        QCOMPARE(shown.cols, 4);
        QCOMPARE(shown.cells[0][3].trimmed(), QStringLiteral("Dose (mSv)"));
        QCOMPARE(shown.cells[1][3].trimmed(), QStringLiteral("6.3E-02"));
        QCOMPARE(shown.cells[2][3].trimmed(), QStringLiteral("n/a"));
        QCOMPARE(shown.cells[3][3].trimmed(), QStringLiteral("6.7E-02"));

        // A bad intake keeps the one shown and says why.
        const auto refused = display.setIntake(QStringLiteral("0 Bq"));
        QVERIFY(!refused);
        QVERIFY(display.intake());
        QVERIFY(display.setIntake(QString()));
        QCOMPARE(display.shownGrid(workerGrid(), units::DoseQuantity::Sievert).cols, 3);
    }

    void annualLimitOfAWorker()
    {
        ValueDisplay display;
        QCOMPARE(display.annualLimitText(kWorker, workerGrid()),
                 QStringLiteral("ALI 3.0E+06 Bq (8.1E+01 µCi)   DAC 1.2E+03 Bq/m³"));
        display.setLimitSv(QStringLiteral("0.05"));
        QVERIFY(display.annualLimitText(kWorker, workerGrid()).startsWith("ALI 7.5E+06 Bq"));
        display.setLimitSv(QStringLiteral("nonsense"));
        QCOMPARE(display.limitSv(), QStringLiteral("0.02"));

        auto publicSet = kWorker;
        publicSet[1] = QStringLiteral("Subject: Public   Age at intake: Adult   Route: Inhalation");
        QVERIFY(display.annualLimitText(publicSet, workerGrid()).isEmpty());
        GridData none = workerGrid();
        none.cells[3][2] = QStringLiteral("       n/a");
        QVERIFY(display.annualLimitText(kWorker, none).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestValueDisplay)
#include "test_valuedisplay.moc"
