#pragma once

#include "common/result.h"

#include <QString>
#include <array>

namespace kvor {

class Selection;

// The letter that stands for each entry of the age list in a command line's
// AGE(...), in the order of the list.
inline constexpr std::array<const char*, 6> kAgeLetters{"A", "Y", "J", "C", "I", "B"};

// The command line of the current selection, the one text per request that the
// dose engine reads; for an incomplete selection the message of the first
// failed check instead.
Result<QString> buildCommandLine(const Selection& selection, const QString& nuclideName);

// The same, under the name the query tool knows it by.
Result<QString> commandLineOf(const Selection& selection, const QString& nuclideName);

// The viewer keywords: the readable summary shown in the batch list. Never fails.
QString buildViewerText(const Selection& selection);

} // namespace kvor
