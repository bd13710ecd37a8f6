#pragma once

#include <cmath>

/** The mel scale the band layouts are spaced on, in double precision, written from its
    definition so that the tests check the framework's spacing against it rather than
    against the framework's own arithmetic. */
namespace mel_scale
{
inline double melFromHz (double hz)
{
    return 1127.0 * std::log (1.0 + hz / 700.0);
}

inline double hzFromMel (double mel)
{
    return 700.0 * (std::exp (mel / 1127.0) - 1.0);
}
} // namespace mel_scale
