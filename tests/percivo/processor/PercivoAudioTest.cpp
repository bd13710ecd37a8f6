// The processor with audio running through it: the null at neutral, the allocation
// guard across band changes and bypass, and the band-layout hand-over across threads.
// Latency, host state and many instances at once are the conformance suite's.
#include "PercivoTestHelpers.h"

#include "support/FilterbankAllocationRun.h"
#include "support/ProcessorRender.h"
#include "support/UniformNoise.h"

#include <atomic>
#include <thread>

using namespace percivo_test;

TEST (PercivoAudio, NeutralSettingsNullThroughTheWholeProcessor)
{
    auto p = makePrepared (48000.0);
    set (*p, "transientemphasis2", 0.0f);
    const auto input = uniformNoise (48000, 0.5f, 3);
    const auto output = renderThrough (*p, input, 333);
    float worst = 0.0f;
    for (size_t t = 3583 + 2000; t < input.size(); ++t)
        worst = std::max (worst, std::abs (output[t] - input[t - 3583]));
    EXPECT_LT (20.0f * std::log10 (worst), -90.0f);
}

TEST (PercivoAudio, AudioThreadNeverAllocates)
{
    auto p = makePrepared (48000.0, 256);
#if defined(NDEBUG) && ! defined(__SANITIZE_ADDRESS__)
    const int seconds = 60;
#else
    const int seconds = 6;
#endif
    const auto run = runAutomatedBlocks (*p, seconds, [&p] (int block) {
        set (*p, "transientemphasis2", (float) (block % 200) - 100.0f);
        set (*p, "bandtransemph2-3", (float) (block % 25) - 12.0f);
        set (*p, "transientlength", 5.0f + (float) (block % 50));
    });
    EXPECT_EQ (run.allocations, 0) << "engine swaps take kernels designed ahead; notices only set bits";
    EXPECT_GT (run.handOvers, 0);
}

TEST (PercivoAudio, BandLayoutHandOverIsWholeInBothDirections)
{
    // The audio thread changes band count and centres every few blocks while another
    // thread hands layouts over as the message thread does. Each layout sets every
    // centre from its band count, so a count and centres from two hand-overs show.
    // Bands that a larger count adds are taken one block after the count (20 kHz until
    // then).
    const auto fits = [] (int count, int band, float centre) {
        return std::abs (centre - (float) (count * 100 + band * 10)) <= 0.5f || centre == 20000.0f;
    };
    auto p = makePrepared (48000.0, 64);
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 };

    std::thread messageThread ([&] {
        while (! stop.load())
        {
            p->filterBankChanged();
            // 26 bands is the layout of the preparation, before the first change.
            const auto layout = p->readBandSnapshot();
            for (int b = 0; b < layout.count && layout.count != 26; ++b)
                if (! fits (layout.count, b, layout.centres[(size_t) b]))
                {
                    ++torn;
                    break;
                }
        }
    });

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    int taken = 0;
    for (int block = 0; block < 3000; ++block)
    {
        const int count = 2 + (block / 5) % 24;
        if (block % 5 == 0)
        {
            set (*p, "numfilters", (float) (count - 1));
            for (int b = 25; b >= 0; --b)
                find (*p, "bandcenterfreq" + juce::String (b))
                    ->setValueNotifyingHost (find (*p, "bandcenterfreq0")->convertTo0to1 ((float) (count * 100 + b * 10)));
        }
        buffer.clear();
        p->processBlock (buffer, midi);

        const auto& s = p->getSharedState();
        const int n = s.numBands;
        bool whole = true;
        for (int b = 0; b < n; ++b)
            whole = whole && fits (n, b, s.bandCentreBlock[(size_t) b]);
        if (n != 26)
        {
            ++taken;
            EXPECT_TRUE (whole) << "block " << block << ", " << n << " bands";
        }
    }
    stop = true;
    messageThread.join();
    EXPECT_EQ (torn.load(), 0);
    EXPECT_GT (taken, 100);
}
