// The processor with audio running through it: latency, the null at neutral, the
// allocation guard, many instances at once and the band-layout hand-over across threads.
#include "PercivoTestHelpers.h"

#include "core/allocation/AllocatorInterceptor.h"

#include <atomic>
#include <random>
#include <thread>

using namespace percivo_test;

namespace
{
std::vector<float> render (PercivoProcessor& p, const std::vector<float>& input, int blockSize)
{
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, input.size() - start);
        buffer.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.data() + start, n, buffer.getWritePointer (c));
        p.processBlock (buffer, midi);
        std::copy_n (buffer.getReadPointer (0), n, output.data() + start);
    }
    return output;
}
} // namespace

TEST (PercivoAudio, ReportedLatencyEqualsTheMeasuredDelay)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto p = makePrepared (rate);
        const int latency = p->getLatencySamples();
        const size_t clickAt = (size_t) (0.1 * rate);
        std::vector<float> input (clickAt + (size_t) latency + 4096, 0.0f);
        input[clickAt] = 0.5f;
        const auto output = render (*p, input, 500);
        const auto peak = std::max_element (output.begin(), output.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });
        ASSERT_GT (std::abs (*peak), 0.1f);
        EXPECT_EQ ((int) (peak - output.begin()) - (int) clickAt, latency);
    }
}

TEST (PercivoAudio, NeutralSettingsNullThroughTheWholeProcessor)
{
    auto p = makePrepared (48000.0);
    set (*p, "transientemphasis2", 0.0f);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input (48000);
    for (auto& v : input)
        v = noise (random);
    const auto output = render (*p, input, 333);
    float worst = 0.0f;
    for (size_t t = 3583 + 2000; t < input.size(); ++t)
        worst = std::max (worst, std::abs (output[t] - input[t - 3583]));
    EXPECT_LT (20.0f * std::log10 (worst), -90.0f);
}

TEST (PercivoAudio, AudioThreadAllocatesOnlyToPostItsMessages)
{
    AllocatorInterceptor::setMode (0);
    auto p = makePrepared (48000.0, 256);

#if defined(NDEBUG) && ! defined(__SANITIZE_ADDRESS__)
    const int seconds = 60;
#else
    const int seconds = 6;
#endif
    const int blockSize = 256;
    const int numBlocks = seconds * 48000 / blockSize;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.9f, 0.9f);
    const int bandCounts[] = { 26, 4, 13, 8, 20, 1, 26 };
    int unexpected = 0, announced = 0;

    for (int block = 0; block < numBlocks; ++block)
    {
        set (*p, "transientemphasis2", (float) (block % 200) - 100.0f);
        set (*p, "bandtransemph2-3", (float) (block % 25) - 12.0f);
        set (*p, "transientlength", 5.0f + (float) (block % 50));
        bool expectsMessages = block % 400 == 201;
        if (block % 400 == 200)
        {
            set (*p, "numfilters", (float) (bandCounts[(block / 400) % 7] - 1));
            expectsMessages = true;
        }
        const bool bypassed = (block / 300) % 4 == 3;
        if (bypassed != ((block - 1) / 300 % 4 == 3) && block > 0)
            expectsMessages = true;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, noise (random) * 0.5f);

        AllocatorInterceptor::takeViolationCount();
        {
            const ScopedAllocationDisabler noAllocation;
            if (bypassed)
                p->processBlockBypassed (buffer, midi);
            else
                p->processBlock (buffer, midi);
        }
        const int violations = AllocatorInterceptor::takeViolationCount();
        (expectsMessages ? announced : unexpected) += violations;

        if (expectsMessages)
        {
            // What the message thread does with the posted band change and on its timer.
            p->filterBankChanged();
            p->timerCallback();
        }
    }

    AllocatorInterceptor::setMode (1);
    EXPECT_EQ (unexpected, 0) << "engine swaps take kernels designed ahead";
    EXPECT_GT (announced, 0);
}

TEST (PercivoAudio, SixteenInstancesRunInParallel)
{
    constexpr int numInstances = 16;
    std::vector<std::unique_ptr<PercivoProcessor>> processors;
    for (int i = 0; i < numInstances; ++i)
    {
        processors.push_back (std::make_unique<PercivoProcessor>());
        processors.back()->setPlayConfigDetails (2, 2, 48000.0, 256);
    }

    std::vector<std::thread> threads;
    std::vector<int> finiteBlocks (numInstances, 0);
    for (int i = 0; i < numInstances; ++i)
        threads.emplace_back ([&, i] {
            auto& p = *processors[(size_t) i];
            p.prepareToPlay (48000.0, 256);
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            std::mt19937 random ((unsigned) i);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            for (int block = 0; block < 40; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < 256; ++s)
                        buffer.setSample (c, s, noise (random));
                p.processBlock (buffer, midi);
                bool finite = true;
                for (int s = 0; s < 256; ++s)
                    finite = finite && std::isfinite (buffer.getSample (0, s));
                finiteBlocks[(size_t) i] += finite ? 1 : 0;
            }
        });
    for (auto& t : threads)
        t.join();

    processors.clear();
    for (int i = 0; i < numInstances; ++i)
        EXPECT_EQ (finiteBlocks[(size_t) i], 40) << i;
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
            const auto layout = p->readBandSnapshot();
            for (int b = 0; b < layout.count; ++b)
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
                find (*p, "bandcenterfreq" + juce::String (b))->setValueNotifyingHost (
                    find (*p, "bandcenterfreq0")->convertTo0to1 ((float) (count * 100 + b * 10)));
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
