#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvor::query {

// The longest an engine run may take before it is ended, unless the
// environment's KVORDOSE_QUERY_TIME_LIMIT names another number of seconds:
// an engine that waits on something that never comes must not hold a script
// for ever.
inline constexpr int kDefaultTimeLimitSeconds = 600;
inline constexpr char kTimeLimitVariable[] = "KVORDOSE_QUERY_TIME_LIMIT";
// The limit in force: the variable's whole number of seconds (at least 1),
// else the default.
int timeLimitSeconds();

// Runs command lines through the dose engine as the main window's Run does:
// the engine input file written line by line, the engine of `engineFolder`
// called once in its host process in `workFolder` (a temporary folder of the
// caller's, so that a window working in the application folder meanwhile
// loses nothing), and the path of the results file it wrote returned; the
// caller reads them from there. The engine's error output is kept as its
// last 64 KB and quoted when the run fails. A failure says why in the run
// cycle's words.
Result<QString> runEngine(const QStringList& commandLines, const QString& engineFolder, const QString& hostPath,
                          const QString& workFolder, int timeLimitSeconds = kDefaultTimeLimitSeconds);

} // namespace kvor::query
