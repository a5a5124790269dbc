#include "common/messagebox.h"
#include "request/batch.h"
#include "run/engine.h"
#include "run/runcycle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using kvor::BatchModel;
using kvor::MessageBox;
using kvor::RunCycle;

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void installEngine(const QString& dir, const char* engine)
{
    const QString target = QDir(dir).filePath("libreadcd.so");
    QFile::remove(target);
    QVERIFY(QFile::copy(QString::fromLatin1(engine), target));
}

QStringList names(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class TestRunCycle : public QObject
{
    Q_OBJECT
    QString m_startDir;
private slots:
    void initTestCase() { m_startDir = QDir::currentPath(); }
    void init() { MessageBox::reset(); }
    void cleanup() { QDir::setCurrent(m_startDir); }

    void emptyBatchTouchesNothing()
    {
        QTemporaryDir dir;
        write(dir.filePath("KVORDOSE.OUT"), "old");
        BatchModel batch;
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("The Batch File is Empty !"));
        QCOMPARE(shown[0].title, QString("Error"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
        QCOMPARE(readAll(dir.filePath("KVORDOSE.OUT")), QByteArray("old"));
        QCOMPARE(names(dir.path()), QStringList{"KVORDOSE.OUT"});
        QVERIFY(!run.timer2()->isActive());
        QCOMPARE(run.pointer(), RunCycle::Pointer::Default);
    }

    void inputFileHoldsTheLinesExactly()
    {
        QTemporaryDir dir;
        BatchModel batch;
        batch.append("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL", "a");
        batch.append(" leading blank kept", "b");
        batch.append("I-131 NINHL INGT ENVI AGE(A) FIVE UNIT(GY) PART", "c");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QCOMPARE(readAll(dir.filePath("KVORDOSE.IN")),
                 QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL\r\n leading blank kept\r\n"
                            "I-131 NINHL INGT ENVI AGE(A) FIVE UNIT(GY) PART\r\n"));
        QCOMPARE(run.status(), QString("Idle"));
        QCOMPARE(run.pointer(), RunCycle::Pointer::Busy);
        QVERIFY(run.timer2()->isActive());
        QCOMPARE(run.timer2()->interval(), 300);

        // A smaller second batch truncates the file.
        batch.replace({"H-3 NINHL INGT ENVI AGE(A) TEN UNIT(SV) FULL"}, {"x"});
        run.butRunFortran_Click();
        QCOMPARE(readAll(dir.filePath("KVORDOSE.IN")),
                 QByteArray("H-3 NINHL INGT ENVI AGE(A) TEN UNIT(SV) FULL\r\n"));
    }

    void staleResultsInAnyCaseAreDeletedFirst()
    {
        QTemporaryDir dir;
        write(dir.filePath("kvordose.out"), "stale");
        write(dir.filePath("Kvordose.In"), "stale input");
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QCOMPARE(names(dir.path()), QStringList{"KVORDOSE.IN"});
    }

    void finishedRun()
    {
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_RESULTS);
        BatchModel batch;
        batch.append("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        int viewerLoads = 0;
        int viewerCloses = 0;
        run.loadViewer = [&] {
            ++viewerLoads;
            QVERIFY(QFile::exists(QDir(dir.path()).filePath("KVORDOSE.OUT")));
        };
        run.closeViewer = [&] { ++viewerCloses; };
        QSignalSpy statuses(&run, &RunCycle::statusChanged);
        run.butRunFortran_Click();
        QCOMPARE(viewerCloses, 1);
        QTest::qWait(100);
        QCOMPARE(run.status(), QString("Idle")); // the engine is not called before 300 ms
        QVERIFY(!QFile::exists(dir.filePath("seen.in")));
        QTRY_COMPARE_WITH_TIMEOUT(run.status(), QString("Finished"), 5000);
        QCOMPARE(viewerLoads, 1);
        QCOMPARE(run.pointer(), RunCycle::Pointer::Arrow);
        QVERIFY(!run.timer1()->isActive() && !run.timer2()->isActive());
        QCOMPARE(readAll(dir.filePath("seen.in")),
                 QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL\r\n"));
        QCOMPARE(names(dir.path()), (QStringList{"KVORDOSE.OUT", "libreadcd.so", "seen.in"}));
        // Straight from Idle to Finished: the first poll already finds the results.
        for (const auto& s : statuses) {
            QVERIFY(s.at(0).toString() != "Running");
        }
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    }

    // An engine that returns without results says so instead of leaving "Running" for ever.
    void engineWithoutResultsSaysSoAndAnotherEngineFinishes()
    {
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_SILENT);
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        QCOMPARE(MessageBox::shown().at(0).text,
                 QString("The dose engine finished without writing results.\r\n\r\nno errors"));
        QCOMPARE(MessageBox::shown().at(0).title, QString("Error"));
        QCOMPARE(run.status(), QString("Idle"));
        QCOMPARE(run.pointer(), RunCycle::Pointer::Arrow);
        QVERIFY(!run.timer1()->isActive() && !run.timer2()->isActive());
        QCOMPARE(names(dir.path()), (QStringList{"KVORDOSE.IN", "libreadcd.so", "seen.in"}));
        MessageBox::reset();

        // The next Run, with another engine dropped in, finishes as usual.
        installEngine(dir.path(), ENGINE_RESULTS);
        run.butRunFortran_Click();
        QTRY_COMPARE_WITH_TIMEOUT(run.status(), QString("Finished"), 5000);
        QVERIFY(!run.timer1()->isActive());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Each failing engine ends only its own process: the run reports it in words and
    // goes back to "Idle" with the batch as it was and no partial results left.
    void failingEngineLeavesTheProgramRunning_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("segmentation fault")
            << QString(ENGINE_SEGFAULT) << false << "The dose engine stopped unexpectedly (signal 11).";
        QTest::newRow("abort") << QString(ENGINE_ABORT) << false
                               << "The dose engine stopped unexpectedly (signal 6).";
        QTest::newRow("exit(3)") << QString(ENGINE_EXIT) << false
                                 << "The dose engine stopped unexpectedly (exit code 3).";
        QTest::newRow("never returns, cancelled")
            << QString(ENGINE_HANG) << true << "The dose engine was stopped.";
    }
    void failingEngineLeavesTheProgramRunning()
    {
        QFETCH(QString, engine);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        QTemporaryDir dir;
        installEngine(dir.path(), qPrintable(engine));
        BatchModel batch;
        batch.append("Co-60 INHL", "Cobalt");
        batch.append("I-131 INGT", "Iodine");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        QSignalSpy running(&run, &RunCycle::engineRunningChanged);
        QSignalSpy cancellable(&run, &RunCycle::cancelAvailableChanged);
        run.butRunFortran_Click();
        QVERIFY(running.wait(2000));
        QCOMPARE(running.at(0).at(0).toBool(), true);
        QVERIFY(run.engineRunning());
        QVERIFY(!run.cancelAvailable());
        if (cancel) {
            QVERIFY(cancellable.wait(RunCycle::kCancelDelayMs + 2000));
            QVERIFY(run.cancelAvailable());
            QVERIFY(run.engineRunning());
            run.butRunFortran_Click(); // ignored while the engine runs
            QVERIFY(MessageBox::shown().isEmpty());
            run.cancelEngine();
        }
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        QCOMPARE(MessageBox::shown().at(0).text, message);
        QCOMPARE(MessageBox::shown().at(0).title, QString("Error"));
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        QVERIFY(!run.engineRunning());
        QCOMPARE(running.last().at(0).toBool(), false);
        QCOMPARE(run.status(), QString("Idle"));
        QCOMPARE(run.pointer(), RunCycle::Pointer::Arrow);
        QVERIFY(!run.timer1()->isActive() && !run.timer2()->isActive());
        QCOMPARE(batch.commandLines(), (QStringList{"Co-60 INHL", "I-131 INGT"}));
        QCOMPARE(batch.viewerLines(), (QStringList{"Cobalt", "Iodine"}));
        QCOMPARE(names(dir.path()), (QStringList{"KVORDOSE.IN", "libreadcd.so", "seen.in"}));
        QTest::qWait(20);
        QCOMPARE(run.status(), QString("Idle")); // no poll left behind
    }

    void engineThatCannotBeLoaded_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("no library") << QString();
        QTest::newRow("no entry") << QString(ENGINE_NOENTRY);
        QTest::newRow("not a library") << QString("garbage");
    }
    void engineThatCannotBeLoaded()
    {
        QFETCH(QString, engine);
        QTemporaryDir dir;
        if (engine == "garbage") {
            write(dir.filePath("libreadcd.so"), "this is not a library");
        } else if (!engine.isEmpty()) {
            installEngine(dir.path(), qPrintable(engine));
        }
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        // The fixed first line, then which file and why, in the system's words.
        const QString text = MessageBox::shown().at(0).text;
        QVERIFY2(text.startsWith("The dose engine could not be loaded.\r\n"), qPrintable(text));
        QVERIFY2(text.contains(dir.filePath("libreadcd.so")), qPrintable(text));
        QCOMPARE(MessageBox::shown().at(0).title, QString("Error"));
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        QCOMPARE(run.status(), QString("Idle"));
        QCOMPARE(run.pointer(), RunCycle::Pointer::Arrow);
        QVERIFY(!run.timer1()->isActive() && !run.timer2()->isActive());
    }

    void inputFileThatCannotBeWrittenStopsTheRun()
    {
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_RESULTS);
        QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.IN")); // a folder where the file must go
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The engine input file could not be written.\r\n") +
                                                     dir.filePath("KVORDOSE.IN") + ": Is a directory");
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        QCOMPARE(run.status(), QString("Idle"));
        QCOMPARE(run.pointer(), RunCycle::Pointer::Arrow);
        QVERIFY(!run.timer2()->isActive());
        QTest::qWait(400);
        QVERIFY(!QFile::exists(dir.filePath("seen.in"))); // the engine was not called
    }

    // A failed write after an engine that wrote no results leaves nothing ticking.
    void failedWriteAfterAnEngineWithoutResults()
    {
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_SILENT);
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        MessageBox::reset();
        QVERIFY(QFile::remove(dir.filePath("KVORDOSE.IN")));
        QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.IN"));
        run.butRunFortran_Click();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The engine input file could not be written.\r\n") +
                                                     dir.filePath("KVORDOSE.IN") + ": Is a directory");
        QVERIFY(!run.timer1()->isActive() && !run.timer2()->isActive());
        QTest::qWait(50);
        QCOMPARE(run.status(), QString("Idle"));
        QCOMPARE(run.pointer(), RunCycle::Pointer::Arrow);
    }

    // The engine is exactly the library in the folder: copies in the folders a
    // library search would try first are never loaded.
    void onlyTheLibraryInTheFolderRuns()
    {
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_RESULTS);
        for (const char* sub :
             {"haswell", "x86_64", "tls", "glibc-hwcaps/x86-64-v2", "glibc-hwcaps/x86-64-v3"}) {
            QVERIFY(QDir(dir.path()).mkpath(sub));
            QVERIFY(QFile::copy(ENGINE_SEGFAULT, QDir(dir.filePath(sub)).filePath("libreadcd.so")));
        }
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QTRY_COMPARE_WITH_TIMEOUT(run.status(), QString("Finished"), 5000);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // A FIFO in the input file's place is not written through (nor waited on).
    void fifoAsTheInputFileStopsTheRun()
    {
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_RESULTS);
        QVERIFY(mkfifo(QFile::encodeName(dir.filePath("KVORDOSE.IN")).constData(), 0644) == 0);
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(ENGINE_HOST);
        run.butRunFortran_Click();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The engine input file could not be written.\r\n") +
                                                     dir.filePath("KVORDOSE.IN") + ": not a regular file");
        QVERIFY(!run.timer2()->isActive());
        QVERIFY(!QFileInfo(dir.filePath("KVORDOSE.IN")).isFile());
    }

    void missingHostIsAnEngineThatCannotBeLoaded()
    {
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_RESULTS);
        BatchModel batch;
        batch.append("Co-60", "Cobalt");
        RunCycle run(dir.path(), batch);
        run.setHostPath(dir.filePath("no-such-host"));
        run.butRunFortran_Click();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        const QString text = MessageBox::shown().at(0).text;
        QVERIFY2(text.startsWith("The dose engine could not be loaded.\r\n"), qPrintable(text));
        QVERIFY2(text.contains(dir.filePath("no-such-host")), qPrintable(text));
        QVERIFY(!run.engineRunning());
        QCOMPARE(run.status(), QString("Idle"));
        QCOMPARE(run.pointer(), RunCycle::Pointer::Arrow);
    }
};

QTEST_GUILESS_MAIN(TestRunCycle)
#include "test_runcycle.moc"
