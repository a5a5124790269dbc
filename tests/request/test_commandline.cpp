/*
 * Tests buildCommandLine() and buildViewerText(), which turn a Selection into the engine's command
 * line for a named nuclide and into the shorter text shown in the batch list. Each test starts
 * from the filled lists and the start state, changes the selection through its setters or list
 * flags, and compares whole strings. grammar() drives this from a small setup language in its data
 * rows. An incomplete selection comes back as an Incomplete result with one reason, and the
 * encoding neither shows a message nor changes the selection.
 */
#include "common/messagebox.h"
#include "request/commandline.h"
#include "request/selection.h"

#include <QTest>

using kvor::buildCommandLine;
using kvor::buildViewerText;
using kvor::MessageBox;
using kvor::Selection;

namespace {
// The Selection is parented to the test object, so Qt deletes each one along with that object;
// callers use the returned reference and never delete it.
Selection* startSelection(QObject* parent)
{
    auto* s = new Selection(parent);
    s->fillLists();
    s->applyStartState();
    return s;
}

// Leaves exactly the given indices selected in the list, first clearing all others.
void only(kvor::SelectionList& list, std::initializer_list<int> entries)
{
    list.deselectAll();
    for (int i : entries) {
        list.setSelected(i, true);
    }
}
} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void init() { MessageBox::reset(); }

    // Occupational only, with size index 6, gives SIZE(1.0) and OCCU and no AGE; the viewer text
    // leaves out UNIT(SV) and follows the element name and symbol.
    void workedExampleOne()
    {
        Selection& s = *startSelection(this);
        s.setOccupational(true);
        s.setEnvironmental(false);
        only(s.sizes, {6});
        QCOMPARE(buildCommandLine(s, "Co-60").valueOr({}),
                 QString("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL"));
        QCOMPARE("Cobalt (Co-60)," + buildViewerText(s),
                 QString("Cobalt (Co-60), INHL INGT SIZE(1.0) OCCU TEN FULL"));
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Ages 0, 4 and 5 are written A,I,B on the command line and A,1y,3m in the viewer. Custom
    // periods 1 and 9 become ten flags with ones in places 1 and 9, and custom organs 21 and 34
    // become thirty-five flags in place of FULL. The viewer text then ends after AGE.
    void workedExampleTwo()
    {
        Selection& s = *startSelection(this);
        s.setOccupational(true);
        only(s.ages, {0, 4, 5});
        only(s.sizes, {5, 6});
        s.setIngestion(false);
        s.setPeriodMode(Selection::PeriodMode::Custom);
        only(s.times, {1, 9});
        s.setUnit(Selection::Unit::Gy);
        s.setOrganMode(Selection::OrganMode::Custom);
        only(s.organs, {21, 34});
        QCOMPARE(
            buildCommandLine(s, "I-131").valueOr({}),
            QString("I-131 INHL NINGT SIZE(0.3,1.0) OCCU ENVI AGE(A,I,B) CSTP(0,1,0,0,0,0,0,0,0,1) UNIT(GY) "
                    "CSTO(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1)"));
        QCOMPARE("Iodine (I-131)," + buildViewerText(s),
                 QString("Iodine (I-131), INHL NINGT SIZE(0.3,1.0) OCCU ENVI AGE(A,1y,3m)"));
    }

    void grammar_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("viewer");
        QTest::newRow("start state") << ""
                                     << "X INHL INGT SIZE(1.0) ENVI AGE(A) TEN UNIT(SV) FULL"
                                     << " INHL INGT SIZE(1.0) ENVI AGE(A) TEN FULL";
        // Ten selected sizes collapse to SIZE(ALL), while nine are listed one by one.
        QTest::newRow("all ten sizes") << "sizes:0123456789"
                                       << "X INHL INGT SIZE(ALL) ENVI AGE(A) TEN UNIT(SV) FULL"
                                       << " INHL INGT SIZE(ALL) ENVI AGE(A) TEN FULL";
        QTest::newRow("nine sizes")
            << "sizes:012345678"
            << "X INHL INGT SIZE(0.001,0.003,0.01,0.03,0.1,0.3,1.0,3.0,5.0) ENVI AGE(A) TEN "
               "UNIT(SV) FULL"
            << " INHL INGT SIZE(0.001,0.003,0.01,0.03,0.1,0.3,1.0,3.0,5.0) ENVI AGE(A) TEN FULL";
        // With inhalation off no SIZE is written, even with the size list emptied.
        QTest::newRow("ingestion only ignores sizes") << "inh-,sizes:"
                                                      << "X NINHL INGT ENVI AGE(A) TEN UNIT(SV) FULL"
                                                      << " NINHL INGT ENVI AGE(A) TEN FULL";
        QTest::newRow("public without ages") << "ages:"
                                             << "X INHL INGT SIZE(1.0) ENVI AGE() TEN UNIT(SV) FULL"
                                             << " INHL INGT SIZE(1.0) ENVI AGE() TEN FULL";
        QTest::newRow("all ages") << "ages:012345"
                                  << "X INHL INGT SIZE(1.0) ENVI AGE(A,Y,J,C,I,B) TEN UNIT(SV) FULL"
                                  << " INHL INGT SIZE(1.0) ENVI AGE(A,15y,10y,5y,1y,3m) TEN FULL";
        // Worker only writes SIZE(5.0) instead of the public's 1.0 and drops AGE.
        QTest::newRow("worker only") << "occ+,env-"
                                     << "X INHL INGT SIZE(5.0) OCCU TEN UNIT(SV) FULL"
                                     << " INHL INGT SIZE(5.0) OCCU TEN FULL";
        QTest::newRow("five periods, with wT") << "five,part"
                                               << "X INHL INGT SIZE(1.0) ENVI AGE(A) FIVE UNIT(SV) PART"
                                               << " INHL INGT SIZE(1.0) ENVI AGE(A) FIVE PART";
        // Custom periods drop the period word from the viewer text, and custom organs drop FULL
        // from it; both stay on the command line as CSTP or CSTO flags.
        QTest::newRow("custom periods, all ten")
            << "cstp,times:0123456789"
            << "X INHL INGT SIZE(1.0) ENVI AGE(A) CSTP(1,1,1,1,1,1,1,1,1,1) UNIT(SV) FULL"
            << " INHL INGT SIZE(1.0) ENVI AGE(A) FULL";
        QTest::newRow("custom organs, all")
            << "csto,organs:all"
            << "X INHL INGT SIZE(1.0) ENVI AGE(A) TEN UNIT(SV) "
               "CSTO(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1)"
            << " INHL INGT SIZE(1.0) ENVI AGE(A) TEN";
        // Leading and trailing spaces of the name are kept, giving a double space before INHL.
        QTest::newRow("name kept as typed") << "name: co-60 "
                                            << " co-60  INHL INGT SIZE(1.0) ENVI AGE(A) TEN UNIT(SV) FULL"
                                            << " INHL INGT SIZE(1.0) ENVI AGE(A) TEN FULL";
    }
    // Setup steps are comma separated: a flag such as occ+ or cstp calls one setter, name: sets
    // the name, and list:entries selects each index of sizes, ages, times or organs whose decimal
    // number occurs in the entries, or every index for all; an empty entries part empties the
    // list.
    void grammar()
    {
        QFETCH(QString, setup);
        Selection& s = *startSelection(this);
        QString name = "X";
        for (const QString& step : setup.split(',', Qt::SkipEmptyParts)) {
            if (step == "occ+") {
                s.setOccupational(true);
            } else if (step == "env-") {
                s.setEnvironmental(false);
            } else if (step == "inh-") {
                s.setInhalation(false);
            } else if (step == "five") {
                s.setPeriodMode(Selection::PeriodMode::Five);
            } else if (step == "part") {
                s.setOrganMode(Selection::OrganMode::WithWT);
            } else if (step == "cstp") {
                s.setPeriodMode(Selection::PeriodMode::Custom);
            } else if (step == "csto") {
                s.setOrganMode(Selection::OrganMode::Custom);
            } else if (step.startsWith("name:")) {
                name = step.mid(5);
            } else {
                const QString list = step.section(':', 0, 0);
                const QString entries = step.section(':', 1);
                // Any list name other than sizes, ages or times falls through to organs.
                kvor::SelectionList& l = list == "sizes"   ? s.sizes
                                         : list == "ages"  ? s.ages
                                         : list == "times" ? s.times
                                                           : s.organs;
                l.deselectAll();
                for (int i = 0; i < l.count(); ++i) {
                    l.setSelected(i, entries == "all" || entries.contains(QString::number(i)));
                }
            }
        }
        QTEST(buildCommandLine(s, name).valueOr({}), "line");
        QTEST(buildViewerText(s), "viewer");
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Each row makes two checks fail at once; only the message of the earlier check, in the order
    // subject, route, size, periods, organs, is expected.
    void messagesInTheirOrder_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::newRow("no subject, no route") << "subject,route"
                                              << " You must select a subject. ";
        QTest::newRow("no route, no size") << "route,size"
                                           << " You must select a route of intake. ";
        QTest::newRow("no size, no periods") << "size,periods"
                                             << " You must select a particle size. ";
        QTest::newRow("no periods, no organs") << "periods,organs"
                                               << " You must select integration periods. ";
        QTest::newRow("no organs") << "organs"
                                   << " You must select an organ. ";
    }
    void messagesInTheirOrder()
    {
        QFETCH(QString, failing);
        Selection& s = *startSelection(this);
        const QStringList f = failing.split(',');
        if (f.contains("subject")) {
            s.setEnvironmental(false);
        }
        if (f.contains("route")) {
            s.ingestion = false;
            s.inhalation = false;
        }
        if (f.contains("size")) {
            s.sizes.deselectAll();
        }
        if (f.contains("periods")) {
            s.setPeriodMode(Selection::PeriodMode::Custom);
            s.times.deselectAll();
        }
        if (f.contains("organs")) {
            s.setOrganMode(Selection::OrganMode::Custom);
            s.organs.deselectAll();
        }
        const kvor::Result<QString> line = buildCommandLine(s, "Co-60");
        QVERIFY(!line);
        QCOMPARE(line.kind(), kvor::ErrorKind::Incomplete);
        // Only one reason is returned even though two checks fail.
        QCOMPARE(line.reasons().size(), 1);
        QTEST(line.reasons().at(0), "message");
        // The window tells it; the encoding itself shows nothing.
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // A build that fails leaves the selection as it was: the size flags equal their earlier copy
    // and no time becomes selected.
    void encodingChangesNoSelection()
    {
        Selection& s = *startSelection(this);
        s.setPeriodMode(Selection::PeriodMode::Custom);
        s.times.deselectAll();
        const auto before = s.sizes.selected;
        QVERIFY(!buildCommandLine(s, "Co-60"));
        QCOMPARE(s.sizes.selected, before);
        QCOMPARE(s.times.selectedCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
