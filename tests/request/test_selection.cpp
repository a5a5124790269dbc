/*
 * Tests kvor::Selection, which holds the request options: subject, route, unit and mode flags,
 * plus the age, size, organ and time lists with their enabled state and selected entries. Each
 * test fills the lists and applies the start state, drives the setters and toggle as a user would,
 * and checks the interlocks tying the lists to the options. The last test puts a
 * kvor::SelectionListModel over the organ list. Program changes must show in its
 * QItemSelectionModel, and changes made there must come back as clicks unless the list is
 * disabled.
 */
#include "request/selection.h"
#include "request/selectionlistmodel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using kvor::Selection;
using kvor::SelectionList;

namespace {
// Selected entries as a string of 0 and 1, entry 0 first.
QString bits(const SelectionList& list)
{
    // One character per entry in index order, so "0000001000" means only entry 6 is selected.
    QString s;
    for (int i = 0; i < list.count(); ++i) {
        s += list.isSelected(i) ? '1' : '0';
    }
    return s;
}

// Plays a comma-separated list of clicks on a selection in its start state.
void play(Selection& s, const QString& steps)
{
    for (const QString& step : steps.split(',', Qt::SkipEmptyParts)) {
        // A trailing + ticks and - unticks. Steps without a sign (sizeN, ageN, gy) go to toggle or
        // setUnit, which do not take the flag.
        const bool on = step.endsWith('+');
        const QString what = (step.endsWith('+') || step.endsWith('-')) ? step.chopped(1) : step;
        if (what == "occ") {
            s.setOccupational(on);
        } else if (what == "env") {
            s.setEnvironmental(on);
        } else if (what == "inh") {
            s.setInhalation(on);
        } else if (what == "ing") {
            s.setIngestion(on);
        } else if (what.startsWith("size")) {
            // "size8" toggles entry 8 of the size list: mid drops the four-letter word and leaves
            // the index.
            s.toggle(s.sizes, what.mid(4).toInt());
        } else if (what.startsWith("age")) {
            s.toggle(s.ages, what.mid(3).toInt());
        } else if (what == "gy") {
            s.setUnit(Selection::Unit::Gy);
        } else {
            // An unknown step fails the test, so a mistyped data row cannot pass unnoticed.
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}
} // namespace

class TestSelection : public QObject
{
    Q_OBJECT
private slots:
    // Pins the list lengths (6 ages, 10 sizes, 35 organs, 10 times) and sample texts at their
    // ends. The leading blank of " 0.001 microns" is part of the text.
    void listsHoldTheirTextsInOrder()
    {
        Selection s;
        s.fillLists();
        QCOMPARE(s.ages.count(), 6);
        QCOMPARE(s.sizes.count(), 10);
        QCOMPARE(s.organs.count(), 35);
        QCOMPARE(s.times.count(), 10);
        QCOMPARE(s.sizes.texts.at(0), QString(" 0.001 microns"));
        QCOMPARE(s.sizes.texts.at(9), QString("10.0 microns"));
        QCOMPARE(s.ages.texts.at(5), QString("3 month old"));
        QCOMPARE(s.organs.texts.at(9), QString("LLI wall"));
        QCOMPARE(s.organs.texts.at(34), QString("Effective dose"));
        QCOMPARE(s.times.texts.at(9), QString("To age 70 years"));
    }

    void startState()
    {
        Selection s;
        s.fillLists();
        // Start: public only, both routes, the adult age and size entry 6 (1.0 microns). Times and
        // organs are disabled and empty because both modes start at All.
        s.applyStartState();
        QVERIFY(!s.occupational);
        QVERIFY(s.environmental && s.inhalation && s.ingestion);
        QCOMPARE(bits(s.ages), QString("100000"));
        QCOMPARE(bits(s.sizes), QString("0000001000"));
        QVERIFY(s.ages.enabled && s.sizes.enabled);
        QVERIFY(!s.times.enabled && !s.organs.enabled);
        QCOMPARE(s.times.selectedCount(), 0);
        QCOMPARE(s.organs.selectedCount(), 0);
        QCOMPARE(s.periodMode, Selection::PeriodMode::All);
        QCOMPARE(s.organMode, Selection::OrganMode::All);
        QCOMPARE(s.unit, Selection::Unit::Sv);
    }

    void interlocks_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("agesEnabled");
        QTest::addColumn<QString>("ages");
        QTest::addColumn<bool>("sizesEnabled");
        QTest::addColumn<QString>("sizes");

        // All rows start from the public with adult and size 1.0. Adding the worker alongside the
        // public changes neither list.
        QTest::newRow("worker added to public") << "occ+" << true << "100000" << true << "0000001000";
        // Unticking the public disables and clears the ages. With the worker alone, the sizes
        // become entry 8 (5.0) only.
        QTest::newRow("then public removed: worker alone")
            << "occ+,env-" << false << "000000" << true << "0000000010";
        QTest::newRow("worker alone, public back")
            << "occ+,env-,env+" << true << "100000" << true << "0000001000";
        QTest::newRow("worker unticked, public stays")
            << "occ+,size8,occ-" << true << "100000" << true << "0000001000";
        // With no subject left and the worker unticked last, sizes are disabled but keep entry 8.
        QTest::newRow("both unticked, worker last keeps sizes")
            << "occ+,env-,occ-" << false << "000000" << false << "0000000010";
        // Unticking the public from the start state leaves no subject, yet sizes stay enabled with
        // entry 8 alone.
        QTest::newRow("both unticked, public last: 5.0 only")
            << "env-" << false << "000000" << true << "0000000010";
        // Unticking inhalation disables the sizes and clears the user's entry 3 with the default.
        QTest::newRow("inhalation off clears sizes")
            << "size3,inh-" << true << "100000" << false << "0000000000";
        QTest::newRow("inhalation back: public default")
            << "size3,inh-,inh+" << true << "100000" << true << "0000001000";
        // Inhalation back restores the default for the subjects then ticked: entry 8 for the
        // worker alone, entry 6 otherwise (row above).
        QTest::newRow("inhalation back: worker alone default")
            << "occ+,env-,inh-,inh+" << false << "000000" << true << "0000000010";
        // User picks 2 and 9 survive ticking the worker; they are lost only when the public is
        // unticked (next row).
        QTest::newRow("user sizes survive a subject change")
            << "size2,size9,occ+" << true << "100000" << true << "0010001001";
        QTest::newRow("user sizes cleared when public unticked")
            << "size2,size9,occ+,env-" << false << "000000" << true << "0000000010";
        QTest::newRow("public ticked without inhalation clears sizes")
            << "env-,inh-,size4,env+" << true << "100000" << false << "0000000000";
        QTest::newRow("worker ticked without inhalation disables sizes")
            << "inh-,occ+" << true << "100000" << false << "0000000000";
        // age0 unticks the adult and age3 adds entry 3; ticking the worker forces the adult back
        // while entry 3 stays.
        QTest::newRow("user ages kept, adult forced back")
            << "age0,age3,occ+" << true << "100100" << true << "0000001000";
        // Ingestion and the unit do not touch the age or size lists.
        QTest::newRow("ingestion and unit change nothing")
            << "ing-,gy,ing+" << true << "100000" << true << "0000001000";
    }
    void interlocks()
    {
        QFETCH(QString, steps);
        Selection s;
        s.fillLists();
        s.applyStartState();
        play(s, steps); // sizeN and ageN are user clicks on a list entry
        QTEST(s.ages.enabled, "agesEnabled");
        QTEST(bits(s.ages), "ages");
        QTEST(s.sizes.enabled, "sizesEnabled");
        QTEST(bits(s.sizes), "sizes");
    }

    void disabledListIgnoresTheUser()
    {
        Selection s;
        s.fillLists();
        s.applyStartState();
        // Times start disabled because the period mode is All, so the click is ignored.
        s.toggle(s.times, 3);
        QCOMPARE(s.times.selectedCount(), 0);
    }

    void modes_data()
    {
        QTest::addColumn<bool>("organs");
        QTest::newRow("periods") << false;
        QTest::newRow("organs") << true;
    }
    // Runs the same steps on the period list and on the organ list. Custom enables the list and
    // selects entry 0. After the user adds entry 4 and clears entry 0, Custom again reselects
    // entry 0 and keeps entry 4. Another mode disables and empties the list, and Custom then
    // starts again from entry 0 alone.
    void modes()
    {
        QFETCH(bool, organs);
        Selection s;
        s.fillLists();
        s.applyStartState();
        SelectionList& list = organs ? s.organs : s.times;
        // Both lambdas choose the setter from the data flag, so one body serves both lists.
        auto custom = [&] {
            organs ? s.setOrganMode(Selection::OrganMode::Custom)
                   : s.setPeriodMode(Selection::PeriodMode::Custom);
        };
        auto other = [&] {
            organs ? s.setOrganMode(Selection::OrganMode::WithWT)
                   : s.setPeriodMode(Selection::PeriodMode::Five);
        };
        custom();
        QVERIFY(list.enabled);
        QCOMPARE(list.selectedCount(), 1);
        QVERIFY(list.isSelected(0));
        s.toggle(list, 4);
        s.toggle(list, 0);
        custom(); // entry 0 again, others keep their state
        QVERIFY(list.isSelected(0) && list.isSelected(4));
        other();
        QVERIFY(!list.enabled);
        QCOMPARE(list.selectedCount(), 0);
        custom();
        QCOMPARE(list.selectedCount(), 1);
    }

    // A view shares the list model's selection model: the program's changes
    // show in it, a change in it is the user's click on an entry.
    void listModelsFollowAndTakeClicks()
    {
        Selection s;
        kvor::SelectionListModel organs(s, &Selection::organs);
        // The tester checks model consistency on every change and reports through QtTest.
        QAbstractItemModelTester tester(&organs, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QItemSelectionModel* chosen = organs.selectionModel();
        QSignalSpy programSelected(&organs, &kvor::SelectionListModel::entriesSelected);
        QSignalSpy enabled(&organs, &kvor::SelectionListModel::enabledChanged);
        auto bits = [&] {
            QString out;
            for (int i = 0; i < organs.rowCount(); ++i) {
                out += chosen->isSelected(organs.index(i)) ? '1' : '0';
            }
            return out;
        };

        // The model has no rows until fillLists and then 35, so it follows the Selection after
        // construction.
        QCOMPARE(organs.rowCount(), 0);
        s.fillLists();
        s.applyStartState();
        QCOMPARE(organs.rowCount(), 35);
        QCOMPARE(organs.index(34).data().toString(), QString("Effective dose"));
        QVERIFY(!organs.isEnabled());
        // applyStartState leaves organs disabled, announced once.
        QCOMPARE(enabled.size(), 1);

        s.setOrganMode(Selection::OrganMode::Custom); // the interlock selects entry 0
        QVERIFY(organs.isEnabled());
        QCOMPARE(bits(), "1" + QString(34, '0'));
        // entriesSelected reports the program's own selection: once here, for the interlock.
        QCOMPARE(programSelected.size(), 1);

        // Clicks: entry 3 on, entry 0 off; the list holds them, nothing is revealed.
        chosen->select(organs.index(3), QItemSelectionModel::Select);
        chosen->select(organs.index(0), QItemSelectionModel::Deselect);
        QVERIFY(s.organs.isSelected(3));
        QVERIFY(!s.organs.isSelected(0));
        // The user's clicks are not echoed back as program selections, so the count stays at 1.
        QCOMPARE(programSelected.size(), 1);

        // Several entries changed at once are each one click.
        QItemSelection two(organs.index(5), organs.index(6));
        chosen->select(two, QItemSelectionModel::Select);
        QCOMPARE(s.organs.selectedCount(), 3);
        // Entries 3, 5 and 6 selected: "00010110" followed by zeros up to 35.
        QCOMPARE(bits(), QString("00010110") + QString(27, '0'));

        // A list closed by its option ignores clicks and shows what it holds.
        s.setOrganMode(Selection::OrganMode::All);
        QVERIFY(!organs.isEnabled());
        QCOMPARE(bits(), QString(35, '0'));
        // The view's select on a disabled list is refused, and its selection is put back to match
        // the empty list.
        chosen->select(organs.index(7), QItemSelectionModel::Select);
        QVERIFY(!s.organs.isSelected(7));
        QCOMPARE(bits(), QString(35, '0'));
    }
};

QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
