#pragma once

// The rules the program's viewer reads result sets by, checked on the engine's text.

#include <cstdlib>
#include <string_view>

namespace kvor::engine::fuzz {

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Calls `onLine(line, number in its set)` for each line of a set (the gap lines left out).
template <typename OnLine> void checkLayout(std::string_view out, int sets, OnLine onLine)
{
    int found = 0;
    int inSet = 0;
    int gap = 0;
    while (!out.empty()) {
        const std::size_t end = out.find("\r\n");
        require(end != std::string_view::npos);
        const std::string_view line = out.substr(0, end);
        out.remove_prefix(end + 2);
        require(line.find('\r') == std::string_view::npos && line.find('\n') == std::string_view::npos);
        if (gap > 0) {
            require(line.empty());
            --gap;
            continue;
        }
        require(line.find(',') == std::string_view::npos && line.find('"') == std::string_view::npos);
        ++inSet;
        require(inSet <= 50);
        onLine(line, inSet);
        const std::size_t first = line.find_first_not_of(' ');
        const bool effective = first != std::string_view::npos && line.substr(first, 14) == "Effective dose";
        if (effective) {
            require(line.substr(0, 15) == " Effective dose" && inSet >= 7);
            ++found;
            inSet = 0;
            gap = 4;
        }
    }
    require(gap == 0 && inSet == 0 && found == sets);
}

inline void checkLayout(std::string_view out, int sets)
{
    checkLayout(out, sets, [](std::string_view, int) {});
}

} // namespace kvor::engine::fuzz
