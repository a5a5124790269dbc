/*
 * Tests of RunCycle, each built on a RunRig: a temporary folder, a batch model, a run cycle that
 * starts the engine host at ENGINE_HOST, and a window object that parents the error boxes. A test
 * fills the batch, calls runBatch() and then checks the state, the busy flag, both timers, the
 * boxes MessageBox recorded and the exact folder listing. Test engines are prebuilt libraries (the
 * ENGINE_* paths) copied into the folder as libreadcd.so. The /proc helpers check on forked
 * children and on memory use. init() clears recorded boxes, and cleanup() restores the working
 * directory, which a run changes to the rig's folder.
 */
#include "common/messagebox.h"
#include "request/batch.h"
#include "run/engine.h"
#include "run/runcycle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>

using kvor::BatchModel;
using kvor::MessageBox;
using kvor::RunCycle;

namespace {
// Gives "<missing>" for a file that cannot be opened, so a failed comparison prints a readable
// value instead of matching an empty expectation.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY in this void helper returns only from the helper; the failure is still recorded against
// the running test.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The old file is removed first because QFile::copy does not overwrite, and a test may swap
// engines in the same folder between runs.
void installEngine(const QString& dir, const char* engine)
{
    const QString target = QDir(dir).filePath("libreadcd.so");
    QFile::remove(target);
    QVERIFY(QFile::copy(QString::fromLatin1(engine), target));
}

// Files and folders sorted by name, so a test compares the whole folder and any leftover, such as
// a partial KVORDOSE.OUT, shows up.
QStringList names(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether the process has ended (or is a zombie that no one has collected).
bool processGone(qint64 pid)
{
    // A missing stat file means the process is gone. The state letter follows ") " after the
    // command name. The last ')' is used because a name may itself hold one: in "7 (a)b) Z 1", the
    // letter after the last ')' plus one space is Z.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    return name < 0 || text.mid(name + 2, 1) == "Z";
}

// The process the test engine forked, once it is about its work.
qint64 forkedChild(const QString& dir)
{
    // Returns 0 until child.pid exists; the fake engine writes child.pid.new and renames it, so a
    // file that is seen is complete.
    QFile file(QDir(dir).filePath("child.pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// The peak of this process's resident memory since the last reset, in bytes.
qint64 residentPeak()
{
    // VmHWM is reported in kB: "VmHWM:   51200 kB" becomes "51200" after the label is cut, trimmed
    // and split, then 51200 × 1024 = 52428800 bytes. Returns -1 if the file or the line is
    // missing.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').at(0).toLongLong() * 1024;
        }
    }
    return -1;
}

bool resetResidentPeak()
{
    // Writing "5" to clear_refs resets the peak resident size on Linux; false if the file cannot
    // be opened or the byte is not written.
    QFile refs("/proc/self/clear_refs");
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A run cycle on a folder of its own, run by the engine host, whose failures
// are shown as the main window shows them: through the facade, parented to
// the window.
struct RunRig
{
    // Members are built in declaration order, so dir and batch exist before run takes them, and
    // destroyed in reverse, so window, and with it this connection, goes before run.
    explicit RunRig(const char* engine = nullptr)
    {
        // Without an engine the folder holds no library, which the empty-batch and
        // cannot-be-loaded tests rely on.
        if (engine) {
            installEngine(dir.path(), engine);
        }
        run.setHostPath(ENGINE_HOST);
        // The window is the connection's context, so the lambda runs only while the window exists;
        // each message is recorded and then shown as the main window would show it.
        QObject::connect(&run, &RunCycle::runFailed, &window, [this](const QString& message) {
            failures.append(message);
            MessageBox::error(message, &window);
        });
    }

    QTemporaryDir dir;
    BatchModel batch;
    // Needs dir declared above it, or it would be given the path of a folder not yet made.
    RunCycle run{dir.path(), batch};
    QObject window;
    QStringList failures;
};
} // namespace

class TestRunCycle : public QObject
{
    Q_OBJECT
    QString m_startDir;
private slots:
    // A run that reaches the engine leaves the working directory in the rig's folder, which is
    // deleted with the rig, so each test ends by going back here.
    void initTestCase() { m_startDir = QDir::currentPath(); }
    // Boxes are recorded across tests, so each test starts from none and counts only its own.
    void init() { MessageBox::reset(); }
    void cleanup() { QDir::setCurrent(m_startDir); }

    // An empty batch is refused at once: one box, an old results file untouched, no input file
    // written and no engine call scheduled.
    void emptyBatchTouchesNothing()
    {
        RunRig rig;
        // Binds the rig's five public members in declaration order; the names are references into
        // the rig.
        auto& [dir, batch, run, window, failures] = rig;
        write(dir.filePath("KVORDOSE.OUT"), "old");
        run.runBatch();
        QCOMPARE(failures, QStringList{"The Batch File is Empty !"});
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("The Batch File is Empty !"));
        QCOMPARE(shown[0].title, QString("Error"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
        QCOMPARE(shown[0].parent.data(), &window);
        QCOMPARE(readAll(dir.filePath("KVORDOSE.OUT")), QByteArray("old"));
        QCOMPARE(names(dir.path()), QStringList{"KVORDOSE.OUT"});
        QVERIFY(!run.engineTimer()->isActive());
        QVERIFY(!run.busy());
    }

    // Run judges the batch by the lines it writes: those that hold a command
    // line (a stored batch damaged by hand can hold a line without one).
    void runJudgesByTheLinesItWrites()
    {
        RunRig rig;
        auto& [dir, batch, run, window, failures] = rig;
        // The first list (command lines) is empty and only a viewer line is given, so there is
        // nothing to write.
        batch.replace({}, {"a viewer line without its command"});
        run.runBatch();
        QCOMPARE(failures, QStringList{"The Batch File is Empty !"});
        QVERIFY(!QFile::exists(dir.filePath("KVORDOSE.IN")));
        QVERIFY(!run.busy());

        failures.clear();
        // One command line with two viewer lines: only the command line reaches the input file,
        // ended by CRLF.
        batch.replace({"H-3 NINHL INGT ENVI AGE(A) TEN UNIT(SV) FULL"}, {"x", "y"});
        run.runBatch();
        QVERIFY(failures.isEmpty());
        QCOMPARE(readAll(dir.filePath("KVORDOSE.IN")), QByteArray("H-3 NINHL INGT ENVI AGE(A) TEN UNIT(SV) FULL\r\n"));
    }

    // Each command line is written as given, leading blanks included, with CRLF after each.
    void inputFileHoldsTheLinesExactly()
    {
        RunRig rig;
        auto& [dir, batch, run, window, failures] = rig;
        batch.append("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL", "a");
        batch.append(" leading blank kept", "b");
        batch.append("I-131 NINHL INGT ENVI AGE(A) FIVE UNIT(GY) PART", "c");
        run.runBatch();
        QCOMPARE(readAll(dir.filePath("KVORDOSE.IN")),
                 QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL\r\n leading blank kept\r\n"
                            "I-131 NINHL INGT ENVI AGE(A) FIVE UNIT(GY) PART\r\n"));
        // After runBatch the cycle is still Idle but busy: the engine call waits on a 300 ms
        // single timer.
        QCOMPARE(run.state(), RunCycle::State::Idle);
        QVERIFY(run.busy());
        QVERIFY(run.engineTimer()->isActive());
        QCOMPARE(run.engineTimer()->interval(), 300);

        // A smaller second batch truncates the file.
        batch.replace({"H-3 NINHL INGT ENVI AGE(A) TEN UNIT(SV) FULL"}, {"x"});
        run.runBatch();
        QCOMPARE(readAll(dir.filePath("KVORDOSE.IN")),
                 QByteArray("H-3 NINHL INGT ENVI AGE(A) TEN UNIT(SV) FULL\r\n"));
    }

    // Old results and input files are removed whatever their letter case, leaving only the freshly
    // written KVORDOSE.IN; no engine is installed, so nothing else appears.
    void staleResultsInAnyCaseAreDeletedFirst()
    {
        RunRig rig;
        auto& [dir, batch, run, window, failures] = rig;
        write(dir.filePath("kvordose.out"), "stale");
        write(dir.filePath("Kvordose.In"), "stale input");
        batch.append("Co-60", "Cobalt");
        run.runBatch();
        QCOMPARE(names(dir.path()), QStringList{"KVORDOSE.IN"});
    }

    void finishedRun()
    {
        RunRig rig(ENGINE_RESULTS);
        auto& [dir, batch, run, window, failures] = rig;
        batch.append("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL", "Cobalt");
        int viewerLoads = 0;
        int viewerCloses = 0;
        // The check inside the handler shows that the results file already exists when
        // resultsReady is emitted.
        connect(&run, &RunCycle::resultsReady, this, [&] {
            ++viewerLoads;
            QVERIFY(QFile::exists(QDir(dir.path()).filePath("KVORDOSE.OUT")));
        });
        connect(&run, &RunCycle::runStarting, this, [&] { ++viewerCloses; });
        QSignalSpy states(&run, &RunCycle::stateChanged);
        run.runBatch();
        // runStarting is emitted synchronously from runBatch, before any timer fires.
        QCOMPARE(viewerCloses, 1);
        QTest::qWait(100);
        QCOMPARE(run.state(), RunCycle::State::Idle); // the engine is not called before 300 ms
        // seen.in is written by the fake engine, so its absence at 100 ms shows the engine has not
        // yet been called.
        QVERIFY(!QFile::exists(dir.filePath("seen.in")));
        QTRY_COMPARE_WITH_TIMEOUT(run.state(), RunCycle::State::Finished, 5000);
        QCOMPARE(viewerLoads, 1);
        QVERIFY(!run.busy());
        QVERIFY(!run.pollTimer()->isActive() && !run.engineTimer()->isActive());
        QCOMPARE(readAll(dir.filePath("seen.in")),
                 QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL\r\n"));
        // The input file is gone once a run finishes; only the results, the library and the
        // engine's copy remain.
        QCOMPARE(names(dir.path()), (QStringList{"KVORDOSE.OUT", "libreadcd.so", "seen.in"}));
        // Straight from Idle to Finished: the first poll already finds the results.
        for (const auto& s : states) {
            QVERIFY(s.at(0).value<RunCycle::State>() != RunCycle::State::Running);
        }
        // canonicalPath because the temporary folder's path may pass through symbolic links that
        // the current path resolves.
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    }

    // An engine that returns without results says so instead of leaving "Running" for ever.
    void engineWithoutResultsSaysSoAndAnotherEngineFinishes()
    {
        // The silent engine writes KVORDOSE.ERR but no results; the box shows that file's text
        // after a blank line, without its trailing line end.
        RunRig rig(ENGINE_SILENT);
        auto& [dir, batch, run, window, failures] = rig;
        batch.append("Co-60", "Cobalt");
        run.runBatch();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        QCOMPARE(MessageBox::shown().at(0).text,
                 QString("The dose engine finished without writing results.\r\n\r\nno errors"));
        QCOMPARE(MessageBox::shown().at(0).title, QString("Error"));
        QCOMPARE(run.state(), RunCycle::State::Idle);
        QVERIFY(!run.busy());
        QVERIFY(!run.pollTimer()->isActive() && !run.engineTimer()->isActive());
        // Unlike a finished run, this one keeps KVORDOSE.IN.
        QCOMPARE(names(dir.path()), (QStringList{"KVORDOSE.IN", "libreadcd.so", "seen.in"}));
        // Clears the first box so the check after the second run sees only that run's boxes.
        MessageBox::reset();

        // The next Run, with another engine dropped in, finishes as usual.
        installEngine(dir.path(), ENGINE_RESULTS);
        run.runBatch();
        QTRY_COMPARE_WITH_TIMEOUT(run.state(), RunCycle::State::Finished, 5000);
        QVERIFY(!run.pollTimer()->isActive());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Each failing engine ends only its own process: the run reports it in words and
    // goes back to "Idle" with the batch as it was and no partial results left.
    void failingEngineLeavesTheProgramRunning_data()
    {
        // On Linux signal 11 is SIGSEGV and 6 is SIGABRT; the exit row's engine calls exit(3). The
        // hanging engine is only ended by cancelling.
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
        RunRig rig(qPrintable(engine));
        auto& [dir, batch, run, window, failures] = rig;
        batch.append("Co-60 INHL", "Cobalt");
        batch.append("I-131 INGT", "Iodine");
        // Spies are attached before runBatch so the first change of either flag is caught.
        QSignalSpy running(&run, &RunCycle::engineRunningChanged);
        QSignalSpy cancellable(&run, &RunCycle::cancelAvailableChanged);
        run.runBatch();
        // engineRunning turns true within 2 s, and cancelling is not offered straight away but
        // only after kCancelDelayMs.
        QVERIFY(running.wait(2000));
        QCOMPARE(running.at(0).at(0).toBool(), true);
        QVERIFY(run.engineRunning());
        QVERIFY(!run.cancelAvailable());
        if (cancel) {
            QVERIFY(cancellable.wait(RunCycle::kCancelDelayMs + 2000));
            QVERIFY(run.cancelAvailable());
            QVERIFY(run.engineRunning());
            // A second Run while the engine runs must neither start anything nor show a box.
            run.runBatch(); // ignored while the engine runs
            QVERIFY(MessageBox::shown().isEmpty());
            run.cancelEngine();
        }
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        QCOMPARE(MessageBox::shown().at(0).text, message);
        QCOMPARE(MessageBox::shown().at(0).title, QString("Error"));
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        QVERIFY(!run.engineRunning());
        QCOMPARE(running.last().at(0).toBool(), false);
        QCOMPARE(run.state(), RunCycle::State::Idle);
        QVERIFY(!run.busy());
        QVERIFY(!run.pollTimer()->isActive() && !run.engineTimer()->isActive());
        // The batch is unchanged after a failure, in both its command lines and its viewer lines.
        QCOMPARE(batch.commandLines(), (QStringList{"Co-60 INHL", "I-131 INGT"}));
        QCOMPARE(batch.viewerLines(), (QStringList{"Cobalt", "Iodine"}));
        // The partial KVORDOSE.OUT the failing engine wrote has been removed.
        QCOMPARE(names(dir.path()), (QStringList{"KVORDOSE.IN", "libreadcd.so", "seen.in"}));
        // If a poll were still pending it would fire during this wait and change the state.
        QTest::qWait(20);
        QCOMPARE(run.state(), RunCycle::State::Idle); // no poll left behind
    }

    // Whatever the engine starts ends with its run, however the run ends; so
    // nothing goes on writing in the folder after the message.
    void engineChildrenEndWithTheRun_data()
    {
        // The end column says how the run ends: "cancel" cancels it, "end" destroys the whole rig
        // as a closing program would, and empty lets it end by itself. An empty message means the
        // run is expected to finish.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << QString(ENGINE_FORK_HANG) << "cancel" << "The dose engine was stopped.";
        QTest::newRow("crashed") << QString(ENGINE_FORK_CRASH) << ""
                                 << "The dose engine stopped unexpectedly (signal 11).";
        QTest::newRow("returned with results") << QString(ENGINE_FORK_RETURN) << "" << "";
        QTest::newRow("the program ends") << QString(ENGINE_FORK_HANG) << "end" << "";
    }
    void engineChildrenEndWithTheRun()
    {
        QFETCH(QString, engine);
        QFETCH(QString, end);
        QFETCH(QString, message);
        // Held by pointer so the "end" row can destroy the run cycle while the engine still runs.
        auto rig = std::make_unique<RunRig>(qPrintable(engine));
        const QString dir = rig->dir.path();
        rig->batch.append("Co-60", "Cobalt");
        rig->run.runBatch();
        // Waits until the forked child has written its number, which the fake engine ensures
        // before it goes on.
        QTRY_VERIFY_WITH_TIMEOUT(forkedChild(dir) > 0, 5000);
        const qint64 child = forkedChild(dir);
        if (end == "end") {
            // Destroying the rig with a hanging engine must also end the engine's child.
            rig.reset();
            QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 5000);
            return;
        }
        if (end == "cancel") {
            QTRY_VERIFY_WITH_TIMEOUT(rig->run.cancelAvailable(), RunCycle::kCancelDelayMs + 2000);
            rig->run.cancelEngine();
        }
        if (message.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(rig->run.state(), RunCycle::State::Finished, 5000);
            QVERIFY(MessageBox::shown().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
            QCOMPARE(MessageBox::shown().at(0).text, message);
        }
        // Once the child has gone, child.out must stop growing: a live child appends a line every
        // 10 ms, so a 100 ms wait would show growth.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 2000);
        const qint64 written = QFileInfo(QDir(dir).filePath("child.out")).size();
        QTest::qWait(100);
        QCOMPARE(QFileInfo(QDir(dir).filePath("child.out")).size(), written);
    }

    // The host ends the engine's whole group when the program that started it
    // goes without a word (killed, crashed).
    void engineChildrenEndWithAProgramThatIsKilled()
    {
        // No RunRig here: the host is started by a shell that takes the program's place.
        QTemporaryDir dir;
        installEngine(dir.path(), ENGINE_FORK_HANG);
        write(dir.filePath("KVORDOSE.IN"), "Co-60\r\n");
        QProcess program;
        program.setWorkingDirectory(dir.path());
        // A stand-in for the program: it starts the host in a session of its own and waits.
        program.start("sh", {"-c", "setsid \"$0\" \"$1\" & wait", ENGINE_HOST,
                             kvor::DoseEngine::libraryPath(dir.path())});
        QVERIFY(program.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(forkedChild(dir.path()) > 0, 5000);
        const qint64 child = forkedChild(dir.path());
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 5000);
    }

    // An engine that writes hundreds of megabytes to its error output: the
    // program keeps its last lines and counts the rest, and stays under 100 MB.
    void errorOutputIsKeptOnlyAtItsEnd()
    {
        RunRig rig(ENGINE_NOISY);
        auto& [dir, batch, run, window, failures] = rig;
        batch.append("Co-60", "Cobalt");
        // Resets the peak so that it covers only this run; the value before is logged for
        // comparison.
        QVERIFY(resetResidentPeak());
        const qint64 before = residentPeak();
        run.runBatch();
        // A long timeout, as the host must relay hundreds of megabytes before the box appears.
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 60000);
        const qint64 peak = residentPeak();

        const qint64 written = 200LL * 1024 * 1024 + qstrlen("last words\n");
        QCOMPARE(run.engineErrorOutput().total(), written);
        // Only the end of the output is held, no more than kKeptBytes, and it still ends with the
        // last line.
        QVERIFY(run.engineErrorOutput().text().size() <= kvor::OutputTail::kKeptBytes);
        QVERIFY(run.engineErrorOutput().text().endsWith("xxx\nlast words\n"));
        const QString text = MessageBox::shown().at(0).text;
        // Each kept line of 1023 'x' is shown cut to 200 'x' followed by "..."; four such lines
        // come before "last words", and the dropped count heads the message.
        const QString cut = QString(200, 'x') + "...";
        QCOMPARE(text, QString("The dose engine stopped unexpectedly (exit code 3).\r\n"
                               "(%1 bytes of the engine's error output before these lines were not kept.)\r\n")
                               .arg(run.engineErrorOutput().dropped()) +
                           QStringList(4, cut).join("\r\n") + "\r\nlast words");
        qInfo("peak resident memory %lld MB, %lld MB before the run", peak >> 20, before >> 20);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer keeps freed blocks resident on purpose (its quarantine).
        QSKIP("memory is not measured under AddressSanitizer");
#endif
        // Less than half the bytes that passed through may ever be resident at once.
        QVERIFY2(peak < 100LL * 1024 * 1024, qPrintable(QString("peak %1 MB").arg(peak >> 20)));
    }

    void engineThatCannotBeLoaded_data()
    {
        QTest::addColumn<QString>("engine");
        // An empty engine installs nothing; "garbage" is a marker for a text file written under
        // the library's name.
        QTest::newRow("no library") << QString();
        QTest::newRow("no entry") << QString(ENGINE_NOENTRY);
        QTest::newRow("not a library") << QString("garbage");
    }
    void engineThatCannotBeLoaded()
    {
        QFETCH(QString, engine);
        RunRig rig;
        auto& [dir, batch, run, window, failures] = rig;
        if (engine == "garbage") {
            write(dir.filePath("libreadcd.so"), "this is not a library");
        } else if (!engine.isEmpty()) {
            installEngine(dir.path(), qPrintable(engine));
        }
        batch.append("Co-60", "Cobalt");
        run.runBatch();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        // The fixed first line, then which file and why, in the system's words.
        const QString text = MessageBox::shown().at(0).text;
        // The message is a fixed first line, then a detail that names the library file.
        QVERIFY2(text.startsWith("The dose engine could not be loaded.\r\n"), qPrintable(text));
        QVERIFY2(text.contains(dir.filePath("libreadcd.so")), qPrintable(text));
        QCOMPARE(MessageBox::shown().at(0).title, QString("Error"));
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        QCOMPARE(run.state(), RunCycle::State::Idle);
        QVERIFY(!run.busy());
        QVERIFY(!run.pollTimer()->isActive() && !run.engineTimer()->isActive());
    }

    void inputFileThatCannotBeWrittenStopsTheRun()
    {
        RunRig rig(ENGINE_RESULTS);
        auto& [dir, batch, run, window, failures] = rig;
        // With a folder at the input file's path, opening it for writing fails, and the system's
        // reason ends the message.
        QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.IN")); // a folder where the file must go
        batch.append("Co-60", "Cobalt");
        run.runBatch();
        // Checked without waiting: the failure is reported from within runBatch.
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The engine input file could not be written.\r\n") +
                                                     dir.filePath("KVORDOSE.IN") + ": Is a directory");
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        QCOMPARE(run.state(), RunCycle::State::Idle);
        QVERIFY(!run.busy());
        QVERIFY(!run.engineTimer()->isActive());
        // The wait is longer than the 300 ms engine delay, so a scheduled call would have written
        // seen.in by now.
        QTest::qWait(400);
        QVERIFY(!QFile::exists(dir.filePath("seen.in"))); // the engine was not called
    }

    // A failed write after an engine that wrote no results leaves nothing ticking.
    void failedWriteAfterAnEngineWithoutResults()
    {
        // The silent engine leaves KVORDOSE.IN behind; it is replaced by a folder so that the
        // second write fails.
        RunRig rig(ENGINE_SILENT);
        auto& [dir, batch, run, window, failures] = rig;
        batch.append("Co-60", "Cobalt");
        run.runBatch();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        MessageBox::reset();
        QVERIFY(QFile::remove(dir.filePath("KVORDOSE.IN")));
        QVERIFY(QDir(dir.path()).mkdir("KVORDOSE.IN"));
        run.runBatch();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The engine input file could not be written.\r\n") +
                                                     dir.filePath("KVORDOSE.IN") + ": Is a directory");
        // Neither the first run's poll nor a new engine call may still be pending.
        QVERIFY(!run.pollTimer()->isActive() && !run.engineTimer()->isActive());
        QTest::qWait(50);
        QCOMPARE(run.state(), RunCycle::State::Idle);
        QVERIFY(!run.busy());
    }

    // The engine is exactly the library in the folder: copies in the folders a
    // library search would try first are never loaded.
    void onlyTheLibraryInTheFolderRuns()
    {
        RunRig rig(ENGINE_RESULTS);
        auto& [dir, batch, run, window, failures] = rig;
        // Each subfolder gets the segfaulting engine; if any were loaded the run would report
        // signal 11 instead of finishing.
        for (const char* sub :
             {"haswell", "x86_64", "tls", "glibc-hwcaps/x86-64-v2", "glibc-hwcaps/x86-64-v3"}) {
            QVERIFY(QDir(dir.path()).mkpath(sub));
            QVERIFY(QFile::copy(ENGINE_SEGFAULT, QDir(dir.filePath(sub)).filePath("libreadcd.so")));
        }
        batch.append("Co-60", "Cobalt");
        run.runBatch();
        QTRY_COMPARE_WITH_TIMEOUT(run.state(), RunCycle::State::Finished, 5000);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // A FIFO in the input file's place is not written through (nor waited on).
    void fifoAsTheInputFileStopsTheRun()
    {
        RunRig rig(ENGINE_RESULTS);
        auto& [dir, batch, run, window, failures] = rig;
        // Opening a FIFO for writing with no reader would block, so the run must refuse it instead
        // of waiting.
        QVERIFY(mkfifo(QFile::encodeName(dir.filePath("KVORDOSE.IN")).constData(), 0644) == 0);
        batch.append("Co-60", "Cobalt");
        run.runBatch();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The engine input file could not be written.\r\n") +
                                                     dir.filePath("KVORDOSE.IN") + ": not a regular file");
        QVERIFY(!run.engineTimer()->isActive());
        // The FIFO is still there; no regular file has taken its place.
        QVERIFY(!QFileInfo(dir.filePath("KVORDOSE.IN")).isFile());
    }

    void missingHostIsAnEngineThatCannotBeLoaded()
    {
        RunRig rig(ENGINE_RESULTS);
        auto& [dir, batch, run, window, failures] = rig;
        batch.append("Co-60", "Cobalt");
        // Set after the rig's constructor, so this path replaces ENGINE_HOST; a missing host is
        // reported like a library that cannot be loaded, naming the host's path.
        run.setHostPath(dir.filePath("no-such-host"));
        run.runBatch();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        const QString text = MessageBox::shown().at(0).text;
        QVERIFY2(text.startsWith("The dose engine could not be loaded.\r\n"), qPrintable(text));
        QVERIFY2(text.contains(dir.filePath("no-such-host")), qPrintable(text));
        QVERIFY(!run.engineRunning());
        QCOMPARE(run.state(), RunCycle::State::Idle);
        QVERIFY(!run.busy());
    }
};

// A core application without GUI, whose event loop drives the run's timers and the signals the
// tests wait on; the window is a plain QObject.
QTEST_GUILESS_MAIN(TestRunCycle)
#include "test_runcycle.moc"
