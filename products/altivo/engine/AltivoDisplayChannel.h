#pragma once

#include "core/meters/DisplayChannelIndex.h"

/** The limiter's meter channels as the engine publishes them, the processor hands them
    out (getDisplayChannel) and the pages read them: the one name of each index. A
    per-channel or per-band group names its first index; channel or band i of it is
    that index plus i (audio channels 0 and 1, bands 0 to 25). Any other index gives
    the fallback channel, the same object as inputAboveCeiling. */
enum class AltivoDisplayChannel : int
{
    inputAboveCeiling = 0, // input peak above the ceiling, over time
    inputPeakHistory = 1,
    outputPeakHistory = 2,
    gainReduction = 3,
    inputPeak = 4,       // + audio channel
    outputPeak = 6,      // + audio channel
    inputRms = 8,        // + audio channel
    outputRms = 10,      // + audio channel
    bandGain = 12,       // + band: the band's gain reduction over time
    bandInput = 38,      // + band
    bandOutput = 64,     // + band
    bandReduction = 90,  // + band
    bandTransient = 116, // + band
    curveInput = 168,    // linear, the clipper curve's x
    curveOutput = 169    // linear, the clipper curve's y
};
