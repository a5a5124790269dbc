/*
 * Tests the kvordose-query program in process and as a child process: how arguments become the
 * engine's command line, how bad requests are refused with the wrong word named, exit statuses and
 * error text, and the CSV, JSON and table answers. The viewer comparison joins three paths: a
 * Selection clicked as in the main window builds a command line, the parser must build the same
 * line, and the program's JSON must match, value by value, the sets the result viewer loads after
 * a RunCycle runs that line. Other cases feed hand-made results text to query::answer through
 * QBuffers, or run the program under bash to reach pipes, closed descriptors and full disks.
 * Copies of the program in temporary folders run against a chosen engine library or a settings
 * file of their own.
 */
#include "app/startup.h"
#include "query/queryoutput.h"
#include "query/queryrequest.h"
#include "request/batch.h"
#include "request/commandline.h"
#include "request/selection.h"
#include "results/resultviewer.h"
#include "results/setfields.h"
#include "run/runcycle.h"
#include "store/settingsstore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kvor;

namespace {

// KVOR_APP_DIR is a string macro joined to the file name by literal concatenation, so each process
// case runs the build's own program unless a copy's path is passed to runQuery.
const QString kQuery = QStringLiteral(KVOR_APP_DIR "/kvordose-query");

// One run of the program; exitCode stays -1 when the run times out or does not end normally, and
// no case expects -1, so such a run fails its comparison.
struct Ran
{
    int exitCode = -1;
    // Kept as bytes because JSON and CSV are parsed or split from the raw output, while standard
    // error is decoded to text for contains() checks.
    QByteArray out;
    QString err;
};

// Starts the program directly, with no shell, waits up to 60 seconds, and reads both channels once
// it has finished, relying on QProcess to buffer them while waiting.
Ran runQuery(const QStringList& arguments, const QString& program = kQuery)
{
    QProcess p;
    p.start(program, arguments);
    Ran r;
    // A timeout or a crash returns the default Ran: exit code -1 and empty streams.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A selection as the user makes it in the main window, click by click.
enum class Request
{
    WorkerInhalation,
    WorkerIngestion,
    PublicInhalation,
    PublicIngestion,
};

// Each call first restores the window's start state, then makes only the changes the request
// needs; toggle() flips an entry, so each toggle below counts from that start state, and the
// public requests keep the start state's subject choices.
void click(Selection& s, Request request)
{
    s.fillLists();
    s.applyStartState();
    switch (request) {
    case Request::WorkerInhalation:
        s.setOccupational(true);
        s.setEnvironmental(false);
        s.setIngestion(false);
        break;
    case Request::WorkerIngestion:
        s.setOccupational(true);
        s.setEnvironmental(false);
        s.setInhalation(false);
        break;
    case Request::PublicInhalation:
        // With the adult already selected at start, this gives the ages the matching data row asks
        // for: adult and 1.
        s.toggle(s.ages, 4); // and 1 year old
        s.setIngestion(false);
        break;
    case Request::PublicIngestion:
        // Three flips give the ages "15,3m" of the matching data row, with the adult taken away.
        s.toggle(s.ages, 0); // not the adult
        s.toggle(s.ages, 5); // 3 month old
        s.toggle(s.ages, 1); // 15 year old
        s.setInhalation(false);
        break;
    }
}

// The sets the result-set viewer shows for `commandLine`, run as the main
// window runs it: captions and grid of every set.
struct ViewerSet
{
    std::array<QString, 4> captions;
    results::GridData grid;
};

// Returns an empty list if the engine link, the run or any grid fails, so the caller's isEmpty
// check fails the test instead of comparing a partial answer.
QList<ViewerSet> viewerSets(const QString& commandLine)
{
    QList<ViewerSet> out;
    // The folder is removed when the function returns, so each grid is copied out by value before
    // then.
    QTemporaryDir app;
    // The engine of the build, reached as an installed copy reaches it.
    if (!QFile::link(QStringLiteral(KVOR_APP_DIR "/libreadcd.so"), app.filePath("libreadcd.so"))) {
        return out;
    }
    BatchModel batch;
    batch.append(commandLine, commandLine);
    RunCycle run(app.path(), batch);
    run.setHostPath(QStringLiteral(KVOR_APP_DIR "/readcd-host"));
    // Both spies exist before runBatch, so a signal sent at once is still recorded.
    QSignalSpy ready(&run, &RunCycle::resultsReady);
    QSignalSpy failed(&run, &RunCycle::runFailed);
    run.runBatch();
    // Waits up to 60 seconds for resultsReady; a runFailed emission at any point makes the result
    // empty, even when resultsReady arrived.
    if (!ready.wait(60000) || !failed.isEmpty()) {
        return out;
    }
    // The viewer reads the results the run wrote into the same folder; the loading calls' return
    // values are dropped, and the checks below rest on setCount and grid.
    results::ResultViewerModel viewer(app.path());
    (void)viewer.beginLoading();
    (void)viewer.finishLoading();
    // Sets are numbered from 1, and goNext runs before each set after the first, so iteration k
    // reads set k.
    for (int k = 1; k <= viewer.setCount(); ++k) {
        if (k > 1) {
            (void)viewer.goNext();
        }
        // Sets already collected are dropped as well, so the caller never sees fewer sets than the
        // viewer holds.
        if (!viewer.grid()) {
            return {};
        }
        out.append({viewer.captions(), *viewer.grid()});
    }
    return out;
}

// On a parse error or a non-object top level it returns an empty object; value("sets").toArray()
// is then an empty array, so size comparisons fail instead of reading past the end.
QJsonObject parsedJson(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "not JSON:" << error.errorString();
        return {};
    }
    return doc.object();
}

} // namespace

// Qt Test runs each slot once per row its _data slot adds, and QFETCH and QTEST read that row's
// columns by name.
class TestQuery : public QObject
{
    Q_OBJECT

private slots:
    // The command line comes from the main window's builder: the window's
    // worked examples, asked for on the command line.
    void commandLineOfTheWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        // The "1.0" after --inhalation is taken as its AMAD, giving SIZE(1.0), and --ingestion
        // with no value turns on INGT.
        QTest::newRow("worked example 1")
            << QStringList{"Co-60", "--worker", "--inhalation", "1.0", "--ingestion"}
            << "Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL";
        // The nuclide is written in lower case and comes out as I-131; the three ages map in the
        // given order to AGE(A,I,B), "0.3,1" becomes SIZE(0.3,1.0), and with no --ingestion the
        // line gets NINGT.
        QTest::newRow("worked example 2")
            << QStringList{"i-131", "--worker", "--public", "--age", "adult,1,3m", "--inhalation", "0.3,1",
                           "--period", "7d,70y", "--unit", "Gy/Bq", "--organ", "lungs,effective"}
            << "I-131 INHL NINGT SIZE(0.3,1.0) OCCU ENVI AGE(A,I,B) CSTP(0,1,0,0,0,0,0,0,0,1) UNIT(GY) "
               "CSTO(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1)";
        // With no AMAD given for a worker, SIZE(5.0) is filled in.
        QTest::newRow("worker alone gets 5 microns") << QStringList{"Cs-137", "--worker", "--inhalation"}
                                                     << "Cs-137 INHL NINGT SIZE(5.0) OCCU TEN UNIT(SV) FULL";
        // An age with neither --worker nor --public still yields ENVI; only --ingestion is asked
        // for, so inhalation is NINHL.
        QTest::newRow("an age makes the public")
            << QStringList{"Cs-137", "--age", "1", "--ingestion", "--period", "committed", "--organ", "wt"}
            << "Cs-137 NINHL INGT ENVI AGE(I) CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(SV) PART";
        // The "--option=value" spelling is accepted; with no age given, the public gets AGE(A).
        QTest::newRow("option=value") << QStringList{"Cs-137", "--public", "--amad=10", "--period=five"}
                                      << "Cs-137 INHL NINGT SIZE(10.0) ENVI AGE(A) FIVE UNIT(SV) FULL";
    }
    void commandLineOfTheWindow()
    {
        QFETCH(QStringList, arguments);
        // The result tests true on success; on failure its reasons are joined with spaces as the
        // failure message.
        const auto r = query::parseArguments(arguments);
        QVERIFY2(r, qPrintable(r.reasons().join(u' ')));
        QTEST(r.value().commandLine, "line");
    }

    // A bad request names the word that is wrong.
    void badRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        // Each row below adds exactly one fault to this valid worker request, so the first reason
        // must be about that fault.
        const QStringList worker{"Cs-137", "--worker", "--inhalation"};
        QTest::newRow("unknown nuclide") << QStringList{"Xx-999", "--worker", "--ingestion"} << "Xx-999";
        QTest::newRow("age for a worker") << QStringList{"Cs-137", "--worker", "--ingestion", "--age", "1"}
                                          << "--age 1";
        QTest::newRow("AMAD outside the list") << QStringList{"Cs-137", "--worker", "--inhalation", "2"}
                                               << "--inhalation 2";
        QTest::newRow("unknown unit") << worker + QStringList{"--unit", "Bq/Sv"} << "--unit Bq/Sv";
        // "0kBq" and "1E+300Bq" are both refused, so an intake must be above zero and not absurdly
        // large.
        QTest::newRow("intake of 0") << worker + QStringList{"--intake", "0kBq"} << "--intake 0kBq";
        QTest::newRow("negative intake") << worker + QStringList{"--intake", "-3 Bq"} << "--intake -3 Bq";
        QTest::newRow("absurd intake") << worker + QStringList{"--intake", "1E+300Bq"} << "--intake 1E+300Bq";
        // With no subject, the reason names --worker; with no route it names --inhalation.
        QTest::newRow("no subject") << QStringList{"Cs-137", "--ingestion"} << "--worker";
        QTest::newRow("no route") << QStringList{"Cs-137", "--worker"} << "--inhalation";
        QTest::newRow("no nuclide") << QStringList{"--worker", "--ingestion"} << "nuclide";
        QTest::newRow("unknown option") << worker + QStringList{"--colour"} << "--colour";
        QTest::newRow("value missing") << worker + QStringList{"--unit"} << "--unit";
        QTest::newRow("type") << worker + QStringList{"--type", "Q"} << "--type Q";
        QTest::newRow("f1 above 1") << worker + QStringList{"--f1", "2"} << "--f1 2";
        // A --batch cannot be mixed with request options; the first such option is the one named.
        QTest::newRow("batch with request options") << QStringList{"--batch", "x", "--worker"} << "--worker";
        // Non-ASCII in every argument.
        QTest::newRow("non-ASCII nuclide") << QStringList{"Cs‐137", "--worker", "--ingestion"} << "Cs\\u2010137";
        QTest::newRow("non-ASCII option") << worker + QStringList{"--wörker"} << "--w\\u00f6rker";
        QTest::newRow("non-ASCII age") << QStringList{"Cs-137", "--public", "--ingestion", "--age", "１"}
                                       << "--age \\uff11";
        QTest::newRow("non-ASCII AMAD") << QStringList{"Cs-137", "--public", "--amad", "٥"} << "--amad \\u0665";
        QTest::newRow("non-ASCII period") << worker + QStringList{"--period", "∞"} << "--period \\u221e";
        QTest::newRow("non-ASCII organ") << worker + QStringList{"--organ", "щитовидка"} << "--organ \\u0449";
        QTest::newRow("non-ASCII type") << worker + QStringList{"--type", "Ф"} << "--type \\u0424";
        QTest::newRow("non-ASCII unit") << worker + QStringList{"--unit", "мЗв/МБк"} << "--unit \\u043c";
        QTest::newRow("non-ASCII intake") << worker + QStringList{"--intake", "10 кБк"} << "--intake 10 \\u043a";
        QTest::newRow("non-ASCII format") << worker + QStringList{"--format", "јson"} << "--format \\u0458son";
        QTest::newRow("non-ASCII limit") << worker + QStringList{"--limit", "０.02"} << "--limit \\uff10";
    }
    void badRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const auto r = query::parseArguments(arguments);
        QVERIFY(!r);
        // value(0) is an empty string when there are no reasons, so a refusal without any reason
        // fails this check.
        QVERIFY2(r.reasons().value(0).contains(named), qPrintable(r.reasons().value(0)));
    }

    // The program answers as the viewer shows the same request's sets, field
    // by field and value by value.
    void sameSetsAsTheViewer_data()
    {
        // The request is kept as an int so the column needs no metatype registration; it is cast
        // back to Request below.
        QTest::addColumn<int>("request");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("worker, inhalation") << int(Request::WorkerInhalation)
                                            << QStringList{"Cs-137", "--worker", "--inhalation"};
        QTest::newRow("worker, ingestion") << int(Request::WorkerIngestion)
                                           << QStringList{"Co-60", "--worker", "--ingestion"};
        QTest::newRow("public, inhalation, two ages")
            << int(Request::PublicInhalation) << QStringList{"I-131", "--public", "--age", "adult,1", "--inhalation"};
        QTest::newRow("public, ingestion, two ages")
            << int(Request::PublicIngestion) << QStringList{"Sr-90", "--public", "--age", "15,3m", "--ingestion"};
    }
    void sameSetsAsTheViewer()
    {
        QFETCH(int, request);
        QFETCH(QStringList, arguments);
        Selection selection;
        click(selection, Request(request));
        // valueOr({}) gives an empty line if the window's builder fails, and the comparison with
        // the parser's line then fails.
        const QString line = buildCommandLine(selection, arguments[0]).valueOr({});
        const auto parsed = query::parseArguments(arguments);
        QVERIFY(parsed);
        // Once the two lines match, the viewer runs exactly the request the program answers.
        QCOMPARE(parsed.value().commandLine, line);

        const QList<ViewerSet> shown = viewerSets(line);
        QVERIFY(!shown.isEmpty());
        const Ran ran = runQuery(arguments + QStringList{"--format", "json"});
        QCOMPARE(ran.exitCode, 0);
        // A failed parse gives an empty array here, and the size comparison then reports it.
        const QJsonArray sets = parsedJson(ran.out).value("sets").toArray();
        QCOMPARE(sets.size(), shown.size());
        for (int k = 0; k < shown.size(); ++k) {
            const ViewerSet& v = shown[k];
            const QJsonObject s = sets[k].toObject();
            QCOMPARE(s.value("set").toInt(), k + 1);
            // A field the viewer leaves empty is also empty when read from JSON, because a missing
            // key gives an empty string.
            const results::SetFields fields = results::parseSetFields(v.captions);
            const QJsonObject jsonFields = s.value("fields").toObject();
            int named = 0;
            for (int f = 0; f < results::kSetFieldCount; ++f) {
                const QString value = fields.values[std::size_t(f)];
                QCOMPARE(jsonFields.value(results::fieldName(results::SetField(f))).toString(), value);
                named += value.isEmpty() ? 0 : 1;
            }
            // The JSON must hold exactly the named fields: empty ones are left out and no extra
            // keys appear.
            QCOMPARE(jsonFields.size(), named);
            const QJsonArray periods = s.value("periods").toArray();
            // Column 0 of the grid holds organ names, so there is one period fewer than grid
            // columns.
            QCOMPARE(periods.size(), v.grid.cols - 1);
            for (int c = 1; c < v.grid.cols; ++c) {
                QCOMPARE(periods[c - 1].toString(), v.grid.cells[0][c].trimmed());
            }
            const QJsonArray rows = s.value("rows").toArray();
            QCOMPARE(rows.size(), v.grid.rows - 1);
            int values = 0;
            for (int r = 1; r < v.grid.rows; ++r) {
                const QJsonObject row = rows[r - 1].toObject();
                QCOMPARE(row.value("organ").toString(), v.grid.cells[r][0].trimmed());
                const QJsonArray cells = row.value("values").toArray();
                QCOMPARE(cells.size(), v.grid.cols - 1);
                for (int c = 1; c < v.grid.cols; ++c) {
                    const QString cell = v.grid.cells[r][c].trimmed();
                    // A viewer cell of "n/a" must be null in JSON; other cells compare as doubles,
                    // so "6.7E-09" matches however the JSON writes the number.
                    if (cell == u"n/a") {
                        QVERIFY(cells[c - 1].isNull());
                    } else {
                        QCOMPARE(cells[c - 1].toDouble(), cell.toDouble());
                        ++values;
                    }
                }
            }
            // Guards against a set of only nulls, which would pass the loop above with nothing
            // compared.
            QVERIFY(values > 0);
        }
    }

    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("saying"); // on standard error
        // Exit status 0 means answered, 1 means sets came back but none could be shown, 2 means
        // the request was refused; --help answers with 0 and writes nothing to standard error.
        QTest::newRow("answered") << QStringList{"Cs-137", "--worker", "--inhalation", "--type", "F", "--period",
                                                 "committed", "--format", "csv"}
                                  << 0 << "";
        // Ingestion with a 1-day period gives sets that hold no values, so the answer is status 1.
        QTest::newRow("sets without values") << QStringList{"Cs-137", "--worker", "--ingestion", "--period", "1d"}
                                             << 1 << "No values";
        // Ingestion has no set of absorption type S, and the message names the option that asked
        // for it.
        QTest::newRow("no set of the type") << QStringList{"Cs-137", "--worker", "--ingestion", "--type", "S"}
                                            << 1 << "--type S";
        QTest::newRow("bad request") << QStringList{"Cs-137", "--worker", "--age", "5", "--ingestion"} << 2
                                     << "--age 5";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "";
    }
    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, saying);
        const Ran ran = runQuery(arguments);
        QCOMPARE(ran.exitCode, exitCode);
        // An empty expected message means standard error must be empty, not just that any text
        // goes unchecked.
        if (saying.isEmpty()) {
            QVERIFY2(ran.err.isEmpty(), qPrintable(ran.err));
        } else {
            QVERIFY2(ran.err.contains(saying), qPrintable(ran.err));
        }
    }

    // Every failure says why, after the program's name once, with a
    // documented exit status; a batch comes from a file, a pipe or standard
    // input alike.
    void failuresSayWhy_data()
    {
        // Each row is run by bash -c with Q and D in the environment; the quotes around "$Q" and
        // "$D" keep paths with spaces whole.
        QTest::addColumn<QString>("shell"); // $Q is the program, $D a folder of the test's own
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("saying");
        const QString line = "Cs-137 NINHL INGT OCCU TEN UNIT(SV) FULL";
        // The literal $D in the expected text is replaced with the temporary folder's path before
        // comparing.
        QTest::newRow("missing batch") << "\"$Q\" --batch \"$D/none.in\"" << 2
                                       << "--batch " + QString("$D") + "/none.in: No such file or directory";
        QTest::newRow("a folder as batch") << "\"$Q\" --batch \"$D\"" << 2 << "Is a directory";
        QTest::newRow("batch from standard input") << "echo '" + line + "' | \"$Q\" --batch - --format csv" << 0
                                                   << "";
        QTest::newRow("batch from /dev/stdin") << "echo '" + line + "' | \"$Q\" --batch /dev/stdin --format csv"
                                               << 0 << "";
        // Process substitution gives the program a /dev/fd path that is a pipe; this bash syntax
        // is why the runner below is /bin/bash.
        QTest::newRow("batch from a pipe") << "\"$Q\" --batch <(echo '" + line + "') --format csv" << 0 << "";
        QTest::newRow("an empty batch") << "\"$Q\" --batch /dev/null" << 2 << "holds no command line";
        // The program's name leads the message once; the check for a doubled name comes later.
        QTest::newRow("no nuclide") << "\"$Q\" --worker" << 2 << "kvordose-query: name a nuclide";
        // Writes to /dev/full fail with "No space left on device", so the answer cannot be written
        // and the status is 3.
        QTest::newRow("answer to a full disk") << "\"$Q\" Cs-137 --worker --ingestion > /dev/full" << 3
                                               << "could not be written to standard output: No space left on device";
        QTest::newRow("help to a full disk") << "\"$Q\" --help > /dev/full" << 3 << "No space left on device";
        // ">&-" closes standard output, so the first write fails with a bad file descriptor.
        QTest::newRow("standard output closed") << "\"$Q\" Cs-137 --worker --ingestion >&-" << 3
                                                << "could not be written to standard output: Bad file descriptor";
        // true exits without reading, so the program's writes can meet a broken pipe; pipefail
        // passes the program's status out of the pipeline.
        QTest::newRow("a reader that has gone") << "\"$Q\" Cs-137 --worker --ingestion --format table | true" << 3
                                                << "Broken pipe";
    }
    void failuresSayWhy()
    {
        QFETCH(QString, shell);
        QFETCH(int, exitCode);
        QFETCH(QString, saying);
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("Q", kQuery);
        env.insert("D", dir.path());
        p.setProcessEnvironment(env);
        // The folder is also the working directory, so relative paths made by the shell land in
        // it.
        p.setWorkingDirectory(dir.path());
        // The status of the program, also at the head of a pipe.
        p.start("/bin/bash", {"-c", "set -o pipefail; " + shell});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        // If the whole answer fit in the pipe before true exited, no write failed and the status
        // is 0, so the row is skipped instead of failed.
        if (QTest::currentDataTag() == QByteArray("a reader that has gone") && p.exitCode() == 0) {
            QSKIP("the reader went after the whole answer was written");
        }
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY2(err.contains(QString(saying).replace("$D", dir.path())), qPrintable(err));
        QVERIFY2(!err.contains("kvordose-query: kvordose-query"), qPrintable(err));
        // "Unknown error" is QIODevice's default error text, so its absence shows each message
        // carries a real reason.
        QVERIFY2(!err.contains("Unknown error"), qPrintable(err));
        if (saying.isEmpty()) {
            QVERIFY2(err.isEmpty(), qPrintable(err));
        }
    }

    // A cut value of the results is null in JSON, left out of the CSV, and
    // never leaves without the set's notices, in every format.
    void aCutValueCarriesItsNotices_data()
    {
        // The format is stored as an int, like the request column above, and cast back to
        // query::Format.
        QTest::addColumn<int>("format");
        QTest::newRow("csv") << int(query::Format::Csv);
        QTest::newRow("json") << int(query::Format::Json);
        QTest::newRow("table") << int(query::Format::Table);
    }
    void aCutValueCarriesItsNotices()
    {
        QFETCH(int, format);
        // Lines are built as a 28-wide label followed by two right-aligned columns of 10, laid out
        // as the results text below needs.
        const auto line = [](const QByteArray& label, const QByteArray& a, const QByteArray& b) {
            return label.leftJustified(28, ' ') + a.rightJustified(10, ' ') + b.rightJustified(10, ' ');
        };
        // The text stops inside the Effective dose row, with "n/a" then the cut value "3." and no
        // closing CRLF, so set 1 ends in the middle.
        QByteArray results = "Nuclide: Cs-137   Element: Caesium   Half-life: 30.0y\r\n"
                             "Subject: Adult Worker   Route: Ingestion\r\n"
                             "Absorption type: F   Chemical form: -   Gut transfer factor f1: 1.0\r\n"
                             "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq\r\n"
                             "Source: dose.csv\r\n" +
                             line(" Organ / tissue", "1 day", "To age 70") + "\r\n" +
                             line(" Thyroid", "1.0E-10", "2.0E-09") + "\r\n" + line(" Effective dose", "n/a", "3.");
        query::QueryRequest r;
        r.format = query::Format(format);
        QBuffer in(&results);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text;
        QBuffer out(&text);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Reads the results from in and writes the answer to out; failed stays false, because a
        // damaged set is reported as warnings, not as a failure.
        const query::Answer answer = query::answer(in, r, out);
        QVERIFY(!answer.failed);
        const QString damaged = "Warning: the table of this set is damaged";
        QVERIFY2(answer.warnings.join('\n').contains(damaged), qPrintable(answer.warnings.join('\n')));
        QVERIFY2(answer.warnings.join('\n').contains("ends inside set 1"), qPrintable(answer.warnings.join('\n')));
        // The damage warning must also be in the written answer itself, whatever the format.
        QVERIFY2(text.contains(damaged.toUtf8()), text.constData());
        if (r.format == query::Format::Json) {
            const QJsonObject set = parsedJson(text).value("sets").toArray().at(0).toObject();
            // The last row is Effective dose: its first value is "n/a" and its second is the cut
            // value, which must come out as null.
            const QJsonArray values = set.value("rows").toArray().last().toObject().value("values").toArray();
            QCOMPARE(values.size(), 2);
            QVERIFY(values.at(1).isNull());
            QCOMPARE(set.value("notices").toArray().size(), 2);
        } else if (r.format == query::Format::Csv) {
            // The CSV must not carry the cut value in either spelling, "3." or "3".
            QVERIFY2(!text.contains(",3.,") && !text.contains(",3,"), text.constData());
        }
    }

    // Runs a copy of the program next to the ENGINE_SILENT library, which finishes without writing
    // results, so the program must report status 3.
    void engineFailureIsThree()
    {
        // A copy of the program beside an engine that writes no results.
        QTemporaryDir dir;
        QVERIFY(QFile::copy(kQuery, dir.filePath("kvordose-query")));
        QVERIFY(QFile::copy(QStringLiteral(KVOR_APP_DIR "/readcd-host"), dir.filePath("readcd-host")));
        QVERIFY(QFile::copy(QStringLiteral(ENGINE_SILENT), dir.filePath("libreadcd.so")));
        // The copies are given owner read and execute rights so that they can be started.
        QFile::setPermissions(dir.filePath("kvordose-query"), QFile::ReadOwner | QFile::ExeOwner);
        QFile::setPermissions(dir.filePath("readcd-host"), QFile::ReadOwner | QFile::ExeOwner);
        const Ran ran = runQuery({"Cs-137", "--worker", "--ingestion"}, dir.filePath("kvordose-query"));
        QCOMPARE(ran.exitCode, 3);
        QVERIFY2(ran.err.contains("without writing results"), qPrintable(ran.err));
        // Nothing goes to standard output when the engine wrote nothing.
        QVERIFY(ran.out.isEmpty());
    }

    // A worker's ALI by either route; the DAC only for a set breathed in, in
    // every format.
    void dacOnlyForInhalation_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("hasDac");
        QTest::newRow("inhalation") << "--inhalation" << true;
        QTest::newRow("ingestion") << "--ingestion" << false;
    }
    void dacOnlyForInhalation()
    {
        QFETCH(QString, route);
        QFETCH(bool, hasDac);
        for (const char* format : {"csv", "json", "table"}) {
            QStringList arguments{"Cs-137", "--worker", route, "--format", QString::fromLatin1(format)};
            if (hasDac) {
                // Only the inhalation request adds --type F; the ingestion request stays without
                // it.
                arguments << "--type" << "F";
            }
            const Ran ran = runQuery(arguments);
            QCOMPARE(ran.exitCode, 0);
            // The table and CSV headers say "ALI"; the JSON key is aliBq.
            QVERIFY2(ran.out.contains("ALI") || ran.out.contains("aliBq"), format);
            if (QByteArray(format) != "csv") {
                // In JSON and the table, the DAC appears only for the inhaled set.
                QCOMPARE(ran.out.contains("DAC") || ran.out.contains("dacBqPerM3"), hasDac);
                continue;
            }
            // The column stays, so that rows of every set line up; only a set breathed in fills it.
            const QList<QByteArray> lines = ran.out.split('\n');
            // indexOf returns -1 when the column is missing, so dac > 0 checks both that it exists
            // and that it is not the first column.
            const auto dac = lines[0].trimmed().split(',').indexOf("DAC (Bq/m³)");
            QVERIFY(dac > 0);
            bool filled = false;
            // The last element after splitting on '\n' is the empty text after the final newline,
            // so it is left out.
            for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
                // value(dac) is empty for a row too short to reach the column.
                filled = filled || !lines[i].trimmed().split(',').value(dac).isEmpty();
            }
            QCOMPARE(filled, hasDac);
        }
    }

    // The long CSV: one value per row, a number or nothing, RFC 4180 rows.
    void csvHasOneValuePerRow()
    {
        // Coefficients come in mSv/MBq and doses in mSv for a 10 kBq intake: 6.7E+00 mSv/MBq times
        // 0.01 MBq gives the 6.7E-02 mSv checked below.
        const Ran ran = runQuery({"Cs-137", "--worker", "--inhalation", "--type", "F", "--unit", "mSv/MBq",
                                  "--intake", "10kBq", "--dose-unit", "mSv", "--format", "csv"});
        QCOMPARE(ran.exitCode, 0);
        const QList<QByteArray> lines = ran.out.split('\n');
        // Rows end in CRLF, so each split line keeps a '\r' that trimmed() removes.
        QVERIFY(ran.out.endsWith("\r\n"));
        const QList<QByteArray> header = lines[0].trimmed().split(',');
        const auto value = header.indexOf("Value");
        const auto dose = header.indexOf("Dose");
        const auto organ = header.indexOf("Organ");
        const auto period = header.indexOf("Period");
        QVERIFY(value > 0 && dose > 0 && organ > 0 && period > 0);
        // Subtracting 2 drops the header and the empty text after the last newline; the rest must
        // be one row per organ and period, 35 times 10.
        QCOMPARE(lines.size() - 2, 35 * 10); // every organ and period
        bool effective = false;
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> row = lines[i].trimmed().split(',');
            QCOMPARE(row.size(), header.size());
            // A missing value is an empty field, never the viewer's "n/a".
            QVERIFY(row[value] != "n/a");
            if (row[organ] == "Effective dose" && row[period] == "To age 70") {
                QCOMPARE(row[value], QByteArray("6.7E+00"));
                QCOMPARE(row[dose], QByteArray("6.7E-02"));
                QCOMPARE(row[header.indexOf("ALI (Bq)")], QByteArray("3.0E+06"));
                QCOMPARE(row[header.indexOf("DAC (Bq/m³)")], QByteArray("1.2E+03"));
                effective = true;
            }
            // The 1-day column of this set holds no values, so both value and dose are empty
            // there.
            if (row[period] == "1 day") {
                QVERIFY(row[value].isEmpty() && row[dose].isEmpty());
            }
        }
        QVERIFY(effective);
    }

    // Workers at 1 micron: the committed effective dose of the published table, the
    // publication named with the transcription; no organ value.
    void workerAtOneMicron()
    {
        // The "1" after --inhalation asks for a 1 micron AMAD.
        const Ran ran = runQuery({"Cs-137", "--worker", "--inhalation", "1", "--type", "F", "--format", "csv"});
        QCOMPARE(ran.exitCode, 0);
        const QList<QByteArray> lines = ran.out.split('\n');
        const QList<QByteArray> header = lines[0].trimmed().split(',');
        const auto value = header.indexOf("Value");
        const auto organ = header.indexOf("Organ");
        const auto period = header.indexOf("Period");
        const auto source = header.indexOf("Source");
        QVERIFY(value > 0 && organ > 0 && period > 0 && source > 0);
        int values = 0;
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> row = lines[i].trimmed().split(',');
            QCOMPARE(row.size(), header.size());
            // Each row, with a value or without, names the publication in its Source field.
            QVERIFY2(row[source].startsWith("ICRP Publ. 119 Annex A transcribed in "), row[source].constData());
            // Empty rows are skipped, so only the one filled row is checked and counted.
            if (row[value].isEmpty()) {
                continue;
            }
            ++values;
            QCOMPARE(row[organ], QByteArray("Effective dose"));
            QCOMPARE(row[period], QByteArray("To age 70"));
            QCOMPARE(row[value], QByteArray("4.8E-09"));
        }
        QCOMPARE(values, 1);
        // The table for a terminal names the source as well.
        const Ran table = runQuery({"Cs-137", "--worker", "--inhalation", "1", "--type", "F", "--format", "table"});
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(table.out.contains("\nSource: ICRP Publ. 119 Annex A transcribed in "), table.out.constData());
    }

    // The CSV of a batch past the viewer's 32,767 sets: every set, in order,
    // through the export's rows, the ALI of each worker set with it.
    void csvTakesEverySet()
    {
        // Two sets more than 32,768, past the viewer's limit of 32,767 given in the comment above.
        constexpr int kSets = 32768 + 2;
        const auto line = [](const QByteArray& label, const QByteArray& value) {
            return label.leftJustified(28, ' ') + value.rightJustified(10, ' ') + "\r\n";
        };
        const QByteArray table = line(" Organ / tissue", "To age 70") + line(" Thyroid", "6.3E-09") +
                                 line(" Effective dose", "6.7E-09");
        QByteArray results;
        for (int k = 1; k <= kSets; ++k) {
            if (k > 1) {
                // Sets are separated by four CRLFs, so each one starts after three blank lines.
                results += "\r\n\r\n\r\n\r\n";
            }
            results += "Nuclide: Cs-137   Element: Caesium   Half-life: 30.0y\r\n"
                       "Subject: Adult Worker   Route: Inhalation   AMAD: 5.0 microns\r\n"
                       "Absorption type: F   Chemical form: -   Gut transfer factor f1: 1.0\r\n"
                       "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq\r\n"
                       "Source: dose.csv\r\n" +
                       table;
        }
        query::QueryRequest csv;
        csv.format = query::Format::Csv;
        // MilliPerMega turns 6.7E-09 Sv/Bq into 6.7E+00 mSv/MBq, a factor of 1E+03 from Sv to mSv
        // times 1E+06 from Bq to MBq.
        csv.scale = results::units::CoefficientScale::MilliPerMega;
        QBuffer in(&results);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text;
        QBuffer out(&text);
        QVERIFY(out.open(QIODevice::WriteOnly));
        const query::Answer answer = query::answer(in, csv, out);
        QVERIFY(!answer.failed);
        // Neither count may stop at the viewer's limit.
        QCOMPARE(answer.setsRead, kSets);
        QCOMPARE(answer.setsShown, kSets);
        const QList<QByteArray> rows = text.split('\n');
        // Each set gives a Thyroid row and an Effective dose row; one element more is the header
        // and one the empty text after the last newline.
        QCOMPARE(rows.size(), 1 + 2 * kSets + 1); // header, two rows a set, the end
        QCOMPARE(rows[0].trimmed(), query::csvColumns(csv).join(u',').toUtf8());
        // Set k's rows are at 2k-1 and 2k, so element 2*kSets is the last set's Effective dose
        // row, which starts with its set number.
        QVERIFY2(rows[2 * kSets].startsWith(QByteArray::number(kSets) + ",Cs-137,"), rows[2 * kSets].constData());
        // The row ends in "\r" because splitting on '\n' leaves the CR of each CRLF.
        QVERIFY2(rows[2 * kSets].contains(",Effective dose,To age 70,6.7E+00,mSv/MBq,3.0E+06,8.1E+01,1.2E+03,dose.csv\r"),
                 rows[2 * kSets].constData());
    }

    // Intakes on the lines of a batch: each line's committed effective dose
    // and the total, by hand: 1 kBq x 6.7E-09 Sv/Bq (Cs-137 inhaled, type F,
    // 5 um) = 6.7E-03 mSv; 1 kBq x 1.3E-08 Sv/Bq (ingested) = 1.3E-02 mSv;
    // 1.97E-02 kept to the coarser place: 2.0E-02 mSv. A line of several sets
    // leaves the total incomplete, naming it; a bad amount names its line.
    void batchIntakesAreSummed_data()
    {
        QTest::addColumn<QByteArray>("batch");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        // The intake is written on the batch line after the engine's command line.
        const QByteArray caesium = "Cs-137 INHL NINGT SIZE(5.0) OCCU TEN UNIT(SV) FULL --intake 1kBq\r\n";
        QTest::newRow("two intakes")
            << caesium + "Cs-137 NINHL INGT OCCU TEN UNIT(SV) FULL --intake 1 kBq\r\n" << 0
            << "  line 1, 1 kBq of Cs-137: 6.7E-03\n  line 2, 1 kBq of Cs-137: 1.3E-02\nTotal: 2.0E-02 mSv\n";
        // Sr-90 ingested gives two result sets, so its dose cannot join the total, and the status
        // is 1.
        QTest::newRow("a line of two sets")
            << caesium + "Sr-90 NINHL INGT OCCU TEN UNIT(SV) FULL --intake 1 kBq\r\n" << 1
            << "Total: incomplete (line 2, 1 kBq of Sr-90: it gave 2 result sets)\n";
        // A bad amount refuses the whole batch with status 2 and names its line.
        QTest::newRow("a bad amount") << caesium + "Cs-137 NINHL INGT OCCU TEN UNIT(SV) FULL --intake -1 kBq\r\n"
                                      << 2 << "--batch line 2: An intake must be more than 0";
    }
    void batchIntakesAreSummed()
    {
        QFETCH(QByteArray, batch);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QFile file(dir.filePath("intakes.in"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(batch);
        file.close();
        // --dose-unit mSv puts each line's dose and the total in mSv, as the expected texts show.
        const Ran ran = runQuery({"--batch", file.fileName(), "--dose-unit", "mSv"});
        QCOMPARE(ran.exitCode, exitCode);
        // The expected text may be on either stream, so both are searched together; on failure,
        // the last 600 characters are shown.
        const QString shown = QString::fromUtf8(ran.out) + ran.err;
        QVERIFY2(shown.contains(said), qPrintable(shown.right(600)));
    }

    void batchFileAndStoredBatch()
    {
        QTemporaryDir dir;
        const QString first = QStringLiteral("Cs-137 NINHL INGT OCCU TEN UNIT(SV) FULL");
        QFile file(dir.filePath("batch.in"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line cannot be read by the engine, so set 2 comes back unread.
        file.write(first.toLatin1() + "\r\nnot a command line\r\n");
        file.close();
        const Ran batch = runQuery({"--batch", file.fileName(), "--format", "json"});
        // Status 1: one set was answered, but one line gave no set.
        QCOMPARE(batch.exitCode, 1);
        QVERIFY2(batch.err.contains("set 2: Command line 2"), qPrintable(batch.err));
        const QJsonObject answer = parsedJson(batch.out);
        QCOMPARE(answer.value("sets").toArray().size(), 1);
        QCOMPARE(answer.value("warnings").toArray().size(), 1);
        // The line the engine could not read has its place in the answer too.
        const QJsonArray unread = answer.value("unread").toArray();
        QCOMPARE(unread.size(), 1);
        QCOMPARE(unread.at(0).toObject().value("set").toInt(), 2);
        QVERIFY(unread.at(0).toObject().value("notice").toString().contains("Command line 2"));
        const Ran asCsv = runQuery({"--batch", file.fileName(), "--format", "csv"});
        QCOMPARE(asCsv.exitCode, 1);
        const QList<QByteArray> rows = asCsv.out.split('\n');
        const QByteArray header = rows.value(0).trimmed();
        // rows.size() - 2 is the last row before the empty text after the final newline.
        const QByteArray unreadRow = rows.value(rows.size() - 2).trimmed();
        QVERIFY2(unreadRow.startsWith("2,") && unreadRow.contains("Command line 2"), unreadRow.constData());
        // As many columns as the header, the reason in the Warning column.
        QCOMPARE(unreadRow.count(',') - unreadRow.mid(unreadRow.indexOf('"'), unreadRow.lastIndexOf('"') - unreadRow.indexOf('"')).count(','),
                 header.count(','));

        // A copy of the program in a folder of its own, with its settings file.
        QVERIFY(QFile::copy(kQuery, dir.filePath("kvordose-query")));
        QVERIFY(QFile::copy(QStringLiteral(KVOR_APP_DIR "/readcd-host"), dir.filePath("readcd-host")));
        QVERIFY(QFile::link(QStringLiteral(KVOR_APP_DIR "/libreadcd.so"), dir.filePath("libreadcd.so")));
        // The program copy also gets write permission for its owner, unlike the host copy.
        QFile::setPermissions(dir.filePath("kvordose-query"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QFile::setPermissions(dir.filePath("readcd-host"), QFile::ReadOwner | QFile::ExeOwner);
        // Creates the settings file in the copy's folder, which the store then reads and saves the
        // named batch into, so the copy finds it with --from-ini.
        QVERIFY(startup::ensureSettingsFile(dir.path()));
        SettingsStore store(dir.path());
        QVERIFY(store.readSettingsFile());
        BatchModel lines;
        lines.append(first, QStringLiteral("Caesium (Cs-137), NINHL INGT OCCU TEN FULL"));
        QVERIFY(store.saveCurrentBatch(QStringLiteral("caesium workers"), lines));
        const QString program = dir.filePath("kvordose-query");
        const Ran stored = runQuery({"--from-ini", "caesium workers", "--format", "csv"}, program);
        QCOMPARE(stored.exitCode, 0);
        // The stored batch's ingestion set shows up in the CSV answer.
        QVERIFY(stored.out.contains("Adult Worker,,Ingestion"));
        const Ran missing = runQuery({"--from-ini", "strontium"}, program);
        QCOMPARE(missing.exitCode, 2);
        // An unknown stored name is refused with status 2, and the message names the batch that is
        // stored.
        QVERIFY2(missing.err.contains("caesium workers"), qPrintable(missing.err));
    }
};

// Runs the tests with a QCoreApplication; the moc file is included because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
