// One copy of the program per application folder.
#include "common/folderlock.h"
#include "common/messagebox.h"
#include "request/batch.h"
#include "store/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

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
        QVERIFY(store.ReadSettingsFile());
        BatchModel batch;
        batch.append("H-3 INGT", "Hydrogen (H-3), Ingestion");
        QVERIFY(!store.SaveCurrentBatch("mine", batch));
        QCOMPARE(MessageBox::takeShown().at(0).text, QString("Could not overwrite the KVORDOSE.INI file"));
        QCOMPARE(snapshot(dir.path()).value("KVORDOSE.INI"), kSettings);

        // A copy that ends normally releases the folder.
        first.process.closeWriteChannel();
        QVERIFY(first.process.waitForFinished(5000));
        QCOMPARE(first.process.exitCode(), 0);
        QVERIFY(!QFile::exists(dir.filePath("KVORDOSE.LCK")));
        QVERIFY(store.SaveCurrentBatch("mine", batch));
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
