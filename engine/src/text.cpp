/*
 * Small ASCII helpers for comparing, trimming, splitting into lines and cleaning text; none of
 * them consults the locale.
 */
#include "text.h"

namespace kvor::engine {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string lowerCopy(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A CR is taken off the end only, where a line ended by CR LF leaves it; blanks go at either
    // end.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view takeLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without an LF, the whole rest is the line and text becomes empty.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string printable(std::string_view s, std::size_t maxLength)
{
    std::string out;
    const bool cut = s.size() > maxLength;
    if (cut)
        s = s.substr(0, maxLength);
    // Each character maps to exactly one, so a cut text is at most maxLength + 3 long; bytes from
    // 0x80 up pass unchanged.
    out.reserve(s.size() + 3);
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ',')
            out += ';';
        else if (c == '"')
            out += '\'';
        else if (u < 0x20 || u == 0x7f)
            out += '?';
        else
            out += c;
    }
    if (cut)
        out += "...";
    return out;
}

} // namespace kvor::engine
