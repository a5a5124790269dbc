#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <optional>

namespace kvor::results {

// True when a cell holds a whole number as the engine writes one: an optional
// sign, a mantissa of digits with an optional decimal fraction (at least one
// digit after the point), "E" or "e", a sign and two exponent digits
// ("7.2E-08", "-3.0E+05", "1E-09"), blanks around it allowed. A results file
// cut while a cell was written leaves the front of a number ("1.", "1.2E",
// "1.2E-0"); that is never a number, nor is "E-09", "1.0", "n/a" or an empty
// cell. The grid, the list of sets, the charts and the exports decide by this
// one rule, so that no part of the program reads a cut cell as a value.
bool isWholeNumber(QStringView text);
bool isWholeNumber(QLatin1String text);

// True for a value cell that holds neither a whole number nor what the
// engine writes where it has none (blanks, "n/a"): a cut or garbled value,
// the mark of a damaged table.
bool isDamagedValue(QStringView text);

// The value of a cell that isWholeNumber() accepts and that is finite;
// nothing otherwise.
std::optional<double> parseCellValue(QStringView text);

} // namespace kvor::results
