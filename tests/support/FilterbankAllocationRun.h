#pragma once

#include "support/AllocationWatch.h"
#include "support/ParameterAccess.h"

#include <core/processor/FilterbankAudioProcessor.h>

#include <functional>
#include <random>

/** What an automated run of a filter-bank processor found on the audio thread. */
struct FilterbankAllocationRun
{
    int allocations = 0;
    /** The band changes and processing switches the run handed to the message thread's side. */
    int handOvers = 0;
};

/** Runs a processor prepared for stereo blocks of 256 through `seconds` of noise at 48 kHz
    with everything that may make the audio thread allocate: `automate` sets parameters
    before every block (the block's index given), the band count moves through every
    engine size now and then, and processing is bypassed for 300 blocks of every 1200.
    After each block that posts a band change or a switch, the run does what the message
    thread would: the band hand-over and the processor's timer. Counts only what the
    process calls allocate. */
inline FilterbankAllocationRun runAutomatedBlocks (FilterbankAudioProcessor& p, int seconds,
                                                   const std::function<void (int block)>& automate)
{
    constexpr int blockSize = 256;
    const int numBlocks = seconds * 48000 / blockSize;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.9f, 0.9f);
    const int bandCounts[] = { 26, 4, 13, 8, 20, 1, 26 };
    AllocationWatch watch;
    FilterbankAllocationRun run;

    for (int block = 0; block < numBlocks; ++block)
    {
        automate (block);
        // The block after a band-count change posts the moved centres of the added bands.
        bool handsOver = block % 400 == 201;
        if (block % 400 == 200)
        {
            parameter_access::set (p, "numfilters", (float) (bandCounts[(block / 400) % 7] - 1));
            handsOver = true;
        }
        const bool bypassed = (block / 300) % 4 == 3;
        if (block > 0 && bypassed != ((block - 1) / 300 % 4 == 3))
            handsOver = true;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, noise (random) * 0.5f);

        watch.run ([&] {
            if (bypassed)
                p.processBlockBypassed (buffer, midi);
            else
                p.processBlock (buffer, midi);
        });

        if (handsOver)
        {
            ++run.handOvers;
            p.filterBankChanged();
            p.timerCallback();
        }
    }

    run.allocations = watch.violations();
    return run;
}
