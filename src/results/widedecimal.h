#pragma once

// The whole numbers behind exact decimal arithmetic (unit conversion, doses
// from an intake, worksheet totals): 128 bits hold any product of two
// coefficients' digits with room to round.
namespace kvor::results::wide {

__extension__ typedef unsigned __int128 Wide;

inline Wide power10(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

inline int digitCount(Wide v)
{
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

} // namespace kvor::results::wide
