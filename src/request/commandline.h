#pragma once

#include <QString>

namespace kvor {

class Selection;

// The command line of the current selection, the one text per request that the
// dose engine reads. An incomplete selection shows the message of the first
// failed check and gives an empty text.
QString buildCommandLine(const Selection& selection, const QString& nuclideName);

// The viewer keywords: the readable summary shown in the batch list. Never fails.
QString buildViewerText(const Selection& selection);

} // namespace kvor
