// The stand-in engine run as the program runs it, checked against the layout the
// result-set viewer reads.

#include "resultlayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>
#include <unistd.h>

namespace {

const QStringList kOrgans = {
    "Adrenals", "Bladder Wall", "Bone Surface", "Brain",      "Breast",  "Oesophagus", "St Wall",
    "SI Wall",  "ULI Wall",     "LLI wall",     "Colon",      "Kidneys", "Liver",      "Muscle",
    "Ovaries",  "Pancreas",     "Red Marrow",   "ET Airways", "ET1",     "ET2",        "LNet",
    "Lungs",    "BBsec",        "BBbas",        "bb",         "AI",      "LNth",       "Skin",
    "Spleen",   "Testes",       "Thymus",       "Thyroid",    "Uterus",  "Remainder",  "Effective dose"};
const QStringList kAllPeriods = {"1 day",    "7 days",   "30 days",  "1 year",   "5 years",
                                 "10 years", "20 years", "30 years", "45 years", "To age 70"};
const QStringList kWeighted = {"Bladder Wall", "Bone Surface", "Breast",  "Oesophagus", "St Wall",
                               "Colon",        "Liver",        "Ovaries", "Red Marrow", "Lungs",
                               "Skin",         "Testes",       "Thyroid", "Remainder",  "Effective dose"};

// The value the test tables hold for table row `row` (1-based) and organ `organ`:
// distinct everywhere, so that a cell shows where it came from. ET1 is never held.
QString tableValue(int row, int organ)
{
    if (kOrgans[organ] == "ET1")
        return {};
    return QString("%1.%2E-09").arg(row).arg(organ, 2, 10, QChar('0'));
}

QByteArray header(const QStringList& organs = kOrgans)
{
    return "nuclide,subject,route,amad,type,form,f1,period," + organs.join(',').toLatin1() + "\n";
}

QByteArray tableRow(int row, const QString& keys, const QString& period = "To age 70 years")
{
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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Loads the engine by full path, makes `folder` current, calls ReadCD(0) and goes back.
void callEngine(const QString& library, const QString& folder)
{
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(handle, dlerror());
    auto entry = reinterpret_cast<void (*)(int)>(dlsym(handle, "ReadCD"));
    QVERIFY(entry);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder));
    entry(0);
    QDir::setCurrent(previous);
    dlclose(handle);
}

// A temporary application folder: a copy of the engine and a table of the test's own.
class EngineFolder
{
public:
    EngineFolder() { QFile::copy(KVOR_APP_DIR "/libreadcd.so", path("libreadcd.so")); }
    QString path(const QString& name) const { return dir.filePath(name); }
    void run() { callEngine(path("libreadcd.so"), dir.path()); }

    QTemporaryDir dir;
};

// Runs `input` against `table`; the sets must keep the layout.
QList<ResultSet> runBatch(const QByteArray& table, const QByteArray& input, QByteArray* err = nullptr)
{
    EngineFolder folder;
    writeFile(folder.path("dose.csv"), table);
    writeFile(folder.path("KVORDOSE.IN"), input);
    folder.run();
    if (err)
        *err = readAll(folder.path("KVORDOSE.ERR"));
    QList<ResultSet> sets;
    const QString fault = readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets);
    if (!fault.isEmpty())
        qWarning("layout: %s", qPrintable(fault));
    return fault.isEmpty() ? sets : QList<ResultSet>();
}

const QByteArray kFullLine = "Co-60 INHL NINGT SIZE(5.0) OCCU TEN UNIT(SV) FULL";

} // namespace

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
    void grayRequestsShowNoValue();
    void unreadableLineGivesOneSetSayingWhy_data();
    void unreadableLineGivesOneSetSayingWhy();
    void otherPeriodsAndColumnOrderOfALargerTable();
    void missingTableStillGivesEverySet();
    void workingFilesWhateverTheirLetterCase();
    void missingInputFileIsExplained();
    void unwritableFolderIsSurvived();
    void installedEngineUsesItsInstalledTable();
    void runnerCallsTheEngineInTheCurrentFolder();
};

void TestEngineSets::setsFollowSubjectsThenRoutesThenTableRows()
{
    const auto sets =
        runBatch(smallTable(), lines({"Co-60 INHL INGT SIZE(1.0,5.0) OCCU ENVI AGE(A,J) TEN UNIT(SV) FULL"}));
    using Expected = std::tuple<QString, QString, QString>;
    const QList<Expected> expected = {
        {"Subject: Adult Worker", "Route: Inhalation   Aerosol size (AMAD): 1.0 microns",
         "No reference values"},
        {"Subject: Adult Worker", "Route: Inhalation   Aerosol size (AMAD): 5.0 microns",
         "Absorption type: M"},
        {"Subject: Adult Worker", "Route: Inhalation   Aerosol size (AMAD): 5.0 microns",
         "Absorption type: S"},
        {"Subject: Adult Worker", "Route: Ingestion", "f1: 0.1"},
        {"Subject: Public   Age at intake: Adult", "Route: Inhalation   Aerosol size (AMAD): 1.0 microns",
         "Absorption type: M"},
        {"Subject: Public   Age at intake: Adult", "Route: Inhalation   Aerosol size (AMAD): 5.0 microns",
         "No reference values"},
        {"Subject: Public   Age at intake: Adult", "Route: Ingestion", "Chemical form: -"},
        {"Subject: Public   Age at intake: Adult", "Route: Ingestion", "Chemical form: organic"},
        {"Subject: Public   Age at intake: 10 year old",
         "Route: Inhalation   Aerosol size (AMAD): 1.0 microns", "No reference values"},
        {"Subject: Public   Age at intake: 10 year old",
         "Route: Inhalation   Aerosol size (AMAD): 5.0 microns", "No reference values"},
        {"Subject: Public   Age at intake: 10 year old", "Route: Ingestion", "No reference values"},
    };
    QCOMPARE(sets.size(), expected.size());
    for (int i = 0; i < sets.size(); ++i) {
        const auto& [subject, route, form] = expected[i];
        QCOMPARE(sets[i].line(1), QString("Nuclide: Co-60   Element: Cobalt   Half-life: 5.271y"));
        QCOMPARE(sets[i].line(2), subject);
        QCOMPARE(sets[i].line(3), route);
        QVERIFY2(sets[i].line(5).contains(form), qPrintable(sets[i].line(5)));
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
    QCOMPARE(sets.size(), 2);
    for (const ResultSet& set : sets) {
        QCOMPARE(set.columns, headings.size());
        QCOMPARE(set.headings, headings);
        // Only the committed dose is held; every other period reads n/a.
        for (int k = 0; k < headings.size(); ++k) {
            const QString effective = set.row("Effective dose")[k];
            if (headings[k] == "To age 70")
                QCOMPARE(effective, tableValue(set.line(5).contains("type: M") ? 1 : 2, 34));
            else
                QCOMPARE(effective, QString("n/a"));
        }
    }
}

void TestEngineSets::organRows_data()
{
    QTest::addColumn<QByteArray>("organs");
    QTest::addColumn<QStringList>("labels");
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
    QTest::newRow("CSTO effective dose not flagged")
        << ("CSTO(" + adrenalsOnly.join(',').toLatin1() + ")") << QStringList{"Adrenals", "Effective dose"};
    QTest::newRow("CSTO every flag") << ("CSTO(" + all.join(',').toLatin1() + ")") << kOrgans;
}

void TestEngineSets::organRows()
{
    QFETCH(QByteArray, organs);
    QFETCH(QStringList, labels);
    const auto sets = runBatch(smallTable(), lines({"Co-60 NINHL INGT OCCU FIVE UNIT(SV) " + organs}));
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets[0].labels, labels);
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
    QCOMPARE(sets[0].line(5), QString("Absorption type: M   Chemical form: -   Gut transfer factor f1: 0.1"));
    QCOMPARE(sets[1].line(5),
             QString("Absorption type: S   Chemical form: -   Gut transfer factor f1: 0.05"));
    for (int s = 0; s < 2; ++s) {
        for (int o = 0; o < kOrgans.size(); ++o) {
            const QString held = tableValue(s + 1, o);
            // Right-aligned in its 10 characters, exactly as the table writes it.
            QCOMPARE(sets[s].cells[o].last(), QString("%1").arg(held.isEmpty() ? "n/a" : held, 10));
        }
    }
}

void TestEngineSets::missingReferenceValuesReadNotAvailable()
{
    const auto sets =
        runBatch(smallTable(), lines({"Co-60 INHL NINGT SIZE(0.001) ENVI AGE(B) TEN UNIT(SV) FULL"}));
    QCOMPARE(sets.size(), 1);
    QVERIFY(sets[0].line(5).startsWith("No reference values are held"));
    for (const QStringList& row : sets[0].cells) {
        for (const QString& c : row)
            QCOMPARE(c, QString("       n/a"));
    }
}

void TestEngineSets::grayRequestsShowNoValue()
{
    const auto sets = runBatch(smallTable(), lines({"Co-60 INHL NINGT SIZE(5.0) OCCU TEN UNIT(GY) FULL"}));
    QCOMPARE(sets.size(), 2);
    for (const ResultSet& set : sets) {
        QVERIFY(set.line(4).contains("Unit: Gy/Bq"));
        QVERIFY(set.line(5).contains("Absorption type:"));
        for (const QStringList& row : set.cells) {
            for (const QString& c : row)
                QCOMPARE(c.trimmed(), QString("n/a"));
        }
    }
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
    QVERIFY(sets[0].line(3) == "Route: Ingestion" && sets[0].columns == 10);
    QVERIFY(sets[2].line(3) == "Route: Ingestion" && sets[2].columns == 5);
    const ResultSet& bad = sets[1];
    QVERIFY2(bad.line(1).startsWith("Command line 2: "), qPrintable(bad.line(1)));
    QCOMPARE(bad.line(2), QString("This command line could not be read."));
    QVERIFY2(bad.line(3).contains(reason), qPrintable(bad.line(3)));
    QCOMPARE(bad.labels, QStringList{"Effective dose"});
    QVERIFY2(err.contains("Line 2: " + bad.line(3).toLatin1()), err.constData());
}

void TestEngineSets::otherPeriodsAndColumnOrderOfALargerTable()
{
    // A replacement table may order its organ columns its own way and hold other periods.
    QStringList reversed = kOrgans;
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
    QCOMPARE(lungs[kAllPeriods.indexOf("1 year")], QString("9.9E-12"));
    QCOMPARE(lungs[kAllPeriods.indexOf("To age 70")], tableValue(1, kOrgans.indexOf("Lungs")));
    QCOMPARE(lungs[0], QString("n/a"));
}

void TestEngineSets::missingTableStillGivesEverySet()
{
    EngineFolder folder;
    writeFile(folder.path("KVORDOSE.IN"), lines({kFullLine}));
    folder.run();
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    QCOMPARE(sets.size(), 1);
    QVERIFY(sets[0].line(5).contains("dose.csv could not be read"));
    QCOMPARE(sets[0].row("Effective dose").last(), QString("n/a"));
    QVERIFY(readAll(folder.path("KVORDOSE.ERR")).contains("dose.csv could not be read"));
}

void TestEngineSets::workingFilesWhateverTheirLetterCase()
{
    EngineFolder folder;
    writeFile(folder.path("dose.csv"), smallTable());
    const QByteArray input = lines({kFullLine, kFullLine});
    writeFile(folder.path("kvordose.in"), input);
    writeFile(folder.path("kvordose.out"), "stale results\r\n");
    writeFile(folder.path("Kvordose.Err"), "stale errors\r\n");
    folder.run();

    const QStringList files = QDir(folder.dir.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"KVORDOSE.ERR", "KVORDOSE.OUT", "dose.csv", "kvordose.in", "libreadcd.so"}));
    QCOMPARE(readAll(folder.path("kvordose.in")), input); // left in place, untouched
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(folder.path("KVORDOSE.OUT")), sets), QString());
    QCOMPARE(sets.size(), 4);
    QVERIFY(readAll(folder.path("KVORDOSE.ERR")).contains("No errors."));
}

void TestEngineSets::missingInputFileIsExplained()
{
    EngineFolder folder;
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
    QVERIFY(QDir().rmdir(gone));
    void* handle = dlopen(QFile::encodeName(engineDir.filePath("libreadcd.so")).constData(), RTLD_NOW);
    QVERIFY(handle);
    reinterpret_cast<void (*)(int)>(dlsym(handle, "ReadCD"))(0);
    dlclose(handle);
    QDir::setCurrent(previous);
    QVERIFY(!QFile::exists(gone));

    if (geteuid() == 0)
        return; // permissions do not bind root; the folder above stands for them
    QTemporaryDir readOnly;
    writeFile(readOnly.filePath("KVORDOSE.IN"), lines({kFullLine}));
    QVERIFY(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner));
    callEngine(engineDir.filePath("libreadcd.so"), readOnly.path());
    QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QDir(readOnly.path()).entryList(QDir::Files), QStringList{"KVORDOSE.IN"});
}

void TestEngineSets::installedEngineUsesItsInstalledTable()
{
    QVERIFY(QFile::exists(KVOR_APP_DIR "/dose.csv"));
    QTemporaryDir work;
    writeFile(work.filePath("KVORDOSE.IN"), lines({kFullLine}));
    callEngine(KVOR_APP_DIR "/libreadcd.so", work.path());
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(work.filePath("KVORDOSE.OUT")), sets), QString());
    QVERIFY(sets.size() >= 1);
    QVERIFY(sets[0].line(5).startsWith("Absorption type: "));
    const QString effective = sets[0].row("Effective dose").last();
    QVERIFY2(QRegularExpression("^\\d\\.\\dE-\\d\\d$").match(effective).hasMatch(), qPrintable(effective));
}

void TestEngineSets::runnerCallsTheEngineInTheCurrentFolder()
{
    EngineFolder folder;
    QVERIFY(QFile::copy(KVOR_APP_DIR "/readcd-run", folder.path("readcd-run")));
    QFile::setPermissions(folder.path("readcd-run"), QFile::ReadOwner | QFile::ExeOwner);
    writeFile(folder.path("dose.csv"), smallTable());
    QTemporaryDir work;
    writeFile(work.filePath("KVORDOSE.IN"), lines({kFullLine}));
    QProcess runner;
    runner.setWorkingDirectory(work.path());
    runner.start(folder.path("readcd-run"), {});
    QVERIFY(runner.waitForFinished(60000));
    QCOMPARE(runner.exitCode(), 0);
    QList<ResultSet> sets;
    QCOMPARE(readResultSets(readAll(work.filePath("KVORDOSE.OUT")), sets), QString());
    QCOMPARE(sets.size(), 2); // from the runner's own table, not the installed one
}

QTEST_GUILESS_MAIN(TestEngineSets)
#include "test_engine_sets.moc"
