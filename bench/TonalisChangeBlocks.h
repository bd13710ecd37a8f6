#pragma once

#include "TonalisEngineRig.h"
#include "TonalisMeterEntries.h"

#include <array>
#include <vector>

/** The equaliser's change blocks, which the change-block benchmark and its instruction count
    share: 26 bands stereo, no Match EQ, band meters unseen (the engine sums its bands),
    white noise, and every band gain stepping at once between two presets, as a preset load,
    an A/B switch or a range change moves them. A block counts as a change block from the
    change to six frame lengths after it: the split, the delayed ramps, the frames kept
    apart meanwhile and the first frames summed again once the moved bands rejoin the sums,
    which comes after about three. The blocks of the frame length before a change (more
    than a frame after the last change block) count as steady. */
struct ChangeBlockRun
{
    static constexpr int bands = 26;

    ChangeBlockRun (float sampleRate, int hostBlock)
        : rate (sampleRate), blockSize (hostBlock), rig (bands, sampleRate, 2, hostBlock)
    {
        rig.state.bandMeterViews.store (0);
        meterEntriesAsTheProcessorMakesThem (rig, sampleRate);
        for (int k = 0; k < bands; ++k)
        {
            presetA.push_back (k % 2 == 0 ? 1.5f : 0.7f);
            presetB.push_back (k % 3 == 0 ? 0.5f : 1.8f);
        }
        rig.setGains (presetA);
        // The processor's ramp: a gain moves by at most 500 per second.
        rig.state.setBandGainStep (500.0f / sampleRate);
        frameLength = rig.engine->getLatencySamples() * 4 / 7 + 1;
        // Three eighths of a frame past whole frames, so that eight changes in a row fall at
        // every eighth of the frames: what a change costs depends on where in them it falls.
        changeEvery = (std::max (8 * frameLength, (int) (sampleRate / 8.0f)) + 3 * frameLength / 8) / blockSize * blockSize;
        audio = { tonalistest::whiteNoise (changeEvery * 4, 1), tonalistest::whiteNoise (changeEvery * 4, 2) };
    }

    enum class Kind
    {
        steady,
        change,
        neither
    };

    /** Sets the targets for block `index` (a change every changeEvery samples, from the
        second on) and says what kind of block it is. */
    Kind prepareBlock (long index)
    {
        const long start = index * blockSize;
        const long sinceChange = start % changeEvery;
        if (sinceChange == 0 && start >= changeEvery)
        {
            changed = ! changed;
            const auto& preset = changed ? presetB : presetA;
            for (int k = 0; k < bands; ++k)
                rig.state.bandGain[(std::size_t) k].target = preset[(std::size_t) k];
        }
        if (start < changeEvery)
            return Kind::neither;
        if (sinceChange < 6 * frameLength)
            return Kind::change;
        return sinceChange + blockSize > changeEvery - frameLength ? Kind::steady : Kind::neither;
    }

    void processBlock (long index)
    {
        const int length = (int) audio[0].size();
        const int start = (int) ((index * blockSize) % length);
        std::array<float*, 2> pointers { audio[0].data() + start, audio[1].data() + start };
        rig.engine->process (pointers.data(), 0, std::min (blockSize, length - start), 2, nullptr, 0);
    }

    float rate;
    int blockSize;
    tonalistest::Rig<28> rig;
    std::vector<float> presetA, presetB;
    std::vector<std::vector<float>> audio;
    int frameLength = 0;
    int changeEvery = 0;
    bool changed = false;
};
