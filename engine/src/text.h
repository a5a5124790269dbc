#pragma once

#include <string>
#include <string_view>

namespace kvor::engine {

// ASCII-only folding: file names, keywords and table fields are plain ASCII, and the
// engine must not depend on the caller's locale.
char lowerAscii(char c);
bool equalsNoCase(std::string_view a, std::string_view b);
std::string lowerCopy(std::string_view s);
std::string_view trimBlanks(std::string_view s);

// The first line of `text`, taken off it: everything up to the next LF (or the end),
// without the LF and without one CR before it.
std::string_view takeLine(std::string_view& text);

// Text taken from a command line or the reference table before it goes into a results
// line: the viewer splits items at commas and double quotes, and a control character
// could break the line, so these are replaced; long texts are cut to maxLength.
std::string printable(std::string_view s, std::size_t maxLength = 60);

} // namespace kvor::engine
