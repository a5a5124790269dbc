/*
 * Checks how the engine's four header lines are read into SetFields: parseSetFields splits each
 * line into key and value pairs with parsePairs, maps keys to SetField values, and offers the
 * result through value and pairs. A line that is not wholly made of pairs yields none, so it stays
 * plain text. Further tests cover fieldOfKey, the age text turned into years for sorting, and the
 * number read from the start of a value such as an AMAD.
 */
#include "results/setfields.h"

#include <QTest>

using namespace kvor::results;

namespace {
using Expected = QList<std::pair<SetField, QString>>;
}

class TestSetFields : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the four lines as the engine writes them and a list of fields to check;
    // fields a row does not list are not checked in it.
    void fieldsOfTheEnginesSets_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Expected>("expected");

        // Pairs are split on runs of blanks, so Quantity keeps a value with single spaces inside
        // it and Unit begins after the three blanks.
        const QString quantity =
            QStringLiteral("Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq");
        // A dash stands for no value: Chemical form: - reads as an empty string, as does a field
        // the lines never name, such as Age for a worker or NoValues here.
        QTest::newRow("worker inhalation")
            << QStringList{"Nuclide: Cs-137   Element: Caesium   Half-life: 30.0y",
                           "Subject: Adult Worker   Route: Inhalation   AMAD: 5.0 microns",
                           "Absorption type: F   Chemical form: -   Gut transfer factor f1: 1.0", quantity}
            << Expected{{SetField::Nuclide, "Cs-137"},
                        {SetField::Element, "Caesium"},
                        {SetField::HalfLife, "30.0y"},
                        {SetField::Subject, "Adult Worker"},
                        {SetField::Age, ""},
                        {SetField::Route, "Inhalation"},
                        {SetField::Amad, "5.0 microns"},
                        {SetField::AbsorptionType, "F"},
                        {SetField::ChemicalForm, ""},
                        {SetField::F1, "1.0"},
                        {SetField::Quantity, "Equivalent and effective dose per unit intake"},
                        {SetField::Unit, "Sv/Bq"},
                        {SetField::NoValues, ""}};
        // Ingestion lines carry no AMAD, so Amad is empty; Absorption type: - also reads as empty.
        QTest::newRow("worker ingestion")
            << QStringList{"Nuclide: I-131   Element: Iodine   Half-life: 8.02d",
                           "Subject: Adult Worker   Route: Ingestion",
                           "Absorption type: -   Chemical form: -   Gut transfer factor f1: 1.0", quantity}
            << Expected{{SetField::Subject, "Adult Worker"},
                        {SetField::Route, "Ingestion"},
                        {SetField::Amad, ""},
                        {SetField::AbsorptionType, ""},
                        {SetField::F1, "1.0"}};
        // The public lines add Age at intake between Subject and Route.
        QTest::newRow("public inhalation, one year")
            << QStringList{"Nuclide: Co-60   Element: Cobalt   Half-life: 5.27y",
                           "Subject: Public   Age at intake: 1 year old   Route: Inhalation   AMAD: 1.0 "
                           "microns",
                           "Absorption type: M   Chemical form: -   Gut transfer factor f1: 0.1", quantity}
            << Expected{{SetField::Subject, "Public"},   {SetField::Age, "1 year old"},
                        {SetField::Route, "Inhalation"}, {SetField::Amad, "1.0 microns"},
                        {SetField::AbsorptionType, "M"}, {SetField::F1, "0.1"}};
        QTest::newRow("public ingestion, three months, vapour")
            << QStringList{"Nuclide: H-3   Element: Hydrogen   Half-life: 12.3y",
                           "Subject: Public   Age at intake: 3 month old   Route: Ingestion",
                           "Absorption type: -   Chemical form: OBT   Gut transfer factor f1: 1.0", quantity}
            << Expected{{SetField::Age, "3 month old"},
                        {SetField::Route, "Ingestion"},
                        {SetField::ChemicalForm, "OBT"}};
        // The fourth line may hold No values and Warning in place of Quantity and Unit; then Unit
        // is empty, and F1 reads empty from its dash.
        QTest::newRow("no values, with the table's warning")
            << QStringList{"Nuclide: Co-60   Element: Cobalt   Half-life: 5.27y",
                           "Subject: Public   Age at intake: Adult   Route: Inhalation   AMAD: 1.0 microns",
                           "Absorption type: -   Chemical form: -   Gut transfer factor f1: -",
                           "No values: dose.csv line 12: not a number   Warning: dose.csv changed or damaged"}
            << Expected{{SetField::NoValues, "dose.csv line 12: not a number"},
                        {SetField::Warning, "dose.csv changed or damaged"},
                        {SetField::Unit, ""},
                        {SetField::F1, ""}};
        // Blank second and third lines are allowed, and a further pair, n/a in part, may follow
        // Unit on the quantity line.
        QTest::newRow("values in part")
            << QStringList{"Nuclide: Co-60   Element: Cobalt   Half-life: 5.27y", "", "",
                           quantity + "   n/a in part: dose.csv line 3: too many fields"}
            << Expected{{SetField::Unit, "Sv/Bq"}, {SetField::NotInPart, "dose.csv line 3: too many fields"}};
    }

    void fieldsOfTheEnginesSets()
    {
        QFETCH(QStringList, lines);
        QFETCH(Expected, expected);
        const SetFields fields = parseSetFields(lines[0], lines[1], lines[2], lines[3]);
        for (const auto& [field, value] : expected) {
            QCOMPARE(fields.value(field), value);
        }
    }

    void badLinesStayText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("pairs");

        QTest::newRow("a notice") << "This command line could not be read." << 0;
        QTest::newRow("one pair of a notice") << "Command line 1: Cs-137 INHL INGT" << 1;
        QTest::newRow("a pair beside plain words") << "Nuclide: Co-60   just words" << 0;
        QTest::newRow("a colon inside a word") << "Time: 12:30   Place: here" << 2;
        // A pair needs a blank after its colon, so Nuclide:Co-60 gives nothing.
        QTest::newRow("no blank after the colon") << "Nuclide:Co-60" << 0;
        // An empty value still counts as a pair, so this line gives two.
        QTest::newRow("empty value") << "Nuclide:   Element: Cobalt" << 2;
        QTest::newRow("only blanks") << "      " << 0;
        // Characters above 127 stay part of the values rather than breaking the line.
        QTest::newRow("latin-1 above 127") << QString::fromLatin1("Nuclide: \xb5\xe9   Element: \xff") << 2;
        QTest::newRow("a colon alone") << ":" << 0;
    }

    void badLinesStayText()
    {
        QFETCH(QString, line);
        QFETCH(int, pairs);
        QCOMPARE(parsePairs(line).size(), pairs);
    }

    // A key met twice on one line leaves its field empty rather than taking either value, yet both
    // pairs stay in pairs, giving three with Route.
    void aFieldNamedTwiceIsEmpty()
    {
        const SetFields fields =
            parseSetFields("Nuclide: Co-60   Nuclide: Cs-137", "Route: Ingestion", "", "");
        QCOMPARE(fields.value(SetField::Nuclide), QString());
        QCOMPARE(fields.value(SetField::Route), QStringLiteral("Ingestion"));
        QCOMPARE(fields.pairs.size(), 3);
    }

    // Each line holds 10,485,760 characters; the first gives one pair holding its whole value, and
    // the second, with no colon, gives none.
    void aVeryLongLineIsReadWhole()
    {
        const QString value(10 * 1024 * 1024, u'x');
        const SetFields fields = parseSetFields("Nuclide: " + value, QString(10 * 1024 * 1024, u'y'), "", "");
        QCOMPARE(fields.value(SetField::Nuclide).size(), value.size());
        QCOMPARE(fields.pairs.size(), 1);
    }

    // Short keys such as age, Type, size and F1 reach their fields; an unknown key gives an empty
    // optional, compared here as -1.
    void keysReachTheirFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("field");
        QTest::newRow("age") << "age" << int(SetField::Age);
        QTest::newRow("Type") << "Type" << int(SetField::AbsorptionType);
        QTest::newRow("size") << "size" << int(SetField::Amad);
        QTest::newRow("f1") << "F1" << int(SetField::F1);
        QTest::newRow("unknown") << "colour" << -1;
    }

    void keysReachTheirFields()
    {
        QFETCH(QString, key);
        QFETCH(int, field);
        const auto found = fieldOfKey(key);
        QCOMPARE(found ? int(*found) : -1, field);
    }

    // Each age must be strictly below the next, so 3 month old sorts before 1 year old and Adult
    // comes last; a text that is no age gives an empty optional.
    void agesSortFromTheYoungest()
    {
        const QStringList ages{"3 month old", "1 year old",  "5 year old",
                               "10 year old", "15 year old", "Adult"};
        for (qsizetype i = 1; i < ages.size(); ++i) {
            // QVERIFY2 prints the later age of the pair that fails.
            QVERIFY2(*ageInYears(ages[i - 1]) < *ageInYears(ages[i]), qPrintable(ages[i]));
        }
        QVERIFY(!ageInYears(u"none"));
    }

    // leadingNumber reads the number at the start of a text and ignores the rest: 1.0 microns
    // gives 1.0, and 1E, with its exponent cut off, still gives 1 from the digit before the E;
    // text with no leading number gives an empty optional.
    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("amad") << "1.0 microns" << 1.0 << true;
        QTest::newRow("exponent") << "2.5E-3" << 0.0025 << true;
        QTest::newRow("cut exponent") << "1E" << 1.0 << true;
        QTest::newRow("words") << "Adult" << 0.0 << false;
    }

    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, isNumber);
        const auto n = leadingNumber(text);
        QCOMPARE(bool(n), isNumber);
        if (n) {
            QCOMPARE(*n, value);
        }
    }
};

// No application object is created, since the parsing functions need none.
QTEST_APPLESS_MAIN(TestSetFields)
#include "test_setfields.moc"
