#include "query/queryengine.h"

#include "common/files.h"
#include "common/workingfiles.h"
#include "run/engine.h"
#include "run/enginehost.h"
#include "run/runmessages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>

namespace kvor::query {

Result<QByteArray> runEngine(const QStringList& commandLines, const QString& engineFolder,
                             const QString& hostPath)
{
    using namespace workingfiles;
    QTemporaryDir work;
    if (!work.isValid()) {
        return Status::failure(runmessages::withDetail(runmessages::inputNotWritten(), work.errorString()));
    }
    const QString input = files::resolve(work.path(), kEngineInput);
    if (const Status written = files::writeLines(input, commandLines); !written) {
        return Status::failure(runmessages::withDetail(
            runmessages::inputNotWritten(), files::problemLine(input, written.reasons().value(0))));
    }
    const QString library = DoseEngine::libraryPath(engineFolder);
    if (!QFileInfo(library).isFile()) {
        return Status::failure(runmessages::withDetail(
            runmessages::engineNotLoaded(), files::problemLine(library, files::systemReason(ENOENT))));
    }
    QProcess engine;
    DoseEngine::prepare(engine, hostPath, engineFolder, work.path());
    // The engine's own words on its output would mix with the answer.
    engine.setProcessChannelMode(QProcess::SeparateChannels);
    engine.setStandardOutputFile(QProcess::nullDevice());
    engine.start();
    if (!engine.waitForStarted(-1)) {
        return Status::failure(runmessages::withDetail(runmessages::engineNotLoaded(),
                                                       files::problemLine(hostPath, engine.errorString())));
    }
    // What the engine started ends with its run, as in the window's run.
    const qint64 group = engine.processId();
    engine.waitForFinished(-1);
    DoseEngine::endProcessGroup(group);
    const QString hostSays = QString::fromLocal8Bit(engine.readAllStandardError()).trimmed();
    if (engine.exitStatus() == QProcess::CrashExit) {
        return Status::failure(runmessages::engineCrashed(engine.exitCode()));
    }
    if (engine.exitCode() == enginehost::kExitCannotLoad) {
        return Status::failure(runmessages::withDetail(runmessages::engineNotLoaded(), hostSays));
    }
    if (engine.exitCode() != 0) {
        return Status::failure(runmessages::engineFailed(engine.exitCode()));
    }
    QFile results(files::resolve(work.path(), kResults));
    if (!files::openForReading(results)) {
        QFile errors(files::resolve(work.path(), kEngineErrors));
        QString said;
        if (files::openForReading(errors)) {
            said = QString::fromLatin1(errors.read(4096)).trimmed();
        }
        return Status::failure(runmessages::noResults(
            said.isEmpty() ? QString() : QLatin1String(kCrLf) + QLatin1String(kCrLf) + said));
    }
    return results.readAll();
}

} // namespace kvor::query
