// kvordose-query: one request, a stored command-line file or a stored batch,
// answered on standard output without a window. See --help and the manual page.

#include "app/appfolder.h"
#include "common/files.h"
#include "query/queryengine.h"
#include "query/queryintakes.h"
#include "query/queryoutput.h"
#include "query/queryrequest.h"
#include "results/doseunits.h"
#include "run/engine.h"
#include "run/runmessages.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <kvor/version.h>

namespace {

using namespace kvor;

enum ExitCode
{
    kAnswered = 0,
    kAnsweredWithWarnings = 1,
    kBadRequest = 2,
    kEngineFailed = 3,
};

void say(const QString& text)
{
    const QByteArray bytes = (QStringLiteral("kvordose-query: ") + text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

// Standard output as a device that tells why a write failed (a full disk, a
// closed pipe), written straight through.
class StandardOutput
{
public:
    // By its descriptor: every write reaches the system at once, and its
    // failure is seen where it happens, not lost in a buffer at the end.
    StandardOutput()
    {
        m_file.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    }
    QFile& device() { return m_file; }
    bool write(const QByteArray& bytes) { return m_file.write(bytes) == bytes.size(); }
    QString failure() const
    {
        return QStringLiteral("the answer could not be written to standard output: %1.").arg(m_file.errorString());
    }

private:
    QFile m_file;
};

// What a batch may hold: the largest the window makes has a few hundred
// lines of a few hundred characters; a file far beyond is not a batch.
constexpr int kMaxBatchLines = 100000;
constexpr int kMaxBatchLineChars = 4096;

// The lines of a file in the engine's input format, read line by line (a
// pipe, "-" and /dev/stdin alike); a failure names the file and the reason.
Result<QStringList> batchLines(const QString& path)
{
    const auto refused = [&path](const QString& why) {
        return Status::failure(QStringLiteral("--batch %1: %2").arg(path, why));
    };
    QFile file;
    if (path == QLatin1String("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            return refused(file.errorString());
        }
    } else {
        // A folder opens for reading and then reads nothing: say so.
        if (QFileInfo(path).isDir()) {
            return refused(files::systemReason(EISDIR));
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return refused(file.errorString());
        }
    }
    QStringList lines;
    for (;;) {
        QByteArray line = file.readLine(kMaxBatchLineChars + 3);
        if (line.isEmpty()) {
            if (!file.atEnd() && file.error() != QFileDevice::NoError) {
                return refused(file.errorString());
            }
            break;
        }
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.size() > kMaxBatchLineChars) {
            return refused(QStringLiteral("line %1 is longer than %2 characters; this is not a batch of "
                                          "command lines.")
                               .arg(lines.size() + 1)
                               .arg(kMaxBatchLineChars));
        }
        if (lines.size() >= kMaxBatchLines) {
            return refused(QStringLiteral("more than %1 command lines; split the batch.").arg(kMaxBatchLines));
        }
        lines.append(QString::fromLatin1(line));
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    if (lines.isEmpty()) {
        return refused(QStringLiteral("the file holds no command line."));
    }
    return lines;
}

Result<QStringList> storedBatch(const QString& appDir, const QString& name)
{
    SettingsStore store(appDir);
    if (Status read = store.readSettingsFile(); !read) {
        const QString why = read.reasons().isEmpty() ? QStringLiteral("there is no %1").arg(store.settingsPath())
                                                     : read.reasons().join(u' ');
        return Status::failure(QStringLiteral("--from-ini %1: %2").arg(name, why));
    }
    for (int n = 1; n <= store.count(); ++n) {
        if (store.comment(n) == name) {
            QStringList lines = SettingsStore::splitBlock(store.batch(n).commands);
            lines.removeAll(QString());
            if (lines.isEmpty()) {
                break;
            }
            return lines;
        }
    }
    QStringList names = store.comments();
    return Status::failure(QStringLiteral("--from-ini %1: no batch is stored under this name%2")
                               .arg(name, names.isEmpty() ? QStringLiteral(".")
                                                          : QStringLiteral("; the stored batches are: ") +
                                                                names.join(QStringLiteral(", "))));
}

// A batch whose lines carry intakes of their own: each line answered alone
// with its intake (so that its sets are known to be its own), then the doses
// and their total.
int answerIntakes(const QList<query::BatchLine>& lines, const query::QueryRequest& request,
                  const QString& programDir, StandardOutput& standardOutput)
{
    if (request.format != query::Format::Table) {
        say(QStringLiteral("--intake on the lines of --batch gives a table only; leave out --format."));
        return kBadRequest;
    }
    const auto engineFailed = [](const QString& message) {
        say(QString(message).replace(QLatin1String(kCrLf), QStringLiteral(" ")));
        return kEngineFailed;
    };
    QStringList warnings;
    QList<query::LineDose> doses;
    bool shown = false;
    for (const query::BatchLine& line : lines) {
        query::QueryRequest one = request;
        if (line.intake) {
            one.intake = line.intake;
        }
        QTemporaryDir work;
        if (!work.isValid()) {
            return engineFailed(runmessages::withDetail(runmessages::inputNotWritten(), work.errorString()));
        }
        const Result<QString> resultsPath = query::runEngine({line.commandLine}, programDir,
                                                             DoseEngine::defaultHostPath(), work.path(),
                                                             query::timeLimitSeconds());
        if (!resultsPath) {
            return engineFailed(resultsPath.reasons().join(u' '));
        }
        QFile results(resultsPath.value());
        if (!files::openForReading(results)) {
            return engineFailed(runmessages::noResults(QString()));
        }
        // One command line gives a handful of sets; a line that gives more
        // than this is no single intake.
        const auto sets = query::readSets(results, 1000);
        if (!sets) {
            return engineFailed(sets.reasons().value(0));
        }
        results.seek(0);
        const query::Answer answer = query::answer(results, one, standardOutput.device());
        if (answer.writeFailed) {
            say(standardOutput.failure());
            return kEngineFailed;
        }
        if (answer.failed) {
            return engineFailed(answer.failure);
        }
        warnings += answer.warnings;
        shown = shown || answer.setsShown > 0;
        doses << (line.intake ? query::lineDose(sets.value(), *line.intake, request.doseUnit) : query::LineDose{});
        if (!standardOutput.write("\n")) {
            say(standardOutput.failure());
            return kEngineFailed;
        }
    }
    if (!standardOutput.write(query::intakeTotalText(lines, doses, request.doseUnit).toLocal8Bit())) {
        say(standardOutput.failure());
        return kEngineFailed;
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].intake && !doses[i].dose) {
            warnings << QStringLiteral("the total of the intakes is incomplete: line %1 %2.").arg(i + 1).arg(doses[i].why);
        }
    }
    for (const QString& w : warnings) {
        say(QStringLiteral("warning: ") + w);
    }
    return warnings.isEmpty() && shown ? kAnswered : kAnsweredWithWarnings;
}

int run(int argc, char** argv)
{
    // Without an open standard output the files opened next would take its
    // place, and the answer would be written into them.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        say(QStringLiteral("the answer could not be written to standard output: %1.").arg(files::systemReason(errno)));
        return kEngineFailed;
    }
    // A reader that has gone (`| head`) is a failure to write, said in words,
    // not a signal that ends the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    Result<query::QueryRequest> parsed = query::parseArguments(arguments);
    if (!parsed) {
        say(parsed.reasons().value(0));
        return kBadRequest;
    }
    query::QueryRequest request = parsed.value();
    StandardOutput standardOutput;
    if (request.mode == query::Mode::Help || request.mode == query::Mode::Version) {
        const QByteArray text = request.mode == query::Mode::Help
                                    ? query::helpText().toLocal8Bit()
                                    : QByteArray("kvordose-query ") + kVersion + '\n';
        if (!standardOutput.write(text)) {
            say(standardOutput.failure());
            return kEngineFailed;
        }
        return kAnswered;
    }
    if (request.limitSv.isEmpty()) {
        const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KVORDOSE2"));
        request.limitSv = results::units::annualLimitOrDefault(
            settings.value(QString::fromLatin1(results::units::kAnnualLimitSetting)).toString());
    }

    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList commandLines;
    switch (request.mode) {
    case query::Mode::Single:
        commandLines = {request.commandLine};
        break;
    case query::Mode::Batch: {
        const auto lines = batchLines(request.batchFile);
        if (!lines) {
            say(lines.reasons().value(0));
            return kBadRequest;
        }
        const auto split = query::splitIntakes(lines.value());
        if (!split) {
            say(split.reasons().value(0));
            return kBadRequest;
        }
        if (std::any_of(split.value().begin(), split.value().end(), [](const auto& l) { return l.intake; })) {
            return answerIntakes(split.value(), request, programDir, standardOutput);
        }
        commandLines = lines.value();
        break;
    }
    case query::Mode::FromIni: {
        const appfolder::Choice folder = appfolder::choose(programDir, appfolder::dataHome());
        const auto lines = storedBatch(folder.folder, request.iniName);
        if (!lines) {
            say(lines.reasons().value(0));
            return kBadRequest;
        }
        commandLines = lines.value();
        break;
    }
    default:
        break;
    }

    const auto engineFailed = [](const QString& message) {
        say(QString(message).replace(QLatin1String(kCrLf), QStringLiteral(" ")));
        return kEngineFailed;
    };
    // The engine's files live as long as the answer is being written.
    QTemporaryDir work;
    if (!work.isValid()) {
        return engineFailed(runmessages::withDetail(runmessages::inputNotWritten(), work.errorString()));
    }
    const Result<QString> resultsPath = query::runEngine(commandLines, programDir, DoseEngine::defaultHostPath(),
                                                         work.path(), query::timeLimitSeconds());
    if (!resultsPath) {
        return engineFailed(resultsPath.reasons().join(u' '));
    }
    QFile results(resultsPath.value());
    if (!files::openForReading(results)) {
        return engineFailed(runmessages::noResults(QString()));
    }
    const query::Answer answer = query::answer(results, request, standardOutput.device());
    if (answer.writeFailed) {
        say(standardOutput.failure());
        return kEngineFailed;
    }
    if (answer.failed) {
        return engineFailed(answer.failure);
    }
    // Command lines given and not one set back: the engine could not write
    // its results (a full disk), whatever it said.
    if (answer.setsRead == 0) {
        return engineFailed(runmessages::noResults(QString()));
    }
    for (const QString& w : answer.warnings) {
        say(QStringLiteral("warning: ") + w);
    }
    return answer.warnings.isEmpty() && answer.setsShown > 0 ? kAnswered : kAnsweredWithWarnings;
}

} // namespace

int main(int argc, char** argv)
{
    // Whatever happens, an exit status of the documented four and a word.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        say(QStringLiteral("there is not enough memory to answer."));
    } catch (const std::exception& e) {
        say(QString::fromLocal8Bit(e.what()));
    }
    return kEngineFailed;
}
