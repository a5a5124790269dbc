#include "common/messagebox.h"
#include "request/batch.h"
#include "store/settingsstore.h"
#include "storetestsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kvor;
using namespace storetest;

namespace {

QString ini(const QTemporaryDir& dir)
{
    return dir.filePath("KVORDOSE.INI");
}

QByteArray header(int count, const char* flagLine = "LoadSplashScreen=False")
{
    return QByteArray("[KVORDOSE]\r\n") + flagLine + "\r\nNumStoredBatchFiles=" + QByteArray::number(count) +
           "\r\n";
}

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
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        batch.append(pairs[i], pairs[i + 1]);
    }
}

QStringList messages()
{
    QStringList out;
    for (const auto& shown : MessageBox::takeShown()) {
        out.append(shown.text);
    }
    return out;
}

const QString kReadError = "Could not read the KVORDOSE.INI file";
const QString kCreateError = "Could not create the KVORDOSE.INI file";
const QString kOverwriteError = "Could not overwrite the KVORDOSE.INI file";
const QString kSavingError = "Error during saving of batch file information";

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void init() { MessageBox::reset(); }

    void startupFileReadsEmptyAndIsRewrittenBlankFree()
    {
        QTemporaryDir dir;
        // The start-up code names it in lower case; both names reach one file.
        const QString lower = dir.filePath("kvordose.ini");
        QVERIFY(writeFile(lower, kStartupFile));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        QCOMPARE(store.loadSplashScreen(), 0);
        QCOMPARE(store.count(), 0);
        QVERIFY(store.comments().isEmpty());

        BatchModel batch;
        fill(batch, {"Co-60 INHL", "Cobalt (Co-60), Inhalation", "H-3 INGT", "Hydrogen (H-3), Ingestion"});
        QVERIFY(store.SaveCurrentBatch("my batch", batch));
        QCOMPARE(store.count(), 1);
        QCOMPARE(entries(dir.path()), QStringList{"kvordose.ini"});
        QCOMPARE(readFile(lower), header(1) +
                                      record("my batch", {"Co-60 INHL", "Cobalt (Co-60), Inhalation",
                                                          "H-3 INGT", "Hydrogen (H-3), Ingestion"}) +
                                      "\r\n");
        QVERIFY(messages().isEmpty());
    }

    void newFileIsNamedInCapitals()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        QVERIFY(!store.ReadSettingsFile()); // missing: no message
        QVERIFY(messages().isEmpty());
        QVERIFY(store.WriteSettingsFile());
        QCOMPARE(entries(dir.path()), QStringList{"KVORDOSE.INI"});
        QCOMPARE(readFile(ini(dir)), header(0) + "\r\n");
    }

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
        QTest::newRow("rounded half to even") << f << QByteArray("NumStoredBatchFiles=1.5") << true << 0 << 2;
        QTest::newRow("rounded down") << f << QByteArray("NumStoredBatchFiles=0.5") << true << 0 << 0;
        QTest::newRow("exponent") << f << QByteArray("NumStoredBatchFiles=2E0") << true << 0 << 2;
        QTest::newRow("count larger") << f << QByteArray("NumStoredBatchFiles=3") << false << 0 << 0;
        QTest::newRow("beyond 16 bits") << f << QByteArray("NumStoredBatchFiles=32768") << false << 0 << 0;
        QTest::newRow("far beyond") << f << QByteArray("NumStoredBatchFiles=1e400") << false << 0 << 0;
        QTest::newRow("many digits") << f << QByteArray("NumStoredBatchFiles=1" + QByteArray(400, '0'))
                                     << false << 0 << 0;
        QTest::newRow("many digits, small exponent")
            << f << QByteArray("NumStoredBatchFiles=2" + QByteArray(400, '0') + "e-400") << true << 0 << 2;
        QTest::newRow("far below") << f << QByteArray("NumStoredBatchFiles=1e-400") << true << 0 << 0;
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
        QTemporaryDir dir;
        QByteArray text = kTwoRecords;
        text.replace("LoadSplashScreen=False", flagLine).replace("NumStoredBatchFiles=2", countLine);
        QVERIFY(writeFile(ini(dir), text));
        SettingsStore store(dir.path());
        QCOMPARE(store.ReadSettingsFile(), ok);
        if (!ok) {
            QCOMPARE(messages(), QStringList{kReadError});
            return;
        }
        QVERIFY(messages().isEmpty());
        QCOMPARE(store.loadSplashScreen(), flag);
        QCOMPARE(store.count(), count);
        QCOMPARE(store.comments(), QStringList({"first", "second"}).mid(0, count));
    }

    void readFailureMessageHasTitleAndIcon()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), header(1)));
        SettingsStore store(dir.path());
        QVERIFY(!store.ReadSettingsFile());
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kReadError);
        QCOMPARE(shown[0].title, QString("Error"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
    }

    void recordsBecomeBlocks()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        QCOMPARE(store.count(), 2);
        const StoredBatch first = store.batch(1);
        QCOMPARE(first.comment, QString("first"));
        QCOMPARE(first.commands, QString("#Co-60 INHL\r#H-3 INGT\r"));
        QCOMPARE(first.viewers, QString("#Cobalt (Co-60), Inhalation\r#Hydrogen (H-3), Ingestion\r"));
        QCOMPARE(store.batch(2).commands, QString("#Cs-137 INGT\r"));
    }

    // Wherever the file is cut short before the end of the last record's "#"
    // line, the read fails with its message, except where the count line is cut
    // before its number, which then reads as no stored batches.
    void truncatedFileFails()
    {
        QTemporaryDir dir;
        const qsizetype complete = kTwoRecords.size() - 2; // without the closing empty line
        const qsizetype countLine = kTwoRecords.indexOf("NumStoredBatchFiles=");
        const qsizetype number = countLine + 20;
        for (qsizetype length = 0; length <= kTwoRecords.size(); ++length) {
            QVERIFY(writeFile(ini(dir), kTwoRecords.left(length)));
            SettingsStore store(dir.path());
            const bool expected = length >= complete || (length > countLine && length <= number);
            QVERIFY2(store.ReadSettingsFile() == expected, qPrintable(QString::number(length)));
            QCOMPARE(messages(), expected ? QStringList{} : QStringList{kReadError});
        }
    }

    void lineFeedOnlyFileFails()
    {
        QTemporaryDir dir;
        QByteArray text = kTwoRecords;
        QVERIFY(writeFile(ini(dir), text.replace("\r\n", "\n")));
        SettingsStore store(dir.path());
        QVERIFY(!store.ReadSettingsFile());
        QCOMPARE(messages(), QStringList{kReadError});
    }

    void hugeFileWithoutLineEndsFails()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), header(5) + QByteArray(50 * 1024 * 1024, '\x01')));
        SettingsStore store(dir.path());
        QVERIFY(!store.ReadSettingsFile());
        QCOMPARE(messages(), QStringList{kReadError});
    }

    void hashCases_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("viewers");
        QTest::newRow("inside a command line is split on loading")
            << record("c", {"Co-60 #2", "v1"}) << QStringList{"Co-60 ", "2"} << QStringList{"v1"};
        QTest::newRow("inside a viewer line is split on loading")
            << record("c", {"c1", "a#b"}) << QStringList{"c1"} << QStringList{"a", "b"};
        QTest::newRow("first command line beginning with it is kept")
            << record("c", {"#c1", "v1"}) << QStringList{"", "c1"} << QStringList{"v1"};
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
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), header(1) + records + "\r\n"));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        BatchModel batch;
        QVERIFY(store.LoadStoredBatch(1, batch));
        QCOMPARE(batch.commandLines(), commands);
        QCOMPARE(batch.viewerLines(), viewers);
    }

    void loadingReplacesTheBatchAndSelectsTheFirstPair()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        BatchModel batch;
        fill(batch, {"a", "A", "b", "B", "c", "C"});
        batch.setRunEnabled(false);
        QVERIFY(store.LoadStoredBatch(1, batch));
        QCOMPARE(batch.commandLines(), QStringList({"Co-60 INHL", "H-3 INGT"}));
        QCOMPARE(batch.viewerLines(),
                 QStringList({"Cobalt (Co-60), Inhalation", "Hydrogen (H-3), Ingestion"}));
        QCOMPARE(batch.commandSelection(), 0);
        QCOMPARE(batch.viewerSelection(), 0);
        QVERIFY(!batch.runEnabled()); // the dialog enables the controls, not the store
        QVERIFY(!store.LoadStoredBatch(3, batch));
        QVERIFY(!store.LoadStoredBatch(0, batch));
        QCOMPARE(batch.commandLines().size(), 2);
        QVERIFY(messages().isEmpty());
    }

    void savingAppendsAfterTheOldRecords()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        BatchModel batch;
        fill(batch, {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"});
        QVERIFY(store.SaveCurrentBatch("  third  ", batch));
        QByteArray expected = kTwoRecords;
        expected.chop(2);
        expected.replace("NumStoredBatchFiles=2", "NumStoredBatchFiles=3");
        expected += record("  third  ", {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"}) + "\r\n";
        QCOMPARE(readFile(ini(dir)), expected);
        QCOMPARE(store.count(), 3);
        QCOMPARE(store.comments(), QStringList({"first", "second", "  third  "}));
        // Memory matches what a fresh read of the file gives.
        SettingsStore fresh(dir.path());
        QVERIFY(fresh.ReadSettingsFile());
        QCOMPARE(fresh.batch(3).commands, store.batch(3).commands);
        QCOMPARE(fresh.batch(3).viewers, store.batch(3).viewers);
    }

    void savingAShorterCommandListWritesEmptyCommandLines()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kStartupFile));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        BatchModel batch;
        batch.replace({"c1"}, {"v1", "v2"});
        QVERIFY(store.SaveCurrentBatch("x", batch));
        QCOMPARE(readFile(ini(dir)), header(1) + record("x", {"c1", "v1", "", "v2"}) + "\r\n");
    }

    void deleting_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("after");
        const QByteArray a = record("a", {"c1", "v1", "c2", "v2"});
        const QByteArray b = record("b", {"c3", "v3"});
        const QByteArray c = record("c", {"c4", "v4", "c5", "v5", "c6", "v6"});
        QTest::newRow("first of three") << header(3) + a + b + c + "\r\n" << 1 << header(2) + b + c + "\r\n";
        QTest::newRow("middle of three") << header(3) + a + b + c + "\r\n" << 2 << header(2) + a + c + "\r\n";
        QTest::newRow("last of three") << header(3) + a + b + c + "\r\n" << 3 << header(2) + a + b + "\r\n";
        QTest::newRow("the only one") << header(1, "LoadSplashScreen=True ") + b + "\r\n"
                                      << 1 << header(0, "LoadSplashScreen=True ") + "\r\n";
    }
    void deleting()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, n);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), before));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        const int count = store.count();
        QVERIFY(store.DeleteStoredBatch(n));
        QCOMPARE(readFile(ini(dir)), after);
        QCOMPARE(store.count(), count - 1);
        QVERIFY(messages().isEmpty());
    }

    // Records that a rewrite does not touch come out exactly as they were read,
    // odd contents and all; only a spaced header comes back blank-free.
    void untouchedRecordsAreWrittenBackByteForByte()
    {
        const QByteArray records = record("  spaced comment ", {"Co-60  INHL ", " (Co-60),", "", ""}) +
                                   record("Caf\xe9 \xff", {"x", "bare\nline feed", "y\tz", "\x01\x7f"}) +
                                   record("", {"c", "v"});
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), "[KVORDOSE]\r\nLoadSplashScreen = True\r\nNumStoredBatchFiles=3\r\n" +
                                        records + "\r\n"));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        QVERIFY(store.WriteSettingsFile());
        QCOMPARE(readFile(ini(dir)), header(3) + records + "\r\n");
    }

    // A file whose records outnumber what its count line says is never rewritten
    // from the part that was read: the unread batches would be lost.
    void recordsLeftUnreadAreNeverRewritten_data()
    {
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
        QTemporaryDir dir;
        QByteArray text = kTwoRecords;
        text.replace("NumStoredBatchFiles=2", countLine);
        QVERIFY(writeFile(ini(dir), text));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        QCOMPARE(store.count(), countRead);
        QVERIFY(store.recordsUnread());
        BatchModel batch;
        fill(batch, {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"});
        QVERIFY(!store.SaveCurrentBatch("third", batch));
        QVERIFY(messages().isEmpty()); // the dialog says why
        QVERIFY(!store.WriteSettingsFile());
        QVERIFY(!store.DeleteStoredBatch(1));
        if (countRead > 0) {
            QCOMPARE(
                messages(),
                QStringList{"Error during saving of batch file information\r\nThe KVORDOSE.INI file holds "
                            "batches that could not be read and was left as it is."});
        }
        QCOMPARE(readFile(ini(dir)), text);
        QCOMPARE(store.count(), countRead);
        QCOMPARE(batch.commandLines(), QStringList{"Sr-90 INGT"});
    }

    // What a file ends with after its records as written, or nothing, is not a record.
    void closingLinesAreNotRecords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("as written") << kTwoRecords;
        QTest::newRow("no closing line") << kTwoRecords.chopped(2);
        QTest::newRow("blank lines") << kTwoRecords + "\r\n  \r\n\n";
        QTest::newRow("start-up file") << kStartupFile;
    }
    void closingLinesAreNotRecords()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), text));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        QVERIFY(!store.recordsUnread());
        BatchModel batch;
        batch.append("c", "v");
        QVERIFY(store.SaveCurrentBatch("new one", batch));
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
        for (int longCommand = 0; longCommand < 2; ++longCommand) {
            QTemporaryDir dir;
            const QByteArray text =
                header(2) + record("long", {longCommand ? longLine : "c", longCommand ? "v" : longLine}) +
                record("short", {"c", "v"}) + "\r\n";
            QVERIFY(writeFile(ini(dir), text));
            SettingsStore store(dir.path());
            QVERIFY(store.ReadSettingsFile());
            BatchModel batch;
            batch.append("mine", "Mine");
            QCOMPARE(store.LoadStoredBatch(1, batch), fits);
            if (!fits) {
                QCOMPARE(batch.commandLines(), QStringList{"mine"});
            }
            BatchModel other;
            other.append("o", "O");
            QCOMPARE(store.SaveCurrentBatch("new", other), fits);
            QCOMPARE(store.DeleteStoredBatch(2), fits);
            if (!fits) {
                QCOMPARE(readFile(ini(dir)), text);
                QCOMPARE(store.count(), 2);
            }
            QVERIFY(messages().isEmpty());
        }
    }

    void countLimit()
    {
        QTemporaryDir dir;
        QByteArray text = header(32767);
        const QByteArray one = record("", {"c", "v"});
        text.reserve(text.size() + one.size() * 32767);
        for (int i = 0; i < 32767; ++i) {
            text += one;
        }
        text += "\r\n";
        QVERIFY(writeFile(ini(dir), text));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        QCOMPARE(store.count(), 32767);
        BatchModel batch;
        batch.append("c", "v");
        QVERIFY(!store.SaveCurrentBatch("one too many", batch));
        QCOMPARE(store.count(), 32767);
        QVERIFY(readFile(ini(dir)) == text);
    }

    // A write that fails half-way leaves the old file as it was, no temporary
    // file behind, and the count true, so that the next save works.
    void failedSaveKeepsFileAndCount()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        BatchModel batch;
        fill(batch, {"Sr-90 INGT", "Strontium (Sr-90), Ingestion"});
        {
            FileSizeLimit limit(16);
            QVERIFY(limit.active());
            QVERIFY(!store.SaveCurrentBatch("third", batch));
        }
        QCOMPARE(messages(), QStringList{kCreateError});
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        QCOMPARE(entries(dir.path()), QStringList{"KVORDOSE.INI"});
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.comments(), QStringList({"first", "second"}));

        QVERIFY(store.SaveCurrentBatch("third", batch));
        QCOMPARE(store.count(), 3);
        SettingsStore fresh(dir.path());
        QVERIFY(fresh.ReadSettingsFile());
        QCOMPARE(fresh.comments(), QStringList({"first", "second", "third"}));
    }

    void fileThatCannotBeReplacedIsKept()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        BatchModel batch;
        batch.append("c", "v");
        {
            Immutable locked(ini(dir));
            if (!locked.active()) {
                QSKIP("the file system cannot make a file immutable");
            }
            QVERIFY(!store.SaveCurrentBatch("third", batch));
            QCOMPARE(messages(), QStringList{kOverwriteError});
            QVERIFY(!store.DeleteStoredBatch(1));
            QCOMPARE(messages(), QStringList({kOverwriteError, kSavingError}));
        }
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        QCOMPARE(entries(dir.path()), QStringList{"KVORDOSE.INI"});
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.comments(), QStringList({"first", "second"}));
    }

    void failedDeletionChangesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        {
            FileSizeLimit limit(16);
            QVERIFY(limit.active());
            QVERIFY(!store.DeleteStoredBatch(1));
        }
        QCOMPARE(messages(), QStringList({kCreateError, kSavingError}));
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.comments(), QStringList({"first", "second"}));
        QVERIFY(store.DeleteStoredBatch(1));
        QCOMPARE(store.comments(), QStringList{"second"});
    }

    void folderInPlaceOfTheFileIsNotOverwritten()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        SettingsStore store(dir.path());
        QVERIFY(store.ReadSettingsFile());
        QVERIFY(QFile::remove(ini(dir)));
        QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.INI"));
        QVERIFY(!store.WriteSettingsFile());
        QCOMPARE(messages(), QStringList{kOverwriteError});
        QVERIFY(QFileInfo(ini(dir)).isDir());
        QCOMPARE(store.count(), 2);
    }

    void missingFolderCannotBeCreated()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("no/such/folder"));
        QVERIFY(!store.ReadSettingsFile());
        QVERIFY(!store.WriteSettingsFile());
        QCOMPARE(messages(), QStringList{kCreateError});
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
