#pragma once

#include <algorithm>
#include <cstring>

// The middle of a set of timings, the one at half the count once sorted; 0 for none.
// For std::vector and QList alike.
template <typename Timings> double median(Timings timings)
{
    std::sort(timings.begin(), timings.end());
    return timings.empty() ? 0 : timings[timings.size() / 2];
}

// Whether "--brief" is among the arguments, which it takes out so that the
// rest reads as before. A brief run goes once through every step at a small
// size, as the tests run each benchmark so that none rots: its checks still
// fail it, its timings are printed but judged by nobody (the test machine is
// shared), so a missed goal does not.
inline bool takeBriefFlag(int& argc, char** argv)
{
    bool brief = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--brief") == 0) {
            brief = true;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return brief;
}
