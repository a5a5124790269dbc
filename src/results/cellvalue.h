#pragma once

#include <QString>
#include <optional>

namespace kvor::results {

// The number a cell of a results table holds: a mantissa with an optional
// exponent ("7.2E-08", "1.0", "-3e5"), blanks around it allowed. Anything else
// ("n/a", empty, "1.0E", "inf") is no number. The list of sets, the charts and
// whoever else reads a value from a cell read it by this one rule.
std::optional<double> parseCellValue(const QString& text);

} // namespace kvor::results
