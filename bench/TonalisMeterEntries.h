/*
 * Gives a rig's band and level meter channels the number of samples per entry that goes with the
 * rate.
 */
#pragma once

#include "TonalisEngineRig.h"

/** Meter entries as long as the processor makes them at this rate. */
template <int N> void meterEntriesAsTheProcessorMakesThem (tonalistest::Rig<N>& rig, float rate)
{
    /* The split is strict: 48000 gives 256 samples an entry, 50000 itself 512. */
    const int perEntry = rate < 50000.0f ? 256 : 512;
    for (auto* group : { &rig.state.bandInputChannel, &rig.state.bandOutputChannel })
        for (auto& channel : *group)
            channel->setSamplesPerEntry (perEntry);
    for (auto* group :
         { &rig.state.inputPeakChannel, &rig.state.inputRmsChannel, &rig.state.outputPeakChannel, &rig.state.outputRmsChannel })
        for (auto& channel : *group)
            channel->setSamplesPerEntry (perEntry);
}
