#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvor::query {

// Runs command lines through the dose engine as the main window's Run does:
// the engine input file written line by line, the engine of `engineFolder`
// called once in its host process, the results file read. The run takes place
// in a temporary folder of its own, so that a window working in the
// application folder meanwhile loses nothing. A failure says why in the run
// cycle's words; nothing is left behind either way.
Result<QByteArray> runEngine(const QStringList& commandLines, const QString& engineFolder,
                             const QString& hostPath);

} // namespace kvor::query
