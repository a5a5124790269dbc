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
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cstdio>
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

bool write(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// The lines of a file in the engine's input format; a failure names the file.
Result<QStringList> batchLines(const QString& path)
{
    QFile file(path);
    if (!files::openForReading(file)) {
        return Status::failure(QStringLiteral("--batch %1: %2").arg(path, file.errorString()));
    }
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    for (QString& l : lines) {
        if (l.endsWith(u'\r')) {
            l.chop(1);
        }
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    if (lines.isEmpty()) {
        return Status::failure(QStringLiteral("--batch %1: the file holds no command line.").arg(path));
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
                  const QString& programDir)
{
    if (request.format != query::Format::Table) {
        say(QStringLiteral("--intake on the lines of --batch gives a table only; leave out --format."));
        return kBadRequest;
    }
    QByteArray text;
    QStringList warnings;
    QList<query::LineDose> doses;
    bool shown = false;
    for (const query::BatchLine& line : lines) {
        query::QueryRequest one = request;
        if (line.intake) {
            one.intake = line.intake;
        }
        const Result<QByteArray> results =
            query::runEngine({line.commandLine}, programDir, DoseEngine::defaultHostPath());
        if (!results) {
            say(results.reasons().join(u' ').replace(QLatin1String(kCrLf), QStringLiteral(" ")));
            return kEngineFailed;
        }
        const auto sets = query::readSets(results.value());
        if (!sets) {
            say(sets.reasons().value(0));
            return kEngineFailed;
        }
        const query::Answer answer = query::answer(sets.value(), one, results.value());
        text += answer.text + '\n';
        warnings += answer.warnings;
        shown = shown || answer.setsShown > 0;
        doses << (line.intake ? query::lineDose(sets.value(), *line.intake, request.doseUnit) : query::LineDose{});
    }
    text += query::intakeTotalText(lines, doses, request.doseUnit).toLocal8Bit();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].intake && !doses[i].dose) {
            warnings << QStringLiteral("the total of the intakes is incomplete: line %1 %2.").arg(i + 1).arg(doses[i].why);
        }
    }
    if (!write(text)) {
        say(QStringLiteral("the answer could not be written to standard output."));
        return kEngineFailed;
    }
    for (const QString& w : warnings) {
        say(QStringLiteral("warning: ") + w);
    }
    return warnings.isEmpty() && shown ? kAnswered : kAnsweredWithWarnings;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    Result<query::QueryRequest> parsed = query::parseArguments(arguments);
    if (!parsed) {
        say(parsed.reasons().value(0));
        return kBadRequest;
    }
    query::QueryRequest request = parsed.value();
    if (request.mode == query::Mode::Help) {
        return write(query::helpText().toLocal8Bit()) ? kAnswered : kBadRequest;
    }
    if (request.mode == query::Mode::Version) {
        return write(QByteArray("kvordose-query ") + kVersion + '\n') ? kAnswered : kBadRequest;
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
            return answerIntakes(split.value(), request, programDir);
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

    const Result<QByteArray> results = query::runEngine(commandLines, programDir, DoseEngine::defaultHostPath());
    if (!results) {
        say(results.reasons().join(u' ').replace(QLatin1String(kCrLf), QStringLiteral(" ")));
        return kEngineFailed;
    }
    // The CSV is made from the results' lines; the sets are only looked at.
    const bool csv = request.format == query::Format::Csv;
    const auto sets = query::readSets(results.value(), !csv);
    if (!sets) {
        say(sets.reasons().value(0));
        return kEngineFailed;
    }
    QFile standardOutput;
    if (csv && !standardOutput.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        say(QStringLiteral("the answer could not be written to standard output."));
        return kEngineFailed;
    }
    const query::Answer answer =
        query::answer(sets.value(), request, results.value(), csv ? &standardOutput : nullptr);
    if (answer.failed) {
        say(QStringLiteral("the answer could not be written to standard output."));
        return kEngineFailed;
    }
    if (csv && !standardOutput.flush()) {
        say(QStringLiteral("the answer could not be written to standard output."));
        return kEngineFailed;
    }
    if (!write(answer.text)) {
        say(QStringLiteral("the answer could not be written to standard output."));
        return kEngineFailed;
    }
    for (const QString& w : answer.warnings) {
        say(QStringLiteral("warning: ") + w);
    }
    return answer.warnings.isEmpty() && answer.setsShown > 0 ? kAnswered : kAnsweredWithWarnings;
}
