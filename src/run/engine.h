#pragma once

#include <QString>
#include <QtGlobal>

class QProcess;

namespace kvor {

// The dose engine: a closed library in the application folder with the C entry
// `void ReadCD(int)`. It runs in the host program readcd-host, a process of its
// own, which loads it by its full path only, never through the system's library
// search path, so that the engine beside the program is the one that runs.
class DoseEngine
{
public:
    static QString libraryName(); // "libreadcd.so"

    // The engine library of the application folder `folder` (in any letter case).
    static QString libraryPath(const QString& folder);

    // readcd-host beside the running executable.
    static QString defaultHostPath();

    // Prepares `process` to run the engine of `folder` through the host at
    // `hostPath`, with `folder` current, in a process group of its own led by
    // the host. The engine's standard output goes where the program's goes; its
    // error output is the caller's to read.
    static void prepare(QProcess& process, const QString& hostPath, const QString& folder);
    // The same with the engine of `engineFolder` working in `workFolder`: a
    // caller that must not touch the application folder's working files.
    static void prepare(QProcess& process, const QString& hostPath, const QString& engineFolder,
                        const QString& workFolder);

    // Ends every process left in the group of the host whose process number is
    // `leader`: what the engine started goes with it.
    static void endProcessGroup(qint64 leader);
};

} // namespace kvor
