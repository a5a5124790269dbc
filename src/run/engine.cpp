#include "run/engine.h"

#include "common/files.h"
#include "run/enginehost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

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
}

} // namespace kvor
