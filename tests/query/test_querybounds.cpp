// kvordose-query under a limit of memory (ulimit -v) and of time: what a
// script meets when it feeds the query a huge batch, asks for a huge answer
// or meets an engine that talks or waits without end.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kQuery = QStringLiteral(KVOR_APP_DIR "/kvordose-query");

// The address space a run may take, in KB: Qt's libraries and the engine's
// table well inside, a copy of an answer or an engine's output of a
// gigabyte far outside.
constexpr int kMemoryLimitKb = 1'200'000;

struct Ran
{
    int exitCode = -1;
    QString err;
};

// `program` run under the memory limit through the shell, its answer thrown
// away, its standard input from `input` when given.
Ran runLimited(const QString& program, const QStringList& arguments, const QString& input = QString(),
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    if (!input.isEmpty()) {
        p.setStandardInputFile(input);
    }
    p.start(QStringLiteral("/bin/sh"),
            QStringList{"-c", QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(kMemoryLimitKb), program} +
                arguments);
    Ran r;
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A copy of the program beside an engine of the tests' own.
QString besideEngine(const QTemporaryDir& dir, const QString& engine)
{
    QFile::copy(kQuery, dir.filePath("kvordose-query"));
    QFile::copy(QStringLiteral(KVOR_APP_DIR "/readcd-host"), dir.filePath("readcd-host"));
    QFile::copy(engine, dir.filePath("libreadcd.so"));
    QFile::setPermissions(dir.filePath("kvordose-query"), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(dir.filePath("readcd-host"), QFile::ReadOwner | QFile::ExeOwner);
    return dir.filePath("kvordose-query");
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

class TestQueryBounds : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The sanitizers reserve terabytes of address space: no limit fits.
        if (sanitized()) {
            QSKIP("a limit of address space does not fit a sanitized build");
        }
    }

    // An engine that writes a gigabyte to its error output and fails: its
    // last words are quoted, the rest counted, in little memory.
    void aGigabyteOfEngineErrorOutput()
    {
        QTemporaryDir dir;
        const Ran ran = runLimited(besideEngine(dir, QStringLiteral(ENGINE_NOISY_GB)), {"Cs-137", "--worker", "--ingestion"});
        QCOMPARE(ran.exitCode, 3);
        QVERIFY2(ran.err.contains("last words"), qPrintable(ran.err.left(2000)));
        QVERIFY2(ran.err.contains("bytes of the engine's error output before these lines were not kept"),
                 qPrintable(ran.err.left(2000)));
    }

    // A batch of 50 MB of one-letter lines is no batch: refused on reading,
    // in words, long before memory runs out.
    void aHugeBatchIsRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("saying");
        QTest::newRow("50 MB of one-letter lines") << QByteArray("x\n") << 25'000'000 << "more than 100000 command lines";
        QTest::newRow("one line of 50 MB") << QByteArray(50'000'000, 'x') << 1 << "longer than 4096 characters";
    }
    void aHugeBatchIsRefused()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, lines);
        QFETCH(QString, saying);
        QTemporaryDir dir;
        QFile batch(dir.filePath("batch.in"));
        QVERIFY(batch.open(QIODevice::WriteOnly));
        const QByteArray block = line.repeated(std::max(1, std::min(lines, 1 << 16)));
        for (int written = 0; written < lines; written += int(block.size() / line.size())) {
            batch.write(block);
        }
        batch.close();
        const Ran fromFile = runLimited(kQuery, {"--batch", batch.fileName(), "--format", "json"});
        QCOMPARE(fromFile.exitCode, 2);
        QVERIFY2(fromFile.err.contains(saying), qPrintable(fromFile.err));
        // The same through standard input.
        const Ran fromInput = runLimited(kQuery, {"--batch", "-", "--format", "json"}, batch.fileName());
        QCOMPARE(fromInput.exitCode, 2);
        QVERIFY2(fromInput.err.contains(saying), qPrintable(fromInput.err));
    }

    // The largest batch the main window builds (about 20,000 sets) answered
    // as JSON and as a table is written as it is read.
    void theLargestBatchAsJson_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("json") << "json";
        QTest::newRow("table") << "table";
    }
    void theLargestBatchAsJson()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        QFile catalogue(QStringLiteral(KVOR_CATALOGUE));
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        QFile batch(dir.filePath("batch.in"));
        QVERIFY(batch.open(QIODevice::WriteOnly));
        int lines = 0;
        while (lines < 255 && !catalogue.atEnd()) {
            const QList<QByteArray> f = catalogue.readLine().trimmed().split(',');
            if (f.size() == 5) {
                batch.write(f[2] + '-' + f[3] + " INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) TEN UNIT(SV) FULL\r\n");
                ++lines;
            }
        }
        batch.close();
        QCOMPARE(lines, 255);
        const Ran ran = runLimited(kQuery, {"--batch", batch.fileName(), "--format", format});
        QVERIFY2(ran.exitCode == 0 || ran.exitCode == 1, qPrintable(ran.err.left(2000)));
    }

    // A temporary folder that takes no more than a few kilobytes (a full
    // disk, as far as the engine's results are concerned): the answer says
    // that the results could not be written and the system's reason, on the
    // set and on standard error, never a silent exit.
    void aFullTemporaryFolderIsSaid()
    {
        QTemporaryDir tmp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        // Writes past the limit fail with "File too large" instead of ending the writer.
        p.start(QStringLiteral("/bin/sh"),
                QStringList{"-c", QStringLiteral("trap '' XFSZ; ulimit -f 4 && exec \"$0\" \"$@\""), kQuery,
                            "Cs-137", "--worker", "--ingestion"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(p.exitCode() >= 1 && p.exitCode() <= 3, qPrintable(err));
        QVERIFY2(err.contains("could not be written") && err.contains("File too large"), qPrintable(err));
    }

    // An engine that never ends is ended after the time limit, in words.
    void anEngineThatHangsIsEnded()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KVORDOSE_QUERY_TIME_LIMIT", "2");
        const Ran ran = runLimited(besideEngine(dir, QStringLiteral(ENGINE_HANG)), {"Cs-137", "--worker", "--ingestion"},
                                   QString(), env);
        QCOMPARE(ran.exitCode, 3);
        QVERIFY2(ran.err.contains("did not finish within 2 seconds"), qPrintable(ran.err));
    }
};

QTEST_GUILESS_MAIN(TestQueryBounds)
#include "test_querybounds.moc"
