/*
 * Tests the batch kept by a RequestModel: how adding, removing and clearing requests change its
 * paired command and viewer lines, its current and chosen rows and its Run and Save switches, and
 * how BatchModel shows those pairs as a two-column item model behind one selection model. Most
 * tests bring the model to a known state through start() and then drive it as the window does, by
 * picking catalogue rows and adding them. MessageBox::reset() before each test lets a test check
 * that nothing was shown. The last two tests use BatchModel and CatalogueTableModel directly.
 */
#include "common/messagebox.h"
#include "request/linewords.h"
#include "request/requestmodel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using kvor::MessageBox;
using kvor::RequestModel;

namespace {
// Brings a model to the state these tests start from: catalogue and selection lists filled and the
// start selection applied. setNameFromRow(1) fills the name box, which is then emptied, and Save
// is switched off, so the test begins with an empty batch, an empty name and a complete start
// selection.
void start(RequestModel& m)
{
    m.loadCatalogue();
    m.selection().fillLists();
    m.selection().applyStartState();
    m.setNameFromRow(1);
    m.setNuclideName(QString());
    m.batch().setSaveEnabled(false);
}
} // namespace

class TestBatch : public QObject
{
    Q_OBJECT
private slots:
    void init() { MessageBox::reset(); }

    // The name is typed one letter at a time, as into the name box; the single line compared after
    // addRequest() shows that typing adds nothing by itself. The add makes row 0 current and
    // switches Save on.
    void addAppendsAPairAndEnables()
    {
        RequestModel m;
        start(m);
        QVERIFY(m.batch().runEnabled());
        QVERIFY(!m.batch().saveEnabled());
        m.setNuclideName("C");
        m.setNuclideName("Co");
        m.setNuclideName("Co-");
        m.setNuclideName("Co-6");
        m.setNuclideName("Co-60");
        QVERIFY(m.addRequest().ok());
        QCOMPARE(m.batch().commandLines(),
                 QStringList{"Co-60 INHL INGT SIZE(1.0) ENVI AGE(A) TEN UNIT(SV) FULL"});
        QCOMPARE(m.batch().viewerLines(),
                 QStringList{"Cobalt (Co-60), INHL INGT SIZE(1.0) ENVI AGE(A) TEN FULL"});
        QCOMPARE(m.batch().currentRow(), 0);
        QVERIFY(m.batch().runEnabled() && m.batch().saveEnabled());
        QVERIFY(m.addRequest().ok()); // the same selection twice gives two identical pairs
        QCOMPARE(m.batch().commandLines().size(), 2);
        QCOMPARE(m.batch().commandLines().at(0), m.batch().commandLines().at(1));
        // The newest pair becomes the current row and the only chosen one, here row 1 of two.
        QCOMPARE(m.batch().currentRow(), 1);
        QCOMPARE(m.batch().chosenRows(), QList<int>{1});
    }

    // The empty-name case is run with the start selection complete and with no subject chosen, so
    // the reasons of the selection can be seen while nothing is added.
    void emptyNameBoxAddsNothing_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::newRow("complete selection") << true;
        QTest::newRow("incomplete selection") << false;
    }
    void emptyNameBoxAddsNothing()
    {
        QFETCH(bool, complete);
        RequestModel m;
        start(m);
        if (!complete) {
            m.selection().setEnvironmental(false);
        }
        const kvor::Status added = m.addRequest();
        QVERIFY(m.batch().isEmpty());
        QVERIFY(!m.batch().saveEnabled());
        // With an empty name a complete selection returns no reason and an incomplete one returns
        // its single reason; in neither case does the model show a message box.
        QCOMPARE(added.reasons().size(), complete ? 0 : 1);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // An add that fails on an incomplete selection still switches Run and Save on, although the
    // batch stays empty; Run is switched off first so that switching it on can be seen.
    void incompleteSelectionStillEnablesRunAndSave()
    {
        RequestModel m;
        start(m);
        m.batch().setRunEnabled(false);
        m.pickRow(57);
        // The start state chooses only the public (ENVI) as subject, so switching it off leaves no
        // subject at all.
        m.selection().setEnvironmental(false);
        const kvor::Status added = m.addRequest();
        QCOMPARE(added.kind(), kvor::ErrorKind::Incomplete);
        QCOMPARE(added.reasons(), QStringList{" You must select a subject. "});
        QVERIFY(m.batch().isEmpty());
        QVERIFY(m.batch().runEnabled() && m.batch().saveEnabled());
    }

    void doubleClickAddsTheClickedRow()
    {
        RequestModel m;
        start(m);
        QVERIFY(m.pickRowAndAdd(304).ok());
        QCOMPARE(m.batch().viewerLines(),
                 QStringList{"Iodine (I-131), INHL INGT SIZE(1.0) ENVI AGE(A) TEN FULL"});
    }

    void remove_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selected");
        QTest::newRow("line 2 of 4") << 2 << QStringList{"H-3", "Be-7", "C-11"} << 1;
        QTest::newRow("line 0") << 0 << QStringList{"Be-7", "Be-10", "C-11"} << 0;
        QTest::newRow("last line") << 3 << QStringList{"H-3", "Be-7", "Be-10"} << 2;
        QTest::newRow("line 1") << 1 << QStringList{"H-3", "Be-10", "C-11"} << 0;
    }
    void remove()
    {
        QFETCH(int, clicked);
        RequestModel m;
        start(m);
        for (int row = 1; row <= 4; ++row) {
            m.pickRow(row);
            QVERIFY(m.addRequest().ok());
        }
        // The clicked line is made current, and removeRequest() then takes exactly that line.
        m.batch().select(clicked);
        m.removeRequest();
        QStringList names;
        for (const QString& line : m.batch().commandLines()) {
            names << line.section(' ', 0, 0);
        }
        QTEST(names, "left");
        // The line goes whole: each command line keeps its own viewer line.
        QCOMPARE(m.batch().viewerLines().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(m.batch().viewerLines().at(i).contains("(" + names.at(i) + ")"));
        }
        QTEST(m.batch().currentRow(), "selected");
        // After a removal exactly one line is chosen, and it is the current one.
        QCOMPARE(m.batch().chosenRows(), QList<int>{m.batch().currentRow()});
    }

    // Removing the last pair switches both Run and Save off.
    void removingTheOnlyPairDisables()
    {
        RequestModel m;
        start(m);
        QVERIFY(m.pickRowAndAdd(57).ok());
        m.removeRequest();
        QVERIFY(m.batch().isEmpty() && m.batch().commandLines().isEmpty());
        QVERIFY(!m.batch().runEnabled());
        QVERIFY(!m.batch().saveEnabled());
        m.removeRequest(); // nothing left: silently nothing
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Lines chosen with Ctrl+A or Shift/Ctrl clicks go in one step; the line
    // before the first one taken is selected in both lists afterwards.
    void removeChosen_data()
    {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selected");
        // With all four taken no row is current (-1); when row 0 is among those taken, the top
        // line left becomes current, since no line stands before it.
        QTest::newRow("all") << QList<int>{0, 1, 2, 3} << QStringList{} << -1;
        QTest::newRow("two apart") << QList<int>{1, 3} << QStringList{"H-3", "Be-10"} << 0;
        QTest::newRow("first two") << QList<int>{0, 1} << QStringList{"Be-10", "C-11"} << 0;
        QTest::newRow("last two") << QList<int>{2, 3} << QStringList{"H-3", "Be-7"} << 1;
    }
    void removeChosen()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(QStringList, left);
        RequestModel m;
        start(m);
        for (int row = 1; row <= 4; ++row) {
            QVERIFY(m.pickRowAndAdd(row).ok());
        }
        // Chosen as the shown list chooses: cells of the viewer column.
        QItemSelectionModel* selection = m.batch().selectionModel();
        // The selection left by the adds is cleared, so that only the rows in the data row are
        // chosen.
        selection->clearSelection();
        for (int row : chosen) {
            selection->select(m.batch().index(row, kvor::BatchModel::ViewerColumn), QItemSelectionModel::Select);
        }
        m.removeRequest();
        QStringList names;
        for (const QString& line : m.batch().commandLines()) {
            names << line.section(' ', 0, 0);
        }
        QCOMPARE(names, left);
        QCOMPARE(m.batch().viewerLines().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(m.batch().viewerLines().at(i).contains("(" + names.at(i) + ")"));
        }
        QTEST(m.batch().currentRow(), "selected");
        QCOMPARE(m.batch().chosenRows().size(), left.isEmpty() ? 0 : 1);
        // Although only viewer cells were chosen, the line left selected after removal spans the
        // command column too.
        QCOMPARE(selection->selectedRows(kvor::BatchModel::CommandColumn).size(), left.isEmpty() ? 0 : 1);
        QCOMPARE(m.batch().runEnabled(), !left.isEmpty());
        QCOMPARE(m.batch().saveEnabled(), !left.isEmpty());
    }

    void clearEmptiesBothListsAndDisables()
    {
        RequestModel m;
        start(m);
        // Attached before the adds, so that every change, including the one clearBatch() makes, is
        // checked against the item-model rules as it happens.
        QAbstractItemModelTester tester(&m.batch(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int row = 1; row <= 3; ++row) {
            QVERIFY(m.pickRowAndAdd(row).ok());
        }
        m.clearBatch();
        QVERIFY(m.batch().viewerLines().isEmpty() && m.batch().commandLines().isEmpty());
        QVERIFY(!m.batch().runEnabled() && !m.batch().saveEnabled());
        // Clearing also leaves no current row.
        QCOMPARE(m.batch().currentRow(), -1);
        QVERIFY(m.pickRowAndAdd(2).ok()); // the batch is usable again at once
        QCOMPARE(m.batch().commandLines().size(), 1);
        QVERIFY(m.batch().runEnabled());
    }

    void nameCopiedUnchanged()
    {
        RequestModel m;
        start(m);
        // Lower case, a space and a non-ASCII sign are all copied into the command line as typed,
        // directly followed by the first keyword.
        const QString odd = QString::fromUtf8("co-60 \u20ac");
        m.setNuclideName(odd);
        QVERIFY(m.addRequest().ok());
        QVERIFY(m.batch().commandLines().at(0).startsWith(odd + " INHL"));
    }

    // The views read the batch as one list of lines, a column each, through
    // one selection model: rows, texts, tool tips and the current line follow
    // every change, also when a stored batch held blocks of differing length.
    void oneListFollowsTheBatch()
    {
        // BatchModel is used on its own, without RequestModel, so each call's effect on rows,
        // roles and selection is seen directly.
        kvor::BatchModel batch;
        QAbstractItemModelTester tester(&batch, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto text = [&batch](int row, int column, int role = Qt::DisplayRole) {
            return batch.index(row, column).data(role).toString();
        };
        constexpr int command = kvor::BatchModel::CommandColumn;
        constexpr int viewer = kvor::BatchModel::ViewerColumn;

        // Each append adds one row and makes it current: the command column holds the engine line,
        // the viewer column the text shown.
        batch.append("Co-60 INGT ENVI AGE(A) TEN UNIT(SV) FULL", "Cobalt (Co-60), INGT");
        batch.append("H-3 INGT ENVI AGE(A) TEN UNIT(GY) FULL", "Hydrogen (H-3), INGT");
        QCOMPARE(batch.rowCount(), 2);
        QCOMPARE(text(1, command), QString("H-3 INGT ENVI AGE(A) TEN UNIT(GY) FULL"));
        QCOMPARE(text(1, viewer), QString("Hydrogen (H-3), INGT"));
        // Only the viewer column carries a tool tip, which describes that row's command line; the
        // command column has none.
        QCOMPARE(text(1, viewer, Qt::ToolTipRole), kvor::describeCommandLine(batch.commandLines().at(1)));
        QCOMPARE(text(1, command, Qt::ToolTipRole), QString());
        QCOMPARE(batch.currentRow(), 1);
        // The whole line is chosen, in both columns.
        QCOMPARE(batch.selectionModel()->selectedIndexes().size(), 2);

        batch.removeAt(1);
        QCOMPARE(batch.rowCount(), 1);
        QCOMPARE(batch.currentRow(), 0); // pulled back from past the end

        // Two command lines with three viewer lines give three rows, the length of the longer
        // list; row 2 has an empty command cell. engineLines() returns only the two command lines,
        // and the current row is reset to 0.
        batch.replace({"c1", "c2"}, {"v1", "v2", "v3"});
        QCOMPARE(batch.rowCount(), 3);
        QCOMPARE(text(2, viewer), QString("v3"));
        QCOMPARE(text(2, command), QString());
        QVERIFY(text(2, viewer, Qt::ToolTipRole).isEmpty()); // no command line of its own
        QCOMPARE(batch.engineLines(), (QStringList{"c1", "c2"}));
        QCOMPARE(batch.currentRow(), 0);
        batch.select(2);
        QCOMPARE(batch.chosenRows(), QList<int>{2});

        // A viewer line with no command line still makes one row, and the current row stays at 0.
        batch.replace({}, {"v1"});
        QCOMPARE(batch.currentRow(), 0);
        QVERIFY(batch.engineLines().isEmpty()); // nothing Run could write
        // An empty list of BatchLine leaves no rows, no current row (-1) and no selection.
        batch.replace(QList<kvor::BatchLine>{});
        QCOMPARE(batch.currentRow(), -1);
        QVERIFY(!batch.selectionModel()->hasSelection());
    }

    void catalogueModelHoldsTheListsColumns()
    {
        kvor::CatalogueTableModel catalogue;
        QAbstractItemModelTester tester(&catalogue, QAbstractItemModelTester::FailureReportingMode::QtTest);
        catalogue.load();
        // The catalogue holds 738 rows of five columns; index 56, the 57th row, is Co-60, with its
        // half-life as text.
        QCOMPARE(catalogue.rowCount(), 738);
        QCOMPARE(catalogue.columnCount(), 5);
        QStringList headers;
        QStringList row57;
        for (int column = 0; column < catalogue.columnCount(); ++column) {
            headers << catalogue.headerData(column, Qt::Horizontal).toString();
            row57 << catalogue.index(56, column).data().toString();
        }
        QCOMPARE(headers, QStringList({"Z", "Element", "Symbol", "A", "Half-life"}));
        QCOMPARE(row57, QStringList({"27", "Cobalt", "Co", "60", "5.271y"}));
    }
};

QTEST_GUILESS_MAIN(TestBatch)
#include "test_batch.moc"
