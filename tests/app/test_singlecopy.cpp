// One copy of the program per application folder.
#include "common/folderlock.h"
#include "common/messagebox.h"
#include "request/batch.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvor;

namespace {
const QByteArray kSettings = "[KVORDOSE]\r\nLoadSplashScreen=False\r\nNumStoredBatchFiles=1\r\n"
                             "*kept\r\nCo-60 INHL\r\nCobalt (Co-60), Inhalation\r\n#\r\n\r\n";

// Every entry of the folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(QDir(folder).filePath(name));
        out.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>"));
    }
    return out;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A copy that has started and holds its folder until stopped.
struct RunningCopy
{
    QProcess process;
    bool start(const QString& program, const QStringList& args)
    {
        process.start(program, args);
        if (!process.waitForStarted(5000)) {
            return false;
        }
        return true;
    }
    ~RunningCopy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

bool startProbe(RunningCopy& copy, const QString& folder)
{
    if (!copy.start(FOLDER_PROBE, {folder})) {
        return false;
    }
    return copy.process.waitForReadyRead(10000) && copy.process.readLine() == "started\n";
}

// A second copy on the folder: refused, with what it said.
QByteArray refusedProbe(const QString& folder, int* exitCode)
{
    QProcess probe;
    probe.start(FOLDER_PROBE, {folder});
    probe.waitForFinished(10000);
    *exitCode = probe.exitCode();
    return probe.readAllStandardOutput();
}

// Starts a copy as a user for whom a file of mode 000 is unreadable: this
// one, or nobody when this is the superuser, who reads everything.
bool startAsOtherUser(RunningCopy& copy, const QString& folder)
{
    if (::geteuid() != 0) {
        return copy.start(FOLDER_PROBE, {folder});
    }
    return copy.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", FOLDER_PROBE, folder});
}
} // namespace

class TestSingleCopy : public QObject
{
    Q_OBJECT
private slots:
    void init() { MessageBox::reset(); }

    void secondCopyOnOneFolderTouchesNothing()
    {
        QTemporaryDir dir;
        write(dir.filePath("KVORDOSE.INI"), kSettings);
        RunningCopy first;
        QVERIFY(startProbe(first, dir.path()));
        QVERIFY(QFile::exists(dir.filePath("KVORDOSE.LCK")));
        const auto before = snapshot(dir.path());
        QVERIFY(before.contains("datapath.dat"));

        int code = 0;
        const QByteArray said = refusedProbe(dir.path(), &code);
        QCOMPARE(code, 3);
        QCOMPARE(said, "KVORDOSE|KVORDOSE is already running in " +
                           QDir::toNativeSeparators(dir.path()).toLocal8Bit() + ".\n");
        QCOMPARE(snapshot(dir.path()), before);

        // However long the first copy has been running, its lock holds.
        QFile lockFile(dir.filePath("KVORDOSE.LCK"));
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                     QFileDevice::FileModificationTime));
        lockFile.close();
        refusedProbe(dir.path(), &code);
        QCOMPARE(code, 3);

        // Nor can this process write the settings file while the other copy runs.
        SettingsStore store(dir.path());
        QVERIFY(store.readSettingsFile());
        BatchModel batch;
        batch.append("H-3 INGT", "Hydrogen (H-3), Ingestion");
        const Status refused = store.saveCurrentBatch("mine", batch);
        QVERIFY(!refused);
        QCOMPARE(refused.reasons().at(0), QString("Could not overwrite the KVORDOSE.INI file"));
        QCOMPARE(snapshot(dir.path()).value("KVORDOSE.INI"), kSettings);

        // A copy that ends normally releases the folder.
        first.process.closeWriteChannel();
        QVERIFY(first.process.waitForFinished(5000));
        QCOMPARE(first.process.exitCode(), 0);
        QVERIFY(!QFile::exists(dir.filePath("KVORDOSE.LCK")));
        QVERIFY(store.saveCurrentBatch("mine", batch));
    }

    // The lock of a copy that died is stale: the next copy takes it over.
    void lockOfACrashedCopyIsTakenOver()
    {
        QTemporaryDir dir;
        {
            RunningCopy crashed;
            QVERIFY(startProbe(crashed, dir.path()));
            ::kill(static_cast<pid_t>(crashed.process.processId()), SIGKILL);
            QVERIFY(crashed.process.waitForFinished(5000));
        }
        QVERIFY(QFile::exists(dir.filePath("KVORDOSE.LCK")));
        RunningCopy next;
        QVERIFY(startProbe(next, dir.path()));
    }

    // Only a live holder stops a start. Whatever else lies under the lock's
    // name is taken over, and what cannot be removed is named with the reason.
    void lockFileThatNoOneHolds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("said"); // empty: the copy starts
        QTest::newRow("empty, from a power cut") << "empty" << QByteArray();
        QTest::newRow("empty, just made") << "newborn" << QByteArray();
        QTest::newRow("garbage") << "garbage" << QByteArray();
        QTest::newRow("a live process's number, not held") << "foreign" << QByteArray();
        QTest::newRow("a dead process's number, another host") << "otherhost" << QByteArray();
        QTest::newRow("an empty folder") << "folder" << QByteArray();
        QTest::newRow("a link to a file") << "link" << QByteArray();
        QTest::newRow("a link to nowhere") << "dangling" << QByteArray();
        QTest::newRow("a FIFO") << "fifo" << QByteArray();
        QTest::newRow("a link to a FIFO") << "fifolink" << QByteArray();
        QTest::newRow("unreadable") << "unreadable" << QByteArray();
        QTest::newRow("held, unreadable") << "heldunreadable"
                                          << QByteArray("KVORDOSE|KVORDOSE is already running in <folder>.");
        QTest::newRow("a folder with files")
            << "fullfolder"
            << QByteArray("KVORDOSE|KVORDOSE cannot start: its lock file is damaged.\r\n<lock>: Directory not empty");
    }
    void lockFileThatNoOneHolds()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, said);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString lock = dir.filePath("KVORDOSE.LCK");
        const QString target = elsewhere.filePath("precious.txt");
        write(target, "not a lock");
        const auto age = [&lock] {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        };
        RunningCopy holder;
        if (kind == "empty") {
            write(lock, "");
            age();
        } else if (kind == "newborn") {
            write(lock, "");
        } else if (kind == "garbage") {
            write(lock, QByteArray("\x7f\x00\xff garbage\nnot a number\n", 22));
        } else if (kind == "foreign") {
            // This test is alive and is the program the file names, but holds nothing.
            write(lock, QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                            QCoreApplication::applicationName().toUtf8() + "\n" +
                            QSysInfo::machineHostName().toUtf8() + "\n");
        } else if (kind == "otherhost") {
            write(lock, "1\nKVORDOSE2\nsome-other-host\n");
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.LCK"));
        } else if (kind == "fullfolder") {
            QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.LCK"));
            write(QDir(lock).filePath("inside"), "x");
        } else if (kind == "link") {
            QVERIFY(QFile::link(target, lock));
        } else if (kind == "fifo") {
            // Opened to be read, it would hold the start for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        } else if (kind == "fifolink") {
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("a-fifo")).constData(), 0600), 0);
            QVERIFY(QFile::link(dir.filePath("a-fifo"), lock));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(elsewhere.filePath("nothing"), lock));
        } else if (kind == "unreadable" || kind == "heldunreadable") {
            if (kind == "unreadable") {
                write(lock, "12345\nKVORDOSE2\nhost\n");
            } else {
                QVERIFY(startProbe(holder, dir.path()));
            }
            QVERIFY(QFile::setPermissions(lock, {}));
            // The other user may work in the folder but not read this file.
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        }

        RunningCopy next;
        if (kind.contains("unreadable")) {
            QVERIFY(startAsOtherUser(next, dir.path()));
        } else {
            QVERIFY(next.start(FOLDER_PROBE, {dir.path()}));
        }
        QVERIFY(next.process.waitForReadyRead(10000));
        if (said.isEmpty()) {
            QCOMPARE(next.process.readLine(), QByteArray("started\n"));
            // The lock is this copy's own now, a plain file, and nothing it led to was touched.
            QVERIFY(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
            QVERIFY(QFileInfo(lock).size() > 0);
            int code = 0;
            refusedProbe(dir.path(), &code);
            QCOMPARE(code, 3);
        } else {
            QVERIFY(next.process.waitForFinished(10000));
            QCOMPARE(next.process.exitCode(), 3);
            const QByteArray expected =
                QByteArray(said)
                    .replace("<folder>", QDir::toNativeSeparators(dir.path()).toLocal8Bit())
                    .replace("<lock>", QDir::toNativeSeparators(lock).toLocal8Bit());
            QCOMPARE(next.process.readAllStandardOutput(), expected + "\n");
            QVERIFY(QFileInfo::exists(lock));
        }
        QCOMPARE(snapshot(elsewhere.path()).value("precious.txt"), QByteArray("not a lock"));
    }

    void copiesOnDifferentFoldersRunSideBySide()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        RunningCopy first;
        RunningCopy second;
        QVERIFY(startProbe(first, one.path()));
        QVERIFY(startProbe(second, two.path()));
        // Another spelling of the same folder is the same folder.
        int code = 0;
        refusedProbe(one.path() + "/./", &code);
        QCOMPARE(code, 3);
    }

    // The program itself takes the lock at start, before its first window.
    void theProgramHoldsItsFolder()
    {
        QTemporaryDir dir;
        QTemporaryDir home;
        const QString program = dir.filePath("KVORDOSE2");
        QVERIFY(QFile::copy(QDir(KVOR_APP_DIR).filePath("KVORDOSE2"), program));
        RunningCopy running;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path());
        env.insert("HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        running.process.setProcessEnvironment(env);
        QVERIFY(running.start(program, {}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("KVORDOSE.INI")), 10000);
        QVERIFY(QFile::exists(dir.filePath("KVORDOSE.LCK")));
        int code = 0;
        refusedProbe(dir.path(), &code);
        QCOMPARE(code, 3);
    }
};

QTEST_GUILESS_MAIN(TestSingleCopy)
#include "test_singlecopy.moc"
