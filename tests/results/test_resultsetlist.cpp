/*
 * Tests the list of result sets beside the viewer, the CSV exports, copied text and page flow for
 * printing. The list is checked for its columns, its filter of words and fields, its numeric sorts
 * and its navigation. Each test loads a results file through ViewerModelRig: loaded() writes the
 * bytes and returns the model, and told() hands back what was reported while loading. cleanup()
 * fails any test that leaves a message box unread. Fixtures come from plain caption lines or from
 * EngineSet records written in the engine's field form. Exported CSV is read back with a small RFC
 * 4180 reader and compared with the grid set by set, or cell by cell.
 */
#include "common/messagebox.h"
#include "results/cellvalue.h"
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
    // One set: title, subject, a route line, unit, source, the heading row, then Lungs and Thyroid
    // with the same values and the effective-dose row.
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
    // The quotes and the comma in the title test CSV quoting. The periods come in another order,
    // and only the first effective-dose column holds a value.
    lines += set("Nuclide: I-131, \"type F\"", "Route: Inhalation", {"50 years", "To age 70", "1 day"},
                 {"5.0E-09", "n/a", "7.0E-11"}, {"9.5E-10", "n/a", "n/a"});
    lines += fixtures::gap();
    // Every cell is n/a, so the list shows no effective dose for this set.
    lines += set("Nuclide: Cs-137", "Route: Ingestion", {"To age 70"}, {"n/a"}, {"n/a"});
    lines += fixtures::gap();
    // \xe9 is é as one Latin-1 byte; the list must show it as "café".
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
            // Inside quotes, a doubled quote is one literal quote.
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

// An empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The rig supplies loaded(), told(), note(), resultsPath() and the temporary folder m_dir.
class TestResultSetList : public QObject, protected fixtures::ViewerModelRig
{
    Q_OBJECT
private:
    // The display text of one column, top to bottom, as the model or filter currently orders it.
    static QStringList column(const QAbstractItemModel& m, int c)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) {
            out << m.index(r, c).data().toString();
        }
        return out;
    }

private slots:
    // Every message shown must be taken within the test, so an unexpected box fails it.
    void cleanup() { QCOMPARE(MessageBox::takeShown().size(), 0); }

    void init() { resetRig(); }

    void listShowsEverySet()
    {
        ResultViewerModel& model = loaded(crlf(mixedSets()));
        QVERIFY(model.loadSetList());
        QCOMPARE(told().size(), 0);
        const ResultSetListModel& list = model.setList();
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(column(list, ResultSetListModel::SetColumn), (QStringList{"1", "2", "3", "4"}));
        // The nuclide column holds the text after "Nuclide: ", quotes and comma included.
        QCOMPARE(column(list, ResultSetListModel::NuclideColumn),
                 (QStringList{"Co-60", "I-131, \"type F\"", "Cs-137", "H-3"}));
        QCOMPARE(column(list, ResultSetListModel::SubjectColumn), QStringList(4, "Adult Worker"));
        QCOMPARE(list.index(3, ResultSetListModel::RouteColumn).data().toString(),
                 QString::fromUtf8("Ingestion café"));
        // The full lines are the row's tool tip, on every column.
        QCOMPARE(list.index(0, ResultSetListModel::AgeColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Nuclide: Co-60\nSubject: Adult Worker\nRoute: Ingestion\nUnit: Sv/Bq"));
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
        // Matching ignores case; Co-60, Cs-137 and H-3 are the ingestion sets.
        QTest::newRow("one word, any case") << "INGESTION" << QStringList{"1", "3", "4"};
        QTest::newRow("every word, any order") << "ingestion  co-60" << QStringList{"1"};
        // Words match whole words only, so "nhal" inside Inhalation finds nothing.
        QTest::newRow("part of a word finds nothing") << "nhal" << QStringList{};
        // "co" counts as a whole word of Co-60, but not of Cs-137.
        QTest::newRow("a whole word inside a name") << "co" << QStringList{"1"};
        QTest::newRow("a word nowhere") << "ingestion plutonium" << QStringList{};
        // set:N picks a set by its number.
        QTest::newRow("the set number") << "set:4" << QStringList{"4"};
        // Every term must hold; set 4 is H-3, not Co-60.
        QTest::newRow("the set number and a word") << "set:4 co-60" << QStringList{};
        // The dose matches as text in any case, E or e.
        QTest::newRow("the dose") << "1.2e-11" << QStringList{"4"};
    }
    void filterNeedsEveryWord()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sets);
        ResultViewerModel& model = loaded(crlf(mixedSets()));
        QVERIFY(model.loadSetList());
        model.setFilter().setFilterWords(typed);
        QCOMPARE(column(model.setFilter(), ResultSetListModel::SetColumn), sets);
    }

    void sortsNumbersAsNumbers()
    {
        ResultViewerModel& model = loaded(crlf(mixedSets()));
        QVERIFY(model.loadSetList());
        ResultSetFilterModel& f = model.setFilter();
        f.sort(ResultSetListModel::EffectiveDoseColumn, Qt::AscendingOrder);
        // 1.2E-11 < 9.5E-10 < 3.4E-09 as numbers (not as text); no value last.
        QCOMPARE(column(f, ResultSetListModel::SetColumn), (QStringList{"4", "2", "1", "3"}));
        f.sort(ResultSetListModel::EffectiveDoseColumn, Qt::DescendingOrder);
        // Largest first, and still the set without a value last.
        QCOMPARE(column(f, ResultSetListModel::SetColumn), (QStringList{"1", "2", "4", "3"}));
        f.sort(ResultSetListModel::SetColumn, Qt::DescendingOrder);
        QCOMPARE(column(f, ResultSetListModel::SetColumn), (QStringList{"4", "3", "2", "1"}));
        // setAt maps a filter row to a set number, and rowOfSet maps back.
        QCOMPARE(f.setAt(0), 4);
        QCOMPARE(f.rowOfSet(4), 0);
    }

    // Six ages at intake, a worker and three absorption types, one set
    // without values.
    static QByteArray agesFile()
    {
        using fixtures::EngineSet;
        QList<EngineSet> sets;
        // Six sets differ only in age at intake. A type of "-" is shown as an empty column.
        for (const QByteArray age :
             {"3 month old", "1 year old", "5 year old", "10 year old", "15 year old", "Adult"}) {
            EngineSet s;
            s.age = age;
            s.type = "-";
            sets << s;
        }
        // Left at the EngineSet defaults apart from AMAD, this set is listed as an Adult Worker
        // set with type F and no age.
        EngineSet worker;
        worker.amad = "1.0";
        sets << worker;
        EngineSet typeM;
        typeM.age = "1 year old";
        typeM.amad = "1.0";
        typeM.type = "M";
        typeM.f1 = "0.1";
        typeM.values = {"3.0E-09", "1.5E-08"};
        sets << typeM;
        EngineSet none;
        none.nuclide = "Co-60";
        none.age = "15 year old";
        none.amad = "5.0";
        none.type = "S";
        none.f1 = "0.05";
        none.values = {"n/a", "n/a"};
        // line4 carries the "No values" reason and the "Warning" that the list's filter and the
        // exports read.
        none.line4 = "No values: dose.csv line 12: not a number   Warning: dose.csv changed or damaged";
        sets << none;
        return crlf(fixtures::engineSets(sets));
    }

    void fieldsInColumns()
    {
        ResultViewerModel& model = loaded(agesFile());
        QVERIFY(model.loadSetList());
        const ResultSetListModel& list = model.setList();
        // The list cuts " old" from the age, and the worker set has none.
        QCOMPARE(column(list, ResultSetListModel::AgeColumn),
                 (QStringList{"3 month", "1 year", "5 year", "10 year", "15 year", "Adult", "", "1 year",
                              "15 year"}));
        QCOMPARE(column(list, ResultSetListModel::TypeColumn),
                 (QStringList{"", "", "", "", "", "", "F", "M", "S"}));
        QCOMPARE(column(list, ResultSetListModel::AmadColumn),
                 (QStringList{"", "", "", "", "", "", "1.0 \u00b5m", "1.0 \u00b5m", "5.0 \u00b5m"}));
        QCOMPARE(list.index(7, ResultSetListModel::F1Column).data().toString(), QStringLiteral("0.1"));
        QCOMPARE(list.index(6, ResultSetListModel::SubjectColumn).data().toString(),
                 QStringLiteral("Adult Worker"));
        // The set without values shows no unit.
        QCOMPARE(list.index(8, ResultSetListModel::UnitColumn).data().toString(), QString());
        QCOMPARE(list.headerData(ResultSetListModel::TypeColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Type"));
    }

    void filterByWholeWordsAndFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sets");
        const QStringList all{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // "1" is a whole word of "1 year", but not of "10 year", "15 year" or the 1.0 values.
        QTest::newRow("1 year: not 10, 15 or f1 1.0") << "1 year" << QStringList{"2", "8"};
        // Words may come from different fields, in any order.
        QTest::newRow("as a new user types it") << "cs-137 1 year old ingestion" << QStringList{"2"};
        // A quoted phrase must appear as written, in order.
        QTest::newRow("a quoted phrase") << "\"1 year old\"" << QStringList{"2", "8"};
        // The blanks between fields match the single blank in a phrase, so a phrase can span two
        // fields.
        QTest::newRow("a phrase across the blanks between fields")
            << "\"age at intake: 15 year old route: inhalation\"" << QStringList{"9"};
        QTest::newRow("a phrase in another order") << "\"year old 1\"" << QStringList{};
        // age:1 restricts "1" to the age field, and "year" is then a plain word.
        QTest::newRow("age:1 year") << "age:1 year" << QStringList{"2", "8"};
        // Quotes after the colon make a phrase that must lie within the field.
        QTest::newRow("age in quotes") << "age:\"15 year\"" << QStringList{"5", "9"};
        QTest::newRow("type:F") << "type:F" << QStringList{"7"};
        // Field names and their values match in any case.
        QTest::newRow("type in any case") << "TYPE:m" << QStringList{"8"};
        QTest::newRow("two fields") << "route:ingestion age:15" << QStringList{"5"};
        QTest::newRow("a number field") << "f1:0.1" << QStringList{"8"};
        // "1" is no whole word of 0.1 or 1.0.
        QTest::newRow("one digit is not a decimal") << "f1:1" << QStringList{};
        QTest::newRow("aerosol size") << "amad:1.0" << QStringList{"7", "8"};
        QTest::newRow("the reason for no values") << "reason:dose.csv" << QStringList{"9"};
        QTest::newRow("a value in another field") << "type:ingestion" << QStringList{};
        // Quotes with nothing between them filter nothing out.
        QTest::newRow("only quotes") << "\"\"\"" << all;
        // An unclosed quote runs to the end of the text.
        QTest::newRow("an open quote") << "\"1 year" << QStringList{"2", "8"};
        QTest::newRow("only colons") << ":::" << QStringList{};
        // A known field with no value filters nothing out; "type:" below behaves the same way.
        QTest::newRow("a field without a value") << "age:" << all;
        // An unknown field name is searched as a plain word, and it is found nowhere.
        QTest::newRow("an unknown field is a plain word") << "colour:red" << QStringList{};
        QTest::newRow("a word with a colon in the text") << "type:" << all;
    }
    void filterByWholeWordsAndFields()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sets);
        ResultViewerModel& model = loaded(agesFile());
        QVERIFY(model.loadSetList());
        model.setFilter().setFilterWords(typed);
        QCOMPARE(column(model.setFilter(), ResultSetListModel::SetColumn), sets);
    }

    void sortWithoutValuesLast_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("up");
        QTest::addColumn<QStringList>("down");
        // Ages sort from 3 month to Adult, and ties keep set order in both directions (2 before 8,
        // 5 before 9). Set 7 has no age, so it is last both ways.
        QTest::newRow("age, youngest first")
            << int(ResultSetListModel::AgeColumn) << QStringList{"1", "2", "8", "3", "4", "5", "9", "6", "7"}
            << QStringList{"6", "5", "9", "4", "3", "2", "8", "1", "7"};
        // Sets 1 to 7 compare equal and keep set order both ways. Set 8's value is larger, and set
        // 9 has no value, so it stays last.
        QTest::newRow("effective dose") << int(ResultSetListModel::EffectiveDoseColumn)
                                        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}
                                        << QStringList{"8", "1", "2", "3", "4", "5", "6", "7", "9"};
        // AMAD sorts as a number: 1.0, 1.0, 5.0. Sets without an AMAD follow in set order both
        // ways.
        QTest::newRow("aerosol size as a number")
            << int(ResultSetListModel::AmadColumn) << QStringList{"7", "8", "9", "1", "2", "3", "4", "5", "6"}
            << QStringList{"9", "7", "8", "1", "2", "3", "4", "5", "6"};
        // Types sort as text, F, M, S; sets without a type follow in set order.
        QTest::newRow("type as text")
            << int(ResultSetListModel::TypeColumn) << QStringList{"7", "8", "9", "1", "2", "3", "4", "5", "6"}
            << QStringList{"9", "8", "7", "1", "2", "3", "4", "5", "6"};
    }
    void sortWithoutValuesLast()
    {
        QFETCH(int, sortColumn);
        QFETCH(QStringList, up);
        QFETCH(QStringList, down);
        ResultViewerModel& model = loaded(agesFile());
        QVERIFY(model.loadSetList());
        ResultSetFilterModel& f = model.setFilter();
        f.sort(sortColumn, Qt::AscendingOrder);
        QCOMPARE(column(f, ResultSetListModel::SetColumn), up);
        f.sort(sortColumn, Qt::DescendingOrder);
        QCOMPARE(column(f, ResultSetListModel::SetColumn), down);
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
        ResultViewerModel& model = loaded(crlf(mixedSets()));
        note(model.goLast());
        // goToSet reports whether the set was reached; the title and the arrow states must follow
        // the set.
        QVERIFY(model.goToSet(number).moved);
        QCOMPARE(model.resultSetNumbers(), QStringLiteral("Result %1 of 4").arg(number));
        QCOMPARE(model.prevEnabled(), prev);
        QCOMPARE(model.nextEnabled(), next);
        const QStringList titles{"Nuclide: Co-60", "Nuclide: I-131, \"type F\"", "Nuclide: Cs-137",
                                 "Nuclide: H-3"};
        QCOMPARE(model.captions()[0], titles[number - 1]);
        // Numbers outside 1 to 4 report no move and leave the current set where it was.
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
        // 70,000 bytes of a fixed repeating pattern with no line structure.
        QByteArray binary;
        for (int i = 0; i < 70000; ++i) {
            binary += static_cast<char>((i * 7919) % 256);
        }
        QTest::newRow("empty") << QByteArray() << 0 << int(ExportStatus::NoSets);
        QTest::newRow("binary") << binary << 0 << int(ExportStatus::NoSets);
        // 10 << 20 gives 10 MiB on one line with no line end.
        QTest::newRow("one 10 MB line") << QByteArray(10 << 20, 'x') << 0 << int(ExportStatus::NoSets);
        // A set whose title is 10 MiB is still listed, and the lines the list keeps are cut to
        // 1024 characters.
        QTest::newRow("10 MB title line")
            << crlf(fixtures::resultSet(QByteArray(10 << 20, 'T'), 1)) << 1 << int(ExportStatus::Written);
        // Without an effective-dose line the lines are not a set.
        QTest::newRow("no effective-dose line")
            << crlf({"TITLE", "A", "B", "C", "D", "LABEL HEADING                   HEAD 1"}) << 0
            << int(ExportStatus::NoSets);
        // A file that is only effective-dose items gives ParseError rather than NoSets.
        QTest::newRow("effective dose items only")
            << QByteArray("Effective dose,Effective dose\r\n") << 0 << int(ExportStatus::ParseError);
    }
    void badFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, listed);
        QFETCH(int, exportStatus);
        ResultViewerModel& model = loaded(file);
        // Drains the messages from loading, so cleanup() does not count them.
        told();
        note(model.loadSetList());
        QCOMPARE(model.setList().rowCount(), listed);
        for (const QString& line :
             model.setList().sets().empty() ? std::array<QString, 4>{} : model.setList().sets()[0].lines) {
            QVERIFY(line.size() <= 1024);
        }
        CsvExport exporter(resultsPath(), m_dir.filePath("out.csv"));
        QCOMPARE(int(exporter.run(1, -1)), exportStatus);
        // The output file exists only when the export reports Written.
        QCOMPARE(QFile::exists(m_dir.filePath("out.csv")), exportStatus == int(ExportStatus::Written));
    }

    void moreSetsThanTheCount()
    {
        // One set more than the 16-bit count: the viewer says so, the list
        // still holds every set.
        QByteArray file;
        // Each set is followed by a gap, the separator between sets.
        const QByteArray one = crlf(fixtures::resultSet("T", 0, 1)) + crlf(fixtures::gap());
        // Reserving once avoids repeated reallocation while the file grows.
        file.reserve(one.size() * (kMaxSetCount + 1));
        for (int i = 0; i <= kMaxSetCount; ++i) {
            file += one;
        }
        ResultViewerModel& model = loaded(file);
        QCOMPARE(told().size(), 1); // "Error reading the results file" and how many are past the viewer
        QVERIFY(model.loadSetList());
        QCOMPARE(model.setList().rowCount(), kMaxSetCount + 1);
        // The list numbers sets on past the viewer's count.
        QCOMPARE(model.setList().sets().back().number, kMaxSetCount + 1);
    }

    void listWithoutTheFile()
    {
        ResultViewerModel& model = loaded(crlf(fixtures::sets(2)));
        // loadSetList reads the file again, so removing it after loading makes the list fail.
        QFile::remove(resultsPath());
        const Status listed = model.loadSetList();
        QVERIFY(!listed);
        // The last reason says why, and the list is left empty.
        QCOMPARE(listed.reasons().constLast(), QStringLiteral("Cannot find Results file"));
        QCOMPARE(model.setList().rowCount(), 0);
    }

    // The field names in SetField order, optionally without Unit, matching the export's field
    // columns.
    static QStringList fieldNames(bool withUnit)
    {
        QStringList names;
        for (int f = 0; f < kSetFieldCount; ++f) {
            if (withUnit || SetField(f) != SetField::Unit) {
                names << fieldName(SetField(f));
            }
        }
        return names;
    }

    // A grid cell as an export column holds it: the number, or nothing.
    static QString valueOf(const QString& cell) { return parseCellValue(cell) ? cell.trimmed() : QString(); }

    void csvMatchesTheGridSetBySet_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("source");
        QTest::newRow("lines of plain text") << crlf(mixedSets()) << "Source";
        // The engine's file carries its own source text, which must reach the Source column.
        QTest::newRow("the engine's fields") << agesFile() << "dose.csv 1234abcd";
    }
    void csvMatchesTheGridSetBySet()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, source);
        ResultViewerModel& model = loaded(file);
        const QString target = m_dir.filePath("all.csv");
        CsvExport exporter(resultsPath(), target);
        QCOMPARE(exporter.run(1, -1), ExportStatus::Written);
        const QByteArray bytes = readAll(target);
        // The CSV is UTF-8 without a byte order mark.
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        const QList<QStringList> records = parseCsv(QString::fromUtf8(bytes));
        QVERIFY(records.size() > 1);
        const QStringList header = records[0];
        const QStringList fixed =
            QStringList{"Set", "Title", "Line 1", "Line 2", "Line 3"} + fieldNames(true);
        // Fixed columns first: set number, title, three caption lines and every field including
        // Unit. One more column, the row label, comes before the periods.
        QCOMPARE(header.mid(0, fixed.size()), fixed);
        QCOMPARE(header.constLast(), QStringLiteral("Source"));
        // The first period column follows the row-label column.
        const qsizetype firstValue = fixed.size() + 1;
        int next = 1;
        for (int k = 1; k <= model.setCount(); ++k) {
            QVERIFY(model.goToSet(k).moved);
            const GridData& grid = *model.grid();
            const SetFields fields = parseSetFields(model.captions());
            // Grid row 0 holds the headings; each row after it becomes one record.
            for (int r = 1; r < grid.rows; ++r, ++next) {
                QVERIFY(next < records.size());
                QStringList expected{QString::number(k)};
                for (const QString& caption : model.captions()) {
                    expected << caption.trimmed();
                }
                for (int f = 0; f < kSetFieldCount; ++f) {
                    expected << fields.value(SetField(f));
                }
                expected << grid.cells[r][0].trimmed();
                // Period columns are the union of all sets' headings, and a cell is placed by its
                // heading's text. I-131's reordered periods therefore land under the same columns,
                // and a heading a set lacks stays empty.
                for (qsizetype h = firstValue; h < header.size() - 1; ++h) {
                    QString value;
                    for (int c = 1; c < grid.cols; ++c) {
                        if (grid.cells[0][c].trimmed() == header[h]) {
                            value = valueOf(grid.cells[r][c]);
                        }
                    }
                    expected << value;
                }
                expected << source;
                QCOMPARE(records[next], expected);
            }
        }
        // No records beyond the grid rows of every set.
        QCOMPARE(next, records.size());
        for (const QStringList& record : records) {
            // n/a is never written, only an empty field.
            QVERIFY(!record.contains(QStringLiteral("n/a")));
        }
        // The last record also ends in CR LF, which parseCsv needs to return it.
        QVERIFY(bytes.endsWith("\r\n"));
    }

    void longCsvMatchesTheGridCellByCell_data() { csvMatchesTheGridSetBySet_data(); }
    void longCsvMatchesTheGridCellByCell()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, source);
        ResultViewerModel& model = loaded(file);
        const QString target = m_dir.filePath("long.csv");
        QCOMPARE(CsvExport(resultsPath(), target, ExportShape::Long).run(1, -1), ExportStatus::Written);
        const QList<QStringList> records = parseCsv(QString::fromUtf8(readAll(target)));
        // The long shape drops Unit from the fields and writes it after the value, one record per
        // cell.
        const QStringList header = QStringList{"Set"} + fieldNames(false) +
                                   QStringList{"Organ", "Period", "Value", "Unit", "Source"};
        QCOMPARE(records.value(0), header);
        int next = 1;
        for (int k = 1; k <= model.setCount(); ++k) {
            QVERIFY(model.goToSet(k).moved);
            const GridData& grid = *model.grid();
            const SetFields fields = parseSetFields(model.captions());
            QStringList set{QString::number(k)};
            for (int f = 0; f < kSetFieldCount; ++f) {
                if (SetField(f) != SetField::Unit) {
                    set << fields.value(SetField(f));
                }
            }
            for (int r = 1; r < grid.rows; ++r) {
                // Records follow the grid row by row, then column by column: three rows by two
                // periods give six records.
                for (int c = 1; c < grid.cols; ++c, ++next) {
                    QVERIFY(next < records.size());
                    const QStringList cell{grid.cells[r][0].trimmed(), grid.cells[0][c].trimmed(),
                                           valueOf(grid.cells[r][c]), fields.value(SetField::Unit), source};
                    QCOMPARE(records[next], set + cell);
                }
            }
        }
        QCOMPARE(next, records.size());
    }

    // The set's warning and its reason for holding no values travel in
    // columns of every shape, and in every copied text.
    void warningsTravel()
    {
        ResultViewerModel& model = loaded(agesFile());
        QVERIFY(model.goToSet(9).moved);
        const QString warning = QStringLiteral("dose.csv changed or damaged");
        const QString reason = QStringLiteral("dose.csv line 12: not a number");
        for (const ExportShape shape : {ExportShape::Wide, ExportShape::Long}) {
            const QString target = m_dir.filePath("one.csv");
            // run(9, 9) exports set 9 alone.
            QCOMPARE(CsvExport(resultsPath(), target, shape).run(9, 9), ExportStatus::Written);
            const QList<QStringList> records = parseCsv(QString::fromUtf8(readAll(target)));
            QVERIFY(records.size() > 1);
            // The columns are found by name, since their position differs between shapes.
            const qsizetype w = records[0].indexOf(QStringLiteral("Warning"));
            const qsizetype n = records[0].indexOf(QStringLiteral("No values"));
            QVERIFY(w > 0 && n > 0);
            for (const QStringList& record : records.mid(1)) {
                QCOMPARE(record[w], warning);
                QCOMPARE(record[n], reason);
            }
        }
        const GridData& grid = *model.grid();
        // QPoint is (column, row): column 1 row 1 is Lungs at 1 day.
        const QList<QPoint> cell{QPoint(1, 1)};
        // Without the set fields, the cells come first, then the reason and the warning as
        // tab-separated lines.
        const QString copied = copiedText(model.captions(), grid, cell, false);
        QCOMPARE(copied, QStringLiteral("Organ / tissue\t1 day\nLungs\tn/a\nNo values\t") + reason +
                             QStringLiteral("\nWarning\t") + warning + QLatin1Char('\n'));
        // With the fields, each field is a name-tab-value line before the cells.
        const QString withSet = copiedText(model.captions(), grid, cell, true);
        QVERIFY(withSet.startsWith(QStringLiteral("Nuclide\tCo-60\nElement\tCaesium\nHalf-life\t30.0y\n")));
        QVERIFY(withSet.contains(QStringLiteral("\nAge at intake\t15 year old\n")));
        QVERIFY(withSet.contains(QStringLiteral("\nWarning\t") + warning + QLatin1Char('\n')));
        QVERIFY(withSet.endsWith(QStringLiteral("Organ / tissue\t1 day\nLungs\tn/a\n")));
        QVERIFY(setAsText(model.captions(), grid).contains(warning));
        // A set that warns of nothing copies its cells alone.
        QVERIFY(model.goToSet(2).moved);
        QCOMPARE(copiedText(model.captions(), *model.grid(), cell, false),
                 QStringLiteral("Organ / tissue\t1 day\nLungs\t1.0E-10\n"));
    }

    // Text a spreadsheet would run as a formula starts with an apostrophe;
    // numbers, negative ones too, stay numbers.
    void formulasAreDefused_data()
    {
        // Text starting with =, +, - or @ gets an apostrophe in front.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("equals, with quotes") << QByteArray("=\"a\"&\"b\"") << "'=\"a\"&\"b\"";
        QTest::newRow("plus") << QByteArray("+1+2") << "'+1+2";
        QTest::newRow("minus") << QByteArray("-A1") << "'-A1";
        QTest::newRow("at") << QByteArray("@SUM(A1)") << "'@SUM(A1)";
        // A signed number in the engine's form stays as it is, but "+2.0" is not that form and
        // gets the apostrophe.
        QTest::newRow("a negative number") << QByteArray("-1.5E-09") << "-1.5E-09";
        QTest::newRow("a signed number") << QByteArray("+2.0E+00") << "+2.0E+00";
        QTest::newRow("a signed number not in the engine's form") << QByteArray("+2.0") << "'+2.0";
        QTest::newRow("a cut number") << QByteArray("-1.2E") << "'-1.2E";
        QTest::newRow("plain text") << QByteArray("Lungs") << "Lungs";
    }
    void formulasAreDefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, written);
        // The text as a title, a field, a heading, a row label and a value.
        QByteArrayList lines{text,
                             "Nuclide: " + text + "   Element: x",
                             "Subject: Public",
                             "Unit: Sv/Bq",
                             "Source: " + text,
                             fixtures::tableLine(" Organ / tissue", {text, "1 day"})};
        // The row label and the first value are the text, with a plain negative number beside
        // them.
        lines << fixtures::tableLine(" " + text, {text, "-3.0E-10"});
        lines << fixtures::effectiveDose({"1.0E-09", text});
        loaded(crlf(lines));
        for (const ExportShape shape : {ExportShape::Wide, ExportShape::Long}) {
            const QString target = m_dir.filePath("formula.csv");
            QCOMPARE(CsvExport(resultsPath(), target, shape).run(1, -1), ExportStatus::Written);
            const QList<QStringList> records = parseCsv(QString::fromUtf8(readAll(target)));
            const QStringList header = records.value(0);
            // A value column holds the text only if it parses as a cell number; otherwise it stays
            // empty.
            const QString number = parseCellValue(QString::fromLatin1(text)) ? written : QString();
            if (shape == ExportShape::Wide) {
                // The last three header columns are the text's heading, "1 day" and Source.
                QCOMPARE(header.value(header.size() - 3), written); // a period heading
                QCOMPARE(records[1][1], written);                   // the title
                QCOMPARE(records[1][header.indexOf("Nuclide")], written);
                QCOMPARE(records[1][header.indexOf("Organ / tissue")], written);
                QCOMPARE(records[1][header.size() - 3], number);
                QCOMPARE(records[1][header.size() - 2], QStringLiteral("-3.0E-10"));
            } else {
                // In the long shape record 1 is the text row's first cell, and record 2 is its 1
                // day cell.
                QCOMPARE(records[1][header.indexOf("Period")], written);
                QCOMPARE(records[1][header.indexOf("Organ")], written);
                QCOMPARE(records[1][header.indexOf("Value")], number);
                QCOMPARE(records[2][header.indexOf("Value")], QStringLiteral("-3.0E-10"));
            }
            QCOMPARE(records[1].constLast(), written); // the source
        }
    }

    // What a value column holds, by the one rule of what a cell's number is.
    void valueColumnsHoldNumbersOnly_data()
    {
        QTest::addColumn<QByteArray>("cell");
        // Numbers, near-numbers and text; the expected value comes from parseCellValue, so the
        // export and the grid share one rule.
        for (const char* cell : {"1.0E-09", "-3e5", "7", "1.", "1.2E", "E-09", "n/a", "", "inf", "1e999",
                                 "1.0E+1000", "1.0E+999", "0x10", "1.0E-09x"}) {
            QTest::newRow(cell) << QByteArray(cell);
        }
    }
    void valueColumnsHoldNumbersOnly()
    {
        QFETCH(QByteArray, cell);
        QByteArrayList lines = fixtures::resultSet("T", 0, 1);
        lines.last() = fixtures::effectiveDose({cell});
        loaded(crlf(lines));
        const QString expected =
            parseCellValue(QString::fromLatin1(cell)) ? QString::fromLatin1(cell) : QString();
        for (const ExportShape shape : {ExportShape::Wide, ExportShape::Long}) {
            const QString target = m_dir.filePath("value.csv");
            QCOMPARE(CsvExport(resultsPath(), target, shape).run(1, -1), ExportStatus::Written);
            const QList<QStringList> records = parseCsv(QString::fromUtf8(readAll(target)));
            QCOMPARE(records.size(), 2);
            // The value is second last in the wide shape, before Source, and third last in the
            // long shape, before Unit and Source.
            QCOMPARE(records[1].value(records[1].size() - (shape == ExportShape::Wide ? 2 : 3)), expected);
        }
    }

    void everySetPastTheViewersCount()
    {
        // 40,000 sets: the viewer stops at its count, the export takes all.
        const int count = 40000;
        QByteArray file;
        const QByteArray one = crlf(fixtures::resultSet("T", 0, 1)) + crlf(fixtures::gap());
        file.reserve(one.size() * count);
        for (int i = 0; i < count; ++i) {
            file += one;
        }
        ResultViewerModel& model = loaded(file);
        told();
        for (const ExportShape shape : {ExportShape::Wide, ExportShape::Long}) {
            const QString target = m_dir.filePath("all.csv");
            CsvExport exporter(resultsPath(), target, shape);
            // useIndex gives the export the set index the model already built.
            exporter.useIndex(model.setIndex());
            QCOMPARE(exporter.run(1, -1), ExportStatus::Written);
            QCOMPARE(exporter.setsWritten(), count);
            const QByteArray bytes = readAll(target);
            // One line for the header and one for each set's single row.
            QCOMPARE(bytes.count("\r\n"), count + 1);
            if (shape == ExportShape::Wide) {
                // The last record carries set number 40000, so numbering runs past the viewer's
                // count.
                QVERIFY(
                    bytes.endsWith("\r\n40000,T,DESCRIPTION LINE 1,DESCRIPTION LINE 2,DESCRIPTION LINE 3" +
                                   QByteArray(16, ',') + "Effective dose,1.00E-09,LINE 5 NOT SHOWN\r\n"));
            } else {
                QVERIFY(bytes.endsWith("\r\n40000" + QByteArray(14, ',') +
                                       ",Effective dose,HEAD 1,1.00E-09,,LINE 5 NOT SHOWN\r\n"));
            }
            QVERIFY(bytes.startsWith("Set,") && bytes.contains("\r\n40000,"));
        }
    }

    void csvOfOneSet()
    {
        loaded(crlf(mixedSets()));
        const QString target = m_dir.filePath("one.csv");
        // Only set 3; the header holds only that set's period, To age 70.
        QCOMPARE(CsvExport(resultsPath(), target).run(3, 3), ExportStatus::Written);
        const QList<QStringList> records = parseCsv(QString::fromUtf8(readAll(target)));
        // The header, then Lungs, Thyroid and the effective dose.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0].mid(21), (QStringList{"To age 70", "Source"}));
        QCOMPARE(records[3].mid(0, 5), (QStringList{"3", "Nuclide: Cs-137", "Subject: Adult Worker",
                                                    "Route: Ingestion", "Unit: Sv/Bq"}));
        // "n/a" is no value: the column is left empty.
        QCOMPARE(records[3].mid(20), (QStringList{"Effective dose", "", "Source"}));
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
        // The progress callback runs during the export. On its first call it changes or removes
        // the results file, and it still returns true.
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
        // The export notices the change itself and stops with ResultsChanged.
        QCOMPARE(status, ExportStatus::ResultsChanged);
        QCOMPARE(readAll(target), QByteArray("old"));
        // Only the results file, if it still exists, and keep.csv remain, so no partial file is
        // left.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), removed ? 1 : 2);
        QVERIFY(exportMessage(status, target).contains("Nothing was written."));
    }

    void exportCancelledOrUnwritable()
    {
        loaded(crlf(fixtures::sets(200)));
        const QString target = m_dir.filePath("cancel.csv");
        // A callback returning false cancels the export, and no target file is created.
        QCOMPARE(CsvExport(resultsPath(), target).run(1, -1, [](qint64, qint64) { return false; }),
                 ExportStatus::Cancelled);
        QVERIFY(!QFile::exists(target));
        const QString nowhere = m_dir.filePath("no/such/folder/x.csv");
        const ExportStatus status = CsvExport(resultsPath(), nowhere).run(1, -1);
        QCOMPARE(status, ExportStatus::WriteError);
        QCOMPARE(exportMessage(status, nowhere), "File cannot be saved with filename " + nowhere);
        // An exporter that has not run gives no detail, so the message is unchanged.
        QCOMPARE(exportMessage(status, nowhere, CsvExport(resultsPath(), nowhere).errorString()),
                 "File cannot be saved with filename " + nowhere);
        CsvExport again(resultsPath(), nowhere);
        QCOMPARE(again.run(1, -1), ExportStatus::WriteError);
        // After a failed run, errorString adds the path and the system's reason after CR LF.
        QCOMPARE(exportMessage(status, nowhere, again.errorString()),
                 "File cannot be saved with filename " + nowhere + "\r\n" + nowhere + ": No such file or directory");
        QFile::remove(resultsPath());
        // A missing results file has its own status.
        QCOMPARE(CsvExport(resultsPath(), target).run(1, -1), ExportStatus::NoResultsFile);
    }

    void copiedCells()
    {
        ResultViewerModel& model = loaded(crlf(mixedSets()));
        model.goToSet(2);
        const GridData& grid = *model.grid();
        // Two cells in different rows and columns: their headings and row
        // labels, the cells between left empty; "n/a" kept.
        QCOMPARE(
            cellsAsText(grid, {QPoint(2, 1), QPoint(1, 3)}),
            QStringLiteral("Organ / tissue\t50 years\tTo age 70\nLungs\t\tn/a\nEffective dose\t9.5E-10\t\n"));
        // No cells chosen gives an empty string.
        QCOMPARE(cellsAsText(grid, {}), QString());
        // The first six lines: the captions, then the heading row and Lungs, tab-separated.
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
        // The sink gets the page, the row on the page and the line, and returns false to stop the
        // flow.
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
        // Records each title line's page, so a set's last line can be checked against it.
        QHash<int, int> pageOfTitle;
        for (int i = 0; i < file.size(); ++i) {
            if (file[i].startsWith("TITLE")) {
                pageOfTitle[i] = placed[i].first;
            }
            // For each line that ends a set, walks back to its title; both must be on the same
            // page.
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
        // Pages of 3 lines, and the sink stops on its fifth line.
        PageFlow small(3, [&](int, int, const QByteArray&) { return ++seen < 5; });
        bool ok = true;
        for (const QByteArray& line : fixtures::resultSet("T", 4)) {
            // addLine comes first, so it is still called after a failure. seen stays 5, which
            // shows the flow passes no line on once the sink has refused one.
            ok = small.addLine(line) && ok;
        }
        QVERIFY(!ok);
        QCOMPARE(seen, 5);
    }
};

QTEST_MAIN(TestResultSetList)
#include "test_resultsetlist.moc"
