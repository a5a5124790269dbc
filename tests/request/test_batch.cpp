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
        QCOMPARE(m.batch().commandSelection(), 0);
        QCOMPARE(m.batch().viewerSelection(), 0);
        QVERIFY(m.batch().runEnabled() && m.batch().saveEnabled());
        QVERIFY(m.addRequest().ok()); // the same selection twice gives two identical pairs
        QCOMPARE(m.batch().commandLines().size(), 2);
        QCOMPARE(m.batch().commandLines().at(0), m.batch().commandLines().at(1));
        QCOMPARE(m.batch().viewerSelection(), 1);
    }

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
        QCOMPARE(added.reasons().size(), complete ? 0 : 1);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void incompleteSelectionStillEnablesRunAndSave()
    {
        RequestModel m;
        start(m);
        m.batch().setRunEnabled(false);
        m.pickRow(57);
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
        QTest::newRow("pair 2 of 4") << 2 << QStringList{"H-3", "Be-7", "C-11"} << 1;
        QTest::newRow("pair 0") << 0 << QStringList{"Be-7", "Be-10", "C-11"} << 0;
        QTest::newRow("last pair") << 3 << QStringList{"H-3", "Be-7", "Be-10"} << 2;
        QTest::newRow("viewer selection decides") << 1 << QStringList{"H-3", "Be-10", "C-11"} << 0;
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
        m.batch().setViewerSelection(clicked); // the command list stays on the last line
        QCOMPARE(m.batch().commandSelection(), 3);
        m.removeRequest();
        QStringList names;
        for (const QString& line : m.batch().commandLines()) {
            names << line.section(' ', 0, 0);
        }
        QTEST(names, "left");
        QCOMPARE(m.batch().viewerLines().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(m.batch().viewerLines().at(i).contains("(" + names.at(i) + ")"));
        }
        QTEST(m.batch().commandSelection(), "selected");
        QTEST(m.batch().viewerSelection(), "selected");
    }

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
        QItemSelectionModel* selection = m.batch().viewerSelectionModel();
        selection->clearSelection();
        for (int row : chosen) {
            selection->select(m.batch().viewerModel()->index(row), QItemSelectionModel::Select);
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
        QTEST(m.batch().commandSelection(), "selected");
        QTEST(m.batch().viewerSelection(), "selected");
        QCOMPARE(m.batch().viewerSelectionModel()->selectedRows().size(), left.isEmpty() ? 0 : 1);
        QCOMPARE(m.batch().runEnabled(), !left.isEmpty());
        QCOMPARE(m.batch().saveEnabled(), !left.isEmpty());
    }

    void clearEmptiesBothListsAndDisables()
    {
        RequestModel m;
        start(m);
        QAbstractItemModelTester viewerTester(m.batch().viewerModel());
        QAbstractItemModelTester commandTester(m.batch().commandModel());
        for (int row = 1; row <= 3; ++row) {
            QVERIFY(m.pickRowAndAdd(row).ok());
        }
        m.clearBatch();
        QVERIFY(m.batch().viewerLines().isEmpty() && m.batch().commandLines().isEmpty());
        QVERIFY(!m.batch().runEnabled() && !m.batch().saveEnabled());
        QCOMPARE(m.batch().viewerSelection(), -1);
        QVERIFY(m.pickRowAndAdd(2).ok()); // the batch is usable again at once
        QCOMPARE(m.batch().commandLines().size(), 1);
        QVERIFY(m.batch().runEnabled());
    }

    void nameCopiedUnchanged()
    {
        RequestModel m;
        start(m);
        const QString odd = QString::fromUtf8("co-60 \u20ac");
        m.setNuclideName(odd);
        QVERIFY(m.addRequest().ok());
        QVERIFY(m.batch().commandLines().at(0).startsWith(odd + " INHL"));
    }

    // The views read the batch through its two list models and share their
    // selection models: rows, texts, tool tips and current lines follow every
    // change, also when a stored batch made the lists differ in length.
    void listModelsFollowTheBatch()
    {
        kvor::BatchModel batch;
        kvor::BatchLineModel* commands = batch.commandModel();
        kvor::BatchLineModel* viewers = batch.viewerModel();
        QAbstractItemModelTester commandTester(commands,
                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester viewerTester(viewers,
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto text = [](const QAbstractItemModel* model, int row, int role = Qt::DisplayRole) {
            return model->index(row, 0).data(role).toString();
        };

        batch.append("Co-60 INGT ENVI AGE(A) TEN UNIT(SV) FULL", "Cobalt (Co-60), INGT");
        batch.append("H-3 INGT ENVI AGE(A) TEN UNIT(GY) FULL", "Hydrogen (H-3), INGT");
        QCOMPARE(commands->rowCount(), 2);
        QCOMPARE(text(commands, 1), QString("H-3 INGT ENVI AGE(A) TEN UNIT(GY) FULL"));
        QCOMPARE(text(viewers, 1), QString("Hydrogen (H-3), INGT"));
        QCOMPARE(text(viewers, 1, Qt::ToolTipRole), kvor::describeCommandLine(batch.commandLines().at(1)));
        QCOMPARE(text(commands, 1, Qt::ToolTipRole), QString());
        QCOMPARE(batch.commandSelectionModel()->currentIndex().row(), 1);
        QCOMPARE(batch.viewerSelectionModel()->selectedIndexes().size(), 1);

        batch.removeAt(1);
        QCOMPARE(viewers->rowCount(), 1);
        QCOMPARE(batch.commandSelection(), 0); // pulled back from past the end
        QCOMPARE(batch.viewerSelection(), 0);

        batch.replace({"c1", "c2"}, {"v1", "v2", "v3"});
        QCOMPARE(commands->rowCount(), 2);
        QCOMPARE(viewers->rowCount(), 3);
        QCOMPARE(text(viewers, 2), QString("v3"));
        QVERIFY(text(viewers, 2, Qt::ToolTipRole).isEmpty()); // no command line of its own
        QCOMPARE(batch.commandSelection(), 0);
        QCOMPARE(batch.viewerSelection(), 0);
        batch.setViewerSelection(2); // a click in the viewer list moves only that list
        QCOMPARE(batch.viewerSelection(), 2);
        QCOMPARE(batch.commandSelection(), 0);

        batch.replace({}, {"v1"});
        QCOMPARE(batch.commandSelection(), -1);
        QCOMPARE(batch.viewerSelection(), -1);
        QVERIFY(!batch.viewerSelectionModel()->hasSelection());
    }

    // A viewer line whose tool tip comes to tell a command line is announced, so
    // that a view showing the tip reads it again; a row that only moves is not.
    void toolTipChangesAreAnnounced()
    {
        kvor::BatchModel batch;
        batch.replace({"c1"}, {"v1", "v2"});
        QSignalSpy changed(batch.viewerModel(), &QAbstractItemModel::dataChanged);
        batch.append("H-3 INGT ENVI AGE(A) TEN UNIT(GY) FULL", "Hydrogen (H-3), INGT");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1); // v2 now has a command line
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
        QCOMPARE(batch.viewerModel()->index(1).data(Qt::ToolTipRole).toString(),
                 kvor::describeCommandLine("H-3 INGT ENVI AGE(A) TEN UNIT(GY) FULL"));

        changed.clear();
        batch.removeAt(0); // both lists move up together: no tip changes
        QCOMPARE(changed.size(), 0);
    }

    void catalogueModelHoldsTheListsColumns()
    {
        kvor::CatalogueTableModel catalogue;
        QAbstractItemModelTester tester(&catalogue, QAbstractItemModelTester::FailureReportingMode::QtTest);
        catalogue.load();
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
