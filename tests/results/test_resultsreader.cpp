/*
 * Tests the results reader and ResultViewerModel without any window. It covers set counting over a
 * QIODevice in blocks of any size and the index that counting keeps. It also covers how each set's
 * lines become a grid, navigation and the two signals it sends, cut and damaged files, the
 * 32,767-set limit and the text that copies and exports carry. Most tests use the ViewerModelRig
 * helpers: each step's outcome is passed to note(), and told() gives what was collected so far to
 * compare with the expected messages.
 */
#include "common/messagebox.h"
#include "results/resultexport.h"
#include "results/resultsfile.h"
#include "results/resultviewer.h"
#include "resultsfixtures.h"
#include "viewermodelrig.h"

#include <QBuffer>
#include <QPoint>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <utility>

using namespace kvor;
using namespace kvor::results;
using fixtures::crlf;

namespace {
// Texts the model reports, compared verbatim with what told() returns.
const QString kParse = QStringLiteral("Error parsing the results data");
const QString kNoData =
    QStringLiteral("Error while reading results file.\r\nThe data requested may not be available.");
const QString kCannotFind = QStringLiteral("Cannot find Results file");
const QString kReadError = QStringLiteral("Error reading the results file");

// Counts the sets of a byte array through a read-only QBuffer, reading blockSize bytes at a time
// (1 MiB unless a test asks for less).
int countOf(const QByteArray& bytes, qint64 blockSize = 1 << 20)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return countSets(b, blockSize).count;
}
} // namespace

class TestResultsReader : public QObject, protected fixtures::ViewerModelRig
{
    Q_OBJECT
private slots:
    // Every message must reach the test through a step's status; a box actually shown fails the
    // test.
    void cleanup() { QCOMPARE(MessageBox::takeShown().size(), 0); }

    void init() { resetRig(); }

    void theExampleFile()
    {
        const QByteArray file =
            crlf({"TITLE LINE OF SET 1", "DESCRIPTION LINE 1", "DESCRIPTION LINE 2", "DESCRIPTION LINE 3",
                  "LINE 5 NOT SHOWN", "LABEL HEADING                   HEAD 1    HEAD 2    HEAD 3",
                  "ROW LABEL A                   1.00E-09  2.00E-09  3.00E-09",
                  "ROW LABEL B                   4.00E-09  5.00E-09  6.00E-09",
                  " Effective dose               7.00E-09  8.00E-09  9.00E-09", "", "", "", "",
                  "TITLE LINE OF SET 2"});
        // Written in another letter case than the reader asks for.
        ResultViewerModel& model = loaded(file, "kvordose.out");
        // Its last line is the title of a set that never ended.
        QCOMPARE(told(), QStringList{"The results file ends inside set 2; it may be incomplete."});
        // Set 2 has only a title line, so only set 1 counts.
        QCOMPARE(model.setCount(), 1);
        QCOMPARE(model.resultSetNumbers(), QStringLiteral("Result 1 of 1"));
        QCOMPARE(model.captions()[0], QStringLiteral("TITLE LINE OF SET 1"));
        QCOMPARE(model.captions()[3], QStringLiteral("DESCRIPTION LINE 3"));
        QVERIFY(model.grid());
        const GridData& g = *model.grid();
        // Four columns: the label column plus HEAD 1 to HEAD 3; four rows: heading, two table rows
        // and the effective-dose row.
        QCOMPARE(g.cols, 4);
        QCOMPARE(g.rows, 4);
        QCOMPARE(g.fixedRows, 1);
        QCOMPARE(g.fixedCols, 1);
        // cells[row][col]; a value cell is 10 characters wide and keeps its leading blanks.
        QCOMPARE(g.cells[1][2], QStringLiteral("  2.00E-09"));
        // The label column is 28 characters: " Effective dose" is 15, padded with 13 blanks.
        QCOMPARE(g.cells[3][0], QStringLiteral(" Effective dose") + QString(13, ' '));
        // The heading line has 32 characters before HEAD 1, so after the 28-character label column
        // each heading keeps four leading blanks.
        QCOMPARE(g.cells[0][3], QStringLiteral("    HEAD 3"));
    }

    void setsAsShown_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("setNumber");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("title");
        // cols of -1 marks a file that yields no grid; rows, cell and text are then unused.
        QTest::addColumn<int>("cols"); // -1: no grid
        QTest::addColumn<int>("rows");
        QTest::addColumn<QPoint>("cell"); // (col, row) checked against `text`
        QTest::addColumn<QString>("text");

        using namespace fixtures;
        // With no table rows the grid still has the heading and the effective-dose row.
        QTest::newRow("no table rows") << crlf(resultSet("T", 0)) << 1 << QStringList{} << "T" << 4 << 2
                                       << QPoint(0, 1) << tableLine(" Effective dose", {}).constData();
        {
            QByteArrayList lines = resultSet("T", 1, 1);
            // A heading of 38 characters fills the 28-character label column and one 10-character
            // column, so two columns.
            lines[5] = QByteArray(38, 'H');
            QTest::newRow("heading of 38")
                << crlf(lines) << 1 << QStringList{} << "T" << 2 << 3 << QPoint(1, 0) << QString(10, 'H');
            // One character less leaves only the label column, cut to 28 characters.
            lines[5] = QByteArray(37, 'H');
            QTest::newRow("heading of 37")
                << crlf(lines) << 1 << QStringList{} << "T" << 1 << 3 << QPoint(0, 0) << QString(28, 'H');
        }
        QTest::newRow("50 lines") << crlf(resultSet("T", 43)) << 1 << QStringList{} << "T" << 4 << 45
                                  << QPoint(0, 44) << tableLine(" Effective dose", {}).constData();
        // One more table row makes 51 lines, which the reader refuses as a set.
        QTest::newRow("51 lines") << crlf(resultSet("T", 44)) << 1 << QStringList{kParse, kNoData} << "T"
                                  << -1 << 0 << QPoint() << QString();
        QTest::newRow("set 3") << crlf(sets(4)) << 3 << QStringList{} << "TITLE LINE OF SET 3" << 4 << 4
                               << QPoint(0, 1) << "ROW LABEL 1" + QString(17, ' ');
        {
            QByteArrayList lines =
                resultSet("SET 1", 1) + QByteArrayList{"x,y", "", "", ""} + resultSet("SET 2", 1);
            // A comma makes two items of a gap line: the set starts one line late.
            QTest::newRow("gap line with a comma")
                << crlf(lines) << 2 << QStringList{} << "" << 1 << 4 << QPoint(0, 0) << "LINE 5 NOT SHOWN";
        }
        {
            QByteArrayList lines = resultSet("T", 1);
            // Counting accepts up to three leading blanks (see itemsCounted), but the grid does
            // not.
            lines.last() = "  " + lines.last();
            QTest::newRow("three blanks before Effective dose")
                << crlf(lines) << 1 << QStringList{kParse, kNoData} << "T" << -1 << 0 << QPoint()
                << QString();
        }
        {
            QByteArrayList lines = resultSet("T", 1);
            // The marker must match in case to end a set.
            lines.last().replace("Effective dose", "effective dose");
            QTest::newRow("lower case") << crlf(lines) << 1 << QStringList{kParse, kNoData} << "T" << -1 << 0
                                        << QPoint() << QString();
        }
        {
            QByteArrayList lines = resultSet("T", 2, 2);
            // A row with no values leaves its value cells empty.
            lines[6] = "SHORT ROW";
            // Four values under two headings: those past the second column are not shown.
            lines[7] = tableLine("LONG ROW", {"1", "2", "3", "4"});
            QTest::newRow("short row")
                << crlf(lines) << 1 << QStringList{} << "T" << 3 << 4 << QPoint(1, 1) << QString();
            QTest::newRow("long row is cut")
                << crlf(lines) << 1 << QStringList{} << "T" << 3 << 4 << QPoint(2, 2) << "         2";
        }
        // Lines after the last set that do not form a set add no set.
        QTest::newRow("trailing text")
            << crlf(sets(2) + QByteArrayList{"NOTES", "Effective", "more"}) << 2 << QStringList{}
            << "TITLE LINE OF SET 2" << 4 << 4 << QPoint(1, 3) << "  1.00E-09";
        {
            QByteArrayList lines{"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH"};
            QTest::newRow("no effective-dose line") << crlf(lines) << 1 << QStringList{kParse, kNoData}
                                                    << "FIRST" << -1 << 0 << QPoint() << QString();
        }
        // LF-only line ends give the same sets as CRLF.
        QTest::newRow("lone line feeds") << crlf(sets(2)).replace("\r\n", "\n") << 2 << QStringList{}
                                         << "TITLE LINE OF SET 2" << 4 << 4 << QPoint(3, 0) << "    HEAD 3";
    }

    void setsAsShown()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, setNumber);
        QFETCH(QStringList, messages);
        QFETCH(QString, title);
        QFETCH(int, cols);
        QFETCH(int, rows);
        QFETCH(QPoint, cell);
        QFETCH(QString, text);

        ResultViewerModel& model = loaded(file);
        // The first walk forward reaches the set; its messages are thrown away.
        for (int i = 1; i < setNumber; ++i) {
            note(model.goNext());
        }
        told();
        // The set is then reached again from the first one, throwing away each step's messages but
        // the last, so the expected messages are those of the final step only.
        note(model.goFirst());
        for (int i = 1; i < setNumber; ++i) {
            told();
            note(model.goNext());
        }
        QCOMPARE(told(), messages);
        QCOMPARE(model.currentSet(), setNumber);
        QCOMPARE(model.captions()[0], title);
        // With no grid, neither arrow may be enabled.
        if (cols < 0) {
            QVERIFY(!model.prevEnabled());
            QVERIFY(!model.nextEnabled());
            return;
        }
        QVERIFY(model.grid());
        QCOMPARE(model.grid()->cols, cols);
        QCOMPARE(model.grid()->rows, rows);
        // A fixed label column exists only when there is at least one value column.
        QCOMPARE(model.grid()->fixedCols, cols >= 2 ? 1 : 0);
        QCOMPARE(model.grid()->cells[cell.y()][cell.x()], text);
    }

    void itemsCounted_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QByteArray() << 0;
        // Up to three blanks may come before the marker for it to be counted.
        QTest::newRow("one blank ahead") << QByteArray(" Effective dose\r\n") << 1;
        QTest::newRow("three blanks ahead") << QByteArray("   Effective dose  1.0\r\n") << 1;
        QTest::newRow("lower case") << QByteArray(" effective dose\r\n") << 0;
        QTest::newRow("too short") << QByteArray(" Effective dos\r\n") << 0;
        // Items are split on commas, so the marker may follow a comma.
        QTest::newRow("after a comma") << QByteArray("x, Effective dose,y\r\n") << 1;
        QTest::newRow("quoted") << QByteArray("\"Effective dose\"\r\n") << 1;
        QTest::newRow("blank inside the quote") << QByteArray("\" Effective dose\"\r\n") << 0;
        // A quote spanning lines hides the marker inside it.
        QTest::newRow("quote runs over lines") << QByteArray("\"a\r\n Effective dose\r\n\"\r\n") << 0;
        QTest::newRow("quote left open") << QByteArray("\"a\r\n Effective dose\r\n") << 0;
        QTest::newRow("after a closed quote") << QByteArray("\"a\" Effective dose\r\n") << 0;
        QTest::newRow("no line end at the end") << QByteArray("x\r\n Effective dose") << 1;
        QTest::newRow("two on a line") << QByteArray("Effective dose,Effective dose\r\n") << 2;
        // The second quote opens an item that the end of the file closes.
        static const char binary[] = "\0\xff\"\r,\n\n\"Effective dose";
        // sizeof minus one leaves out the literal's own terminating NUL; the NULs inside are kept.
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << 1;
        QTest::newRow("engine layout") << crlf(fixtures::sets(5)) << 5;
    }

    void itemsCounted()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        // Any cut of the file into blocks gives the same count.
        for (qint64 block : {1, 2, 3, 7, 16, 1 << 20}) {
            QCOMPARE(countOf(file, block), count);
        }
    }

    // The viewer's count stops at 32,767 and says how many sets it cannot
    // step to; the list of sets still takes every set of the file.
    void moreThan32767Sets_data()
    {
        QTest::addColumn<int>("sets");
        QTest::addColumn<bool>("lastWithoutLineEnd");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("count");
        // The first %1 is the sets in the file, the second %1 those beyond 32,767.
        const QString past =
            kReadError + "\r\nThe file holds %1 result sets; the viewer steps to the first 32767 only. The "
                         "other %2 are in the list of sets and the export.";
        QTest::newRow("32767") << 32767 << false << QStringList{} << 32767;
        QTest::newRow("32768") << 32768 << false << QStringList{past.arg(32768).arg(1)} << 32767;
        QTest::newRow("32768, the last at the end")
            << 32768 << true
            << QStringList{past.arg(32768).arg(1), "The results file ends inside set 32768; it may be incomplete."}
            << 32767;
        // 40,000 minus 32,767 leaves 7,233 sets the viewer cannot step to.
        QTest::newRow("40000") << 40000 << false << QStringList{past.arg(40000).arg(7233)} << 32767;
    }

    void moreThan32767Sets()
    {
        QFETCH(int, sets);
        QFETCH(bool, lastWithoutLineEnd);
        QFETCH(QStringList, messages);
        QFETCH(int, count);
        // Sets of no table row, each with the engine's four gap lines.
        const QByteArray set = "T\r\n1\r\n2\r\n3\r\n5\r\n" + fixtures::tableLine("H", {"HEAD"}) + "\r\n" +
                               fixtures::effectiveDose({"1.0E-09"}) + "\r\n\r\n\r\n\r\n\r\n";
        // Each copy of set ends with five CRLFs, the effective-dose line end and four gap lines.
        QByteArray file = set.repeated(sets);
        if (lastWithoutLineEnd) {
            // Those five CRLFs are 10 bytes, so the file then ends right after the last
            // effective-dose value.
            file.chop(10);
        }
        fixtures::write(m_dir.filePath("KVORDOSE.OUT"), file);
        ResultViewerModel model(m_dir.path());
        note(model.countResultSets());
        QCOMPARE(told(), messages);
        QCOMPARE(model.setCount(), count);
        // setsInFile counts every set, while setCount stops at 32,767.
        QCOMPARE(model.setsInFile(), sets);
        note(model.loadSetList());
        QCOMPARE(told(), QStringList{});
        QCOMPARE(model.setList().rowCount(), sets);
        // The last set is listed; the viewer says why it does not step there.
        const ResultViewerModel::Step past = model.goToSet(sets);
        QCOMPARE(past.moved, sets == count);
        if (sets > count) {
            QCOMPARE(past.status.reasons(),
                     QStringList{QString("Result %1 cannot be shown: the viewer steps to the first 32767 "
                                         "result sets only.")
                                     .arg(sets)});
        }
    }

    // A file cut anywhere (an engine stopped while writing it) says at
    // loading which set it ends inside and keeps every whole set; a set cut
    // on its effective-dose line is shown as far as it goes, marked damaged.
    void cutFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cutSet");
        using namespace fixtures;
        const QByteArray whole = crlf(sets(3));
        // lastValue points at the last "1.00E-09" in the file; each cut below is an offset from
        // it.
        const qsizetype lastValue = whole.lastIndexOf("1.00E-09");
        QTest::newRow("whole") << whole << 3 << 0;
        QTest::newRow("whole, with the engine's closing gap") << crlf(sets(3) + gap()) << 3 << 0;
        // A cut inside the closing gap leaves every set whole.
        QTest::newRow("cut inside the closing gap") << whole + "\r\n\r" << 3 << 0;
        // +2 keeps "1.", +6 keeps "1.00E-" and +8 keeps the whole "1.00E-09"; each cuts set 3 on
        // its effective-dose line, so it still counts.
        QTest::newRow("cut after a point") << whole.left(lastValue + 2) << 3 << 3;
        QTest::newRow("cut inside an exponent") << whole.left(lastValue + 6) << 3 << 3;
        QTest::newRow("cut at a column's end") << whole.left(lastValue + 8) << 3 << 3;
        QTest::newRow("cut before the line end") << whole.chopped(2) << 3 << 3;
        // +8 from " Effective dose" keeps " Effecti", no marker, so set 3 is not counted but is
        // where the file ends.
        QTest::newRow("cut inside the words") << whole.left(whole.lastIndexOf(" Effective dose") + 8) << 2 << 3;
        QTest::newRow("cut inside the table")
            << whole.left(whole.lastIndexOf("ROW LABEL 2") + 5) << 2 << 3;
        // A title after a gap starts set 4, which the file ends inside.
        QTest::newRow("cut after a title") << crlf(sets(3) + gap() + QByteArrayList{"TITLE"}) << 3 << 4;
        // A title alone is set 1, cut; no set counts.
        QTest::newRow("only a title") << QByteArray("TITLE") << 0 << 1;
        // Blank lines start no set.
        QTest::newRow("only blank lines") << QByteArray("\r\n  \r\n") << 0 << 0;
    }

    void cutFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QFETCH(int, cutSet);
        // The count and the cut set are the same for every block size.
        for (qint64 block : {1, 2, 3, 7, 1 << 20}) {
            QBuffer b;
            b.setData(file);
            b.open(QIODevice::ReadOnly);
            const CountOutcome counted = countSets(b, block);
            QCOMPARE(counted.count, count);
            QCOMPARE(counted.index.cutSet, cutSet);
        }
        fixtures::write(m_dir.filePath("KVORDOSE.OUT"), file);
        ResultViewerModel model(m_dir.path());
        note(model.countResultSets());
        const QStringList cutMessage{
            QString("The results file ends inside set %1; it may be incomplete.").arg(cutSet)};
        QCOMPARE(told(), cutSet > 0 ? cutMessage : QStringList{});
        QCOMPARE(model.cutSet(), cutSet);
        for (int k = 1; k <= count; ++k) {
            note(model.goToSet(k));
            QCOMPARE(told(), QStringList{});
            QCOMPARE(model.captions()[0], QString("TITLE LINE OF SET %1").arg(k));
            // Only the set the file is cut inside carries a table warning.
            QCOMPARE(model.tableWarning().isEmpty(), k != cutSet);
        }
    }

    // A value cell that is not a whole number, in a file that is not cut,
    // marks the set's table as damaged; the engine's own "no value" marks
    // do not.
    void damagedValues_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("whole") << QByteArray("1.00E-09") << false;
        // "n/a" and an empty cell are treated as no value, not as damage.
        QTest::newRow("n/a") << QByteArray("n/a") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("cut after a point") << QByteArray("1.") << true;
        QTest::newRow("cut at the exponent") << QByteArray("1.2E") << true;
        QTest::newRow("exponent alone") << QByteArray("E-09") << true;
        QTest::newRow("text") << QByteArray("abc") << true;
    }

    void damagedValues()
    {
        QFETCH(QByteArray, cell);
        QFETCH(bool, damaged);
        using namespace fixtures;
        QByteArrayList first = resultSet("TITLE LINE OF SET 1", 2);
        // Row 2's middle value is replaced by the cell under test.
        first[7] = tableLine("ROW LABEL 2", {"1.00E-09", cell, "3.00E-09"});
        ResultViewerModel& model = loaded(crlf(first + gap() + resultSet("TITLE LINE OF SET 2", 2)));
        QCOMPARE(told(), QStringList{});
        // The value is shown as written, whether damaged or not.
        QCOMPARE(model.grid()->cells[2][2].trimmed(), QString::fromLatin1(cell));
        QCOMPARE(model.tableWarning(),
                 damaged ? QStringLiteral("Warning: the table of this set is damaged; a cut or unreadable value "
                                          "is shown as it stands and is not used as a number.")
                         : QString());
        // Set 2 has no damaged cell, so moving there clears the warning.
        note(model.goNext());
        QCOMPARE(model.tableWarning(), QString());
    }

    // A file cut inside a value ("n/a   3."): the grid says its table is
    // damaged, and every copy of the set carries that warning with the value
    // (the CSV leaves the value itself out); the set before carries none.
    void aCutValueLeavesWithItsWarning_data()
    {
        QTest::addColumn<QString>("copy");
        for (const char* copy : {"Ctrl+C", "Copy with set", "Copy Set", "CSV wide", "CSV long"}) {
            QTest::newRow(copy) << QString(copy);
        }
    }
    void aCutValueLeavesWithItsWarning()
    {
        QFETCH(QString, copy);
        using namespace fixtures;
        QByteArrayList lines = fixtures::sets(2);
        // Set 2's effective-dose line ends in "3.", and chopped(2) removes the final CRLF, so the
        // file is cut inside that value.
        lines.last() = effectiveDose({"1.00E-09", "n/a", "3."});
        ResultViewerModel& model = loaded(crlf(lines).chopped(2));
        QCOMPARE(told(), QStringList{"The results file ends inside set 2; it may be incomplete."});
        const QString damaged = "Warning: the table of this set is damaged; a cut or unreadable value is shown "
                                "as it stands and is not used as a number.";
        const QStringList notices{damaged, "The results file ends inside set 2; it may be incomplete."};
        // Set 1 is shown first and carries no notices.
        QCOMPARE(model.notices(), QStringList{});
        note(model.goToSet(2));
        QCOMPARE(model.notices(), notices);
        QCOMPARE(model.tableWarning(), damaged);
        const auto textOf = [&](int set) {
            if (copy.startsWith("CSV")) {
                const QString csv = m_dir.filePath("out.csv");
                CsvExport exporter(resultsPath(), csv, copy.endsWith("wide") ? ExportShape::Wide : ExportShape::Long);
                if (exporter.run(set, set) != ExportStatus::Written) {
                    return QString("<not written>");
                }
                QFile f(csv);
                return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            }
            // Selects the last row's fourth cell, the cut "3." value.
            const QList<QPoint> effectiveDose{QPoint(3, model.grid()->rows - 1)};
            if (copy == "Copy Set") {
                return setAsText(model.captions(), *model.grid(), model.notices());
            }
            return copiedText(model.captions(), *model.grid(), effectiveDose, copy == "Copy with set",
                              model.notices());
        };
        const QString cut = textOf(2);
        for (const QString& notice : notices) {
            QVERIFY2(cut.contains(notice), qPrintable(cut));
        }
        if (copy.startsWith("CSV")) {
            // The CSV row holds no "3." field; the warning stands in its place.
            QVERIFY2(!cut.contains(",3.,") && !cut.contains(",3.\r"), qPrintable(cut));
        }
        note(model.goToSet(1));
        const QString whole = textOf(1);
        // Set 1, read from the same file, carries neither text.
        QVERIFY2(!whole.contains("damaged") && !whole.contains("ends inside"), qPrintable(whole));
    }

    // Text put on the clipboard follows the CSV's rule: a field a spreadsheet
    // would take for a formula starts with an apostrophe, a number does not.
    void pastedTextKeepsFormulasText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("sum") << "=2+5" << "'=2+5";
        QTest::newRow("at") << "@SUM(1+1)" << "'@SUM(1+1)";
        QTest::newRow("plus") << "+cmd" << "'+cmd";
        QTest::newRow("minus text") << "-x" << "'-x";
        QTest::newRow("negative number") << "-3.0E+05" << "-3.0E+05";
        QTest::newRow("number") << "1.00E-09" << "1.00E-09";
        QTest::newRow("words") << "Lungs" << "Lungs";
    }
    void pastedTextKeepsFormulasText()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        GridData grid;
        grid.cols = 2;
        grid.rows = 2;
        grid.fixedRows = 1;
        grid.fixedCols = 1;
        // Blanks around the field are trimmed when it is pasted.
        grid.cells = {{"Organ", "HEAD"}, {" " + field, field + " "}};
        // With field "=2+5" the text is "Organ\tHEAD\n'=2+5\t'=2+5\n": heading row, then the row
        // label and the chosen cell.
        QCOMPARE(cellsAsText(grid, {QPoint(1, 1)}), "Organ\tHEAD\n" + pasted + "\t" + pasted + "\n");
        const std::array<QString, 4> captions{field, "B", "C", "D"};
        // The title, the first caption, gets the same rule.
        QCOMPARE(setAsText(captions, grid).split('\n').first(), pasted);
        // A notice passed in is added as the last line, with the same rule.
        QVERIFY(setAsText(captions, grid, {field}).endsWith("\n" + pasted + "\n"));
    }

    // The index kept from counting must give exactly what reading the file
    // from its start gives, for every set number, including those beyond the
    // last set and below 1.
    void indexReadsLikeTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        using namespace fixtures;
        QTest::newRow("engine layout") << crlf(sets(6, 3));
        QTest::newRow("commas and quotes in gaps")
            << crlf(resultSet("A", 1) + QByteArrayList{"a,b", "\"q", "x\"", ""} + resultSet("B", 2) +
                    QByteArrayList{"", "Effective dose, y", "", "", ""} + resultSet("C", 0));
        QTest::newRow("last set at the end of the file") << crlf(sets(3)).chopped(2);
        QTest::newRow("effective dose in a title")
            << crlf(resultSet("Effective dose title", 1) + gap() + resultSet(" Effective dose", 1));
        QTest::newRow("no sets") << crlf({"A", "B", "C", "D", "E", "F", "G"});
    }

    void indexReadsLikeTheFile()
    {
        QFETCH(QByteArray, file);
        fixtures::write(m_dir.filePath("KVORDOSE.OUT"), file);
        ResultViewerModel indexed(m_dir.path());
        // A 5-byte block makes the indexed count read through many block edges.
        indexed.setBlockSize(5);
        note(indexed.countResultSets());
        ResultViewerModel plain(m_dir.path());
        // The plain model reads from the start of the file for each set.
        plain.setUseIndex(false);
        note(plain.countResultSets());
        QCOMPARE(indexed.setCount(), plain.setCount());
        told();

        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        // The index is built counting in 3-byte blocks.
        const CountOutcome counted = countSets(buffer, 3);
        // Set numbers from -1 to two past the last must all read the same either way.
        for (int k = -1; k <= plain.setCount() + 2; ++k) {
            SetBuffer a;
            SetBuffer b;
            // Reading with the index uses 4-byte blocks; reading without it uses 1 MiB.
            const ReadOutcome withIndex = readSet(buffer, k, a, &counted.index, 4);
            const ReadOutcome without = readSet(buffer, k, b, nullptr, 1 << 20);
            QCOMPARE(withIndex, without);
            QVERIFY2(a == b, qPrintable(QString("set %1").arg(k)));
        }
    }

    // A FIFO in the results file's place is never opened (it would wait for a
    // writer for ever): the viewer finds no results file, as when there is none.
    void aMissingFile_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("no file") << false;
        QTest::newRow("a FIFO") << true;
    }
    void aMissingFile()
    {
        QFETCH(bool, fifo);
        if (fifo) {
            // The FIFO takes the results file's path.
            QVERIFY(mkfifo(QFile::encodeName(resultsPath()).constData(), 0644) == 0);
        }
        ResultViewerModel model(m_dir.path());
        // Beginning to load moves even with no file; the failures come in the messages.
        const ResultViewerModel::Step counted = model.beginLoading();
        QVERIFY(counted.moved);
        note(counted);
        note(model.finishLoading());
        // How each is told: TestResultWindows::aMissingFile.
        QCOMPARE(told(), (QStringList{kCannotFind, "No Results file", kNoData}));
        QCOMPARE(model.setCount(), 0);
        // With no sets the numbers still read set 1, of 0.
        QCOMPARE(model.resultSetNumbers(), QStringLiteral("Result 1 of 0"));
        QCOMPARE(model.captions()[0], QString());
        QVERIFY(!model.grid());
    }

    void aFileWithoutEffectiveDose()
    {
        ResultViewerModel& model = loaded(crlf({"A", "B", "C", "D", "E", "F", "G", "H"}));
        // Eight lines with no marker: set 1 is cut and cannot be parsed.
        QCOMPARE(told(),
                 (QStringList{"The results file ends inside set 1; it may be incomplete.", kParse, kNoData}));
        QCOMPARE(model.setCount(), 0);
        QCOMPARE(model.captions(), (std::array<QString, 4>{"A", "B", "C", "D"}));
        // ">>" makes it set 0: nothing skipped, but four items dropped.
        note(model.goLast());
        // ">>" goes to the set count, here 0.
        QCOMPARE(model.resultSetNumbers(), QStringLiteral("Result 0 of 0"));
        QCOMPARE(told(), (QStringList{kParse, kNoData}));
        QCOMPARE(model.captions()[0], QStringLiteral("E"));
    }

    void aFileThatDisappearsOrChanges()
    {
        ResultViewerModel& model = loaded(crlf(fixtures::sets(3)));
        QCOMPARE(model.setCount(), 3);
        // Rewritten with two new sets after the count was taken from three.
        fixtures::write(m_dir.filePath("KVORDOSE.OUT"),
                        crlf(fixtures::resultSet("NEW FIRST", 5) + fixtures::gap() +
                             fixtures::resultSet("NEW SECOND", 5)));
        note(model.goNext());
        QCOMPARE(told().size(), 0);
        // The next step reads the rewritten file, so set 2 is now the new second set.
        QCOMPARE(model.captions()[0], QStringLiteral("NEW SECOND"));

        QVERIFY(QFile::remove(m_dir.filePath("KVORDOSE.OUT")));
        note(model.goFirst());
        QCOMPARE(told(), (QStringList{"No Results file", kNoData}));
        // With the file gone the step leaves an empty set buffer.
        QCOMPARE(model.setBuffer(), SetBuffer{});
    }

    void navigation_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Each state is the numbers text, then the previous and next arrows as 1 or 0.
        QTest::addColumn<QString>("keys"); // F first, P previous, N next, L last
        QTest::addColumn<QStringList>("states");
        const QByteArray none = crlf({"A", "B"});
        QTest::newRow("one set") << crlf(fixtures::sets(1)) << "PNFL"
                                 << QStringList{"Result 1 of 1 00", "Result 1 of 1 00", "Result 1 of 1 00",
                                                "Result 1 of 1 00", "Result 1 of 1 00"};
        // At set 3 of 3, N changes nothing and only previous stays enabled.
        QTest::newRow("three sets") << crlf(fixtures::sets(3)) << "NNNPLF"
                                    << QStringList{"Result 1 of 3 01", "Result 2 of 3 11", "Result 3 of 3 10",
                                                   "Result 3 of 3 10", "Result 2 of 3 11", "Result 3 of 3 10",
                                                   "Result 1 of 3 01"};
        // With no set both arrows stay off, yet N and P still change the number: 1, 2, 3 by N, 0
        // by L, -1 by P.
        QTest::newRow("no set") << none << "NNLP"
                                << QStringList{"Result 1 of 0 00", "Result 2 of 0 00", "Result 3 of 0 00",
                                               "Result 0 of 0 00", "Result -1 of 0 00"};
    }

    void navigation()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, keys);
        QFETCH(QStringList, states);
        ResultViewerModel& model = loaded(file);
        auto state = [&] {
            return model.resultSetNumbers() + ' ' + QString::number(model.prevEnabled()) +
                   QString::number(model.nextEnabled());
        };
        QCOMPARE(state(), states[0]);
        for (int i = 0; i < keys.size(); ++i) {
            switch (keys[i].toLatin1()) {
            case 'F':
                QVERIFY(model.goFirst().moved);
                break;
            case 'L':
                QVERIFY(model.goLast().moved);
                break;
            case 'P':
                note(model.goPrevious());
                break;
            case 'N':
                note(model.goNext());
                break;
            }
            QCOMPARE(state(), states[i + 1]);
        }
    }

    void guardsKeepTheSetShown()
    {
        ResultViewerModel& model = loaded(crlf(fixtures::sets(1)));
        QSignalSpy grids(&model, &ResultViewerModel::gridChanged);
        QSignalSpy shown(&model, &ResultViewerModel::setShown);
        // At the only set, previous and next neither move nor send a signal.
        QVERIFY(!model.goPrevious().moved);
        QVERIFY(!model.goNext().moved);
        QCOMPARE(grids.size(), 0);
        QCOMPARE(shown.size(), 0);
        // Last moves even onto the set already shown, and sends both signals once.
        QVERIFY(model.goLast().moved);
        QCOMPARE(grids.size(), 1);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toInt(), 1);
    }

    // The window follows these two signals alone: a set that cannot be read
    // still moves the numbers, but leaves the grid as it was.
    void stepsSignalWhatChanged()
    {
        ResultViewerModel& model = loaded(crlf(fixtures::sets(3)));
        QSignalSpy grids(&model, &ResultViewerModel::gridChanged);
        QSignalSpy shown(&model, &ResultViewerModel::setShown);
        note(model.goToSet(3));
        QCOMPARE(grids.size(), 1);
        QCOMPARE(shown.takeFirst().first().toInt(), 3);
        // The file is removed, so the step back to set 2 cannot read it.
        QVERIFY(QFile::remove(m_dir.filePath("KVORDOSE.OUT")));
        note(model.goPrevious());
        QCOMPARE(told(), (QStringList{"No Results file", kNoData}));
        QCOMPARE(grids.size(), 1);
        // The number still changes to 2, but no grid signal is sent.
        QCOMPARE(shown.takeFirst().first().toInt(), 2);
    }
};

// No window is made, so no widget application is needed.
QTEST_GUILESS_MAIN(TestResultsReader)
#include "test_resultsreader.moc"
