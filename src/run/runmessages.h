#pragma once

#include "common/files.h"

#include <QCoreApplication>
#include <QString>

// Everything the run cycle tells the user, in one place: the cycle reports
// these through RunCycle::runFailed, the main window shows them.
namespace kvor::runmessages {

// The context of these texts for translators.
class RunText
{
    Q_DECLARE_TR_FUNCTIONS(RunText)
};

inline QString batchEmpty()
{
    return RunText::tr("The Batch File is Empty !");
}
inline QString inputNotWritten()
{
    return RunText::tr("The engine input file could not be written.");
}
inline QString engineNotLoaded()
{
    return RunText::tr("The dose engine could not be loaded.");
}
inline QString engineCancelled()
{
    return RunText::tr("The dose engine was stopped.");
}

// A message followed, on a line of its own, by which file and why (empty: the
// message alone).
inline QString withDetail(const QString& message, const QString& detail)
{
    return detail.isEmpty() ? message : message + QLatin1String(kCrLf) + detail;
}

inline QString engineCrashed(int signal)
{
    return RunText::tr("The dose engine stopped unexpectedly (signal %1).").arg(signal);
}

inline QString engineFailed(int exitCode)
{
    return RunText::tr("The dose engine stopped unexpectedly (exit code %1).").arg(exitCode);
}

// Stands before the last lines quoted of an engine's error output too long to keep.
inline QString earlierOutputNotKept(qint64 bytes)
{
    return RunText::tr("(%1 bytes of the engine's error output before these lines were not kept.)")
        .arg(bytes);
}

// `errorLines`: the first lines of the engine's error file, each after a line
// break (and a blank line before them), or nothing.
inline QString noResults(const QString& errorLines)
{
    return RunText::tr("The dose engine finished without writing results.") + errorLines;
}

} // namespace kvor::runmessages
