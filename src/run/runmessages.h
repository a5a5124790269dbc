#pragma once

#include "common/files.h"

#include <QString>

// Everything the run cycle tells the user, in one place: the cycle reports
// these through RunCycle::runFailed, the main window shows them.
namespace kvor::runmessages {

inline const QString kBatchEmpty = QStringLiteral("The Batch File is Empty !");
inline const QString kInputNotWritten = QStringLiteral("The engine input file could not be written.");
inline const QString kEngineNotLoaded = QStringLiteral("The dose engine could not be loaded.");
inline const QString kEngineCancelled = QStringLiteral("The dose engine was stopped.");

// A message followed, on a line of its own, by which file and why (empty: the
// message alone).
inline QString withDetail(const QString& message, const QString& detail)
{
    return detail.isEmpty() ? message : message + QLatin1String(kCrLf) + detail;
}

inline QString engineCrashed(int signal)
{
    return QStringLiteral("The dose engine stopped unexpectedly (signal %1).").arg(signal);
}

inline QString engineFailed(int exitCode)
{
    return QStringLiteral("The dose engine stopped unexpectedly (exit code %1).").arg(exitCode);
}

// Stands before the last lines quoted of an engine's error output too long to keep.
inline QString earlierOutputNotKept(qint64 bytes)
{
    return QStringLiteral("(%1 bytes of the engine's error output before these lines were not kept.)").arg(bytes);
}

// `errorLines`: the first lines of the engine's error file, each after a line
// break (and a blank line before them), or nothing.
inline QString noResults(const QString& errorLines)
{
    return QStringLiteral("The dose engine finished without writing results.") + errorLines;
}

} // namespace kvor::runmessages
