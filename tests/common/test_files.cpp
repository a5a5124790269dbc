#include "common/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
        QCOMPARE(files::resolve(dir.path(), asked), dir.filePath(onDisk));
        QVERIFY(FileExists(files::resolve(dir.path(), asked)));
        QVERIFY(files::remove(dir.path(), asked));
        QVERIFY(!QFile::exists(dir.filePath(onDisk)));
        QVERIFY(!files::exists(dir.path(), asked));
    }

    void missingFileResolvesToTheNameAsGiven()
    {
        QTemporaryDir dir;
        QCOMPARE(files::resolve(dir.path(), "KVORDOSE.IN"), dir.filePath("KVORDOSE.IN"));
        QVERIFY(!files::exists(dir.path(), "KVORDOSE.IN"));
        QVERIFY(files::remove(dir.path(), "KVORDOSE.IN"));
    }

    void aFolderIsNotAFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("kvordose.out"));
        QVERIFY(!FileExists(dir.filePath("kvordose.out")));
        QVERIFY(!files::exists(dir.path(), "KVORDOSE.OUT"));
    }

    void linesAreLatin1WithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QVERIFY(files::writeLines(path, {"Caf\u00e9", "", "\u20ac sign"}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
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
        QCOMPARE(f.readAll(), QByteArray("x\r\n"));
    }

    void writeLinesFailsInAMissingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(!files::writeLines(dir.filePath("no/such/t.txt"), {"x"}));
        QString reason;
        QVERIFY(!files::writeLines(dir.filePath("no/such/t.txt"), {"x"}, &reason));
        QCOMPARE(reason, QString("No such file or directory"));
        QCOMPARE(files::problemLine(dir.filePath("no/such/t.txt"), reason),
                 dir.filePath("no/such/t.txt") + ": No such file or directory");
    }

    void writeLinesGivesTheReasonForAFullDisk()
    {
        if (!QFile::exists("/dev/full")) {
            QSKIP("no /dev/full here");
        }
        QString reason;
        QVERIFY(!files::writeLines("/dev/full", {"x"}, &reason));
        QVERIFY2(reason.contains("No space left on device"), qPrintable(reason));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "test_files.moc"
