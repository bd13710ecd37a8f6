#pragma once

/** The equaliser's meter channels as the engine publishes them, the processor hands them
    out (getDisplayChannel) and the pages read them: the one name of each index. A
    per-channel or per-band group names its first index; channel or band i of it is that
    index plus i (audio channels 0 and 1, bands 0 to 25). */
enum class TonalisDisplayChannel : int
{
    inputPeak = 0,  // + audio channel
    outputPeak = 2, // + audio channel
    inputRms = 4,   // + audio channel
    outputRms = 6,  // + audio channel
    bandInput = 8,  // + band
    bandOutput = 34 // + band
};

/** The index of channel or band offset within a group. */
constexpr int displayChannelIndex (TonalisDisplayChannel first, int offset = 0) noexcept
{
    return static_cast<int> (first) + offset;
}
