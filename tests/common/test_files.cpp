/*
 * Exercises the working-file helpers in files.h against real files in temporary folders. Names are
 * matched regardless of letter case: exists, resolve and remove must all reach the one file on
 * disk whatever the spelling, and a name with no match resolves to itself. writeLines must write
 * Latin-1 text with CRLF endings, replace a link rather than follow it, refuse FIFOs and folders,
 * keep the old file's permissions and leave no temporary file. Failures come back as a Status
 * whose first reason is the system's error text.
 */
#include "common/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kvor;

class TestFiles : public QObject
{
    Q_OBJECT
private slots:
    void everySpellingReachesOneFile_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("asked");
        QTest::newRow("upper on disk, lower asked") << "KVORDOSE.OUT"
                                                    << "kvordose.out";
        QTest::newRow("lower on disk, upper asked") << "kvordose.out"
                                                    << "KVORDOSE.OUT";
        QTest::newRow("mixed") << "KVORDOSE.out"
                               << "KVORDOSE.OUT";
        QTest::newRow("exact") << "KVORDOSE.INI"
                               << "KVORDOSE.INI";
    }
    void everySpellingReachesOneFile()
    {
        QFETCH(QString, onDisk);
        QFETCH(QString, asked);
        QTemporaryDir dir;
        QFile f(dir.filePath(onDisk));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QVERIFY(files::exists(dir.path(), asked));
        // resolve must return the path with the spelling found on disk, not the spelling asked
        // for.
        QCOMPARE(files::resolve(dir.path(), asked), dir.filePath(onDisk));
        QVERIFY(FileExists(files::resolve(dir.path(), asked)));
        // Removing by the asked spelling must delete the file that was created under the other
        // spelling.
        QVERIFY(files::remove(dir.path(), asked));
        QVERIFY(!QFile::exists(dir.filePath(onDisk)));
        QVERIFY(!files::exists(dir.path(), asked));
    }

    void missingFileResolvesToTheNameAsGiven()
    {
        QTemporaryDir dir;
        // With nothing on disk to match, resolve keeps the asked spelling, so a new file would be
        // created under exactly that name.
        QCOMPARE(files::resolve(dir.path(), "KVORDOSE.IN"), dir.filePath("KVORDOSE.IN"));
        QVERIFY(!files::exists(dir.path(), "KVORDOSE.IN"));
        // Removing a file that is not there counts as success.
        QVERIFY(files::remove(dir.path(), "KVORDOSE.IN"));
    }

    void aFolderIsNotAFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("kvordose.out"));
        QVERIFY(!FileExists(dir.filePath("kvordose.out")));
        // A folder whose name matches when case is ignored is not taken as the file either.
        QVERIFY(!files::exists(dir.path(), "KVORDOSE.OUT"));
    }

    void linesAreLatin1WithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QVERIFY(files::writeLines(path, {"Caf\u00e9", "", "\u20ac sign"}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // é becomes the single Latin-1 byte 0xE9, the euro sign has no Latin-1 byte and is written
        // as '?', and the empty line still gets its own CRLF.
        QCOMPARE(f.readAll(), QByteArray("Caf\xe9\r\n\r\n? sign\r\n"));
    }

    void writeLinesTruncatesAnEarlierFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QVERIFY(files::writeLines(path, {"one", "two", "three"}));
        QVERIFY(files::writeLines(path, {"x"}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only the one new line remains, so the file is cut to the new length rather than
        // overwritten in place.
        QCOMPARE(f.readAll(), QByteArray("x\r\n"));
    }

    // What is not a regular file under a working file's name is neither opened
    // (a FIFO would wait for a writer for ever, a device could have any effect),
    // nor deleted, nor written.
    void onlyRegularFilesAreWorkingFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device, through a link") << "device";
        QTest::newRow("folder") << "folder";
    }
    void onlyRegularFilesAreWorkingFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("KVORDOSE.OUT");
        if (kind == "fifo") {
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        } else if (kind == "device") {
            // A symbolic link to /dev/zero stands for a device reached under the working file's
            // name.
            QVERIFY(QFile::link("/dev/zero", path));
        } else {
            QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.OUT"));
        }
        // FileExists rejects all three kinds, even though the link leads to something that exists.
        QVERIFY(!FileExists(path));
        QFile file(path);
        QVERIFY(!files::openForReading(file));
        QVERIFY(!files::exists(dir.path(), "kvordose.out"));
        if (kind == "device") {
            // The link is replaced; the device behind it is never opened.
            QVERIFY(files::writeLines(path, {"x"}));
            QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        } else {
            // For a FIFO or a folder, writing fails instead of replacing the entry, and remove
            // leaves the entry in place; remove's result is not checked, since only the entry's
            // survival matters here.
            QVERIFY(!files::writeLines(path, {"x"}));
            files::remove(dir.path(), "KVORDOSE.OUT");
            QVERIFY(QFileInfo::exists(path) && !QFileInfo(path).isFile());
        }
        // Hidden and System are included so that a leftover temporary file, FIFO or link would
        // show up; only the one entry may remain.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"KVORDOSE.OUT"});
    }

    // A link in a working file's place is replaced; what it points to stays.
    void writingReplacesALinkNotItsTarget()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("precious.txt");
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("keep me\n");
        t.close();
        const QString path = dir.filePath("datapath.dat");
        QVERIFY(QFile::link(target, path));
        QVERIFY(files::writeLines(path, {"new"}));
        // The entry at path is now a regular file holding the new text, while the link's target
        // keeps its old content.
        QVERIFY(!QFileInfo(path).isSymLink());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new\r\n"));
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("keep me\n"));
        // Reading through a link is fine.
        QVERIFY(QFile::link(target, dir.filePath("KVORDOSE.INI")));
        QVERIFY(FileExists(dir.filePath("KVORDOSE.INI")));
    }

    void replacingKeepsPermissionsAndLeavesNoTemporaryFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("KVORDOSE.IN");
        QVERIFY(files::writeLines(path, {"one"}));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(files::writeLines(path, {"two"}));
        // Qt reports the current user's access beside the owner bits, and the test process owns
        // the file, so ReadUser and WriteUser appear even though only owner and group bits were
        // set.
        QCOMPARE(QFile::permissions(path),
                 QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ReadGroup));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"KVORDOSE.IN"});
    }

    void writeLinesFailsInAMissingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(!files::writeLines(dir.filePath("no/such/t.txt"), {"x"}));
        // Called a second time to keep the Status for inspection; the reason is the system's
        // message for a missing folder, and problemLine joins path and reason with a colon and a
        // space.
        const Status written = files::writeLines(dir.filePath("no/such/t.txt"), {"x"});
        QVERIFY(!written);
        QCOMPARE(written.kind(), ErrorKind::CannotWrite);
        const QString reason = written.reasons().value(0);
        QCOMPARE(reason, QString("No such file or directory"));
        QCOMPARE(files::problemLine(dir.filePath("no/such/t.txt"), reason),
                 dir.filePath("no/such/t.txt") + ": No such file or directory");
    }

    // A write the system refuses half-way (here: past the file size limit, as a
    // full disk would) names the system's reason and leaves the old file.
    void writeLinesGivesTheReasonForAFailedWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QVERIFY(files::writeLines(path, {"old"}));
        struct rlimit old
        {
        };
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
        // SIGXFSZ is ignored so that passing the limit makes the write fail with an error instead
        // of ending the test process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // The new text is 100 lines of 80 characters plus CRLF, 8200 bytes, far past the 1024-byte
        // limit.
        small.rlim_cur = 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        const Status status = files::writeLines(path, QStringList(100, QString(80, QLatin1Char('x'))));
        const bool written = status.ok();
        const QString reason = status.reasons().value(0);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!written);
        QVERIFY2(reason.contains("File too large"), qPrintable(reason));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old\r\n"));
        // Exactly one file means the failed write left no temporary file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "test_files.moc"
