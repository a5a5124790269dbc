/*
 * Checks how the engine data description in a folder is read and turned into display lines, and
 * how the About window shows it. Each data row writes the given bytes as dosedata.txt in a fresh
 * temporary folder, then reads the folder back. A clean read must give exactly the expected lines.
 * A faulty read must give one line that names the file and contains the expected fragment. Other
 * tests cover an unreadable file, a FIFO, and the About dialog's labels, credits and placement.
 */
#include "help/enginedata.h"
#include "help/texts.h"
#include "help/ui/helpwindows.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvor::help;

namespace {
// Returns true only when the file opens and every byte is written, so a short write fails the
// test's setup instead of quietly producing a truncated file.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A well-formed description with CRLF line ends. The "whole" row shows its mapping: Table and Rows
// merge into one "Data: dose.csv, 17431 rows" line.
const QByteArray kGood = "Engine=readcd stand-in 1.2\r\nTable=dose.csv\r\nRows=17431\r\n"
                         "SHA-256=0123abcd\r\nSource=committed doses, see engine/data/README.md\r\n";
} // namespace

class TestEngineData : public QObject
{
    Q_OBJECT
private slots:
    void readsOrSaysWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-" leaves the file out
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("whole") << kGood
                               << QStringList{"Engine: readcd stand-in 1.2", "Data: dose.csv, 17431 rows",
                                              "SHA-256: 0123abcd",
                                              "Source: committed doses, see engine/data/README.md"};
        QTest::newRow("with decay chain marks")
            << kGood + "Chains=chains.csv\r\nChainRows=711\r\nChainSHA-256=9ef0\r\n"
                       "ChainSource=ICRP Publication 107 decay data (c) 2008 A. Endo and K.F. Eckerman\r\n"
            << QStringList{"Engine: readcd stand-in 1.2",
                           "Data: dose.csv, 17431 rows",
                           "SHA-256: 0123abcd",
                           "Source: committed doses, see engine/data/README.md",
                           "Decay chain marks: chains.csv, 711 rows",
                           "SHA-256: 9ef0",
                           "Source: ICRP Publication 107 decay data (c) 2008 A. Endo and K.F. Eckerman"};
        // Naming Chains alone is enough to show the whole chain block, with each absent chain
        // value filled in as "not stated".
        QTest::newRow("decay chain marks named without the rest")
            << kGood + "Chains=chains.csv\r\n"
            << QStringList{"Engine: readcd stand-in 1.2",
                           "Data: dose.csv, 17431 rows",
                           "SHA-256: 0123abcd",
                           "Source: committed doses, see engine/data/README.md",
                           "Decay chain marks: chains.csv, not stated rows",
                           "SHA-256: not stated",
                           "Source: not stated"};
        QTest::newRow("LF only, blank lines, unknown key")
            << QByteArray("\nEngine=e\nTable=dose.csv\nRows=3\nColour=blue\n\n")
            << QStringList{"Engine: e", "Data: dose.csv, 3 rows", "SHA-256: not stated",
                           "Source: not stated"};
        QTest::newRow("empty file") << QByteArray()
                                    << QStringList{"Engine: not stated", "Data: not stated, not stated rows",
                                                   "SHA-256: not stated", "Source: not stated"};
        QTest::newRow("missing") << QByteArray("-") << QStringList{"missing"};
        // The length of 13 keeps "Engine=x\r\n" (10 bytes) plus the three control bytes and drops
        // the final CRLF.
        QTest::newRow("binary") << QByteArray("Engine=x\r\n\x01\x02\xff\r\n", 13) << QStringList{"line 2"};
        QTest::newRow("no equals sign") << QByteArray("Engine=x\r\njust words\r\n") << QStringList{"line 2"};
        QTest::newRow("key missing") << QByteArray("=value\r\n") << QStringList{"line 1"};
        QTest::newRow("UTF-8 text") << QByteArray("Source=\xc2\xb5m\r\n") << QStringList{"line 1"};
        // 200 KiB with no line break, where the expected report names the size rather than a line.
        QTest::newRow("huge") << QByteArray(200 * 1024, 'a') << QStringList{"bytes long"};
    }
    void readsOrSaysWhatIsWrong()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        if (content != "-") {
            QVERIFY(writeBytes(dir.filePath("dosedata.txt"), content));
        }
        // The reader is given the folder, not a file path.
        const EngineDataDescription d = readEngineDataDescription(dir.path());
        const QStringList shown = engineDataLines(d);
        // A row that holds a fragment passes only if the reader sets problem; otherwise the exact
        // comparison below fails.
        if (d.problem.isEmpty()) {
            QCOMPARE(shown, lines);
            return;
        }
        // A problem is one line that names the file and what is wrong with it.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(dir.filePath("dosedata.txt")), qPrintable(shown.first()));
        QVERIFY2(shown.first().contains(lines.first()), qPrintable(shown.first()));
    }

    void unreadableFileGivesTheSystemsReason()
    {
        // Removing read permission cannot stop the superuser, so there would be no error text to
        // check.
        if (geteuid() == 0) {
            QSKIP("the superuser reads every file");
        }
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("dosedata.txt"), kGood));
        // With only the write bit left, opening for reading fails with the system's "Permission
        // denied" text.
        QFile::setPermissions(dir.filePath("dosedata.txt"), QFileDevice::WriteOwner);
        const QString line = engineDataLines(readEngineDataDescription(dir.path())).first();
        QVERIFY2(line.contains("Permission denied"), qPrintable(line));
    }

    // A FIFO under the file's name is refused, never waited on.
    void fifoIsNotWaitedOn()
    {
        QTemporaryDir dir;
        // Opening a named pipe for reading blocks until a writer appears, so this test would hang
        // if the file type were not checked before opening.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("dosedata.txt")).constData(), 0600) == 0);
        const QString line = engineDataLines(readEngineDataDescription(dir.path())).first();
        QVERIFY2(line.contains("could not be read: it is not a regular file"), qPrintable(line));
    }

    void aboutShowsVersionsAndTheDescription()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("DoseData.TXT"), kGood)); // any letter case
        // The owner is shown and exposed first so that its frame geometry is real when the
        // dialog's centring is measured.
        QWidget owner;
        owner.resize(600, 400);
        owner.move(200, 150);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        kvor::ui::openInfoWindow(kvor::ui::InfoWindow::About, &owner, dir.path());
        // This lookup works only because the dialog is created as a child of owner and the call
        // returns while the dialog is still open.
        QDialog* about = owner.findChild<QDialog*>("frmAbout");
        QVERIFY(about);
        QCOMPARE(about->findChild<QLabel*>("lblVersion")->text(), QString("Version 3.0"));
        const QString engine = about->findChild<QLabel*>("lblEngineData")->text();
        // The label joins the description lines with CRLF.
        QVERIFY2(engine.contains("Engine: readcd stand-in 1.2\r\nData: dose.csv, 17431 rows"),
                 qPrintable(engine));
        // The program is the group's; the values are credited to the table's source, not to the group.
        const QStringList described = kvor::help::engineDataLines(kvor::help::readEngineDataDescription(dir.path()));
        const QString source = described.filter(QRegularExpression("^Source: ")).value(0);
        // value(0) gives an empty string when no Source line exists, and the length check needs
        // more text than the 8-character "Source: " prefix.
        QVERIFY2(source.startsWith("Source: ") && source.size() > 10, qPrintable(source));
        QVERIFY(engine.contains(source));
        const QString credits = about->findChild<QLabel*>("lblPelvaro")->text();
        QVERIFY(credits.contains(kvor::help::makerName()));
        QVERIFY(credits.contains("not the group's own work"));
        QVERIFY(!credits.contains("were prepared by"));
        const QString versions = about->findChild<QLabel*>("lblVersions")->text();
        // The Qt part comes from qVersion() at run time, so the expected text follows the library
        // the test runs against.
        QCOMPARE(versions, QString("Program version 3.0, Qt ") + qVersion());
        // Centred on the window it belongs to.
        QVERIFY((about->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() < 40);
        about->close();
    }
};

// Q_OBJECT is declared in this .cpp, so the moc output must be included here for the slots to be
// found and run.
QTEST_MAIN(TestEngineData)
#include "test_enginedata.moc"
