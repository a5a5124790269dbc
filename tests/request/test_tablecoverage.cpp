// Where the installed table holds values, as the main window marks it before Run, and
// the cells a batch line will fill, checked against what the engine then writes.

#include "request/batch.h"
#include "request/requestmodel.h"
#include "request/tablecoverage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>

using kvor::TableCoverage;

namespace {

// Loads the coverage of the installed table from the KVOR_APP_DIR folder on first call, keeps it
// in a function-local static, and gives every test the same shared object.
std::shared_ptr<const TableCoverage> installed()
{
    static const auto coverage = TableCoverage::fromFolder(QStringLiteral(KVOR_APP_DIR));
    return coverage;
}

// Indices of the true flags, in order. The auto parameter takes any sequence with size() and
// operator[] whose elements convert to bool.
QList<int> marked(const auto& flags)
{
    QList<int> out;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) {
            out.append(int(i));
        }
    }
    return out;
}

// The engine of the build run on one command line: the cells of its sets, and how many
// hold a number (a cell is ten characters after the 28 of the row label).
TableCoverage::Cells engineCells(const QByteArray& line)
{
    // Every failure (writing the input, loading the library or ReadCD, opening the output) returns
    // empty Cells. Callers notice this through total > 0 or held > 0.
    TableCoverage::Cells cells;
    QTemporaryDir work;
    // The engine reads KVORDOSE.IN and writes KVORDOSE.OUT in the current directory; the input
    // line ends in CR LF.
    QFile in(work.filePath("KVORDOSE.IN"));
    if (!in.open(QIODevice::WriteOnly) || in.write(line + "\r\n") < 0) {
        return cells;
    }
    in.close();
    // The library is loaded fresh for each call and closed after it. RTLD_LOCAL keeps its symbols
    // out of the global namespace.
    void* handle = dlopen(KVOR_APP_DIR "/libreadcd.so", RTLD_NOW | RTLD_LOCAL);
    auto entry = handle ? reinterpret_cast<void (*)(int)>(dlsym(handle, "ReadCD")) : nullptr;
    if (!entry) {
        return cells;
    }
    // The current directory is process-wide, so it is switched to the temporary folder only for
    // the call and then restored before the output is read by full path.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    entry(0);
    QDir::setCurrent(previous);
    dlclose(handle);
    QFile out(work.filePath("KVORDOSE.OUT"));
    if (!out.open(QIODevice::ReadOnly)) {
        return cells;
    }
    // inSet counts lines since the last blank one. The first six lines of each set are headings
    // and are skipped; later lines are table rows.
    int inSet = 0;
    for (const QByteArray& raw : out.readAll().split('\n')) {
        // A trailing CR is dropped so CR LF output splits like LF output.
        const QByteArray l = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (l.isEmpty()) {
            inSet = 0;
            continue;
        }
        if (++inSet <= 6) {
            continue;
        }
        // Cells start at column 28 and step by ten, and a trailing piece shorter than ten is not
        // counted. For example, a 78-character row gives cells at 28, 38, 48, 58 and 68: five
        // cells.
        for (qsizetype at = 28; at + 10 <= l.size(); at += 10) {
            const QByteArray cell = l.mid(at, 10).trimmed();
            ++cells.total;
            // A cell holds a value when it is neither blank nor "n/a".
            cells.held += (cell != "n/a" && !cell.isEmpty()) ? 1 : 0;
        }
    }
    return cells;
}

} // namespace

class TestTableCoverage : public QObject
{
    Q_OBJECT

private slots:
    // Every other test reads the installed table, so a missing table fails here first.
    void initTestCase() { QVERIFY(installed()->isLoaded()); }

    void marksForANuclideSubjectAndRoute_data()
    {
        QTest::addColumn<QString>("nuclide");
        QTest::addColumn<bool>("worker");
        QTest::addColumn<QList<int>>("ages");
        QTest::addColumn<QList<int>>("sizes"); // inhalation at these sizes; empty: no inhalation
        QTest::addColumn<bool>("ingestion");
        QTest::addColumn<bool>("gray");
        QTest::addColumn<QList<int>>("markedSizes");
        QTest::addColumn<QList<int>>("markedPeriods");
        QTest::addColumn<int>("markedOrgans");
        QTest::addColumn<QString>("periodTip"); // of "To age 70 years" (or of size 1.0 when no period)
        const QList<int> none;
        // Every row that marks a period marks only entry 9, To age 70 years.
        const QList<int> committed{9};
        // Size marks show where the table holds values for the nuclide, subjects and unit, not
        // which sizes were chosen. Here sizes 6 and 8 are marked though only 8 was asked for.
        QTest::newRow("Cs-137 workers at 5.0 and ingested")
            << "Cs-137" << true << none << QList<int>{8} << true << false << QList<int>{6, 8} << committed << 27
            << "workers: 5 µm all organs, ingestion all organs";
        // The lower-case name is still found, and age 0 adds a public part to the tip.
        QTest::newRow("Cs-137 workers and adults at 1.0")
            << "cs-137" << true << QList<int>{0} << QList<int>{6} << true << false << QList<int>{6, 8} << committed
            << 27 << "workers: 1 µm effective dose only, ingestion all organs; public: 1 µm all organs, ingestion all organs";
        // For workers at 1.0 alone only the effective dose is held: one organ marked.
        QTest::newRow("Cs-137 workers at 1.0 alone: the effective dose")
            << "Cs-137" << true << none << QList<int>{6} << false << false << QList<int>{6, 8} << committed << 1
            << "workers: 1 µm effective dose only";
        // Size 0.3 holds nothing, so periods and organs stay unmarked and the period tip is empty,
        // while the size marks are unchanged.
        QTest::newRow("Cs-137 workers at 0.3: sizes marked, nothing else")
            << "Cs-137" << true << none << QList<int>{5} << false << false << QList<int>{6, 8} << none << 0
            << QString();
        // In Gy, size 6 loses its mark because the workers' only value there is the effective
        // dose, which has no Gy form; 26 organs remain.
        QTest::newRow("Cs-137 in Gy: no absorbed form of the effective dose at 1.0")
            << "Cs-137" << true << none << QList<int>{6, 8} << false << true << QList<int>{8} << committed << 26
            << "workers: 5 µm all organs";
        // In Gy nothing at all is marked for Pu-239, though in Sv (next row) it marks like Cs-137.
        QTest::newRow("Pu-239 in Gy: its chain emits alpha particles")
            << "Pu-239" << true << QList<int>{0} << QList<int>{6, 8} << true << true << none << none << 0
            << QString();
        QTest::newRow("Pu-239 in Sv") << "Pu-239" << true << QList<int>{0} << QList<int>{6, 8} << true << false
                                      << QList<int>{6, 8} << committed << 27
                                      << "workers: 1 µm effective dose only, 5 µm all organs, ingestion all organs; "
                                         "public: 1 µm all organs, ingestion all organs";
        // Every size is marked for I-131 for the public, though only 0.001 was chosen.
        QTest::newRow("I-131 public: the gases at every size")
            << "I-131" << false << QList<int>{5} << QList<int>{0} << false << false
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << committed << 27 << "public: 0.001 µm all organs";
        // An unknown name marks nothing rather than failing.
        QTest::newRow("a name the catalogue does not know")
            << "Xx-99" << true << QList<int>{0} << QList<int>{6} << true << false << none << none << 0 << QString();
    }
    void marksForANuclideSubjectAndRoute()
    {
        QFETCH(QString, nuclide);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, markedSizes);
        QFETCH(QList<int>, markedPeriods);
        QFETCH(int, markedOrgans);
        QFETCH(QString, periodTip);
        TableCoverage::Scope scope;
        scope.nuclide = nuclide;
        QFETCH(bool, worker);
        scope.worker = worker;
        QFETCH(QList<int>, ages);
        scope.ages = ages;
        // An empty size list stands for no inhalation, as the data column says.
        scope.inhalation = !sizes.isEmpty();
        scope.sizes = sizes;
        QFETCH(bool, ingestion);
        scope.ingestion = ingestion;
        QFETCH(bool, gray);
        scope.gray = gray;
        const TableCoverage::Marks m = installed()->marks(scope);
        QCOMPARE(marked(m.sizes), markedSizes);
        QCOMPARE(marked(m.periods), markedPeriods);
        QCOMPARE(marked(m.organs).size(), markedOrgans);
        // Entry 9's tip is compared; it is empty when no period is marked.
        QCOMPARE(m.periodTips[9], periodTip);
        // The respiratory sub-regions are never held; the effective dose never in Gy.
        for (int subRegion : {18, 19, 20, 22, 23, 24, 25, 26}) {
            QVERIFY(!m.organs[std::size_t(subRegion)]);
        }
        if (gray) {
            QVERIFY(!m.organs[34]);
        }
        // A size tip is non-empty exactly where that size is marked.
        for (std::size_t i = 0; i < m.sizes.size(); ++i) {
            QCOMPARE(m.sizeTips[i].isEmpty(), !m.sizes[i]);
        }
    }

    // Tips list, per subject, what is held at a size, and for the effective dose at which sizes.
    void sizeTipSaysWhatIsHeld()
    {
        TableCoverage::Scope scope;
        scope.nuclide = "Cs-137";
        scope.worker = true;
        scope.ages = {0};
        scope.inhalation = true;
        scope.sizes = {6};
        const TableCoverage::Marks m = installed()->marks(scope);
        QCOMPARE(m.sizeTips[6], QString("workers: effective dose only; public: all organs"));
        QCOMPARE(m.sizeTips[8], QString("workers: all organs"));
        QCOMPARE(m.organTips[34], QString("workers: 1 µm; public: 1 µm"));
    }

    void cellsAsTheEngineWritesThem_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("everything for Cs-137 in Sv")
            << QByteArray("Cs-137 INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) TEN UNIT(SV) FULL");
        QTest::newRow("everything for Cs-137 in Gy")
            << QByteArray("Cs-137 INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) TEN UNIT(GY) FULL");
        QTest::newRow("custom periods and organs in Gy")
            << QByteArray("I-131 INHL NINGT SIZE(0.3,1.0) OCCU ENVI AGE(A,I,B) CSTP(0,1,0,0,0,0,0,0,0,1) UNIT(GY) "
                          "CSTO(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1)");
        QTest::newRow("Pu-239 five periods with wT") << QByteArray("Pu-239 INHL INGT SIZE(1.0,5.0) OCCU FIVE UNIT(SV) PART");
        QTest::newRow("a gas far from its size") << QByteArray("H-3 INHL NINGT SIZE(0.01) ENVI AGE(C) TEN UNIT(SV) FULL");
        QTest::newRow("the default request, worker ticked")
            << QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU ENVI AGE(A) TEN UNIT(SV) FULL");
        QTest::newRow("nothing held") << QByteArray("Cs-137 INHL NINGT SIZE(0.3) OCCU TEN UNIT(SV) FULL");
    }
    // Runs the engine on the line and compares its total and held cell counts with what cellsOf
    // predicts from the line alone. The coverage and the engine must agree on both counts.
    void cellsAsTheEngineWritesThem()
    {
        QFETCH(QByteArray, line);
        const TableCoverage::Cells engine = engineCells(line);
        // Guards against a failed engine call, whose zero counts could otherwise match a zero
        // prediction.
        QVERIFY(engine.total > 0);
        // The lines are plain ASCII, so Latin-1 decoding gives the same text.
        const TableCoverage::Cells promised = installed()->cellsOf(QString::fromLatin1(line));
        QCOMPARE(promised.total, engine.total);
        QCOMPARE(promised.held, engine.held);
    }

    // The batch line's tool tip ends with the count the engine gives for its line.
    void batchLineToolTipEndsWithItsCount()
    {
        const QByteArray line = "Cs-137 INHL INGT SIZE(1.0,5.0) OCCU ENVI AGE(A) TEN UNIT(SV) FULL";
        kvor::BatchModel batch;
        batch.append(QString::fromLatin1(line), "Caesium (Cs-137), INHL INGT SIZE(1.0,5.0) OCCU ENVI AGE(A) TEN FULL");
        // The tip before coverage is set is kept. The coverage only appends a newline and the
        // counts, formatted with the default QLocale.
        const QString before = batch.index(0, kvor::BatchModel::ViewerColumn).data(Qt::ToolTipRole).toString();
        batch.setCoverage(installed());
        const QString tip = batch.index(0, kvor::BatchModel::ViewerColumn).data(Qt::ToolTipRole).toString();
        const TableCoverage::Cells engine = engineCells(line);
        QVERIFY(engine.held > 0);
        // A default QLocale is what the model is expected to use for digit grouping.
        const QLocale locale;
        QCOMPARE(tip, before + "\n" +
                          QString("%1 of %2 cells hold values")
                              .arg(locale.toString(engine.held), locale.toString(engine.total)));
    }

    // No notice without coverage or with an empty batch. The notice appears when every line holds
    // nothing and goes as soon as one line can hold a value.
    void noticeOnlyWhenNoLineCanHoldAValue()
    {
        kvor::RequestModel model;
        model.loadCatalogue();
        QVERIFY(model.noValueNotice().isEmpty());
        model.setCoverage(installed());
        QVERIFY(model.noValueNotice().isEmpty()); // an empty batch is Run's own message
        // Both lines hold nothing: Cs-137 at 0.3 only, and Pu-239 in Gy.
        model.batch().append("Cs-137 INHL NINGT SIZE(0.3) OCCU TEN UNIT(SV) FULL", "Caesium (Cs-137), INHL");
        model.batch().append("Pu-239 NINHL INGT OCCU TEN UNIT(GY) FULL", "Plutonium (Pu-239), NINHL");
        QVERIFY(model.noValueNotice().startsWith("No request of this batch can hold a value"));
        // Cs-137 at 1.0 holds the workers' effective dose, so the notice clears.
        model.batch().append("Cs-137 INHL NINGT SIZE(1.0) OCCU TEN UNIT(SV) FULL", "Caesium (Cs-137), INHL");
        QVERIFY(model.noValueNotice().isEmpty());
    }

    // The lists follow the name box and the boxes ticked.
    void listsFollowTheNameAndTheTicks()
    {
        kvor::RequestModel model;
        model.loadCatalogue();
        model.selection().fillLists();
        model.selection().applyStartState();
        model.setCoverage(installed());
        // Reads the held flag of one size row through the list model, as a view would.
        const auto sizeMarked = [&model](int row) {
            return model.sizesModel()->index(row).data(kvor::SelectionListModel::HeldRole).toBool();
        };
        // Before a nuclide is typed, size 6 is not marked.
        QVERIFY(!sizeMarked(6));
        // Each call passes the whole box text, as the box does while the name is typed.
        model.setNuclideName("c");
        model.setNuclideName("Cs");
        model.setNuclideName("Cs-137");
        QVERIFY(sizeMarked(6) && !sizeMarked(8)); // the public alone: 1.0
        model.selection().setOccupational(true);
        QVERIFY(sizeMarked(6) && sizeMarked(8));
        // A marked size's tip is prefixed with "Holds values: ".
        QCOMPARE(model.sizesModel()->index(6).data(Qt::ToolTipRole).toString(),
                 QString("Holds values: workers: effective dose only; public: all organs"));
        // An unmarked size has no tip at all, not an empty one.
        QVERIFY(!model.sizesModel()->index(7).data(Qt::ToolTipRole).isValid());
        // After the switch to Gy, Liver (entry 12) stays marked and the effective dose (entry 34)
        // does not.
        model.selection().setUnit(kvor::Selection::Unit::Gy);
        QVERIFY(model.organsModel()->index(12).data(kvor::SelectionListModel::HeldRole).toBool()); // Liver
        QVERIFY(!model.organsModel()->index(34).data(kvor::SelectionListModel::HeldRole).toBool());
        // Still in Gy, Pu-239 marks neither 1.0 nor 5.0, as in the Pu-239 Gy data row.
        model.setNuclideName("Pu-239");
        QVERIFY(!sizeMarked(6) && !sizeMarked(8));
    }
};

QTEST_GUILESS_MAIN(TestTableCoverage)
#include "test_tablecoverage.moc"
