/*
 * Checks that kvor::describeCommandLine turns one request command line into six labelled lines
 * (nuclide, subjects, routes, periods, organs, unit), and that any line it does not recognise, the
 * empty one included, comes back as a fixed prefix with the line repeated unchanged. Each data row
 * pairs an input line with the whole expected text, which QTEST compares in one piece.
 */
#include "request/linewords.h"

#include <QTest>

class TestLineWords : public QObject
{
    Q_OBJECT
private slots:
    void describesEveryAspect_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        // Every option at its broadest: OCCU alone gives the adult worker, INHL and INGT give both
        // routes joined by a semicolon, and TEN with FULL give the whole period and organ sets.
        QTest::newRow("worker, 1 micron, all")
            << "Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL"
            << "Nuclide: Co-60\n"
               "Subjects: adult worker\n"
               "Routes: inhalation, aerosol size (AMAD) 1.0 microns; ingestion\n"
               "Periods: all ten integration periods\n"
               "Organs: the standard set of organs and tissues\n"
               "Unit: sievert (Sv)";
        // CSTP and CSTO are read by position. The 1s of CSTP at places 2 and 10 name the periods 7
        // days and To age 70 years. Those of CSTO at places 22 and 35 of its 35 name Lungs and
        // Effective dose. NINGT leaves ingestion out of Routes, and AGE(A,I,B) becomes Adult, 1
        // year old and 3 month old.
        QTest::newRow("custom everything, Gy")
            << "I-131 INHL NINGT SIZE(0.3,1.0) OCCU ENVI AGE(A,I,B) CSTP(0,1,0,0,0,0,0,0,0,1) UNIT(GY) "
               "CSTO(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1)"
            << "Nuclide: I-131\n"
               "Subjects: adult worker and members of the public aged Adult, 1 year old and 3 month old\n"
               "Routes: inhalation, aerosol size (AMAD) 0.3 and 1.0 microns\n"
               "Periods: 7 days and To age 70 years\n"
               "Organs: Lungs and Effective dose\n"
               "Unit: gray (Gy)";
        // With NINHL no size is mentioned and ingestion is the only route. FIVE and PART each have
        // their own fixed wording instead of a list.
        QTest::newRow("ingestion only, five, with wT")
            << "Sr-90 NINHL INGT ENVI AGE(Y) FIVE UNIT(SV) PART"
            << "Nuclide: Sr-90\n"
               "Subjects: members of the public aged 15 year old\n"
               "Routes: ingestion\n"
               "Periods: five (to 7 d, 30 d, 1 y, 10 y and to age 70 y)\n"
               "Organs: the organs and tissues with tissue weighting factors\n"
               "Unit: sievert (Sv)";
        // SIZE(ALL) reads as all ten sizes, and an empty AGE() is stated as no age chosen rather
        // than left as an empty list.
        QTest::newRow("all sizes, public without age")
            << "H-3 INHL INGT SIZE(ALL) ENVI AGE() TEN UNIT(GY) FULL"
            << "Nuclide: H-3\n"
               "Subjects: members of the public (no age chosen)\n"
               "Routes: inhalation, all ten aerosol sizes; ingestion\n"
               "Periods: all ten integration periods\n"
               "Organs: the standard set of organs and tissues\n"
               "Unit: gray (Gy)";
        // The name part is repeated as typed, lower case and inner blank included, so the first
        // blank does not end the nuclide.
        QTest::newRow("name as typed, blanks kept")
            << "co 60 INHL INGT SIZE(5.0) OCCU TEN UNIT(SV) FULL"
            << "Nuclide: co 60\n"
               "Subjects: adult worker\n"
               "Routes: inhalation, aerosol size (AMAD) 5.0 microns; ingestion\n"
               "Periods: all ten integration periods\n"
               "Organs: the standard set of organs and tissues\n"
               "Unit: sievert (Sv)";
        // An unknown option set is not partly described: the whole line is echoed after the prefix
        // and a newline.
        QTest::newRow("not ours")
            << "Co-60 SOMETHING ELSE"
            << "A command line of a form this program does not write:\nCo-60 SOMETHING ELSE";
        // An empty line leaves only the prefix and its newline.
        QTest::newRow("empty") << ""
                               << "A command line of a form this program does not write:\n";
    }
    void describesEveryAspect()
    {
        QFETCH(QString, line);
        // QTEST compares with the row's "words" column and shows both texts on a mismatch.
        QTEST(kvor::describeCommandLine(line), "words");
    }
};

QTEST_MAIN(TestLineWords)
#include "test_linewords.moc"
