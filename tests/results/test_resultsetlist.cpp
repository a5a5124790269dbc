#include "common/messagebox.h"
#include "results/printlayout.h"
#include "results/resultexport.h"
#include "results/resultsetlist.h"
#include "results/resultviewer.h"
#include "resultsfixtures.h"
#include "viewermodelrig.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace kvor;
using namespace kvor::results;
using fixtures::crlf;

namespace {

// Sets told apart by their titles and effective doses, with column headings
// that differ from set to set.
QByteArrayList mixedSets()
{
    const auto set = [](const QByteArray& title, const QByteArray& line2, const QByteArrayList& heads,
                        const QByteArrayList& values, const QByteArrayList& dose) {
        QByteArrayList lines{title,    "Subject: Adult Worker",
                             line2,    "Unit: Sv/Bq",
                             "Source", fixtures::tableLine(" Organ / tissue", heads)};
        lines << fixtures::tableLine(" Lungs", values) << fixtures::tableLine(" Thyroid", values);
        lines << fixtures::effectiveDose(dose);
        return lines;
    };
    QByteArrayList lines;
    lines += set("Nuclide: Co-60", "Route: Ingestion", {"1 day", "50 years"}, {"1.0E-10", "2.0E-09"},
                 {"1.1E-10", "3.4E-09"});
    lines += fixtures::gap();
    lines += set("Nuclide: I-131, \"type F\"", "Route: Inhalation", {"50 years", "To age 70", "1 day"},
                 {"5.0E-09", "n/a", "7.0E-11"}, {"9.5E-10", "n/a", "n/a"});
    lines += fixtures::gap();
    lines += set("Nuclide: Cs-137", "Route: Ingestion", {"To age 70"}, {"n/a"}, {"n/a"});
    lines += fixtures::gap();
    lines += set("Nuclide: H-3", "Route: Ingestion caf\xe9", {"1 day", "50 years"}, {"1.8E-11", "1.8E-11"},
                 {"1.8E-11", "1.2E-11"});
    return lines;
}

// RFC 4180 records (fields may be quoted, quotes doubled, records end in CR LF).
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            fields << field;
            field.clear();
            records << fields;
            fields.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestResultSetList : public QObject, protected fixtures::ViewerModelRig
{
    Q_OBJECT
private:
    static QStringList column(const QAbstractItemModel& m, int c)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) {
            out << m.index(r, c).data().toString();
        }
        return out;
    }

private slots:
    void cleanup() { QCOMPARE(MessageBox::takeShown().size(), 0); }

    void init() { resetRig(); }

    void listShowsEverySet()
    {
        ResultViewerModel model = loaded(crlf(mixedSets()));
        QVERIFY(model.loadSetList());
        QCOMPARE(told().size(), 0);
        const ResultSetListModel& list = model.setList();
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(column(list, ResultSetListModel::SetColumn), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(
            column(list, ResultSetListModel::TitleColumn),
            (QStringList{"Nuclide: Co-60", "Nuclide: I-131, \"type F\"", "Nuclide: Cs-137", "Nuclide: H-3"}));
        QCOMPARE(list.index(3, ResultSetListModel::Line2Column).data().toString(),
                 QString::fromUtf8("Route: Ingestion café"));
        // The last period column that holds a value; none for an all-n/a set.
        QCOMPARE(column(list, ResultSetListModel::EffectiveDoseColumn),
                 (QStringList{"3.4E-09", "9.5E-10", "", "1.2E-11"}));
        QCOMPARE(list.headerData(ResultSetListModel::EffectiveDoseColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Effective dose"));
    }

    void filterNeedsEveryWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sets");
        QTest::newRow("nothing") << "" << QStringList{"1", "2", "3", "4"};
        QTest::newRow("one word, any case") << "INGESTION" << QStringList{"1", "3", "4"};
        QTest::newRow("every word, any order") << "ingestion  co-60" << QStringList{"1"};
        QTest::newRow("part of a word") << "nhal" << QStringList{"2"};
        QTest::newRow("a word nowhere") << "ingestion plutonium" << QStringList{};
        QTest::newRow("the set number") << "4 h-3" << QStringList{"4"};
        QTest::newRow("the dose") << "1.2e-11" << QStringList{"4"};
    }
    void filterNeedsEveryWord()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sets);
        ResultViewerModel model = loaded(crlf(mixedSets()));
        QVERIFY(model.loadSetList());
        model.setFilter().setFilterWords(typed);
        QCOMPARE(column(model.setFilter(), ResultSetListModel::SetColumn), sets);
    }

    void sortsNumbersAsNumbers()
    {
        ResultViewerModel model = loaded(crlf(mixedSets()));
        QVERIFY(model.loadSetList());
        ResultSetFilterModel& f = model.setFilter();
        f.sort(ResultSetListModel::EffectiveDoseColumn, Qt::AscendingOrder);
        // 1.2E-11 < 9.5E-10 < 3.4E-09 as numbers (not as text); no value last.
        QCOMPARE(column(f, ResultSetListModel::SetColumn), (QStringList{"4", "2", "1", "3"}));
        f.sort(ResultSetListModel::EffectiveDoseColumn, Qt::DescendingOrder);
        QCOMPARE(column(f, ResultSetListModel::SetColumn), (QStringList{"3", "1", "2", "4"}));
        f.sort(ResultSetListModel::SetColumn, Qt::DescendingOrder);
        QCOMPARE(column(f, ResultSetListModel::SetColumn), (QStringList{"4", "3", "2", "1"}));
        QCOMPARE(f.setAt(0), 4);
        QCOMPARE(f.rowOfSet(4), 0);
    }

    void choosingASetIsNavigating_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("first") << 1 << false << true;
        QTest::newRow("middle") << 2 << true << true;
        QTest::newRow("last") << 4 << true << false;
    }
    void choosingASetIsNavigating()
    {
        QFETCH(int, number);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        ResultViewerModel model = loaded(crlf(mixedSets()));
        note(model.goLast());
        QVERIFY(model.goToSet(number).moved);
        QCOMPARE(model.resultSetNumbers(), QStringLiteral("Result %1 of 4").arg(number));
        QCOMPARE(model.prevEnabled(), prev);
        QCOMPARE(model.nextEnabled(), next);
        const QStringList titles{"Nuclide: Co-60", "Nuclide: I-131, \"type F\"", "Nuclide: Cs-137",
                                 "Nuclide: H-3"};
        QCOMPARE(model.captions()[0], titles[number - 1]);
        QVERIFY(!model.goToSet(5).moved);
        QVERIFY(!model.goToSet(0).moved);
        QCOMPARE(model.currentSet(), number);
    }

    // The files the reader meets: an empty list or the reader's messages,
    // never a crash or a hang.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("exportStatus");
        QByteArray binary;
        for (int i = 0; i < 70000; ++i) {
            binary += static_cast<char>((i * 7919) % 256);
        }
        QTest::newRow("empty") << QByteArray() << 0 << int(ExportStatus::NoSets);
        QTest::newRow("binary") << binary << 0 << int(ExportStatus::NoSets);
        QTest::newRow("one 10 MB line") << QByteArray(10 << 20, 'x') << 0 << int(ExportStatus::NoSets);
        QTest::newRow("10 MB title line")
            << crlf(fixtures::resultSet(QByteArray(10 << 20, 'T'), 1)) << 1 << int(ExportStatus::Written);
        QTest::newRow("no effective-dose line")
            << crlf({"TITLE", "A", "B", "C", "D", "LABEL HEADING                   HEAD 1"}) << 0
            << int(ExportStatus::NoSets);
        QTest::newRow("effective dose items only")
            << QByteArray("Effective dose,Effective dose\r\n") << 0 << int(ExportStatus::ParseError);
    }
    void badFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, listed);
        QFETCH(int, exportStatus);
        ResultViewerModel model = loaded(file);
        told();
        note(model.loadSetList());
        QCOMPARE(model.setList().rowCount(), listed);
        for (const QString& line :
             model.setList().sets().empty() ? std::array<QString, 4>{} : model.setList().sets()[0].lines) {
            QVERIFY(line.size() <= 1024);
        }
        CsvExport exporter(resultsPath(), m_dir.filePath("out.csv"));
        QCOMPARE(int(exporter.run(1, -1)), exportStatus);
        QCOMPARE(QFile::exists(m_dir.filePath("out.csv")), exportStatus == int(ExportStatus::Written));
    }

    void moreSetsThanTheCount()
    {
        // One set more than the viewer's 16-bit count: the list holds every set.
        QByteArray file;
        const QByteArray one = crlf(fixtures::resultSet("T", 0, 1)) + crlf(fixtures::gap());
        file.reserve(one.size() * (kMaxSetCount + 1));
        for (int i = 0; i <= kMaxSetCount; ++i) {
            file += one;
        }
        ResultViewerModel model = loaded(file);
        QCOMPARE(told().size(), 1); // "Error reading the results file" and how many are past the viewer
        QVERIFY(model.loadSetList());
        QCOMPARE(model.setList().rowCount(), kMaxSetCount + 1);
    }

    void listWithoutTheFile()
    {
        ResultViewerModel model = loaded(crlf(fixtures::sets(2)));
        QFile::remove(resultsPath());
        const Status listed = model.loadSetList();
        QVERIFY(!listed);
        QCOMPARE(listed.reasons().constLast(), QStringLiteral("Cannot find Results file"));
        QCOMPARE(model.setList().rowCount(), 0);
    }

    void csvMatchesTheGridSetBySet()
    {
        ResultViewerModel model = loaded(crlf(mixedSets()));
        const QString target = m_dir.filePath("all.csv");
        CsvExport exporter(resultsPath(), target);
        QCOMPARE(exporter.run(1, -1), ExportStatus::Written);
        const QByteArray bytes = readAll(target);
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        const QList<QStringList> records = parseCsv(QString::fromUtf8(bytes));
        QVERIFY(records.size() > 1);
        const QStringList header = records[0];
        // Headings in the order they first appear in the file.
        QCOMPARE(header, (QStringList{"Set", "Title", "Line 1", "Line 2", "Line 3", "Organ / tissue", "1 day",
                                      "50 years", "To age 70"}));
        int next = 1;
        for (int k = 1; k <= model.setCount(); ++k) {
            QVERIFY(model.goToSet(k).moved);
            const GridData& grid = *model.grid();
            for (int r = 1; r < grid.rows; ++r, ++next) {
                QVERIFY(next < records.size());
                QStringList expected{QString::number(k)};
                for (const QString& caption : model.captions()) {
                    expected << caption.trimmed();
                }
                expected << grid.cells[r][0].trimmed();
                for (int h = 6; h < header.size(); ++h) {
                    QString value;
                    for (int c = 1; c < grid.cols; ++c) {
                        if (grid.cells[0][c].trimmed() == header[h]) {
                            value = grid.cells[r][c].trimmed();
                        }
                    }
                    expected << value;
                }
                QCOMPARE(records[next], expected);
            }
        }
        QCOMPARE(next, records.size());
        QVERIFY(bytes.contains("\"Nuclide: I-131, \"\"type F\"\"\""));
        QVERIFY(bytes.contains("caf\xc3\xa9")); // UTF-8
        QVERIFY(bytes.endsWith("\r\n"));
    }

    void csvOfOneSet()
    {
        loaded(crlf(mixedSets()));
        const QString target = m_dir.filePath("one.csv");
        QCOMPARE(CsvExport(resultsPath(), target).run(3, 3), ExportStatus::Written);
        const QList<QStringList> records = parseCsv(QString::fromUtf8(readAll(target)));
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0].mid(6), QStringList{"To age 70"});
        QCOMPARE(records[3], (QStringList{"3", "Nuclide: Cs-137", "Subject: Adult Worker", "Route: Ingestion",
                                          "Unit: Sv/Bq", "Effective dose", "n/a"}));
    }

    void exportEndsWhenTheFileChanges_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("changed") << false;
        QTest::newRow("removed") << true;
    }
    void exportEndsWhenTheFileChanges()
    {
        QFETCH(bool, removed);
        loaded(crlf(fixtures::sets(200)));
        const QString target = m_dir.filePath("keep.csv");
        fixtures::write(target, "old");
        CsvExport exporter(resultsPath(), target);
        bool touched = false;
        const ExportStatus status = exporter.run(1, -1, [&](qint64, qint64) {
            if (!touched) {
                touched = true;
                if (removed) {
                    QFile::remove(resultsPath());
                } else {
                    QFile f(resultsPath());
                    f.open(QIODevice::Append);
                    f.write("more\r\n");
                }
            }
            return true;
        });
        QVERIFY(touched);
        QCOMPARE(status, ExportStatus::ResultsChanged);
        QCOMPARE(readAll(target), QByteArray("old"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), removed ? 1 : 2);
        QVERIFY(exportMessage(status, target).contains("Nothing was written."));
    }

    void exportCancelledOrUnwritable()
    {
        loaded(crlf(fixtures::sets(200)));
        const QString target = m_dir.filePath("cancel.csv");
        QCOMPARE(CsvExport(resultsPath(), target).run(1, -1, [](qint64, qint64) { return false; }),
                 ExportStatus::Cancelled);
        QVERIFY(!QFile::exists(target));
        const QString nowhere = m_dir.filePath("no/such/folder/x.csv");
        const ExportStatus status = CsvExport(resultsPath(), nowhere).run(1, -1);
        QCOMPARE(status, ExportStatus::WriteError);
        QCOMPARE(exportMessage(status, nowhere), "File cannot be saved with filename " + nowhere);
        QFile::remove(resultsPath());
        QCOMPARE(CsvExport(resultsPath(), target).run(1, -1), ExportStatus::NoResultsFile);
    }

    void copiedCells()
    {
        ResultViewerModel model = loaded(crlf(mixedSets()));
        model.goToSet(2);
        const GridData& grid = *model.grid();
        // Two cells in different rows and columns: their headings and row
        // labels, the cells between left empty; "n/a" kept.
        QCOMPARE(
            cellsAsText(grid, {QPoint(2, 1), QPoint(1, 3)}),
            QStringLiteral("Organ / tissue\t50 years\tTo age 70\nLungs\t\tn/a\nEffective dose\t9.5E-10\t\n"));
        QCOMPARE(cellsAsText(grid, {}), QString());
        QCOMPARE(setAsText(model.captions(), grid).section('\n', 0, 5),
                 QStringLiteral(
                     "Nuclide: I-131, \"type F\"\nSubject: Adult Worker\nRoute: Inhalation\nUnit: "
                     "Sv/Bq\nOrgan / tissue\t50 years\tTo age 70\t1 day\nLungs\t5.0E-09\tn/a\t7.0E-11"));
    }

    void pagesKeepSetsWhole()
    {
        // Sets of 9 lines and 4 gap lines on pages of 20 lines.
        QList<QPair<int, int>> placed;
        QByteArrayList lines;
        PageFlow flow(20, [&](int page, int row, const QByteArray& line) {
            placed.append({page, row});
            lines << line;
            return true;
        });
        const QByteArrayList file = fixtures::sets(5, 2);
        for (const QByteArray& line : file) {
            QVERIFY(flow.addLine(line));
        }
        QVERIFY(flow.finish());
        QCOMPARE(lines, file); // every line, in order
        QHash<int, int> pageOfTitle;
        for (int i = 0; i < file.size(); ++i) {
            if (file[i].startsWith("TITLE")) {
                pageOfTitle[i] = placed[i].first;
            }
            if (PageFlow::endsSet(file[i])) {
                int start = i;
                while (!file[start].startsWith("TITLE")) {
                    --start;
                }
                QCOMPARE(placed[i].first, pageOfTitle[start]);
            }
            QVERIFY(placed[i].second < 20);
        }
        QCOMPARE(flow.pages(), 5); // two sets of 9 lines never share a page of 20 with their gap

        // A set longer than a page runs on; the sink can stop the flow.
        int seen = 0;
        PageFlow small(3, [&](int, int, const QByteArray&) { return ++seen < 5; });
        bool ok = true;
        for (const QByteArray& line : fixtures::resultSet("T", 4)) {
            ok = small.addLine(line) && ok;
        }
        QVERIFY(!ok);
        QCOMPARE(seen, 5);
    }
};

QTEST_MAIN(TestResultSetList)
#include "test_resultsetlist.moc"
