#include "run/engine.h"

#include "common/files.h"
#include "run/enginehost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace kvor {

QString DoseEngine::libraryName()
{
    return QStringLiteral("libreadcd.so");
}

QString DoseEngine::libraryPath(const QString& folder)
{
    return QFileInfo(files::resolve(folder, libraryName())).absoluteFilePath();
}

QString DoseEngine::defaultHostPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QString::fromLatin1(enginehost::kProgramName));
}

void DoseEngine::prepare(QProcess& process, const QString& hostPath, const QString& folder)
{
    prepare(process, hostPath, folder, folder);
}

void DoseEngine::prepare(QProcess& process, const QString& hostPath, const QString& engineFolder,
                         const QString& workFolder)
{
    process.setProgram(hostPath);
    process.setArguments({libraryPath(engineFolder)});
    process.setWorkingDirectory(workFolder);
    // The engine's own output goes where the program's goes; the host's error
    // output is kept, since it says why a library could not be loaded.
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    // A session of its own, whose number is the host's: whatever the engine
    // starts stays in it and ends with it (endProcessGroup). Made before the
    // host runs, so that no child of the engine is ever outside it.
    process.setChildProcessModifier([] { ::setsid(); });
}

void DoseEngine::endProcessGroup(qint64 leader)
{
    if (leader > 0) {
        ::kill(-static_cast<pid_t>(leader), SIGKILL);
    }
}

} // namespace kvor
