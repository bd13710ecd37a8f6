#pragma once

#include "core/meters/DisplayChannelIndex.h"

/** The saturator's meter channels as the engine publishes them, the processor hands them
    out (getDisplayChannel) and the pages read them: the one name of each index. A group
    names its first index; audio channel i of it is that index plus i (0 and 1). Any
    other index gives curveOutput. */
enum class FervidaDisplayChannel : int
{
    inputPeak = 0,   // + audio channel
    outputPeak = 2,  // + audio channel
    inputRms = 4,    // + audio channel
    outputRms = 6,   // + audio channel
    curveInput = 8,  // linear, the clipper curve's x
    curveOutput = 9, // linear, the clipper curve's y
    gainReduction = 10,
    inputPeakWave = 11,
    outputPeakWave = 12,
    count = 13
};
