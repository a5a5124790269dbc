// The stand-in engine run as the program runs it, checked against the layout the
// result-set viewer reads.

#include "resultlayout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>
#include <sys/stat.h>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The 35 organ columns, in the header order of the test tables. Index 21 is Lungs and index 34,
// the last, is Effective dose; the CSTO flag lists and tableValue below use these indices.
const QStringList kOrgans = {
    "Adrenals", "Bladder Wall", "Bone Surface", "Brain",      "Breast",  "Oesophagus", "St Wall",
    "SI Wall",  "ULI Wall",     "LLI wall",     "Colon",      "Kidneys", "Liver",      "Muscle",
    "Ovaries",  "Pancreas",     "Red Marrow",   "ET Airways", "ET1",     "ET2",        "LNet",
    "Lungs",    "BBsec",        "BBbas",        "bb",         "AI",      "LNth",       "Skin",
    "Spleen",   "Testes",       "Thymus",       "Thyroid",    "Uterus",  "Remainder",  "Effective dose"};
// The ten period headings, in the column order a TEN request gives. smallTable() holds only To age
// 70 years, shown as To age 70 at index 9, so the other columns read n/a.
const QStringList kAllPeriods = {"1 day",    "7 days",   "30 days",  "1 year",   "5 years",
                                 "10 years", "20 years", "30 years", "45 years", "To age 70"};
// The row labels a PART request gives, in their order within a set, as organRows checks.
const QStringList kWeighted = {"Bladder Wall", "Bone Surface", "Breast",  "Oesophagus", "St Wall",
                               "Colon",        "Liver",        "Ovaries", "Red Marrow", "Lungs",
                               "Skin",         "Testes",       "Thyroid", "Remainder",  "Effective dose"};

// The value the test tables hold for table row `row` (1-based) and organ `organ`:
// distinct everywhere, so that a cell shows where it came from. ET1 is never held.
QString tableValue(int row, int organ)
{
    // ET1 is left empty in every table row, so its cell must read n/a in the results.
    if (kOrgans[organ] == "ET1")
        return {};
    // The row number, then the organ index in two digits. Row 3 with organ 34 gives 3.34E-09, and
    // row 1 with organ 5 gives 1.05E-09.
    return QString("%1.%2E-09").arg(row).arg(organ, 2, 10, QChar('0'));
}

QByteArray header(const QStringList& organs = kOrgans)
{
    // Eight key columns and 35 organ columns make 43 fields, the count the field-count refusals
    // quote. Lines end with LF only.
    return "nuclide,subject,route,amad,type,form,f1,period," + organs.join(',').toLatin1() + "\n";
}

QByteArray tableRow(int row, const QString& keys, const QString& period = "To age 70 years")
{
    // keys carries seven comma-separated fields (nuclide to f1) as one element here, so the joined
    // row has 7 + 1 + 35 = 43 fields.
    QStringList f = {keys, period};
    for (int o = 0; o < kOrgans.size(); ++o)
        f << tableValue(row, o);
    return f.join(',').toLatin1() + "\n";
}

// Rows 1 to 6, in this order.
QByteArray smallTable()
{
    return header() + tableRow(1, "Co-60,Adult Worker,inhalation,5.0,M,,0.1") +
           tableRow(2, "Co-60,Adult Worker,inhalation,5.0,S,,0.05") +
           tableRow(3, "Co-60,Adult Worker,ingestion,,,,0.1") +
           tableRow(4, "Co-60,Adult,inhalation,1.0,M,,0.1") + tableRow(5, "Co-60,Adult,ingestion,,,,0.1") +
           tableRow(6, "Co-60,Adult,ingestion,,,organic,0.05");
}

QByteArray lines(const QList<QByteArray>& commandLines)
{
    QByteArray out;
    for (const QByteArray& l : commandLines)
        out += l + "\r\n";
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failed check records the failure and returns from this helper only; the calling test
    // carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

const QString kTestSource = "Source: test table of the engine tests";
const QString kQuantity = "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq";

const QString kGrayQuantity = "Quantity: Absorbed dose per unit intake   Unit: Gy/Bq";
const QString kGraySource = "Source: absorbed dose equal to equivalent dose: photons and electrons only";
const QString kEffectiveOnlyNote = "the table holds only the effective dose at this aerosol size";
const QString kTestChainSource = "Source: test decay chains";

// Decay chain marks of the engine tests: Co-60 of smallTable() emits photons and electrons only.
const QByteArray kTestChains = "nuclide,chain_alpha,chain_sf\nH-3,no,no\nCo-60,no,no\nPu-239,yes,no\n";

// Lines after the header that hold anything but blanks, as the build counts them.
QByteArray rowsOf(const QByteArray& file)
{
    // Starts at -1 because the first non-blank line is the header. smallTable() has seven
    // non-blank lines and gives 6, kTestChains has four and gives 3, and an empty file gives -1,
    // which is held at 0 below.
    int rows = -1; // the header is not a row
    for (const QByteArray& l : file.split('\n')) {
        if (!l.trimmed().isEmpty())
            ++rows;
    }
    return QByteArray::number(std::max(rows, 0));
}

QByteArray sha256Of(const QByteArray& file)
{
    // Gives lowercase hexadecimal, the form the description must hold; the hash-in-capitals row is
    // refused for that reason.
    return QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
}

// The lines describing decay chain marks `chains` in the description.
QByteArray describeChains(const QByteArray& chains)
{
    return "Chains=chains.csv\r\nChainRows=" + rowsOf(chains) + "\r\nChainSHA-256=" + sha256Of(chains) +
           "\r\nChainSource=" + kTestChainSource.mid(8).toLatin1() + "\r\n";
}

// The description of `table` (and of the test's chain marks) as the build writes it
// beside the real ones.
QByteArray describe(const QByteArray& table, const QByteArray& chains = kTestChains)
{
    // A null chains leaves out the chain keys entirely. An empty but non-null one describes an
    // empty chains.csv with ChainRows=0, which the empty chain-marks row relies on.
    return "Engine=KVORDOSE stand-in dose engine test\r\nTable=dose.csv\r\nRows=" + rowsOf(table) +
           "\r\nSHA-256=" + sha256Of(table) + "\r\nSource=" + kTestSource.mid(8).toLatin1() + "\r\n" +
           (chains.isNull() ? QByteArray() : describeChains(chains));
}

// Loads the engine by full path, makes `folder` current, calls ReadCD(0) and goes back.
void callEngine(const QString& library, const QString& folder)
{
    // RTLD_NOW resolves every symbol at load time, so an engine with an unresolved symbol fails
    // here, with the loader's message, rather than partway through a run.
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(handle, dlerror());
    auto entry = reinterpret_cast<void (*)(int)>(dlsym(handle, "ReadCD"));
    QVERIFY(entry);
    const QString previous = QDir::currentPath();
    // The engine is called without a path and works with the files of the current folder, so the
    // folder is switched for the call and the previous one is restored after it.
    QVERIFY(QDir::setCurrent(folder));
    entry(0);
    QDir::setCurrent(previous);
    dlclose(handle);
}

// A temporary application folder: a copy of the engine and a table of the test's own.
class EngineFolder
{
public:
    // Each folder gets its own copy of the library from the application folder, so a run loads the
    // engine from beside the test's own files.
    EngineFolder() { QFile::copy(KVOR_APP_DIR "/libreadcd.so", path("libreadcd.so")); }
    QString path(const QString& name) const { return dir.filePath(name); }
    void run() { callEngine(path("libreadcd.so"), dir.path()); }
    // The table, the test's chain marks and, unless told otherwise, the description that
    // matches them.
    void writeTable(const QByteArray& table, const QByteArray& description)
    {
        writeFile(path("dose.csv"), table);
        // The chain marks are always rewritten with the test's own, so a writeTable call undoes
        // any earlier writeChains.
        writeChains(kTestChains);
        // A null description leaves no dosedata.txt at all, while an empty non-null one writes an
        // empty file. The tests expect different messages for these two cases.
        if (!description.isNull())
            writeFile(path("dosedata.txt"), description);
    }
    // Other chain marks, or none at all.
    void writeChains(const QByteArray& chains)
    {
        // The file is removed first so that a null argument leaves the folder without chains.csv,
        // rather than with an older copy.
        QFile::remove(path("chains.csv"));
        if (!chains.isNull())
            writeFile(path("chains.csv"), chains);
    }
    // Writes the table together with its matching description, as the build would write them.
    void writeTable(const QByteArray& table) { writeTable(table, describe(table)); }

    // The folder is deleted with all its contents when the EngineFolder goes out of scope.
    QTemporaryDir dir;
};

// Runs `input` against `table`; the sets must keep the layout.
QList<ResultSet> runBatch(const QByteArray& table, const QByteArray& input, QByteArray* err = nullptr,
                          const QByteArray& description = QByteArray(),
                          const std::optional<QByteArray>& chains = std::nullopt)
{
    EngineFolder folder;
    // A null description stands for the matching one. An empty non-null one is written as an empty
    // dosedata.txt.
    folder.writeTable(table, description.isNull() ? describe(table) : description);
    // Without a chains argument the test's marks from writeTable stay; an argument that holds a
    // null array removes chains.csv.
    if (chains)
        folder.writeChains(*chains);
    writeFile(folder.path("KVORDOSE.IN"), input);
    folder.run();
    if (err)
        *err = readAll(folder.path("KVORDOSE.ERR"));
    QList<ResultSet> sets;
    // readResultSets is the layout check. A file it refuses gives an empty list here, so the
    // caller's size comparison fails and the warning printed here tells why.
    const QString fault = readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets);
    if (!fault.isEmpty())
        qWarning("layout: %s", qPrintable(fault));
    return fault.isEmpty() ? sets : QList<ResultSet>();
}

// Workers, inhalation at 5.0 microns: smallTable() answers with two sets, types M and S, from rows
// 1 and 2.
const QByteArray kFullLine = "Co-60 INHL NINGT SIZE(5.0) OCCU TEN UNIT(SV) FULL";

// The keys and values of the description the build wrote beside the installed table.
QMap<QString, QString> installedDescription()
{
    QMap<QString, QString> keys;
    for (const QByteArray& l : readAll(KVOR_APP_DIR "/dosedata.txt").split('\n')) {
        const int eq = l.indexOf('=');
        // Only lines with a key before their first = are kept. The value loses its last character,
        // the CR of the CR LF line end.
        if (eq > 0)
            keys.insert(QString::fromLatin1(l.left(eq)), QString::fromLatin1(l.mid(eq + 1)).chopped(1));
    }
    return keys;
}

// Row 3 of smallTable() (file line 4: the worker's ingestion) with its cells changed by `edit`.
QByteArray tableWithRow3(const std::function<void(QList<QByteArray>&)>& edit)
{
    // rows[0] is the header, so rows[3] is table row 3. The empty element after the last LF
    // survives the join, so the file still ends with LF.
    QList<QByteArray> rows = smallTable().split('\n');
    QList<QByteArray> cells = rows[3].split(',');
    edit(cells);
    rows[3] = cells.join(',');
    return rows.join('\n');
}

// The sets of one run of the installed engine over `input`.
QList<ResultSet> installedSets(const QByteArray& input, QByteArray* err = nullptr)
{
    // No table is written to this folder. The values come from the installed engine's own table,
    // as installedEngineUsesItsInstalledTable checks.
    QTemporaryDir work;
    writeFile(work.filePath("KVORDOSE.IN"), input);
    callEngine(KVOR_APP_DIR "/libreadcd.so", work.path());
    if (err)
        *err = readAll(work.filePath("KVORDOSE.ERR"));
    QList<ResultSet> sets;
    const QString fault = readResultSets(readAll(work.filePath("KVORDOSE.OUT")), sets);
    if (!fault.isEmpty())
        qWarning("layout: %s", qPrintable(fault));
    // Unlike runBatch, a layout fault does not empty the list. The sets read in full before the
    // fault are kept, and only the warning tells of it.
    return sets;
}

// Sets from one run of the installed engine over `input`, grouped by their line 1 (the
// nuclide: one command line per nuclide), each set as its lines 1 to 4.
QHash<QString, QStringList> firstLinesByNuclide(const QByteArray& input)
{
    const QList<ResultSet> sets = installedSets(input);
    QHash<QString, QStringList> out;
    for (const ResultSet& set : sets)
        out[set.line(1)] << QStringList{set.line(1), set.line(2), set.line(3), set.line(4)}.join('\n');
    return out;
}

// Catalogue names of the installed table that have several forms (absorption type,
// chemical form, f1) for one subject and route.
QStringList nuclidesWithSeveralForms()
{
    QHash<QString, QSet<QString>> forms;
    QStringList order;
    const QList<QByteArray> rows = readAll(KVOR_APP_DIR "/dose.csv").split('\n');
    // Starts at 1 to skip the header. Rows of fewer than eight fields are passed over, among them
    // the empty one after the last LF.
    for (int i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> f = rows[i].split(',');
        if (f.size() < 8)
            continue;
        // The key is nuclide, subject, route and size; the form is absorption type, chemical form
        // and f1. For example, two Co-60 worker rows at 5.0 with types M and S give one key with
        // two forms.
        const QString key = QString::fromLatin1(f[0] + ',' + f[1] + ',' + f[2] + ',' + f[3]);
        forms[key].insert(QString::fromLatin1(f[4] + ',' + f[5] + ',' + f[6]));
        const QString name = QString::fromLatin1(f[0]);
        // A name is listed once, when the first of its keys reaches a second form, so the list
        // follows the table's row order.
        if (forms[key].size() == 2 && !order.contains(name))
            order << name;
    }
    return order;
}

} // namespace

// Most tests run the engine in a temporary folder or against the installed table and read the
// results file back through readResultSets. A file that breaks the layout fails the test as well.
class TestEngineSets : public QObject
{
    Q_OBJECT

private slots:
    void setsFollowSubjectsThenRoutesThenTableRows();
    void periodColumns_data();
    void periodColumns();
    void organRows_data();
    void organRows();
    void valuesAsTheTableHoldsThem();
    void missingReferenceValuesReadNotAvailable();
    void grayFromTheInstalledTableAndChains_data();
    void grayFromTheInstalledTableAndChains();
    void grayFollowsOnlyFromCheckedChainMarks_data();
    void grayFollowsOnlyFromCheckedChainMarks();
    void grayEffectiveDoseAloneHasNoAbsorbedForm();
    void unreadableLineGivesOneSetSayingWhy_data();
    void unreadableLineGivesOneSetSayingWhy();
    void otherPeriodsAndColumnOrderOfALargerTable();
    void missingTableStillGivesEverySet();
    void aFifoInPlaceOfItsDataDoesNotHoldTheEngine_data();
    void aFifoInPlaceOfItsDataDoesNotHoldTheEngine();
    void workingFilesWhateverTheirLetterCase();
    void missingInputFileIsExplained();
    void unwritableFolderIsSurvived();
    void installedEngineUsesItsInstalledTable();
    void runnerCallsTheEngineInTheCurrentFolder();
    void resultsThatDoNotFitSayWhy();
    void firstFourLinesTellTheSetsOfARequestApart_data();
    void firstFourLinesTellTheSetsOfARequestApart();
    void badRowGivesNoValueAndSaysWhy_data();
    void badRowGivesNoValueAndSaysWhy();
    void refusedRowOfOnePeriodLeavesTheOthers();
    void unreadableTableGivesEverySetItsReason_data();
    void unreadableTableGivesEverySetItsReason();
    void tableIsCheckedAgainstItsDescription_data();
    void tableIsCheckedAgainstItsDescription();
    void buildDescribesTheInstalledTable();
    void workersAtOneMicron_data();
    void workersAtOneMicron();
    void everyWorkerOneMicronRowIsServed();
    void missingOneMicronPartIsToldOnEverySet();
    void gasAtEverySizeOrganByOrgan();
    void gasAndEffectiveOnlyRowsOfASmallTable_data();
    void gasAndEffectiveOnlyRowsOfASmallTable();
};

void TestEngineSets::setsFollowSubjectsThenRoutesThenTableRows()
{
    // Subjects come in request order, the worker first and then AGE(A,J). Within each subject come
    // inhalation at each size and then ingestion, and within each route the table rows in order. A
    // subject and route with no row still gets one set that says so, which makes 11 sets.
    const auto sets =
        runBatch(smallTable(), lines({"Co-60 INHL INGT SIZE(1.0,5.0) OCCU ENVI AGE(A,J) TEN UNIT(SV) FULL"}));
    const QString worker = "Subject: Adult Worker   Route: ";
    const QString adult = "Subject: Public   Age at intake: Adult   Route: ";
    const QString ten = "Subject: Public   Age at intake: 10 year old   Route: ";
    const QString none = "Absorption type: -   Chemical form: -   Gut transfer factor f1: -";
    const QString noneAtSize =
        "No values: the table holds none for this subject and route at this aerosol size";
    const QString noneIngested = "No values: the table holds none for this subject and route";
    using Expected = std::tuple<QString, QString, QString>;
    const QList<Expected> expected = {
        {worker + "Inhalation   AMAD: 1.0 microns", none, noneAtSize},
        {worker + "Inhalation   AMAD: 5.0 microns",
         "Absorption type: M   Chemical form: -   Gut transfer factor f1: 0.1", kQuantity},
        {worker + "Inhalation   AMAD: 5.0 microns",
         "Absorption type: S   Chemical form: -   Gut transfer factor f1: 0.05", kQuantity},
        {worker + "Ingestion", "Absorption type: -   Chemical form: -   Gut transfer factor f1: 0.1",
         kQuantity},
        {adult + "Inhalation   AMAD: 1.0 microns",
         "Absorption type: M   Chemical form: -   Gut transfer factor f1: 0.1", kQuantity},
        {adult + "Inhalation   AMAD: 5.0 microns", none, noneAtSize},
        {adult + "Ingestion", "Absorption type: -   Chemical form: -   Gut transfer factor f1: 0.1",
         kQuantity},
        {adult + "Ingestion", "Absorption type: -   Chemical form: organic   Gut transfer factor f1: 0.05",
         kQuantity},
        {ten + "Inhalation   AMAD: 1.0 microns", none, noneAtSize},
        {ten + "Inhalation   AMAD: 5.0 microns", none, noneAtSize},
        {ten + "Ingestion", none, noneIngested},
    };
    QCOMPARE(sets.size(), expected.size());
    for (int i = 0; i < sets.size(); ++i) {
        const auto& [who, form, quantity] = expected[i];
        QCOMPARE(sets[i].line(1), QString("Nuclide: Co-60   Element: Cobalt   Half-life: 5.271y"));
        QCOMPARE(sets[i].line(2), who);
        QCOMPARE(sets[i].line(3), form);
        QCOMPARE(sets[i].line(4), quantity);
        QCOMPARE(sets[i].line(5), kTestSource);
    }
}

void TestEngineSets::periodColumns_data()
{
    QTest::addColumn<QByteArray>("periods");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("TEN") << QByteArray("TEN") << kAllPeriods;
    QTest::newRow("FIVE") << QByteArray("FIVE")
                          << QStringList{"7 days", "30 days", "1 year", "10 years", "To age 70"};
    QTest::newRow("CSTP two") << QByteArray("CSTP(0,1,0,0,0,0,0,0,0,1)")
                              << QStringList{"7 days", "To age 70"};
    QTest::newRow("CSTP without the committed dose")
        << QByteArray("CSTP(1,0,0,0,1,0,0,0,0,0)") << QStringList{"1 day", "5 years"};
}

void TestEngineSets::periodColumns()
{
    QFETCH(QByteArray, periods);
    QFETCH(QStringList, headings);
    const auto sets =
        runBatch(smallTable(), lines({"Co-60 INHL NINGT SIZE(5.0) OCCU " + periods + " UNIT(SV) FULL"}));
    // Types M and S of rows 1 and 2 give two sets, each with the requested period columns.
    QCOMPARE(sets.size(), 2);
    for (const ResultSet& set : sets) {
        QCOMPARE(set.columns, headings.size());
        QCOMPARE(set.headings, headings);
        // Only the committed dose is held; every other period reads n/a.
        for (int k = 0; k < headings.size(); ++k) {
            const QString effective = set.row("Effective dose")[k];
            if (headings[k] == "To age 70")
                QCOMPARE(effective, tableValue(set.line(3).contains("type: M") ? 1 : 2, 34));
            else
                QCOMPARE(effective, QString("n/a"));
        }
    }
}

void TestEngineSets::organRows_data()
{
    QTest::addColumn<QByteArray>("organs");
    QTest::addColumn<QStringList>("labels");
    // Flags 22 and 35 of the 35: Lungs and the effective dose.
    QStringList lungsOnly(35, "0");
    lungsOnly[21] = "1";
    lungsOnly[34] = "1";
    QStringList adrenalsOnly(35, "0");
    adrenalsOnly[0] = "1";
    const QStringList all(35, "1");
    QTest::newRow("FULL") << QByteArray("FULL") << kOrgans;
    QTest::newRow("PART") << QByteArray("PART") << kWeighted;
    QTest::newRow("CSTO lungs and effective dose")
        << ("CSTO(" + lungsOnly.join(',').toLatin1() + ")") << QStringList{"Lungs", "Effective dose"};
    // The effective dose row ends the set even when its flag is clear.
    QTest::newRow("CSTO effective dose not flagged")
        << ("CSTO(" + adrenalsOnly.join(',').toLatin1() + ")") << QStringList{"Adrenals", "Effective dose"};
    QTest::newRow("CSTO every flag") << ("CSTO(" + all.join(',').toLatin1() + ")") << kOrgans;
}

void TestEngineSets::organRows()
{
    QFETCH(QByteArray, organs);
    QFETCH(QStringList, labels);
    // Worker ingestion is table row 3 alone. With FIVE, the last column is To age 70, the one
    // period the table holds.
    const auto sets = runBatch(smallTable(), lines({"Co-60 NINHL INGT OCCU FIVE UNIT(SV) " + organs}));
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets[0].labels, labels);
    // The set's last line must begin with a blank and Effective dose, the line that ends a set in
    // the layout.
    QCOMPARE(sets[0].lines.last().left(15), QByteArray(" Effective dose"));
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(sets[0].cells[i].last().trimmed(), tableValue(3, kOrgans.indexOf(labels[i])).isEmpty()
                                                        ? QString("n/a")
                                                        : tableValue(3, kOrgans.indexOf(labels[i])));
}

void TestEngineSets::valuesAsTheTableHoldsThem()
{
    const auto sets = runBatch(smallTable(), lines({kFullLine}));
    QCOMPARE(sets.size(), 2);
    QCOMPARE(sets[0].line(3), QString("Absorption type: M   Chemical form: -   Gut transfer factor f1: 0.1"));
    QCOMPARE(sets[1].line(3),
             QString("Absorption type: S   Chemical form: -   Gut transfer factor f1: 0.05"));
    for (int s = 0; s < 2; ++s) {
        for (int o = 0; o < kOrgans.size(); ++o) {
            // An eight-character value such as 1.05E-09 sits behind two blanks in its 10-character
            // cell, and n/a behind seven. The cells are compared untrimmed.
            const QString held = tableValue(s + 1, o);
            // Right-aligned in its 10 characters, exactly as the table writes it.
            QCOMPARE(sets[s].cells[o].last(), QString("%1").arg(held.isEmpty() ? "n/a" : held, 10));
        }
    }
}

void TestEngineSets::missingReferenceValuesReadNotAvailable()
{
    // smallTable() has no public row and no row at this size, so a single set comes back. Every
    // cell of it, untrimmed, is seven blanks and n/a.
    const auto sets =
        runBatch(smallTable(), lines({"Co-60 INHL NINGT SIZE(0.001) ENVI AGE(B) TEN UNIT(SV) FULL"}));
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets[0].line(3), QString("Absorption type: -   Chemical form: -   Gut transfer factor f1: -"));
    QCOMPARE(sets[0].line(4),
             QString("No values: the table holds none for this subject and route at this aerosol size"));
    for (const QStringList& row : sets[0].cells) {
        for (const QString& c : row)
            QCOMPARE(c, QString("       n/a"));
    }
}

// Whether every cell of a set reads n/a.
bool noValueIn(const ResultSet& set)
{
    // Compares untrimmed cells with the padded n/a. A set with no rows at all counts as holding no
    // value.
    for (const QStringList& row : set.cells) {
        for (const QString& c : row) {
            if (c != "       n/a")
                return false;
        }
    }
    return true;
}

void TestEngineSets::grayFromTheInstalledTableAndChains_data()
{
    QTest::addColumn<QString>("nuclide");
    QTest::addColumn<QString>("refusal"); // line 4 of every set in Gy; empty: the values of Sv
    const QString alpha = "No values: its decay chain emits alpha particles";
    QTest::newRow("Co-60") << "Co-60" << QString();
    QTest::newRow("I-131") << "I-131" << QString();
    QTest::newRow("Cs-137") << "Cs-137" << QString();
    QTest::newRow("H-3") << "H-3" << QString();
    QTest::newRow("Pu-239") << "Pu-239" << alpha;
    QTest::newRow("Ra-226") << "Ra-226" << alpha;
    QTest::newRow("Pb-210 (alpha from its descendant Po-210)") << "Pb-210" << alpha;
    QTest::newRow("Cf-252")
        << "Cf-252"
        << "No values: its decay chain emits alpha particles and has a spontaneous-fission "
           "branch";
    QTest::newRow("Md-257 (not in the decay data)") << "Md-257"
                                                    << "No values: no decay data for this nuclide";
}

void TestEngineSets::grayFromTheInstalledTableAndChains()
{
    QFETCH(QString, nuclide);
    QFETCH(QString, refusal);
    // Every route, size and subject, with FIVE periods. %1 becomes SV for the first command line
    // and GY for the second.
    const QByteArray request = " INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) FIVE UNIT(%1) FULL";
    const QByteArray name = nuclide.toLatin1();
    QByteArray err;
    const auto sets = installedSets(lines({name + QByteArray(request).replace("%1", "SV"),
                                           name + QByteArray(request).replace("%1", "GY")}),
                                    &err);
    // No errors. must appear even for refused nuclides: a refusal in Gy is written as a result,
    // not reported as an error.
    QVERIFY2(err.contains("No errors."), err.constData());
    // The same sets in either unit, in the same order: 7 subjects, 10 sizes and ingestion.
    QVERIFY(sets.size() >= 2 * 77 && sets.size() % 2 == 0);
    // The first half of the sets answers the SV line and the second half the GY line, so set k
    // pairs with set half + k.
    const int half = sets.size() / 2;
    QSet<QString> routesWithValues;
    for (int k = 0; k < half; ++k) {
        const ResultSet& sv = sets[k];
        const ResultSet& gy = sets[half + k];
        for (int l = 1; l <= 3; ++l)
            QCOMPARE(gy.line(l), sv.line(l));
        QCOMPARE(gy.labels, sv.labels);
        if (!refusal.isEmpty()) {
            QCOMPARE(gy.line(4), refusal);
            // A refusal gives the chain marks' source, taken from ChainSource in the installed
            // description.
            QCOMPARE(gy.line(5), "Source: " + installedDescription().value("ChainSource"));
            QVERIFY(noValueIn(gy));
            continue;
        }
        if (sv.line(5).endsWith("; " + kEffectiveOnlyNote)) {
            // Workers at 1 micron: the effective dose alone, which has no absorbed form.
            QCOMPARE(gy.line(4), QString("No values: the effective dose has no absorbed-dose form"));
            QCOMPARE(gy.line(5), sv.line(5));
            QVERIFY(noValueIn(gy));
            continue;
        }
        QCOMPARE(gy.line(5), kGraySource);
        // A set that has values in Sv gets the absorbed-dose quantity line; one that already says
        // why it has none keeps that reason.
        if (sv.line(4) == kQuantity)
            QCOMPARE(gy.line(4), kGrayQuantity);
        else
            QCOMPARE(gy.line(4), sv.line(4)); // the table's own reason, as in Sv
        for (int o = 0; o < sv.labels.size(); ++o) {
            if (sv.labels[o] == "Effective dose") {
                // FIVE asks for five periods, so the effective dose row in Gy is five padded n/a
                // cells.
                QCOMPARE(gy.cells[o], QStringList(5, "       n/a"));
                continue;
            }
            // Every organ's absorbed dose equals its equivalent dose, cell for cell, as
            // kGraySource states.
            QCOMPARE(gy.cells[o], sv.cells[o]);
            if (sv.cells[o].last() != "       n/a")
                routesWithValues << sv.line(2).section("Route: ", 1).left(10);
        }
    }
    if (refusal.isEmpty()) // both routes, wherever the table holds them
        QCOMPARE(routesWithValues, (QSet<QString>{"Inhalation", "Ingestion"}));
}

void TestEngineSets::grayFollowsOnlyFromCheckedChainMarks_data()
{
    QTest::addColumn<QByteArray>("chains");      // chains.csv; null: none
    QTest::addColumn<QByteArray>("description"); // dosedata.txt; null: the one of the test's marks
    QTest::addColumn<QString>("line4");          // of the set in Gy; empty: the values of Sv
    QTest::addColumn<QString>("line5");
    QTest::addColumn<QString>("error"); // in the error file

    const QByteArray table = smallTable();
    const QString changed = "No values: chains.csv changed or damaged";
    const QString unchecked = "No values: chains.csv may be changed or damaged";
    const QString noGray = ": no absorbed dose (Gy) is given.";
    const QString unknownChains = "Source: unknown (chains.csv is not the file described)";
    const QString noDescription = "Source: unknown (chains.csv has no readable description)";
    const QString tableUnchecked = "   Warning: dose.csv may be changed or damaged";
    // Marks that are not of the form, described as they are: read, and refused as a whole.
    auto described = [&table](const QByteArray& chains) { return describe(table, chains); };
    // Replaces one mark or one line in a copy of the test's marks and leaves kTestChains itself
    // unchanged.
    auto damaged = [](const QByteArray& from, const QByteArray& to) {
        return QByteArray(kTestChains).replace(from, to);
    };

    // A null description makes runBatch write the matching one, so the marks are checked and Co-60
    // in Gy gets values.
    QTest::newRow("as described") << kTestChains << QByteArray() << QString() << kGraySource << "No errors.";
    // The fission and unlisted rows come with descriptions of the changed file. The checksum
    // therefore holds, and the refusal comes from the marks themselves.
    const QByteArray fission = damaged("Co-60,no,no", "Co-60,no,yes");
    QTest::newRow("fission branch only")
        << fission << described(fission) << "No values: its decay chain has a spontaneous-fission branch"
        << kTestChainSource << "No errors.";
    const QByteArray unlisted = damaged("Co-60,no,no\n", "");
    QTest::newRow("nuclide not listed")
        << unlisted << described(unlisted) << "No values: no decay data for this nuclide" << kTestChainSource
        << "No errors.";
    // A null chains removes chains.csv while the description still describes the test's marks.
    QTest::newRow("missing") << QByteArray() << QByteArray() << "No values: chains.csv could not be read"
                             << "Source: none (chains.csv could not be read)"
                             << "The decay chain marks chains.csv could not be read in ";
    // A mark turned round reads as well as the right one: only the checksum tells.
    QTest::newRow("alpha mark taken away")
        << damaged("Pu-239,yes,no", "Pu-239,no,no") << QByteArray() << changed << unknownChains
        << "chains.csv does not match its description in dosedata.txt (its SHA-256 differs): it has been "
           "changed or damaged" +
               noGray;
    // One row more than described: the message gives both counts, 3 from ChainRows and 4 read.
    QTest::newRow("a row added") << kTestChains + "Cs-137,no,no\n"
                                 << QByteArray() << changed << unknownChains
                                 << "(3 rows described and 4 read; its SHA-256 differs)";
    // Only the Chains name changes, so the rows and the checksum still agree; the name alone
    // causes the refusal.
    QByteArray otherName = describe(table);
    otherName.replace("Chains=chains.csv", "Chains=other.csv");
    QTest::newRow("another file's description")
        << kTestChains << otherName << changed << unknownChains << "(it describes other.csv instead)";
    QTest::newRow("description without the marks")
        << kTestChains << describe(table, QByteArray()) << unchecked << noDescription
        << "dosedata.txt does not describe chains.csv; chains.csv cannot be checked" + noGray;
    QByteArray part = describe(table, QByteArray()) + "Chains=chains.csv\r\n";
    QTest::newRow("description of the marks in part")
        << kTestChains << part << unchecked + tableUnchecked << noDescription
        << "dosedata.txt is garbled: the key ChainRows is missing;";
    // An empty dosedata.txt, written because the value is not null, leaves both files unchecked.
    QTest::newRow("empty description")
        << kTestChains << QByteArray("") << unchecked + tableUnchecked << noDescription
        << "dosedata.txt cannot be read; chains.csv cannot be checked" + noGray;
    const QByteArray maybe = damaged("Co-60,no,no", "Co-60,maybe,no");
    QTest::newRow("mark neither yes nor no")
        << maybe << described(maybe)
        << "No values: chains.csv line 3 marks 'Co-60' with something other than yes or no"
        << "Source: unknown (chains.csv is damaged)"
        << "chains.csv line 3 marks 'Co-60' with something other than yes or no" + noGray;
    const QByteArray twice = kTestChains + "Co-60,no,no\n";
    QTest::newRow("nuclide twice") << twice << described(twice)
                                   << "No values: chains.csv line 5 names 'Co-60' a second time" << QString()
                                   << "chains.csv line 5 names 'Co-60' a second time";
    const QByteArray unknown = damaged("H-3,", "Xx-3,");
    QTest::newRow("nuclide not in the catalogue")
        << unknown << described(unknown)
        << "No values: chains.csv line 2 names 'Xx-3' which is not in the catalogue" << QString()
        << "which is not in the catalogue";
    const QByteArray fields = damaged("Co-60,no,no", "Co-60,no,no,no");
    QTest::newRow("four fields") << fields << described(fields)
                                 << "No values: chains.csv line 3 does not hold three fields" << QString()
                                 << "does not hold three fields";
    const QByteArray header = damaged("chain_sf", "chain_fission");
    QTest::newRow("other header") << header << described(header)
                                  << "No values: chains.csv line 1 is not the expected header" << QString()
                                  << "line 1 is not the expected header";
    // An empty non-null array is written as an empty chains.csv and described as such, with
    // ChainRows=0. The refusal is therefore about the emptiness and not about the checksum.
    QTest::newRow("empty") << QByteArray("") << described("") << "No values: chains.csv is empty" << QString()
                           << "chains.csv is empty";
}

void TestEngineSets::grayFollowsOnlyFromCheckedChainMarks()
{
    QFETCH(QByteArray, chains);
    QFETCH(QByteArray, description);
    QFETCH(QString, line4);
    QFETCH(QString, line5);
    QFETCH(QString, error);
    QByteArray err;
    // GY comes first and SV second, so set 0 is in Gy and set 1 in Sv, both answered by table row
    // 3. A null chains column becomes an optional holding a null array, which removes chains.csv.
    const auto sets = runBatch(
        smallTable(),
        lines({"Co-60 NINHL INGT OCCU TEN UNIT(GY) FULL", "Co-60 NINHL INGT OCCU TEN UNIT(SV) FULL"}), &err,
        description, chains.isNull() ? std::optional<QByteArray>(QByteArray()) : chains);
    QCOMPARE(sets.size(), 2);
    const ResultSet& gy = sets[0];
    const ResultSet& sv = sets[1];
    if (line4.isEmpty()) {
        QCOMPARE(gy.line(4), kGrayQuantity);
        for (int o = 0; o < kOrgans.size(); ++o) {
            // The effective dose has no absorbed form, so its Gy cell must read n/a; every other
            // organ shows its value from row 3.
            const QString held = o == kOrgans.indexOf("Effective dose") ? QString() : tableValue(3, o);
            QCOMPARE(gy.row(kOrgans[o]).last(), held.isEmpty() ? "n/a" : held);
        }
    } else {
        QCOMPARE(gy.line(4), line4);
        QVERIFY(noValueIn(gy));
    }
    if (!line5.isEmpty())
        QCOMPARE(gy.line(5), line5);
    // The marks never touch a set in Sv.
    QVERIFY(sv.line(4).startsWith(kQuantity));
    // tableValue(3, 34) is 3.34E-09, the effective dose of row 3.
    QCOMPARE(sv.row("Effective dose").last(), tableValue(3, 34));
    QVERIFY2(err.contains(error.toLatin1()), err.constData());
}

void TestEngineSets::grayEffectiveDoseAloneHasNoAbsorbedForm()
{
    QStringList effectiveOnly(35, "0");
    effectiveOnly[34] = "1";
    // Only flag 35, the effective dose, is set. In Gy that row has no value, so the set refuses as
    // a whole.
    const auto sets = runBatch(smallTable(), lines({"Co-60 NINHL INGT OCCU TEN UNIT(GY) CSTO(" +
                                                    effectiveOnly.join(',').toLatin1() + ")"}));
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets[0].labels, QStringList{"Effective dose"});
    QCOMPARE(sets[0].line(4), QString("No values: the effective dose has no absorbed-dose form"));
    QVERIFY(noValueIn(sets[0]));
}

void TestEngineSets::unreadableLineGivesOneSetSayingWhy_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray("") << "The command line is empty.";
    QTest::newRow("blanks") << QByteArray("   ") << "The command line is empty.";
    QTest::newRow("no keywords") << QByteArray("Co-60") << "INHL or NINHL";
    QTest::newRow("unknown nuclide") << QByteArray("Xx-999 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL")
                                     << "The nuclide Xx-999 is not in the catalogue.";
    // The results file may hold no comma or double quote, and only one Effective dose item per
    // set. These two names test that a refusal about them still keeps the layout that runBatch
    // checks.
    QTest::newRow("name with comma and quotes")
        << QByteArray("Co-60,\"Effective dose\" INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL")
        << "is not in the catalogue.";
    QTest::newRow("name that reads as the effective dose")
        << QByteArray("Effective dose INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL")
        << "is not in the catalogue.";
    QTest::newRow("unknown size") << QByteArray("Co-60 INHL INGT SIZE(2.0) OCCU TEN UNIT(SV) FULL")
                                  << "The aerosol size 2.0 is not one of the ten sizes.";
    QTest::newRow("organs missing") << QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV)")
                                    << "FULL or PART or CSTO";
    QTest::newRow("short flag list") << QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) CSTO(1,0)")
                                     << "CSTO(...) must hold 35 flags";
    QTest::newRow("no subject") << QByteArray("Co-60 INHL INGT SIZE(1.0) ENVI AGE() TEN UNIT(SV) FULL")
                                << "No subject";
    // Control bytes in the line still give a refusal that mentions INHL.
    QTest::newRow("control characters") << QByteArray("Co-60\t\x01 INHL\x7f") << "INHL";
}

void TestEngineSets::unreadableLineGivesOneSetSayingWhy()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    QByteArray err;
    const auto sets = runBatch(
        smallTable(),
        lines({"Co-60 NINHL INGT OCCU TEN UNIT(SV) PART", line, "Co-60 NINHL INGT OCCU FIVE UNIT(SV) PART"}),
        &err);
    QCOMPARE(sets.size(), 3); // the good lines keep their places around it
    QVERIFY(sets[0].line(2) == "Subject: Adult Worker   Route: Ingestion" && sets[0].columns == 10);
    QVERIFY(sets[2].line(2) == "Subject: Adult Worker   Route: Ingestion" && sets[2].columns == 5);
    const ResultSet& bad = sets[1];
    QVERIFY2(bad.line(1).startsWith("Command line 2: "), qPrintable(bad.line(1)));
    QCOMPARE(bad.line(2), QString("This command line could not be read."));
    QVERIFY2(bad.line(3).contains(reason), qPrintable(bad.line(3)));
    // Even a refusal ends with the effective dose row, which the layout needs to close a set.
    QCOMPARE(bad.labels, QStringList{"Effective dose"});
    QVERIFY2(err.contains("Line 2: " + bad.line(3).toLatin1()), err.constData());
}

void TestEngineSets::otherPeriodsAndColumnOrderOfALargerTable()
{
    // A replacement table may order its organ columns its own way and hold other periods.
    QStringList reversed = kOrgans;
    // Reversing puts Effective dose first and Adrenals last in the header.
    std::reverse(reversed.begin(), reversed.end());
    QByteArray table = header(reversed);
    for (const QString& period : {QString("1 year"), QString("To age 70 years")}) {
        QStringList f = {"Co-60,Adult Worker,ingestion,,,,0.1", period};
        for (const QString& organ : reversed)
            f << (period == "1 year" ? "9.9E-12" : tableValue(1, kOrgans.indexOf(organ)));
        table += f.join(',').toLatin1() + "\n";
    }
    const auto sets = runBatch(table, lines({"Co-60 NINHL INGT OCCU TEN UNIT(SV) FULL"}));
    QCOMPARE(sets.size(), 1); // both periods belong to one form: one set
    const QStringList lungs = sets[0].row("Lungs");
    // 1 year is column 3 and To age 70 is column 9 of a TEN set. Lungs at To age 70 is
    // tableValue(1, 21), which is 1.21E-09.
    QCOMPARE(lungs[kAllPeriods.indexOf("1 year")], QString("9.9E-12"));
    QCOMPARE(lungs[kAllPeriods.indexOf("To age 70")], tableValue(1, kOrgans.indexOf("Lungs")));
    // Column 0, 1 day, is held by neither row and reads n/a.
    QCOMPARE(lungs[0], QString("n/a"));
}

void TestEngineSets::missingTableStillGivesEverySet()
{
    // The folder holds only the engine copy and the input: there is no dose.csv, chains.csv or
    // dosedata.txt.
    EngineFolder folder;
    writeFile(folder.path("KVORDOSE.IN"), lines({kFullLine}));
    folder.run();
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    // With no table, no form is known, so the one route asked for gives one set.
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets[0].line(4), QString("No values: dose.csv could not be read"));
    QCOMPARE(sets[0].row("Effective dose").last(), QString("n/a"));
    QVERIFY(readAll(folder.path("KVORDOSE.ERR")).contains("dose.csv could not be read"));
}

void TestEngineSets::aFifoInPlaceOfItsDataDoesNotHoldTheEngine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said"); // in KVORDOSE.ERR
    QTest::newRow("the table") << "dose.csv" << "dose.csv could not be read";
    QTest::newRow("the chain marks") << "chains.csv" << "chains.csv could not be read";
}

// Opened to be read, a FIFO would hold the run until someone wrote to it:
// it is no file of data and is said to be unreadable.
void TestEngineSets::aFifoInPlaceOfItsDataDoesNotHoldTheEngine()
{
    QFETCH(QString, name);
    QFETCH(QString, said);
    EngineFolder folder;
    folder.writeTable(smallTable());
    // writeTable wrote the file first, so the FIFO takes the place of a regular file that the
    // description still names.
    QVERIFY(QFile::remove(folder.path(name)));
    // An engine that waited on the FIFO would show itself as a run() that never returns, not as a
    // failed check.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.path(name)).constData(), 0600), 0);
    writeFile(folder.path("KVORDOSE.IN"), lines({kFullLine}));
    folder.run();
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    QVERIFY(!sets.isEmpty());
    QVERIFY(readAll(folder.path("KVORDOSE.ERR")).contains(said.toLatin1()));
}

void TestEngineSets::workingFilesWhateverTheirLetterCase()
{
    EngineFolder folder;
    folder.writeTable(smallTable());
    const QByteArray input = lines({kFullLine, kFullLine});
    writeFile(folder.path("kvordose.in"), input);
    // Stale results under other letter cases must not survive next to the new ones.
    writeFile(folder.path("kvordose.out"), "stale results\r\n");
    writeFile(folder.path("Kvordose.Err"), "stale errors\r\n");
    folder.run();

    // The listing must hold the two upper-case output files and no lower- or mixed-case ones: the
    // stale ones are gone, and the input keeps its own name.
    const QStringList files = QDir(folder.dir.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"KVORDOSE.ERR", "KVORDOSE.OUT", "chains.csv", "dose.csv", "dosedata.txt",
                                 "kvordose.in", "libreadcd.so"}));
    QCOMPARE(readAll(folder.path("kvordose.in")), input); // left in place, untouched
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    // Two command lines give two sets each.
    QCOMPARE(sets.size(), 4);
    QVERIFY(readAll(folder.path("KVORDOSE.ERR")).contains("No errors."));
}

void TestEngineSets::missingInputFileIsExplained()
{
    EngineFolder folder;
    // Only the table is written; there is no input, description or chain marks.
    writeFile(folder.path("dose.csv"), smallTable());
    folder.run();
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    QCOMPARE(sets.size(), 1);
    QVERIFY(sets[0].line(2).contains("KVORDOSE.IN was not found"));
    QVERIFY(readAll(folder.path("KVORDOSE.ERR")).contains("KVORDOSE.IN was not found"));
}

void TestEngineSets::unwritableFolderIsSurvived()
{
    QTemporaryDir engineDir;
    QVERIFY(QFile::copy(KVOR_APP_DIR "/libreadcd.so", engineDir.filePath("libreadcd.so")));
    writeFile(engineDir.filePath("dose.csv"), smallTable());

    // A current folder that no longer exists takes no file, whoever runs the test.
    QTemporaryDir work;
    const QString gone = work.filePath("gone");
    QVERIFY(QDir().mkdir(gone));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(gone));
    // The folder is removed while it is the current one, so any file the engine tries to create
    // there fails.
    QVERIFY(QDir().rmdir(gone));
    void* handle = dlopen(QFile::encodeName(engineDir.filePath("libreadcd.so")).constData(), RTLD_NOW);
    QVERIFY(handle);
    // The call only has to return without crashing; there is no results file to read back.
    reinterpret_cast<void (*)(int)>(dlsym(handle, "ReadCD"))(0);
    dlclose(handle);
    QDir::setCurrent(previous);
    // Nothing may have recreated the removed folder.
    QVERIFY(!QFile::exists(gone));

    if (geteuid() == 0)
        return; // permissions do not bind root; the folder above stands for them
    QTemporaryDir readOnly;
    writeFile(readOnly.filePath("KVORDOSE.IN"), lines({kFullLine}));
    // With only owner read and search, the input can be read but no file can be created in the
    // folder.
    QVERIFY(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner));
    callEngine(engineDir.filePath("libreadcd.so"), readOnly.path());
    // Write permission is given back before the listing, which also lets the temporary folder be
    // deleted.
    QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the input is there: the engine left neither results, errors nor any leftover file.
    QCOMPARE(QDir(readOnly.path()).entryList(QDir::Files), QStringList{"KVORDOSE.IN"});
}

void TestEngineSets::installedEngineUsesItsInstalledTable()
{
    QVERIFY(QFile::exists(KVOR_APP_DIR "/dose.csv"));
    // The work folder holds only the input, so the values must come from the table installed
    // beside the engine.
    QTemporaryDir work;
    writeFile(work.filePath("KVORDOSE.IN"), lines({kFullLine}));
    callEngine(KVOR_APP_DIR "/libreadcd.so", work.path());
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(work.filePath("KVORDOSE.OUT")), sets), QString());
    QVERIFY(sets.size() >= 1);
    QVERIFY(sets[0].line(3).startsWith("Absorption type: "));
    // The build described the table it installed: no warning, and the source as described.
    QCOMPARE(sets[0].line(4), kQuantity);
    QCOMPARE(sets[0].line(5), "Source: " + installedDescription().value("WorkerSource"));
    const QByteArray err = readAll(work.filePath("KVORDOSE.ERR"));
    QVERIFY2(err.contains("No errors."), err.constData());
    const QString effective = sets[0].row("Effective dose").last();
    // One digit, a point, one digit and a two-digit negative exponent, such as 6.7E-09.
    QVERIFY2(QRegularExpression("^\\d\\.\\dE-\\d\\d$").match(effective).hasMatch(), qPrintable(effective));
}

void TestEngineSets::runnerCallsTheEngineInTheCurrentFolder()
{
    EngineFolder folder;
    // The runner is copied beside the engine copy, which sits with smallTable() in the folder,
    // while the input lies in a separate work folder.
    QVERIFY(QFile::copy(KVOR_APP_DIR "/readcd-run", folder.path("readcd-run")));
    QFile::setPermissions(folder.path("readcd-run"), QFile::ReadOwner | QFile::ExeOwner);
    writeFile(folder.path("dose.csv"), smallTable());
    QTemporaryDir work;
    writeFile(work.filePath("KVORDOSE.IN"), lines({kFullLine}));
    QProcess runner;
    // The work folder holds no table and becomes the runner's current folder.
    runner.setWorkingDirectory(work.path());
    runner.start(folder.path("readcd-run"), {});
    QVERIFY(runner.waitForFinished(60000));
    QCOMPARE(runner.exitCode(), 0);
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(work.filePath("KVORDOSE.OUT")), sets), QString());
    QCOMPARE(sets.size(), 2); // from the runner's own table, not the installed one
}

// A results file that cannot be written whole (here: a file size limit, as a full
// disk) leaves no part behind, and says why in the system's words, on the set
// the viewer shows and in the error file.
void TestEngineSets::resultsThatDoNotFitSayWhy()
{
    QTemporaryDir work;
    // Twenty requests of kFullLine, two sets each, give far more than 4096 bytes of results.
    writeFile(work.filePath("KVORDOSE.IN"), lines(QList<QByteArray>(20, kFullLine)));
    QProcess runner;
    runner.setWorkingDirectory(work.path());
    // Runs in the child before the runner starts. Files are limited to 4096 bytes, and SIGXFSZ is
    // ignored so that a write past the limit fails with File too large instead of ending the
    // process.
    runner.setChildProcessModifier([] {
        const rlimit limit{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
    });
    runner.start(KVOR_APP_DIR "/readcd-run", {});
    QVERIFY(runner.waitForFinished(60000));
    // Only the three named files remain; no temporary or partial file is left beside them.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files),
             (QStringList{"KVORDOSE.ERR", "KVORDOSE.IN", "KVORDOSE.OUT"}));
    const QByteArray notice = readAll(work.filePath("KVORDOSE.OUT"));
    // The notice that replaces the results must itself fit under the limit, and it quotes the
    // system's message for the failed write.
    QVERIFY2(notice.contains("No results\r\nThe results file could not be written completely.\r\n"
                             "KVORDOSE.OUT: File too large\r\nThe folder may be full or not writable.\r\n"),
             notice.constData());
    const QByteArray err = readAll(work.filePath("KVORDOSE.ERR"));
    QVERIFY2(err.contains("The results file could not be written completely.\r\nKVORDOSE.OUT: File too large\r\n"),
             err.constData());
    // Among the lines that a message about the run quotes.
    QVERIFY2(err.split('\n').indexOf("KVORDOSE.OUT: File too large\r") < 5, err.constData());
}

void TestEngineSets::firstFourLinesTellTheSetsOfARequestApart_data()
{
    // Every nuclide of the installed table with several forms for one subject and route.
    // Each request line asks for every subject, size and route, so the sets of any
    // narrower request line of that nuclide are among these.
    QTest::addColumn<QString>("nuclide");
    const QStringList names = nuclidesWithSeveralForms();
    // These nine must be among the names. One that is missing gets a row of its own, whose lookup
    // below finds no sets and fails.
    for (const char* known :
         {"I-131", "Co-60", "Hg-203", "S-35", "Pu-239", "H-3", "C-14", "Cr-51", "Mo-99"}) {
        if (!names.contains(known))
            QTest::newRow(known) << QString(known); // fails below: the table lost its forms
    }
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestEngineSets::firstFourLinesTellTheSetsOfARequestApart()
{
    QFETCH(QString, nuclide);
    // The committed dose, an absorbed-dose request (no values) and periods the table does
    // not hold (no values): one run of the installed engine each, over all the nuclides.
    static const QStringList kRequests = {"CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(SV) PART",
                                          "CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(GY) PART",
                                          "CSTP(1,0,0,0,1,0,0,0,0,0) UNIT(SV) PART"};
    // Static, so the three runs over every such nuclide happen once, for the first data row, and
    // serve all the rows after it.
    static QList<QHash<QString, QStringList>> runs;
    if (runs.isEmpty()) {
        for (const QString& request : kRequests) {
            QList<QByteArray> input;
            for (const QString& name : nuclidesWithSeveralForms())
                input << (name + " INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) " + request).toLatin1();
            runs << firstLinesByNuclide(lines(input));
        }
    }
    for (int i = 0; i < kRequests.size(); ++i) {
        const QStringList sets = runs[i].value(runs[i].keys().filter("Nuclide: " + nuclide + " ").value(0));
        // 7 subjects, 10 sizes and ingestion: 77 sets, and more where forms differ.
        QVERIFY2(sets.size() > 77, qPrintable(kRequests[i]));
        QHash<QString, int> seen;
        for (int k = 0; k < sets.size(); ++k) {
            QVERIFY2(!seen.contains(sets[k]), qPrintable(QString("%1: sets %2 and %3 both read\n%4")
                                                             .arg(kRequests[i])
                                                             .arg(seen.value(sets[k]) + 1)
                                                             .arg(k + 1)
                                                             .arg(sets[k])));
            seen.insert(sets[k], k);
        }
    }
}

void TestEngineSets::badRowGivesNoValueAndSaysWhy_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("reason");
    // Eight key fields come before the organs, so Lungs is field 29 of a row.
    const int lungs = 8 + kOrgans.indexOf("Lungs");
    auto lungsValue = [lungs](const QByteArray& v) {
        // Each such row changes only the Lungs cell of table row 3.
        return tableWithRow3([lungs, v](QList<QByteArray>& c) { c[lungs] = v; });
    };
    const QString lungsReason = "Lungs value '%1' ";
    const QString notTheForm = "is not a number of the form 1.2E-09";

    // The table cut off inside the last number: the worker's ingestion row comes last.
    QByteArray cut = header() + tableRow(1, "Co-60,Adult Worker,inhalation,5.0,M,,0.1") +
                     tableRow(2, "Co-60,Adult Worker,inhalation,5.0,S,,0.05") +
                     tableRow(3, "Co-60,Adult Worker,ingestion,,,,0.1");
    cut.chop(2); // "3.34E-09\n" becomes "3.34E-0"
    QTest::newRow("cut in the last number") << cut << ("Effective dose value '3.34E-0' " + notTheForm);
    QByteArray cutInRow = cut;
    // Cutting at 3.05E-09 leaves 8 key fields, 5 values and an empty field after the last comma:
    // 14 fields.
    cutInRow.truncate(cutInRow.indexOf("3.05E-09")); // after "3.04E-09,"
    QTest::newRow("cut inside the row") << cutInRow << "14 fields where the header has 43";
    // Removing or adding one field gives 42 or 44 fields against the header's 43.
    QTest::newRow("missing field") << tableWithRow3([](QList<QByteArray>& c) { c.removeAt(9); })
                                   << "42 fields where the header has 43";
    QTest::newRow("extra field") << tableWithRow3([](QList<QByteArray>& c) { c.insert(9, "1.0E-09"); })
                                 << "44 fields where the header has 43";
    QTest::newRow("negative") << lungsValue("-3.4E-09") << lungsReason.arg("-3.4E-09") + "is negative";
    QTest::newRow("huge") << lungsValue("1.0E+30") << lungsReason.arg("1.0E+30") + "is above 1 Sv/Bq";
    QTest::newRow("just above 1 Sv/Bq")
        << lungsValue("1.1E+00") << lungsReason.arg("1.1E+00") + "is above 1 Sv/Bq";
    // These are numbers, but not in the table's form, which allows exactly two exponent digits.
    QTest::newRow("1E+308") << lungsValue("1E+308") << lungsReason.arg("1E+308") + notTheForm;
    QTest::newRow("1e999") << lungsValue("1e999") << lungsReason.arg("1e999") + notTheForm;
    QTest::newRow("inf") << lungsValue("inf") << lungsReason.arg("inf") + notTheForm;
    QTest::newRow("nan") << lungsValue("nan") << lungsReason.arg("nan") + notTheForm;
    QTest::newRow("1-2-3") << lungsValue("1-2-3") << lungsReason.arg("1-2-3") + notTheForm;
    QTest::newRow("..1") << lungsValue("..1") << lungsReason.arg("..1") + notTheForm;
    QTest::newRow("0") << lungsValue("0") << lungsReason.arg("0") + notTheForm;
    QTest::newRow("zero in the table's form")
        << lungsValue("0.0E+00") << lungsReason.arg("0.0E+00") + "is zero";
    QTest::newRow("tiny") << lungsValue("1.0E-31") << lungsReason.arg("1.0E-31") + "is below 1E-30 Sv/Bq";
    QTest::newRow("wider than a column")
        << lungsValue("1.23456E-09")
        << lungsReason.arg("1.23456E-09") + "is longer than the 10 characters of a column";
    QTest::newRow("blank around the number")
        << lungsValue(" 3.4E-09") << lungsReason.arg(" 3.4E-09") + notTheForm;
    // The double quotes come back as single quotes in the reason, since no results line may hold a
    // double quote.
    QTest::newRow("quoted") << lungsValue("\"3.4E-09\"") << lungsReason.arg("'3.4E-09'") + notTheForm;
}

void TestEngineSets::badRowGivesNoValueAndSaysWhy()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, reason);
    QByteArray err;
    // The bad row's set and a sound set of the same table, around it.
    const auto sets = runBatch(table,
                               lines({"Co-60 NINHL INGT OCCU TEN UNIT(SV) FULL",
                                      "Co-60 INHL NINGT SIZE(5.0) OCCU TEN UNIT(SV) FULL"}),
                               &err);
    QVERIFY(!sets.isEmpty());
    // The ingestion set comes first and is answered by table row 3, the damaged one.
    const ResultSet& bad = sets[0];
    QCOMPARE(bad.line(2), QString("Subject: Adult Worker   Route: Ingestion"));
    QCOMPARE(bad.line(3), QString("Absorption type: -   Chemical form: -   Gut transfer factor f1: 0.1"));
    QCOMPARE(bad.line(4), "No values: dose.csv line 4: " + reason);
    for (const QStringList& row : bad.cells) {
        for (const QString& c : row)
            QCOMPARE(c, QString("       n/a"));
    }
    QVERIFY2(err.contains(("dose.csv line 4: " + reason + "; the row is not used.\r\n").toLatin1()),
             err.constData());
    // A refused row counts as an error, so the run no longer reports none.
    QVERIFY(!err.contains("No errors."));
    if (sets.size() > 1) { // the rows before it are still shown
        QCOMPARE(sets[1].line(4), kQuantity);
        // Row 1's effective dose, 1.34E-09, shows that the rows before the bad one are still read.
        QCOMPARE(sets[1].row("Effective dose").last(), tableValue(1, 34));
    }
}

void TestEngineSets::refusedRowOfOnePeriodLeavesTheOthers()
{
    // A larger table with a second period for the worker's ingestion; its 1-year row is bad.
    QByteArray oneYear = tableRow(7, "Co-60,Adult Worker,ingestion,,,,0.1", "1 year");
    oneYear.replace("7.21E-09", "-7.21E-09");
    QByteArray err;
    const auto sets =
        runBatch(smallTable() + oneYear, lines({"Co-60 NINHL INGT OCCU TEN UNIT(SV) PART"}), &err);
    // Both periods belong to one form, so there is one set; the bad row costs only its own column.
    QCOMPARE(sets.size(), 1);
    QVERIFY2(sets[0].line(4).startsWith(kQuantity + "   n/a in part: dose.csv line 8: Lungs value"),
             qPrintable(sets[0].line(4)));
    // 128 is the width of a ten-column row, 28 + 10 * 10, the widest line a set may have.
    QVERIFY(sets[0].line(4).size() <= 128);
    const QStringList lungs = sets[0].row("Lungs");
    QCOMPARE(lungs[kAllPeriods.indexOf("1 year")], QString("n/a"));
    QCOMPARE(lungs[kAllPeriods.indexOf("To age 70")], tableValue(3, kOrgans.indexOf("Lungs")));
    QVERIFY2(err.contains("dose.csv line 8: Lungs value '-7.21E-09' is negative; the row is not used."),
             err.constData());
}

void TestEngineSets::unreadableTableGivesEverySetItsReason_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("reason");
    QStringList misspelt = kOrgans;
    // Misspelling index 21 gives column 30 in the message: eight key columns plus 21, counted from
    // 1.
    misspelt[21] = "Lung";
    QStringList twice = kOrgans;
    // Putting Lungs in place of Adrenals both repeats Lungs and drops Adrenals; the message
    // expected is the one about the repeat.
    twice[0] = "Lungs";
    QStringList short_ = kOrgans;
    short_.removeAt(0);
    // The six data rows without the header line.
    const QByteArray rows = smallTable().mid(header().size());
    QTest::newRow("empty") << QByteArray() << "dose.csv is empty";
    // Lines of blanks alone read as an empty table.
    QTest::newRow("blank lines only") << QByteArray("\n  \r\n\n") << "dose.csv is empty";
    QTest::newRow("no header")
        << rows << "dose.csv line 1: not the expected header: column 1 is 'Co-60' where nuclide is expected";
    QTest::newRow("organ misspelt")
        << header(misspelt) + rows
        << "dose.csv line 1: not the expected header: column 30 'Lung' is not an organ column";
    QTest::newRow("organ twice")
        << header(twice) + rows << "dose.csv line 1: not the expected header: the column Lungs appears twice";
    QTest::newRow("organ missing")
        << header(short_) + rows
        << "dose.csv line 1: not the expected header: the column Adrenals is missing";
    // An explicit length keeps the bytes after the zero bytes in the array.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0,\xff\xfe\n\x01\x02",
                                          16)
                            << ("dose.csv line 1: not the expected header: column 1 is '?ELF" +
                                QString(6, '?') + "' where nuclide is expected");
}

void TestEngineSets::unreadableTableGivesEverySetItsReason()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, reason);
    QByteArray err;
    const auto sets = runBatch(table, lines({"Co-60 INHL INGT SIZE(5.0) OCCU TEN UNIT(SV) FULL"}), &err);
    QCOMPARE(sets.size(), 2); // one per route: no form of the table is known
    for (const ResultSet& set : sets) {
        QCOMPARE(set.line(4), "No values: " + reason);
        for (const QStringList& row : set.cells) {
            for (const QString& c : row)
                QCOMPARE(c, QString("       n/a"));
        }
    }
    // The error is about the whole table: no row is used, not just one.
    QVERIFY2(err.contains((reason + "; no row is used.\r\n").toLatin1()), err.constData());
}

void TestEngineSets::tableIsCheckedAgainstItsDescription_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("warning"); // after the quantity and unit on line 4
    QTest::addColumn<QString>("source");  // line 5
    QTest::addColumn<QString>("error");   // in the error file

    const QByteArray table = smallTable();
    const QByteArray described = describe(table);
    const QString changed = "   Warning: dose.csv changed or damaged";
    const QString unchecked = "   Warning: dose.csv may be changed or damaged";
    const QString unknownTable = "Source: unknown (dose.csv is not the table described)";
    const QString noDescription = "Source: unknown (dose.csv has no readable description)";
    QByteArray oneValueChanged = table;
    oneValueChanged.replace("1.33E-09", "1.35E-09"); // row 1's Remainder
    // One row more than the 6 the description gives.
    QByteArray larger = table + tableRow(7, "Co-60,Adult,inhalation,1.0,S,,0.05");

    QTest::newRow("as described") << table << described << QString() << kTestSource << "No errors.";
    QTest::newRow("one value changed") << oneValueChanged << described << changed << unknownTable
                                       << "dose.csv does not match its description in dosedata.txt (its "
                                          "SHA-256 differs): the table has been "
                                          "changed or damaged.";
    QTest::newRow("a larger table") << larger << described << changed << unknownTable
                                    << "(6 rows described and 7 read; its SHA-256 differs)";
    QByteArray otherName = described;
    otherName.replace("Table=dose.csv", "Table=other.csv");
    QTest::newRow("another table's description")
        << table << otherName << changed << unknownTable << "(it describes other.csv instead)";
    QTest::newRow("missing")
        << table << QByteArray() << unchecked << noDescription
        << "dosedata.txt was not found beside dose.csv; dose.csv cannot be checked and may be "
           "changed or damaged.";
    QByteArray noHash = described;
    // Removes SHA-256=, the 64 hexadecimal digits and the CR LF: 8 + 64 + 2 = 74 characters.
    noHash.remove(noHash.indexOf("SHA-256="), 8 + 64 + 2);
    QTest::newRow("no SHA-256") << table << noHash << unchecked << noDescription
                                << "dosedata.txt is garbled: the key SHA-256 is missing;";
    QByteArray badRows = described;
    badRows.replace("Rows=6", "Rows=six");
    QTest::newRow("rows not a number")
        << table << badRows << unchecked << noDescription
        << "dosedata.txt is garbled: line 3 does not give the rows as a number;";
    QByteArray upperHash = described;
    // at is the position of the first of the 64 digits after SHA-256=.
    const int at = upperHash.indexOf("SHA-256=") + 8;
    upperHash.replace(at, 64, upperHash.mid(at, 64).toUpper());
    QTest::newRow("hash in capitals") << table << upperHash << unchecked << noDescription
                                      << "does not give the SHA-256 as 64 lowercase hexadecimal digits";
    // The explicit length of 11 keeps the zero byte: Rows=6 with its CR LF, then three bytes that
    // are not plain text.
    QTest::newRow("not text")
        << table << QByteArray("Rows=6\r\n\xe9\xff\0", 11) << unchecked << noDescription
        << "dosedata.txt is garbled: it holds characters that are not plain ASCII text;";
    QTest::newRow("no key=value") << table << QByteArray("garbage\n") << unchecked << noDescription
                                  << "dosedata.txt is garbled: line 1 is not of the form key=value;";
    // An empty file lacks every key; Engine, the first key of a description, is the one named.
    QTest::newRow("empty") << table << QByteArray("") << unchecked << noDescription
                           << "dosedata.txt is garbled: the key Engine is missing;";
}

void TestEngineSets::tableIsCheckedAgainstItsDescription()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, description);
    QFETCH(QString, warning);
    QFETCH(QString, source);
    QFETCH(QString, error);
    EngineFolder folder;
    folder.writeTable(table, description);
    // writeTable writes no description for a null one, so the missing row really has no
    // dosedata.txt.
    if (description.isNull())
        QVERIFY(!QFile::exists(folder.path("dosedata.txt")));
    writeFile(folder.path("KVORDOSE.IN"), lines({"Co-60 INHL NINGT SIZE(5.0) OCCU TEN UNIT(SV) FULL"}));
    folder.run();
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    QCOMPARE(sets.size(), 2);
    for (int s = 0; s < sets.size(); ++s) {
        QCOMPARE(sets[s].line(4), kQuantity + warning);
        QCOMPARE(sets[s].line(5), source);
        // A mismatch warns; the rows are still checked one by one and shown.
        QCOMPARE(sets[s].row("Effective dose").last(), tableValue(s + 1, 34));
    }
    const QByteArray err = readAll(folder.path("KVORDOSE.ERR"));
    QVERIFY2(err.contains(error.toLatin1()), err.constData());
}

void TestEngineSets::buildDescribesTheInstalledTable()
{
    // Exactly the lines, in this order and form, that the About window reads.
    const QByteArray text = readAll(KVOR_APP_DIR "/dosedata.txt");
    const QByteArray table = readAll(KVOR_APP_DIR "/dose.csv");
    const QByteArray chains = readAll(KVOR_APP_DIR "/chains.csv");
    QVERIFY(!table.isEmpty() && !chains.isEmpty());
    const QList<QByteArray> l = text.split('\n');
    // Twelve lines, plus the empty element after the last LF.
    QCOMPARE(l.size(), 13);
    QVERIFY(l.last().isEmpty());
    for (int i = 0; i < 12; ++i) {
        QVERIFY2(l[i].endsWith('\r') && l[i].count('\r') == 1, qPrintable(QString::number(i)));
        for (char c : l[i])
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
    }
    QVERIFY(QRegularExpression("^Engine=KVORDOSE stand-in dose engine \\d+\\.\\d+(\\.\\d+)*\r$")
                .match(QString::fromLatin1(l[0]))
                .hasMatch());
    QCOMPARE(l[1], QByteArray("Table=dose.csv\r"));
    // The LF count less one for the header; this equals rowsOf() only while every line ends with
    // LF and none is blank.
    QCOMPARE(l[2], "Rows=" + QByteArray::number(table.count('\n') - 1) + "\r");
    QCOMPARE(l[3], "SHA-256=" + sha256Of(table) + "\r");
    QVERIFY(l[4].startsWith("Source=") && l[4].size() > 20 && !l[4].contains(',') && !l[4].contains('"'));
    // The About window's source: the publications a dose record cites, and the transcriptions.
    for (const char* cited : {"ICRP Publications 68 (workers) and 72 (members of the public)",
                              "ICRP Publication 119 Annex A (workers at 1 micron)", "as transcribed in"})
        QVERIFY2(l[4].contains(cited), l[4].constData());
    QCOMPARE(l[5], QByteArray("Chains=chains.csv\r"));
    QCOMPARE(l[6], "ChainRows=" + QByteArray::number(chains.count('\n') - 1) + "\r");
    QCOMPARE(l[7], "ChainSHA-256=" + sha256Of(chains) + "\r");
    // Line 5 of a set in Gy that a chain refuses: a results line, within the widest row.
    QVERIFY(l[8].startsWith("ChainSource=") && !l[8].contains(',') && !l[8].contains('"'));
    // The line length less the CR and the 12 characters of ChainSource=, plus 8 for Source: and
    // its blank, must fit the 128-character width of a set.
    QVERIFY(l[8].size() - 1 - 12 + 8 <= 128);
    // Each part's publication, on line 5 of its sets beside the longest note (64 characters).
    const QStringList parts = {"WorkerSource=ICRP Publ. 68 ", "Worker1umSource=ICRP Publ. 119 Annex A ",
                               "PublicSource=ICRP Publ. 72 "};
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray part = l[9 + i];
        QVERIFY2(part.startsWith(parts[i].toLatin1()) && part.contains(" transcribed in "), part.constData());
        QVERIFY(!part.contains(',') && !part.contains('"'));
        // The value's length, plus Source: and its blank (8), a semicolon and a blank (2) and the
        // 64-character note, must stay within 128.
        QVERIFY(part.size() - 1 - part.indexOf('=') - 1 + 8 + 2 + 64 <= 128);
    }
    // Fixed counts of the installed table and chain marks, so a table rebuilt with other rows
    // fails here.
    QCOMPARE(installedDescription().value("Rows"), QString("18742"));
    QCOMPARE(installedDescription().value("ChainRows"), QString("711"));
}

const QString kGasNote = "gases and vapours: the value does not depend on the aerosol size";

void TestEngineSets::workersAtOneMicron_data()
{
    QTest::addColumn<QByteArray>("nuclide");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("effective"); // empty: no value, with the reason below
    QTest::addColumn<QString>("line4");
    // Values of the published worker table at 1 micron, read off it by hand.
    const QString noneAtSize = "No values: the table holds none for this subject and route at this aerosol size";
    QTest::newRow("Cs-137 F") << QByteArray("Cs-137") << "F" << "4.8E-09" << kQuantity;
    QTest::newRow("Pu-239 M") << QByteArray("Pu-239") << "M" << "4.7E-05" << kQuantity;
    QTest::newRow("Ac-227 F") << QByteArray("Ac-227") << "F" << "5.4E-04" << kQuantity;
    // Pa-231 has no worker row at 1 micron, so it gives one set with type - and no value.
    QTest::newRow("Pa-231, none at 1 micron") << QByteArray("Pa-231") << "-" << QString() << noneAtSize;
}

void TestEngineSets::workersAtOneMicron()
{
    QFETCH(QByteArray, nuclide);
    QFETCH(QString, type);
    QFETCH(QString, effective);
    QFETCH(QString, line4);
    const auto sv = installedSets(lines({nuclide + " INHL NINGT SIZE(1.0) OCCU TEN UNIT(SV) FULL"}));
    const auto gy = installedSets(lines({nuclide + " INHL NINGT SIZE(1.0) OCCU TEN UNIT(GY) FULL"}));
    const auto it = std::find_if(sv.begin(), sv.end(), [&type](const ResultSet& set) {
        return set.line(3).startsWith("Absorption type: " + type + " ");
    });
    QVERIFY(it != sv.end());
    const ResultSet& set = *it;
    QCOMPARE(set.line(2), QString("Subject: Adult Worker   Route: Inhalation   AMAD: 1.0 microns"));
    QCOMPARE(set.line(4), line4);
    const QMap<QString, QString> d = installedDescription();
    QStringList ten;
    // Ten n/a entries, one for each period of TEN.
    for (int p = 0; p < 10; ++p)
        ten << "n/a";
    // With no value expected, the set must still give the 1-micron source and show n/a throughout
    // the effective dose row.
    if (effective.isEmpty()) {
        QCOMPARE(set.line(5), "Source: " + d.value("Worker1umSource"));
        QCOMPARE(set.row("Effective dose"), ten);
        return;
    }
    // The committed effective dose alone; every organ and every other period n/a.
    QCOMPARE(set.line(5), "Source: " + d.value("Worker1umSource") + "; " + kEffectiveOnlyNote);
    for (const QString& organ : set.labels) {
        QStringList expected = ten;
        // Only the last column, To age 70, of the effective dose row holds a number.
        if (organ == "Effective dose")
            expected.last() = effective;
        QCOMPARE(set.row(organ), expected);
    }
    // In Gy nothing: the effective dose has no absorbed-dose form.
    const auto gyIt = std::find_if(gy.begin(), gy.end(), [&type](const ResultSet& s) {
        return s.line(3).startsWith("Absorption type: " + type + " ");
    });
    QVERIFY(gyIt != gy.end());
    for (const QString& organ : gyIt->labels)
        QCOMPARE(gyIt->row(organ), ten);
    QVERIFY2(gyIt->line(4).startsWith("No values: "), qPrintable(gyIt->line(4)));
}

// Every worker row at 1 micron of the installed table answers, with its value, a request
// at 1.0 microns: none is lost or misplaced among the forms of its nuclide.
void TestEngineSets::everyWorkerOneMicronRowIsServed()
{
    QMap<QString, QString> expected; // "nuclide|type|form|f1" -> effective dose
    QByteArrayList names;
    const QList<QByteArray> rows = readAll(KVOR_APP_DIR "/dose.csv").split('\n');
    for (const QByteArray& row : rows) {
        const QList<QByteArray> f = row.split(',');
        // Keeps worker rows at 1.0 microns that have the full 43 fields; field 3 is the size.
        if (f.size() < 43 || f[1] != "Adult Worker" || f[3] != "1.0")
            continue;
        const QString form = f[5].isEmpty() ? "-" : QString::fromLatin1(f[5]);
        expected.insert(QString::fromLatin1(f[0] + '|' + f[4] + '|') + form + '|' + QString::fromLatin1(f[6]),
                        QString::fromLatin1(f.last()));
        // A name is added when it differs from the previous row's, so each nuclide is asked for
        // once as long as its rows stand together.
        if (names.isEmpty() || names.last() != f[0])
            names << f[0];
    }
    // The fixed count of worker rows at 1 micron in the installed table, the same count used when
    // cutting them out below.
    QCOMPARE(expected.size(), 1311);
    QByteArray input;
    for (const QByteArray& n : names)
        input += n + " INHL NINGT SIZE(1.0) OCCU CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(SV) CSTO(" +
                 QByteArray("0,").repeated(34) + "1)\r\n";
    QMap<QString, QString> served;
    const QRegularExpression form3("^Absorption type: (\\S+)   Chemical form: (\\S+)   Gut transfer factor f1: (\\S+)$");
    for (const ResultSet& set : installedSets(input)) {
        const auto m = form3.match(set.line(3));
        QVERIFY2(m.hasMatch(), qPrintable(set.line(3)));
        if (m.captured(1) == "V")
            continue; // the gases of the 5 micron table
        const QString nuclide = set.line(1).section("   ", 0, 0).mid(9);
        served.insert(nuclide + '|' + m.captured(1) + '|' + m.captured(2) + '|' + m.captured(3),
                      set.row("Effective dose").value(0));
    }
    // Every row must be served with its own value, and nothing else may be served.
    QCOMPARE(served, expected);
}

// The installed table without its workers' 1 micron rows, beside the description of the
// whole table: no number at 1 micron, and every set warns that the table is not the one
// described, the 5 micron answer included.
void TestEngineSets::missingOneMicronPartIsToldOnEverySet()
{
    const QByteArray whole = readAll(KVOR_APP_DIR "/dose.csv");
    QByteArray cut;
    for (const QByteArray& row : whole.split('\n')) {
        // Drops the worker inhalation rows at 1.0 and any empty line, so every kept line ends with
        // LF.
        if (!row.contains(",Adult Worker,inhalation,1.0,") && !row.isEmpty())
            cut += row + '\n';
    }
    // The cut must remove 1311 lines, the count everyWorkerOneMicronRowIsServed finds.
    QCOMPARE(cut.count('\n'), whole.count('\n') - 1311);
    EngineFolder folder;
    // The description of the whole table is written beside the cut one, and the installed chain
    // marks replace the test's own.
    folder.writeTable(cut, readAll(KVOR_APP_DIR "/dosedata.txt"));
    writeFile(folder.path("chains.csv"), readAll(KVOR_APP_DIR "/chains.csv"));
    writeFile(folder.path("KVORDOSE.IN"), lines({"Cs-137 INHL NINGT SIZE(1.0,5.0) OCCU TEN UNIT(SV) FULL"}));
    folder.run();
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    QCOMPARE(sets.size(), 2);
    const QString warning = "   Warning: dose.csv changed or damaged";
    // No row is left at 1 micron for Cs-137 workers, and the warning is added to that set too.
    QCOMPARE(sets[0].line(4),
             "No values: the table holds none for this subject and route at this aerosol size" + warning);
    QVERIFY(noValueIn(sets[0]));
    QCOMPARE(sets[1].line(4), kQuantity + warning);
    // The 5-micron set still shows its value, with the warning.
    QCOMPARE(sets[1].row("Effective dose").last(), QString("6.7E-09"));
    QVERIFY(readAll(folder.path("KVORDOSE.ERR")).contains("does not match its description"));
}

// A gas or vapour's row answers at every size, organ by organ as at its own size.
void TestEngineSets::gasAtEverySizeOrganByOrgan()
{
    // Adult public, every size, committed dose only: one column per set.
    const auto sets = installedSets(
        lines({"I-131 INHL NINGT SIZE(ALL) ENVI AGE(A) CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(SV) FULL"}));
    QHash<QString, QList<const ResultSet*>> byForm;
    for (const ResultSet& set : sets) {
        if (set.line(3).startsWith("Absorption type: V "))
            byForm[set.line(3)] << &set;
    }
    QCOMPARE(byForm.size(), 2); // CH3I and I2
    for (const auto& gas : byForm) {
        // One set per size, in size order: index 6 is 1.0 microns and index 8 is 5.0.
        QCOMPARE(gas.size(), 10);
        const ResultSet* atOne = gas[6];
        QCOMPARE(atOne->line(2), QString("Subject: Public   Age at intake: Adult   Route: Inhalation   AMAD: 1.0 microns"));
        // The Thyroid cell holds a number, not n/a.
        QVERIFY(atOne->row("Thyroid").value(0).contains('E'));
        for (const ResultSet* set : gas) {
            QCOMPARE(set->line(4), kQuantity);
            QVERIFY2(set->line(5).endsWith("; " + kGasNote), qPrintable(set->line(5)));
            QCOMPARE(set->labels, atOne->labels);
            for (const QString& organ : set->labels)
                QCOMPARE(set->row(organ), atOne->row(organ));
        }
        QCOMPARE(gas[8]->line(2), QString("Subject: Public   Age at intake: Adult   Route: Inhalation   AMAD: 5.0 microns"));
    }
}

// The rules on a table of the test's own: a gas is served at every size but never twice,
// a row holding only the effective dose says so, and a damaged one says why.
void TestEngineSets::gasAndEffectiveOnlyRowsOfASmallTable_data()
{
    QTest::addColumn<QByteArray>("commandLine");
    QTest::addColumn<QStringList>("forms"); // line 3 (the absorption type) of each set
    QTest::addColumn<QStringList>("line4");
    QTest::addColumn<QStringList>("line5");
    const QString quantity = kQuantity;
    const QString gas = kTestSource + "; " + kGasNote;
    const QString effectiveOnly = kTestSource + "; " + kEffectiveOnlyNote;
    // H-3 workers at 1.0 get the F row that holds only the effective dose, then the workers' gas
    // row from 5.0 microns.
    QTest::newRow("worker 1.0: own row, then the gas of 5.0")
        << QByteArray("H-3 INHL NINGT SIZE(1.0) OCCU TEN UNIT(SV) FULL") << QStringList{"F", "V"}
        << QStringList{quantity, quantity} << QStringList{effectiveOnly, gas};
    QTest::newRow("worker 0.3: the gas alone")
        << QByteArray("H-3 INHL NINGT SIZE(0.3) OCCU TEN UNIT(SV) FULL") << QStringList{"V"}
        << QStringList{quantity} << QStringList{gas};
    // The public's own gas row at 1.0 is served, not the workers' row nor the public's 5.0 row, so
    // a gas is never served twice.
    QTest::newRow("public 1.0: its own gas row, not the worker's or the 5.0 one")
        << QByteArray("H-3 INHL NINGT SIZE(1.0) ENVI AGE(A) TEN UNIT(SV) FULL") << QStringList{"V"}
        << QStringList{quantity} << QStringList{gas};
    QTest::newRow("worker 1.0 in Gy: the effective dose alone has no absorbed form")
        << QByteArray("H-3 INHL NINGT SIZE(1.0) OCCU TEN UNIT(GY) FULL") << QStringList{"F", "V"}
        << QStringList{"No values: the effective dose has no absorbed-dose form", kGrayQuantity}
        << QStringList{effectiveOnly, kGraySource};
    // Co-60 workers at 1.0 have only the damaged row, and the 5.0 row must not be served in its
    // place.
    QTest::newRow("damaged row at 1.0: its reason, no number")
        << QByteArray("Co-60 INHL NINGT SIZE(1.0) OCCU TEN UNIT(SV) FULL") << QStringList{"M"}
        << QStringList{"No values: dose.csv line 7: Effective dose value '4.1E-0' is not a number of the form "
                       "1.2E-09"}
        << QStringList{kTestSource};
}

void TestEngineSets::gasAndEffectiveOnlyRowsOfASmallTable()
{
    QFETCH(QByteArray, commandLine);
    QFETCH(QStringList, forms);
    QFETCH(QStringList, line4);
    QFETCH(QStringList, line5);
    // The 34 commas after the period, then one more before the value, give 34 empty organ cells
    // and the effective dose: 43 fields in all.
    QByteArray effectiveOnly = "H-3,Adult Worker,inhalation,1.0,F,,1.0,To age 70 years" +
                               QByteArray(",").repeated(kOrgans.size() - 1) + ",2.0E-11\n";
    // The same shape, with 4.1E-0 as the effective dose; it has only one exponent digit.
    QByteArray damaged = "Co-60,Adult Worker,inhalation,1.0,M,,0.1,To age 70 years" +
                         QByteArray(",").repeated(kOrgans.size() - 1) + ",4.1E-0\n";
    const QByteArray table = header() + effectiveOnly + tableRow(2, "H-3,Adult Worker,inhalation,5.0,V,HTO,1.0") +
                             tableRow(3, "H-3,Adult,inhalation,1.0,V,HTO,1.0") +
                             tableRow(4, "H-3,Adult,inhalation,5.0,V,HTO,1.0") + tableRow(5, "Co-60,Adult Worker,inhalation,5.0,M,,0.1") +
                             damaged;
    const auto sets = runBatch(table, lines({commandLine}));
    // Each expected absorption type gives one set, in the order of forms.
    QCOMPARE(sets.size(), forms.size());
    for (int i = 0; i < sets.size(); ++i) {
        QVERIFY2(sets[i].line(3).startsWith("Absorption type: " + forms[i] + " "), qPrintable(sets[i].line(3)));
        QCOMPARE(sets[i].line(4), line4[i]);
        QCOMPARE(sets[i].line(5), line5[i]);
        const QStringList effective = sets[i].row("Effective dose");
        const bool numbers = line4[i] == kQuantity;
        QCOMPARE(effective.last() != "n/a", numbers);
        if (forms[i] == "V" && !commandLine.contains("GY")) {
            // The gas row of the subject's own table: rows 2 (workers) and 3 (public at 1.0).
            QCOMPARE(effective.last(), tableValue(commandLine.contains("OCCU") ? 2 : 3, kOrgans.size() - 1));
        }
    }
}

QTEST_GUILESS_MAIN(TestEngineSets)
#include "test_engine_sets.moc"
