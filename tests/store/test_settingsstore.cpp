/*
 * Checks SettingsStore, which reads, checks and rewrites the KVORDOSE.INI file of stored batches
 * in a folder it is given. Each test builds the file text from header() and record(), or from
 * kTwoRecords and kStartupFile. It then has a store read that text, through StoreRig or a fresh
 * SettingsStore, and compares the returned Status, its reasons, count(), comments() and the bytes
 * left on disk. Many tests read the file again into a second store to show that memory and file
 * agree. init and cleanup require that no message box is recorded, so every failure must travel in
 * Status reasons. The FileSizeLimit and Immutable guards make writes fail on purpose while they
 * are in scope.
 */
#include "common/messagebox.h"
#include "request/batch.h"
#include "store/settingsstore.h"
#include "storetestsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kvor;
using namespace storetest;

namespace {

// Full path of the settings file under its upper-case name, the name the store gives a file it
// creates.
QString ini(const QTemporaryDir& dir)
{
    return dir.filePath("KVORDOSE.INI");
}

// Builds the three CRLF header lines. For example, header(2) gives
// "[KVORDOSE]\r\nLoadSplashScreen=False\r\nNumStoredBatchFiles=2\r\n". flagLine lets a test swap
// in another splash line, such as "LoadSplashScreen=True " with its trailing blank.
QByteArray header(int count, const char* flagLine = "LoadSplashScreen=False")
{
    return QByteArray("[KVORDOSE]\r\n") + flagLine + "\r\nNumStoredBatchFiles=" + QByteArray::number(count) +
           "\r\n";
}

// Builds one stored record: a "*" line holding the comment, the given lines in command, viewer,
// command, viewer order, then a "#" line that closes it. For example, record("x", {"c1", "v1"})
// gives "*x\r\nc1\r\nv1\r\n#\r\n". A written file also carries one empty CRLF line after its last
// record, so tests add "\r\n" themselves.
QByteArray record(const QByteArray& comment, const QList<QByteArray>& lines)
{
    QByteArray out = "*" + comment + "\r\n";
    for (const QByteArray& line : lines) {
        out += line + "\r\n";
    }
    return out + "#\r\n";
}

void fill(BatchModel& batch, const QStringList& pairs)
{
    // Takes the list two at a time as command, viewer. Because the loop needs i + 1 < size, an odd
    // last entry is dropped instead of being read past the end.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        batch.append(pairs[i], pairs[i + 1]);
    }
}

// The store shows nothing itself; what its failures say is in their reasons.
QStringList messages()
{
    QStringList out;
    // Gathers the text of each box recorded since the last reset, so a test can state that the
    // store showed nothing.
    for (const auto& shown : MessageBox::takeShown()) {
        out.append(shown.text);
    }
    return out;
}

// First lines of the reasons the store gives. Some failures add a second line with the system's
// reason or a detail after "\r\n".
const QString kReadError = "Could not read the KVORDOSE.INI file";
const QString kCreateError = "Could not create the KVORDOSE.INI file";
const QString kOverwriteError = "Could not overwrite the KVORDOSE.INI file";
const QString kSavingError = "Error during saving of batch file information";

// A message about the file with the system's reason on its second line.
QString because(const QString& message, const QString& path, const QString& why)
{
    // For example, because(kCreateError, path, "File too large") gives "Could not create the
    // KVORDOSE.INI file\r\n" + path + ": File too large".
    return message + "\r\n" + path + ": " + why;
}
// The single reason that save, and delete with at least one batch read, give when the file holds
// records past what its count line admits.
const QString kSavingErrorWithUnreadRecords =
    "Error during saving of batch file information\r\nThe KVORDOSE.INI "
    "file holds batches that could not be read and was left as it is.";

// A folder of its own with a store on it.
struct StoreRig
{
    // dir is declared before store, so it is built first and its path exists when store is
    // constructed from it. Swapping the two members would hand the store a path from an unbuilt
    // QTemporaryDir.
    QTemporaryDir dir;
    SettingsStore store{dir.path()};

    // Writes `text` as the settings file and has the store read it.
    Status load(const QByteArray& text)
    {
        // Always writes the upper-case name. A test that needs the lower-case name writes the file
        // itself.
        if (!writeFile(dir.filePath("KVORDOSE.INI"), text)) {
            return Status::failure(QStringLiteral("the test could not write the file"));
        }
        return store.readSettingsFile();
    }
};

} // namespace

// Each private slot is one test case run by QtTest. A slot ending in _data supplies rows that
// QFETCH reads in the slot of the same name without the suffix.
class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    // Clears the box recorder so that boxes from an earlier case cannot make cleanup fail.
    void init() { MessageBox::reset(); }
    // No box is ever shown by the store: the dialogs show its reasons.
    void cleanup() { QVERIFY(MessageBox::shown().isEmpty()); }

    // The start-up file reads as no batches with the splash flag off. One save then rewrites it as
    // a normal header plus the new record.
    void startupFileReadsEmptyAndIsRewrittenBlankFree()
    {
        QTemporaryDir dir;
        // The start-up code names it in lower case; both names reach one file.
        const QString lower = dir.filePath("kvordose.ini");
        // The file is written under the lower-case name only. The later entries() check shows the
        // save wrote back to that file and did not add a second, upper-case one.
        QVERIFY(writeFile(lower, kStartupFile));
        SettingsStore store(dir.path());
        QVERIFY(store.readSettingsFile());
        QCOMPARE(store.loadSplashScreen(), 0);
        QCOMPARE(store.count(), 0);
        QVERIFY(store.comments().isEmpty());

        BatchModel batch;
        fill(batch, {"Co-60 INHL", "Cobalt (Co-60), Inhalation", "H-3 INGT", "Hydrogen (H-3), Ingestion"});
        QVERIFY(store.saveCurrentBatch("my batch", batch));
        QCOMPARE(store.count(), 1);
        // Only the lower-case entry exists, so the store reused the file it read instead of
        // creating KVORDOSE.INI next to it.
        QCOMPARE(entries(dir.path()), QStringList{"kvordose.ini"});
        // The pairs come out as command, viewer, command, viewer inside one record, and the header
        // comes out as header(1), without the start-up file's blanks.
        QCOMPARE(readFile(lower), header(1) +
                                      record("my batch", {"Co-60 INHL", "Cobalt (Co-60), Inhalation",
                                                          "H-3 INGT", "Hydrogen (H-3), Ingestion"}) +
                                      "\r\n");
        QVERIFY(messages().isEmpty());
    }

    // A missing file is not an error worth a message. The first write then creates it from the
    // empty store, as header(0) plus the closing empty line.
    void newFileIsNamedInCapitals()
    {
        StoreRig rig;
        auto& [dir, store] = rig;
        const Status missing = store.readSettingsFile();
        QVERIFY(!missing);
        QVERIFY(missing.reasons().isEmpty()); // missing: no message
        QVERIFY(messages().isEmpty());
        // The write succeeds even though the read failed, because nothing was read that could be
        // lost.
        QVERIFY(store.writeSettingsFile());
        QCOMPARE(entries(dir.path()), QStringList{"KVORDOSE.INI"});
        QCOMPARE(readFile(ini(dir)), header(0) + "\r\n");
    }

    // Each row replaces the splash line and the count line of kTwoRecords, which holds exactly two
    // records. The flag is 1 only for "LoadSplashScreen=True" written exactly, in that case, after
    // any leading blanks, with an optional trailing blank. The count must follow "=" at once. Its
    // text is read as a number up to the first character that cannot continue it, with decimals
    // and exponents allowed, and then rounded half to even. Unreadable text gives 0. A count above
    // two, a negative count, or one of 32768 or more fails the read.
    void headerLines_data()
    {
        QTest::addColumn<QByteArray>("flagLine");
        QTest::addColumn<QByteArray>("countLine");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("count");
        const QByteArray f = "LoadSplashScreen=False";
        QTest::newRow("true with its blank")
            << QByteArray("LoadSplashScreen=True ") << QByteArray("NumStoredBatchFiles=2") << true << 1 << 2;
        QTest::newRow("true without blank")
            << QByteArray("LoadSplashScreen=True") << QByteArray("NumStoredBatchFiles=2") << true << 1 << 2;
        QTest::newRow("leading blanks skipped") << QByteArray("  LoadSplashScreen=True")
                                                << QByteArray("  NumStoredBatchFiles=2") << true << 1 << 2;
        QTest::newRow("spaced true is not true")
            << QByteArray("LoadSplashScreen = True") << QByteArray("NumStoredBatchFiles=2") << true << 0 << 2;
        QTest::newRow("lower-case true")
            << QByteArray("LoadSplashScreen=true ") << QByteArray("NumStoredBatchFiles=2") << true << 0 << 2;
        QTest::newRow("short line") << QByteArray("x") << QByteArray("NumStoredBatchFiles=2") << true << 0
                                    << 2;
        QTest::newRow("spaced count is zero") << f << QByteArray("NumStoredBatchFiles = 2") << true << 0 << 0;
        QTest::newRow("count smaller") << f << QByteArray("NumStoredBatchFiles=1") << true << 0 << 1;
        QTest::newRow("blanks in the number") << f << QByteArray("NumStoredBatchFiles= 1 ") << true << 0 << 1;
        QTest::newRow("stops at a letter") << f << QByteArray("NumStoredBatchFiles=2abc") << true << 0 << 2;
        QTest::newRow("no number") << f << QByteArray("NumStoredBatchFiles=x2") << true << 0 << 0;
        QTest::newRow("empty") << f << QByteArray("NumStoredBatchFiles=") << true << 0 << 0;
        // 1.5 lies halfway between 1 and 2, so rounding half to even gives 2, while 0.5 gives 0 on
        // the next row.
        QTest::newRow("rounded half to even") << f << QByteArray("NumStoredBatchFiles=1.5") << true << 0 << 2;
        QTest::newRow("rounded down") << f << QByteArray("NumStoredBatchFiles=0.5") << true << 0 << 0;
        QTest::newRow("exponent") << f << QByteArray("NumStoredBatchFiles=2E0") << true << 0 << 2;
        QTest::newRow("count larger") << f << QByteArray("NumStoredBatchFiles=3") << false << 0 << 0;
        QTest::newRow("beyond 16 bits") << f << QByteArray("NumStoredBatchFiles=32768") << false << 0 << 0;
        QTest::newRow("far beyond") << f << QByteArray("NumStoredBatchFiles=1e400") << false << 0 << 0;
        QTest::newRow("many digits") << f << QByteArray("NumStoredBatchFiles=1" + QByteArray(400, '0'))
                                     << false << 0 << 0;
        // 2 followed by 400 zeros is scaled back by e-400 to exactly 2, so the long digit string
        // alone does not fail the read. Only the value counts.
        QTest::newRow("many digits, small exponent")
            << f << QByteArray("NumStoredBatchFiles=2" + QByteArray(400, '0') + "e-400") << true << 0 << 2;
        QTest::newRow("far below") << f << QByteArray("NumStoredBatchFiles=1e-400") << true << 0 << 0;
        // .9 is read as 0.9 and rounds to 1.
        QTest::newRow("fraction") << f << QByteArray("NumStoredBatchFiles=.9") << true << 0 << 1;
        QTest::newRow("negative") << f << QByteArray("NumStoredBatchFiles=-1") << false << 0 << 0;
    }
    void headerLines()
    {
        QFETCH(QByteArray, flagLine);
        QFETCH(QByteArray, countLine);
        QFETCH(bool, ok);
        QFETCH(int, flag);
        QFETCH(int, count);
        QByteArray text = kTwoRecords;
        // Both replace() calls act on the same text in turn, so one row can change either header
        // line or both.
        text.replace("LoadSplashScreen=False", flagLine).replace("NumStoredBatchFiles=2", countLine);
        StoreRig rig;
        const Status read = rig.load(text);
        const SettingsStore& store = rig.store;
        QCOMPARE(read.ok(), ok);
        if (!ok) {
            // A refused count gives only the bare read error, with no second line.
            QCOMPARE(read.reasons(), QStringList{kReadError});
            return;
        }
        QVERIFY(read.reasons().isEmpty());
        QCOMPARE(store.loadSplashScreen(), flag);
        QCOMPARE(store.count(), count);
        // Comments come back in file order, cut to the count read. For example, count 1 gives
        // {"first"} and count 0 gives an empty list.
        QCOMPARE(store.comments(), QStringList({"first", "second"}).mid(0, count));
    }

    // Its title and icon, as the dialogs show it: test_storedialogs.
    void readFailureGivesItsReason()
    {
        StoreRig rig;
        // The header promises one record but the text ends after the header, so the read fails
        // with the bare read error.
        const Status read = rig.load(header(1));
        QVERIFY(!read);
        QCOMPARE(read.reasons(), QStringList{kReadError});
    }

    void recordsBecomeBlocks()
    {
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        auto& [dir, store] = rig;
        QCOMPARE(store.count(), 2);
        // batch() numbers records from 1.
        const StoredBatch first = store.batch(1);
        QCOMPARE(first.comment, QString("first"));
        // Each block joins its lines as "#" + line + "\r". The two command lines of the first
        // record therefore give "#Co-60 INHL\r#H-3 INGT\r", and the viewer block is built the same
        // way.
        QCOMPARE(first.commands, QString("#Co-60 INHL\r#H-3 INGT\r"));
        QCOMPARE(first.viewers, QString("#Cobalt (Co-60), Inhalation\r#Hydrogen (H-3), Ingestion\r"));
        QCOMPARE(store.batch(2).commands, QString("#Cs-137 INGT\r"));
    }

    // Wherever the file is cut short before the end of the last record's "#"
    // line, the read fails with its message, except where the count line is cut
    // after its name and before its number, which then reads as no stored
    // batches. Cut inside its name, the count line is no count line.
    void truncatedFileFails()
    {
        QTemporaryDir dir;
        // Lengths from complete upward include the whole "#" line of the last record, so only the
        // closing empty line may be missing.
        const qsizetype complete = kTwoRecords.size() - 2; // without the closing empty line
        const qsizetype countLine = kTwoRecords.indexOf("NumStoredBatchFiles=");
        // "NumStoredBatchFiles" is 19 characters long. A cut at countLine + 19 keeps the whole
        // name without "=", and a cut at countLine + 20 keeps the "=". Both read as a count of 0,
        // which the file allows.
        const qsizetype name = countLine + 19;
        const qsizetype number = countLine + 20;
        const QString noCountLine =
            kReadError + "\r\nIt is not a settings file: its third line does not begin with NumStoredBatchFiles.";
        // Every prefix from the empty file up to the whole text is tried.
        for (qsizetype length = 0; length <= kTwoRecords.size(); ++length) {
            QVERIFY(writeFile(ini(dir), kTwoRecords.left(length)));
            SettingsStore store(dir.path());
            // For example, a cut at countLine + 5 ends the file at "NumSt". That is no count line,
            // so the read fails with noCountLine. A cut exactly at countLine ends after the second
            // line and fails with the bare read error.
            const bool expected = length >= complete || (length >= name && length <= number);
            const Status read = store.readSettingsFile();
            QVERIFY2(read.ok() == expected, qPrintable(QString::number(length)));
            const QString why = length > countLine && length < name ? noCountLine : kReadError;
            QCOMPARE(read.reasons(), expected ? QStringList{} : QStringList{why});
        }
    }

    // Lines must end in CRLF. With bare line feeds the header is not split into lines, so the read
    // fails.
    void lineFeedOnlyFileFails()
    {
        QByteArray text = kTwoRecords;
        StoreRig rig;
        const Status read = rig.load(text.replace("\r\n", "\n"));
        QVERIFY(!read);
        QCOMPARE(read.reasons(), QStringList{kReadError});
    }

    void hugeFileWithoutLineEndsFails()
    {
        StoreRig rig;
        // Fifty MiB of 0x01 bytes hold neither a line end nor a zero byte. The read fails with the
        // bare read error, not with the binary-data reason.
        const Status read = rig.load(header(5) + QByteArray(50 * 1024 * 1024, '\x01'));
        QVERIFY(!read);
        QCOMPARE(read.reasons(), QStringList{kReadError});
    }

    // Rows show how "#" inside a stored record is read back. Inside a block it starts a new line
    // of that block, and the shorter block is padded with empty text to pair up. At the start of a
    // later command line it ends the record. In the comment line it is kept.
    void hashCases_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("viewers");
        QTest::newRow("inside a command line is split on loading")
            << record("c", {"Co-60 #2", "v1"}) << QStringList{"Co-60 ", "2"} << QStringList{"v1", ""};
        QTest::newRow("inside a viewer line is split on loading")
            << record("c", {"c1", "a#b"}) << QStringList{"c1", ""} << QStringList{"a", "b"};
        QTest::newRow("first command line beginning with it is kept")
            << record("c", {"#c1", "v1"}) << QStringList{"", "c1"} << QStringList{"v1", ""};
        QTest::newRow("later command line beginning with it ends the record")
            << QByteArray("*c\r\nc1\r\nv1\r\n#2\r\nv2\r\n#\r\n") << QStringList{"c1"} << QStringList{"v1"};
        QTest::newRow("comment keeps it")
            << record("a#b", {"c1", "v1"}) << QStringList{"c1"} << QStringList{"v1"};
    }
    void hashCases()
    {
        QFETCH(QByteArray, records);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, viewers);
        StoreRig rig;
        // The count of 1 matches the single record each row supplies.
        QVERIFY(rig.load(header(1) + records + "\r\n"));
        auto& [dir, store] = rig;
        BatchModel batch;
        QVERIFY(store.loadStoredBatch(1, batch));
        // One list of lines: the longer block's extra lines pair with empty text.
        QCOMPARE(batch.commandLines(), commands);
        QCOMPARE(batch.viewerLines(), viewers);
        // Run writes, and judges the batch by, the lines that hold a command.
        QStringList engine = commands;
        // QString() compares equal to an empty string, so this drops each empty command. For the
        // "#c1" row, {"", "c1"} becomes {"c1"}.
        engine.removeAll(QString());
        QCOMPARE(batch.engineLines(), engine);
    }

    void loadingReplacesTheBatchAndSelectsTheFirstPair()
    {
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        auto& [dir, store] = rig;
        BatchModel batch;
        // Three pairs are loaded first, so the check on size 2 shows that loading replaced them
        // instead of appending.
        fill(batch, {"a", "A", "b", "B", "c", "C"});
        batch.setRunEnabled(false);
        QVERIFY(store.loadStoredBatch(1, batch));
        QCOMPARE(batch.commandLines(), QStringList({"Co-60 INHL", "H-3 INGT"}));
        QCOMPARE(batch.viewerLines(),
                 QStringList({"Cobalt (Co-60), Inhalation", "Hydrogen (H-3), Ingestion"}));
        QCOMPARE(batch.currentRow(), 0);
        QVERIFY(!batch.runEnabled()); // the dialog enables the controls, not the store
        // Batch numbers 0 and 3 lie outside 1 to 2. Each fails without a reason and leaves the
        // already loaded batch as it was.
        for (int outside : {3, 0}) {
            const Status loaded = store.loadStoredBatch(outside, batch);
            QVERIFY(!loaded);
            QVERIFY(loaded.reasons().isEmpty()); // the dialog has its own message
        }
        QCOMPARE(batch.commandLines().size(), 2);
        QVERIFY(messages().isEmpty());
    }

    void savingAppendsAfterTheOldRecords()
    {
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        auto& [dir, store] = rig;
        BatchModel batch;
        fill(batch, {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"});
        // The comment keeps its outer blanks. The store does not trim it, and comments() later
        // shows it unchanged.
        QVERIFY(store.saveCurrentBatch("  third  ", batch));
        QByteArray expected = kTwoRecords;
        // chop(2) removes the closing empty line, so the new record lands after the old last "#"
        // line and the closing line follows it.
        expected.chop(2);
        expected.replace("NumStoredBatchFiles=2", "NumStoredBatchFiles=3");
        expected += record("  third  ", {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"}) + "\r\n";
        QCOMPARE(readFile(ini(dir)), expected);
        QCOMPARE(store.count(), 3);
        QCOMPARE(store.comments(), QStringList({"first", "second", "  third  "}));
        // Memory matches what a fresh read of the file gives.
        SettingsStore fresh(dir.path());
        QVERIFY(fresh.readSettingsFile());
        QCOMPARE(fresh.batch(3).commands, store.batch(3).commands);
        QCOMPARE(fresh.batch(3).viewers, store.batch(3).viewers);
    }

    // The rules for a new batch, in the order they are checked; each failure
    // has its one message and writes nothing.
    void newBatchRules_data()
    {
        // Rows are listed in the order the rules apply, so an empty comment is reported before an
        // empty batch, and a taken name before an empty batch.
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QString>("message"); // empty: may be stored
        // "empty comment, empty batch" also has nothing to save, yet only the comment message is
        // given.
        QTest::newRow("empty comment") << "" << true << "You must enter an identifying comment for the batch";
        QTest::newRow("empty comment, empty batch")
            << "" << false << "You must enter an identifying comment for the batch";
        // The message names the first character that Latin-1 cannot hold, here the euro sign.
        QTest::newRow("outside Latin-1")
            << "costs \u20ac 5" << true
            << "The identifying comment cannot be stored: \u20ac is not in the Latin-1 character set of "
               "KVORDOSE.INI.";
        QTest::newRow("taken") << "second" << true << "The filename second already exists";
        QTest::newRow("taken, empty batch") << "second" << false << "The filename second already exists";
        QTest::newRow("empty batch") << "third" << false << "The Batch File is Empty !";
        // The name check matches case exactly: "Second" is not "second", so it may be stored.
        QTest::newRow("other case") << "Second" << true << "";
        // A comment of blanks only is not empty, so it passes the first rule.
        QTest::newRow("blanks only") << "   " << true << "";
        QTest::newRow("Latin-1 beyond ASCII") << "Caf\u00e9 \u00b5Sv" << true << "";
    }
    void newBatchRules()
    {
        QFETCH(QString, comment);
        QFETCH(bool, pairs);
        QFETCH(QString, message);
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        BatchModel batch;
        if (pairs) {
            batch.append("Sr-90 INGT", "Strontium (Sr-90), Ingestion");
        }
        // checkNewBatch only judges. The file bytes and count checked after it stay unchanged even
        // for rows that pass.
        const Status checked = rig.store.checkNewBatch(comment, batch);
        QCOMPARE(checked.ok(), message.isEmpty());
        QCOMPARE(checked.reasons(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(readFile(ini(rig.dir)), kTwoRecords);
        QCOMPARE(rig.store.count(), 2);
    }

    // A batch that a later read could not give back as it was, or that
    // breaks a limit of the file, is refused at Save with a line saying why,
    // and the file is not touched. Whatever Save accepts comes back whole.
    void savedBatchesComeBackOrAreRefused_data()
    {
        // The limits checked at save are 255 pairs over all stored batches, 32767 characters in
        // one block, no "#" or line break inside a line, and no line break in the comment.
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("viewers");
        QTest::addColumn<QString>("why"); // empty: stored and read back
        const QString viewerOf32765(32765, 'v');
        const QString commandOf32766(32766, 'c');
        auto many = [](int n, const QString& stem) {
            QStringList lines;
            for (int i = 1; i <= n; ++i) {
                lines << stem + QString::number(i);
            }
            return lines;
        };
        // The file holds three lines already (kTwoRecords).
        QTest::newRow("255 lines in all") << "new" << many(252, "c") << many(252, "v") << "";
        QTest::newRow("256 lines in all")
            << "new" << many(253, "c") << many(253, "v")
            << "The stored batches would hold 256 lines; the total number of lines in all batch files is "
               "limited to 255.";
        // A viewer block counts "#" + line + "\r", so a line of 32765 gives 32767 and fits. One
        // more character gives 32768.
        QTest::newRow("viewer block of 32767") << "new" << QStringList{"c"} << QStringList{viewerOf32765} << "";
        QTest::newRow("viewer block of 32768")
            << "new" << QStringList{"c"} << QStringList{viewerOf32765 + "v"}
            << "The batch could not be loaded again: its viewer lines come to 32768 characters, more than the "
               "32767 a stored batch can hold.";
        // A command line of 32766 gives a block of 1 + 32766 + 1 = 32768, one over the limit.
        QTest::newRow("command block of 32768")
            << "new" << QStringList{commandOf32766} << QStringList{"v"}
            << "The batch could not be loaded again: its command lines come to 32768 characters, more than the "
               "32767 a stored batch can hold.";
        const QString separator = "The batch could not be loaded again: line %1 holds \"#\" or a line break, "
                                  "which KVORDOSE.INI reads as the end of a line.";
        QTest::newRow("# opening a command line")
            << "new" << QStringList{"c", "#c"} << QStringList{"v", "v"} << separator.arg(2);
        QTest::newRow("# inside a viewer line") << "new" << QStringList{"c"} << QStringList{"v#w"} << separator.arg(1);
        QTest::newRow("line break in a command line")
            << "new" << QStringList{"c\r\nd"} << QStringList{"v"} << separator.arg(1);
        // A lone "\r" in the comment is enough to be refused.
        QTest::newRow("line break in the comment")
            << "two\rlines" << QStringList{"c"} << QStringList{"v"}
            << "The batch could not be loaded again: its identifying comment holds a line break.";
    }
    void savedBatchesComeBackOrAreRefused()
    {
        QFETCH(QString, comment);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, viewers);
        QFETCH(QString, why);
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        BatchModel batch;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            batch.append(commands[i], viewers[i]);
        }
        const Status saved = rig.store.saveCurrentBatch(comment, batch);
        if (!why.isEmpty()) {
            // Each refusal is one reason: the saving error, then "\r\n" and the row's why.
            QCOMPARE(saved.reasons(), QStringList{kSavingError + "\r\n" + why});
            QCOMPARE(readFile(ini(rig.dir)), kTwoRecords);
            QCOMPARE(rig.store.count(), 2);
            return;
        }
        QVERIFY(saved);
        // Accepted rows must come back whole from a fresh read, as batch 3 after "first" and
        // "second".
        SettingsStore fresh(rig.dir.path());
        QVERIFY(fresh.readSettingsFile());
        QCOMPARE(fresh.comments(), QStringList({"first", "second", comment}));
        BatchModel back;
        QVERIFY(fresh.loadStoredBatch(3, back));
        QCOMPARE(back.commandLines(), commands);
        QCOMPARE(back.viewerLines(), viewers);
    }

    // A stored batch too long to be written back (left by an older version)
    // makes every save fail; the failure says which one to delete.
    void aStoredBatchTooLongIsNamed()
    {
        // The viewer line of 32766 characters makes the second record's viewer block 32768 long.
        // Reading still succeeds, but the store cannot write that record back.
        const QByteArray text =
            header(2) + record("short", {"c", "v"}) + record("long", {"c", QByteArray(32766, 'v')}) + "\r\n";
        StoreRig rig;
        QVERIFY(rig.load(text));
        BatchModel batch;
        batch.append("c", "v");
        const Status saved = rig.store.saveCurrentBatch("new", batch);
        // The reason names the batch by its number and its comment, so the user knows which one to
        // delete.
        QCOMPARE(saved.reasons(),
                 QStringList{kSavingError + "\r\nStored batch 2 (long) is longer than the 32767 characters "
                                            "KVORDOSE.INI can hold and cannot be written back; delete it to "
                                            "save again."});
        QCOMPARE(readFile(ini(rig.dir)), text);
        // Once batch 2 is gone, nothing left breaks a limit, and the same save succeeds.
        QVERIFY(rig.store.deleteStoredBatch(2));
        QVERIFY(rig.store.saveCurrentBatch("new", batch));
    }

    // A file that is no settings file says so when read, rather than reading
    // as a store without batches.
    void notASettingsFile_data()
    {
        // An empty why means the text must read as a settings file.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        const QString binary = "It is not a settings file: it holds binary data (zero bytes).";
        const QString noCount =
            "It is not a settings file: its third line does not begin with NumStoredBatchFiles.";
        QByteArray withZero = kTwoRecords;
        // Replaces the first character of "Co-60" in the first record with a zero byte. A zero
        // anywhere in the file marks it as binary.
        withZero[kTwoRecords.indexOf("Co-60")] = '\0';
        QTest::newRow("a zero byte in a record") << withZero << binary;
        // The length 16 is passed because the literal holds zero bytes. Without it, QByteArray
        // would stop at the first zero byte.
        QTest::newRow("binary header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << binary;
        QTest::newRow("other text") << QByteArray("hello\r\nworld\r\nand more\r\n") << noCount;
        // One line of 5000 bytes has no line end at all, so the read fails with the bare read
        // error before any line can be judged.
        QTest::newRow("one long line") << QByteArray(5000, 'x') << kReadError;
        QTest::newRow("count line with blanks") << kStartupFile << "";
        // The count line's name is matched without regard to case, so the lower-case form reads as
        // no batches.
        QTest::newRow("count line in small letters")
            << QByteArray("[KVORDOSE]\r\nLoadSplashScreen=False\r\nnumstoredbatchfiles=0\r\n") << "";
    }
    void notASettingsFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        StoreRig rig;
        const Status read = rig.load(text);
        QCOMPARE(read.ok(), why.isEmpty());
        // The bare read error is compared as it is. Every other reason carries the read error plus
        // a second line.
        if (why == kReadError) {
            QCOMPARE(read.reasons(), QStringList{kReadError});
        } else if (!why.isEmpty()) {
            QCOMPARE(read.reasons(), QStringList{kReadError + "\r\n" + why});
        }
    }

    void savingAShorterCommandListWritesEmptyCommandLines()
    {
        StoreRig rig;
        QVERIFY(rig.load(kStartupFile));
        auto& [dir, store] = rig;
        BatchModel batch;
        // One command against two viewers. The missing second command is written as an empty line
        // within its pair.
        batch.replace({"c1"}, {"v1", "v2"});
        QVERIFY(store.saveCurrentBatch("x", batch));
        // Pairs are written in order, so the record reads "c1", "v1", "", "v2".
        QCOMPARE(readFile(ini(dir)), header(1) + record("x", {"c1", "v1", "", "v2"}) + "\r\n");
    }

    void deleting_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("after");
        // Records of different sizes show that deletion removes exactly one whole record and keeps
        // the others' bytes.
        const QByteArray a = record("a", {"c1", "v1", "c2", "v2"});
        const QByteArray b = record("b", {"c3", "v3"});
        const QByteArray c = record("c", {"c4", "v4", "c5", "v5", "c6", "v6"});
        QTest::newRow("first of three") << header(3) + a + b + c + "\r\n" << 1 << header(2) + b + c + "\r\n";
        QTest::newRow("middle of three") << header(3) + a + b + c + "\r\n" << 2 << header(2) + a + c + "\r\n";
        QTest::newRow("last of three") << header(3) + a + b + c + "\r\n" << 3 << header(2) + a + b + "\r\n";
        // A true flag is written back as "LoadSplashScreen=True " with its trailing blank, and the
        // count drops to 0.
        QTest::newRow("the only one") << header(1, "LoadSplashScreen=True ") + b + "\r\n"
                                      << 1 << header(0, "LoadSplashScreen=True ") + "\r\n";
    }
    void deleting()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, n);
        QFETCH(QByteArray, after);
        StoreRig rig;
        QVERIFY(rig.load(before));
        auto& [dir, store] = rig;
        const int count = store.count();
        QVERIFY(store.deleteStoredBatch(n));
        QCOMPARE(readFile(ini(dir)), after);
        QCOMPARE(store.count(), count - 1);
        QVERIFY(messages().isEmpty());
    }

    // Records that a rewrite does not touch come out exactly as they were read,
    // odd contents and all; only a spaced header comes back blank-free.
    void untouchedRecordsAreWrittenBackByteForByte()
    {
        // The records include blanks at the edges, empty lines, bytes above 0x7F, a bare line
        // feed, a tab, control bytes and an empty comment. None of them changes on the rewrite.
        const QByteArray records = record("  spaced comment ", {"Co-60  INHL ", " (Co-60),", "", ""}) +
                                   record("Caf\xe9 \xff", {"x", "bare\nline feed", "y\tz", "\x01\x7f"}) +
                                   record("", {"c", "v"});
        StoreRig rig;
        // "LoadSplashScreen = True" reads as flag 0, so the rewritten header is header(3), whose
        // flag line is "LoadSplashScreen=False".
        QVERIFY(rig.load("[KVORDOSE]\r\nLoadSplashScreen = True\r\nNumStoredBatchFiles=3\r\n" + records +
                         "\r\n"));
        auto& [dir, store] = rig;
        QVERIFY(store.writeSettingsFile());
        QCOMPARE(readFile(ini(dir)), header(3) + records + "\r\n");
    }

    // A file whose records outnumber what its count line says is never rewritten
    // from the part that was read: the unread batches would be lost.
    void recordsLeftUnreadAreNeverRewritten_data()
    {
        // Each count line admits fewer records than kTwoRecords holds. A count of letters, an
        // empty count, or the spaced start-up form all read as 0.
        QTest::addColumn<QByteArray>("countLine");
        QTest::addColumn<int>("countRead");
        QTest::newRow("count smaller") << QByteArray("NumStoredBatchFiles=1") << 1;
        QTest::newRow("count of letters") << QByteArray("NumStoredBatchFiles=abc") << 0;
        QTest::newRow("count missing") << QByteArray("NumStoredBatchFiles=") << 0;
        QTest::newRow("start-up form before records") << QByteArray("NumStoredBatchFiles = 0") << 0;
    }
    void recordsLeftUnreadAreNeverRewritten()
    {
        QFETCH(QByteArray, countLine);
        QFETCH(int, countRead);
        QByteArray text = kTwoRecords;
        text.replace("NumStoredBatchFiles=2", countLine);
        StoreRig rig;
        QVERIFY(rig.load(text));
        auto& [dir, store] = rig;
        QCOMPARE(store.count(), countRead);
        // recordsUnread() reports the records after the counted ones. Every writing call below
        // must refuse once it is true.
        QVERIFY(store.recordsUnread());
        BatchModel batch;
        fill(batch, {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"});
        const Status saved = store.saveCurrentBatch("third", batch);
        QVERIFY(!saved);
        QCOMPARE(saved.reasons(), QStringList{kSavingErrorWithUnreadRecords});
        const Status written = store.writeSettingsFile();
        QVERIFY(!written);
        // writeSettingsFile refuses without a reason, while save carries the unread-records
        // reason.
        QVERIFY(written.reasons().isEmpty());
        const Status deleted = store.deleteStoredBatch(1);
        QVERIFY(!deleted);
        QCOMPARE(deleted.reasons(),
                 countRead > 0 ? QStringList{kSavingErrorWithUnreadRecords} : QStringList{});
        QCOMPARE(readFile(ini(dir)), text);
        QCOMPARE(store.count(), countRead);
        // The refused save leaves the caller's batch as it was.
        QCOMPARE(batch.commandLines(), QStringList{"Sr-90 INGT"});
    }

    // What a file ends with after its records as written, or nothing, is not a record.
    void closingLinesAreNotRecords_data()
    {
        // Each row ends differently after its last record, and none of them may count as an unread
        // record.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("as written") << kTwoRecords;
        QTest::newRow("no closing line") << kTwoRecords.chopped(2);
        // Extra empty lines, a line of blanks and a bare line feed after the closing line are
        // still not records.
        QTest::newRow("blank lines") << kTwoRecords + "\r\n  \r\n\n";
        QTest::newRow("start-up file") << kStartupFile;
    }
    void closingLinesAreNotRecords()
    {
        QFETCH(QByteArray, text);
        StoreRig rig;
        QVERIFY(rig.load(text));
        auto& [dir, store] = rig;
        QVERIFY(!store.recordsUnread());
        BatchModel batch;
        batch.append("c", "v");
        QVERIFY(store.saveCurrentBatch("new one", batch));
    }

    void blockLengthLimit_data()
    {
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<bool>("fits");
        // A block holds "#" + line + CR for each line.
        QTest::newRow("block of 32767") << 32765 << true;
        QTest::newRow("block of 32768") << 32766 << false;
    }
    void blockLengthLimit()
    {
        QFETCH(int, lineLength);
        QFETCH(bool, fits);
        const QByteArray longLine(lineLength, 'L');
        // The first pass puts the long line in the viewer block, and the second pass puts it in
        // the command block.
        for (int longCommand = 0; longCommand < 2; ++longCommand) {
            const QByteArray text =
                header(2) + record("long", {longCommand ? longLine : "c", longCommand ? "v" : longLine}) +
                record("short", {"c", "v"}) + "\r\n";
            StoreRig rig;
            QVERIFY(rig.load(text));
            auto& [dir, store] = rig;
            BatchModel batch;
            batch.append("mine", "Mine");
            // An over-long stored batch cannot be loaded. The check below shows that the caller's
            // batch keeps its "mine" pair.
            const Status loaded = store.loadStoredBatch(1, batch);
            QCOMPARE(loaded.ok(), fits);
            if (!fits) {
                QCOMPARE(batch.commandLines(), QStringList{"mine"});
            }
            BatchModel other;
            other.append("o", "O");
            const Status saved = store.saveCurrentBatch("new", other);
            QCOMPARE(saved.ok(), fits);
            // Deleting batch 2 would mean writing batch 1 back, so it fails too when batch 1 is
            // too long.
            const Status deleted = store.deleteStoredBatch(2);
            QCOMPARE(deleted.ok(), fits);
            if (!fits) {
                QCOMPARE(readFile(ini(dir)), text);
                QCOMPARE(store.count(), 2);
            }
            // Nothing about the file itself: only that saving failed, and why.
            QVERIFY(loaded.reasons().isEmpty());
            // Only save names the over-long batch. Load and delete fail without a reason.
            QCOMPARE(saved.reasons(),
                     fits ? QStringList{}
                          : QStringList{kSavingError + "\r\nStored batch 1 (long) is longer than the 32767 "
                                                       "characters KVORDOSE.INI can hold and cannot be written "
                                                       "back; delete it to save again."});
            QVERIFY(deleted.reasons().isEmpty());
            QVERIFY(messages().isEmpty());
        }
    }

    void countLimit()
    {
        // 32767 records, each one pair with an empty comment, fill the file to its count limit.
        QByteArray text = header(32767);
        const QByteArray one = record("", {"c", "v"});
        // Reserving the final size first avoids growing the buffer 32767 times.
        text.reserve(text.size() + one.size() * 32767);
        for (int i = 0; i < 32767; ++i) {
            text += one;
        }
        text += "\r\n";
        StoreRig rig;
        QVERIFY(rig.load(text));
        auto& [dir, store] = rig;
        QCOMPARE(store.count(), 32767);
        BatchModel batch;
        batch.append("c", "v");
        // The count limit is reported before anything is written, so the file and the count stay
        // as they were.
        const Status saved = store.saveCurrentBatch("one too many", batch);
        QVERIFY(!saved);
        QCOMPARE(saved.reasons(), QStringList{kSavingError + "\r\nKVORDOSE.INI already holds 32767 stored "
                                                             "batches, as many as it can hold."});
        QCOMPARE(store.count(), 32767);
        QVERIFY(readFile(ini(dir)) == text);
    }

    // A write that fails half-way leaves the old file as it was, no temporary
    // file behind, and the count true, so that the next save works.
    void failedSaveKeepsFileAndCount()
    {
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        auto& [dir, store] = rig;
        BatchModel batch;
        fill(batch, {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"});
        Status saved;
        {
            // The limit lasts only until the end of this block, so the second save below runs
            // without it.
            FileSizeLimit limit(16);
            QVERIFY(limit.active());
            saved = store.saveCurrentBatch("third", batch);
        }
        QVERIFY(!saved);
        // The system reason comes first, as a create error for the settings file's path, and the
        // general saving error follows it.
        QCOMPARE(saved.reasons(), QStringList({because(kCreateError, ini(dir), "File too large"), kSavingError}));
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        // Only the settings file is in the folder, so a failed write leaves nothing else behind.
        QCOMPARE(entries(dir.path()), QStringList{"KVORDOSE.INI"});
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.comments(), QStringList({"first", "second"}));

        // The count stayed 2 after the failure, so this save writes its record as the third and
        // the file reads back with three comments.
        QVERIFY(store.saveCurrentBatch("third", batch));
        QCOMPARE(store.count(), 3);
        SettingsStore fresh(dir.path());
        QVERIFY(fresh.readSettingsFile());
        QCOMPARE(fresh.comments(), QStringList({"first", "second", "third"}));
    }

    void fileThatCannotBeReplacedIsKept()
    {
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        auto& [dir, store] = rig;
        BatchModel batch;
        batch.append("c", "v");
        {
            // Immutable stops the file from being replaced while it is in scope. Where the file
            // system cannot do that, the case is skipped instead of failing.
            Immutable locked(ini(dir));
            if (!locked.active()) {
                QSKIP("the file system cannot make a file immutable");
            }
            const Status saved = store.saveCurrentBatch("third", batch);
            QVERIFY(!saved);
            // Replacing the locked file fails as an overwrite with "Permission denied". Save and
            // delete give the same two reasons.
            const QString readOnly = because(kOverwriteError, ini(dir), "Permission denied");
            QCOMPARE(saved.reasons(), QStringList({readOnly, kSavingError}));
            const Status deleted = store.deleteStoredBatch(1);
            QVERIFY(!deleted);
            QCOMPARE(deleted.reasons(), QStringList({readOnly, kSavingError}));
        }
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        QCOMPARE(entries(dir.path()), QStringList{"KVORDOSE.INI"});
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.comments(), QStringList({"first", "second"}));
    }

    void failedDeletionChangesNothing()
    {
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        auto& [dir, store] = rig;
        Status deleted;
        {
            // The same 16-byte limit makes the rewrite that deletion needs fail.
            FileSizeLimit limit(16);
            QVERIFY(limit.active());
            deleted = store.deleteStoredBatch(1);
        }
        QVERIFY(!deleted);
        QCOMPARE(deleted.reasons(), QStringList({because(kCreateError, ini(dir), "File too large"), kSavingError}));
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.comments(), QStringList({"first", "second"}));
        // After the limit ends, the same deletion works and removes "first", which shows the
        // failed try removed nothing from memory.
        QVERIFY(store.deleteStoredBatch(1));
        QCOMPARE(store.comments(), QStringList{"second"});
    }

    void folderInPlaceOfTheFileIsNotOverwritten()
    {
        StoreRig rig;
        QVERIFY(rig.load(kTwoRecords));
        auto& [dir, store] = rig;
        // The file is swapped for a folder of the same name after the read, so the store still
        // holds two batches when it writes.
        QVERIFY(QFile::remove(ini(dir)));
        QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.INI"));
        const Status written = store.writeSettingsFile();
        QVERIFY(!written);
        // The write is refused as an overwrite with the system's "Is a directory", and the folder
        // stays in place.
        QCOMPARE(written.reasons(), QStringList{because(kOverwriteError, ini(dir), "Is a directory")});
        QVERIFY(QFileInfo(ini(dir)).isDir());
        QCOMPARE(store.count(), 2);
    }

    void missingFolderCannotBeCreated()
    {
        QTemporaryDir dir;
        // The store's folder does not exist, so the read finds no file and the write cannot create
        // one there.
        SettingsStore store(dir.filePath("no/such/folder"));
        QVERIFY(!store.readSettingsFile());
        const Status written = store.writeSettingsFile();
        QVERIFY(!written);
        // The write does not make the missing folders. It fails as a create error on the full file
        // path.
        QCOMPARE(written.reasons(), QStringList{because(kCreateError, dir.filePath("no/such/folder/KVORDOSE.INI"),
                                                        "No such file or directory")});
    }
};

// Runs the test cases without a GUI application. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
