#pragma once

#include <algorithm>

// The middle of a set of timings, the one at half the count once sorted; 0 for none.
// For std::vector and QList alike.
template <typename Timings> double median(Timings timings)
{
    std::sort(timings.begin(), timings.end());
    return timings.empty() ? 0 : timings[timings.size() / 2];
}
