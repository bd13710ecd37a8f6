#pragma once

#include "core/meters/DisplayChannelIndex.h"

/** The equaliser's meter channels as the engine publishes them, the processor hands them
    out (getDisplayChannel) and the pages read them: the one name of each index. A group
    names its first index; audio channel or band i of it is that index plus i (audio
    channels 0 and 1, bands 0 to 25). Any other index gives band 0 of bandOutput. */
enum class TonalisDisplayChannel : int
{
    inputPeak = 0,   // + audio channel
    outputPeak = 2,  // + audio channel
    inputRms = 4,    // + audio channel
    outputRms = 6,   // + audio channel
    bandInput = 8,   // + band
    bandOutput = 34, // + band
    count = 60
};
