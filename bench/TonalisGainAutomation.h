#pragma once

#include "TonalisEngineRig.h"

#include <cmath>
#include <vector>

/** The band gain automation the equaliser's benchmarks share, as a host's automation lane
    gives it: the moved gains (the middle band alone when one moves, else the first
    `moved`) follow a slow sine of ±6 dB around `gains`, one cycle in two seconds, with a
    new target at the start of every block. */
template <int N>
void automateBandGains (tonalistest::Rig<N>& rig, const std::vector<float>& gains, int moved, long block, int blockSize,
                        float rate)
{
    const float phase = 3.14159265f * (float) block * (float) blockSize / rate;
    const float lift = std::pow (2.0f, std::sin (phase));
    const auto bands = (int) gains.size();
    for (int k = 0; k < moved; ++k)
    {
        const auto band = (std::size_t) (moved == 1 ? bands / 2 : k);
        rig.state.bandGain[band].target = gains[band] * lift;
    }
}
