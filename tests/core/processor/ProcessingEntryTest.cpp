/*
 * Checks the processing entry shared by the processors: which bus layouts it accepts, which AAX
 * identifiers it gives, and what happens to a block on its way to the engines. EntryProcessor
 * passes its normal and bypassed callbacks to that entry, together with an update that chooses an
 * engine and the manager that runs it. The test engines write a constant level, so an output
 * sample tells which engine ran. Sidechain channels are left alone by the engines and therefore
 * show what the entry itself did to the samples.
 */
#include "TestEngine.h"

#include "support/AllocationWatch.h"
#include "support/BareProcessor.h"
#include <core/processor/OrvaneProcessingEntry.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
using Set = juce::AudioChannelSet;

/** A processor whose block path is the shared processing entry over seven test
    engines; its per-block update picks the engine for a band count the test sets. */
class EntryProcessor final : public BareProcessor
{
public:
    // The sidechain is the second input bus, so in the block's buffer it follows the main pair as
    // channels 2 and 3.
    explicit EntryProcessor (bool withSidechain = false)
        : BareProcessor (withSidechain
                             ? BusesProperties()
                                   .withInput ("Input", Set::stereo())
                                   .withOutput ("Output", Set::stereo())
                                   .withInput ("Sidechain", Set::stereo())
                             : BusesProperties().withInput ("Input", Set::stereo()).withOutput ("Output", Set::stereo()))
    {
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { run (buffer, false); }
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { run (buffer, true); }
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    // Both callbacks end up here and differ only in the bypass flag, so a bypassed block takes the
    // same path through update and manager.
    void run (juce::AudioBuffer<float>& buffer, bool bypassed)
    {
        OrvaneProcessingEntry::processBlock (
            *this, buffer, bypassed,
            [this] (bool forced, bool isBypassed) {
                lastForced = forced;
                lastBypassed = isBypassed;
                // The engine is requested on every block, not just on a change. A new numBands
                // therefore takes effect with the next block, and repeating the request for the
                // current engine starts no switch.
                manager.setAlgorithm (manager.getAlgorithmForBandCount (numBands), forced);
            },
            manager);
    }

    const juce::String getName() const override { return "entry"; }

    // The engines must stay declared before the manager, which is constructed with pointers to
    // them.
    std::array<TestEngine, 7> engines { TestEngine (0.5f), TestEngine (0.25f), TestEngine (0.75f), TestEngine (1.0f),
                                        TestEngine (0.5f), TestEngine (0.25f), TestEngine (0.75f) };
    OrvaneAlgorithmManager manager {
        { &engines[0], &engines[1], &engines[2], &engines[3], &engines[4], &engines[5], &engines[6] }, &engines[0]
    };
    // Four bands belong to the first engine, which is also the manager's starting engine, so
    // nothing switches until a test changes this number.
    int numBands = 4;
    // Starts as true, the opposite of what the test expects after a block, so the check can only
    // pass if the update was really called.
    bool lastForced = true;
    bool lastBypassed = false;
};

// A missing bus and a disabled bus are different cases: with a false flag the list stays empty,
// while a disabled set adds a bus without channels.
juce::AudioProcessor::BusesLayout layout (Set in, Set out, bool withInputBus = true, bool withOutputBus = true)
{
    juce::AudioProcessor::BusesLayout result;

    if (withInputBus)
        result.inputBuses.add (in);

    if (withOutputBus)
        result.outputBuses.add (out);

    return result;
}
} // namespace

TEST (ProcessingEntry, AcceptsEqualMainSetsOfOneOrTwoChannels)
{
    struct Case
    {
        const char* name;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    };

    auto withSidechain = layout (Set::stereo(), Set::stereo());
    // Becomes inputBuses[1]. Its six channels would be refused on the main bus, so acceptance
    // shows that only the main sets are judged.
    withSidechain.inputBuses.add (Set::create5point1());

    const Case cases[] = {
        { "stereo to stereo", layout (Set::stereo(), Set::stereo()), true },
        { "mono to mono", layout (Set::mono(), Set::mono()), true },
        { "mono to stereo", layout (Set::mono(), Set::stereo()), false },
        { "stereo to mono", layout (Set::stereo(), Set::mono()), false },
        { "5.1 on both sides", layout (Set::create5point1(), Set::create5point1()), false },
        { "no input bus", layout (Set::disabled(), Set::stereo(), false, true), false },
        { "no buses at all", layout (Set::disabled(), Set::disabled(), false, false), false },
        { "disabled input and output", layout (Set::disabled(), Set::disabled()), false },
        { "a discrete pair", layout (Set::discreteChannels (2), Set::discreteChannels (2)), true },
        { "stereo with any sidechain", withSidechain, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (OrvaneProcessingEntry::isBusesLayoutSupported (c.layout), c.accepted);
    }
}

TEST (ProcessingEntry, TheAaxIdentifierIndexesTheMainInputSet)
{
    // The position in this list is the expected offset from the base identifier: mono gives
    // 0x6A636161, stereo 0x6A636162 and the last entry, at index 13, 0x6A63616E. Reordering the
    // list changes the expected identifiers.
    const Set sets[] = {
        Set::mono(),          Set::stereo(),        Set::disabled(),          Set::createLCR(),        Set::createLCRS(),
        Set::quadraphonic(),  Set::create5point0(), Set::create5point1(),     Set::create6point0(),    Set::create6point1(),
        Set::create7point0(), Set::create7point1(), Set::create7point0SDDS(), Set::create7point1SDDS()
    };

    for (int i = 0; i < static_cast<int> (std::size (sets)); ++i)
    {
        SCOPED_TRACE (sets[i].getDescription());
        EXPECT_EQ (OrvaneProcessingEntry::getAAXPluginIdForMainBusConfig (sets[i], false), 0x6A636161 + i);
        // The second argument selects another base; the offsets stay the same.
        EXPECT_EQ (OrvaneProcessingEntry::getAAXPluginIdForMainBusConfig (sets[i], true), 0x6A796161 + i);
    }

    // Left, right and surround is not in the table: it counts as mono.
    Set lrs;
    lrs.addChannel (Set::left);
    lrs.addChannel (Set::right);
    lrs.addChannel (Set::surround);
    EXPECT_EQ (OrvaneProcessingEntry::getAAXPluginIdForMainBusConfig (lrs, false), 0x6A636161);
}

TEST (ProcessingEntry, RunsTheBlockWithDenormalsFlushedAndRestoresTheMode)
{
    EntryProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    const auto before = _mm_getcsr();
    // Both bits are cleared first, so if the engine sees them set, the entry must have set them
    // and not the calling thread.
    _mm_setcsr (before & ~ScopedFlushDenormalsToZero::flushAndZeroBits);
    const auto cleared = _mm_getcsr();

    processor.processBlock (buffer, midi);

    // 0x8000 is the flush-to-zero bit of the SSE control register and 0x0040 the
    // denormals-are-zero bit; both must be on while the engine runs.
    EXPECT_EQ (processor.engines[0].controlStateDuringProcess & 0x8040u, 0x8040u);
    EXPECT_EQ (_mm_getcsr(), cleared);
    // Gives the thread its own mode back, so later tests in the same process do not inherit the
    // cleared one.
    _mm_setcsr (before);

    EXPECT_FALSE (processor.lastForced);
    EXPECT_FALSE (processor.lastBypassed);
    // The last sample of the second channel shows that the engine filled the whole block on both
    // channels.
    EXPECT_EQ (buffer.getSample (1, 63), 0.5f);

    processor.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (processor.lastBypassed);
    EXPECT_EQ (processor.engines[0].processCount, 2); // the engines keep running
}

TEST (ProcessingEntry, OnlyTheMainChannelsReachTheEngine)
{
    EntryProcessor processor (true);
    juce::AudioBuffer<float> buffer (4, 32);
    buffer.clear();

    // 9.0 matches no engine level and lies within the range the input guard lets through, so any
    // change to it would come from an engine writing too far.
    for (int ch = 2; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 9.0f, 32);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.engines[0].lastNumChannels, 2);
    EXPECT_EQ (buffer.getSample (0, 10), 0.5f);
    EXPECT_EQ (buffer.getSample (1, 10), 0.5f);
    EXPECT_EQ (buffer.getSample (2, 10), 9.0f);
    EXPECT_EQ (buffer.getSample (3, 10), 9.0f);
}

TEST (ProcessingEntry, ManyBlocksWithFadedEngineSwitchesAllocateNothing)
{
    EntryProcessor processor;
    juce::MidiBuffer midi;

    // Every buffer the test will use is made before the audio thread's guard goes on.
    const int blockSizes[] = { 1, 7, 64, 128, 257, 512 };
    std::vector<juce::AudioBuffer<float>> buffers;

    for (auto size : blockSizes)
        buffers.emplace_back (2, size);

    // In engine indices this is 0, 2, 6, 0, 3, 3, 6, 1, 2, 4. It covers jumps up and down, a count
    // below the smallest engine's size and one repeat that must not switch.
    const int bandCounts[] = { 4, 9, 26, 3, 16, 16, 28, 5, 12, 20 };
    AllocationWatch watch;
    int switches = 0;
    bool allFinite = true;

    watch.run ([&] {
        for (int block = 0; block < 2000; ++block)
        {
            // 2000 blocks give 40 requests. Fifty blocks hold about 8000 samples, far more than
            // the roughly 1000 that a fade out and in takes, so each switch finishes before the
            // next request.
            if (block % 50 == 0)
            {
                processor.numBands = bandCounts[(block / 50) % static_cast<int> (std::size (bandCounts))];
                // Counts requests, including the repeated 16 and the first 4, which name the
                // engine already playing.
                ++switches;
            }

            // Six sizes combined with bypass on every third block mean that the blocks of 1 and
            // 128 samples always run bypassed and the other four sizes never do.
            auto& buffer = buffers[static_cast<size_t> (block) % buffers.size()];

            if (block % 3 == 0)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);

            // The result is gathered in a flag and checked after the watch has ended, because a
            // failing assertion builds a message and could itself allocate.
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                    allFinite = allFinite && std::isfinite (buffer.getSample (ch, s));
        }
    });

    EXPECT_EQ (watch.violations(), 0);
    EXPECT_TRUE (allFinite);
    EXPECT_GT (switches, 30);

    // The switches really happened: every engine that was asked for got reset once
    // per faded swap into it.
    int resets = 0;

    for (auto& engine : processor.engines)
        resets += engine.resetCount;

    // Of the 40 requests, 35 name a different engine: the first and the four repeats of 16 do not.
    // The bound of 20 leaves room below that.
    EXPECT_GE (resets, 20);
}

TEST (ProcessingEntry, BadInputSamplesBecomeSilenceBeforeAnyEngineRuns)
{
    struct Case
    {
        const char* name;
        float in;
        float out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // nextafter gives the closest float above 1024, about 1024.00012, so together with the two
    // cases at the bound it pins the limit as inclusive. The smallest subnormal must survive
    // although the block runs with denormals flushed, where ordinary arithmetic would turn it into
    // zero.
    const Case cases[] = {
        { "quiet NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "signalling NaN", std::numeric_limits<float>::signaling_NaN(), 0.0f },
        { "+infinity", inf, 0.0f },
        { "-infinity", -inf, 0.0f },
        // A corrupt huge value would leave any gain stage as a burst: it is bad input too.
        { "largest finite", std::numeric_limits<float>::max(), 0.0f },
        { "1e30", 1.0e30f, 0.0f },
        { "far below", -1.0e9f, 0.0f },
        { "just above +60 dBFS", std::nextafter (1024.0f, 2048.0f), 0.0f },
        { "just below -60 dBFS", -std::nextafter (1024.0f, 2048.0f), 0.0f },
        // Floating-point headroom up to the bound is audio and passes bit for bit.
        { "at the bound", 1024.0f, 1024.0f },
        { "at minus the bound", -1024.0f, -1024.0f },
        { "+36 dBFS", 63.0957f, 63.0957f },
        { "an ordinary sample", 0.3f, 0.3f },
        { "smallest subnormal", std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min() },
    };

    // The sidechain, which the test engines never touch, shows what the guard made of it.
    EntryProcessor p (true);
    // One sample per case, the same on all four channels, so good and bad values stand side by
    // side and a bad one must not affect its neighbours.
    juce::AudioBuffer<float> buffer (4, (int) std::size (cases));
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < (int) std::size (cases); ++i)
            buffer.setSample (c, i, cases[i].in);

    juce::MidiBuffer midi;
    AllocationWatch watch;
    // The run returns the number of violations, so cleaning up bad input must not allocate either.
    EXPECT_EQ (watch.run ([&] { p.processBlock (buffer, midi); }), 0);

    // Starts at channel 2, since the engine has overwritten the main pair with its own level by
    // now.
    for (int c = 2; c < 4; ++c)
        for (int i = 0; i < (int) std::size (cases); ++i)
        {
            SCOPED_TRACE (cases[i].name);
            EXPECT_EQ (buffer.getSample (c, i), cases[i].out) << "sidechain channel " << c - 2;
        }

    // The main channels go through the same guard; here on their own, with a null
    // channel pointer skipped.
    std::array<float, std::size (cases)> main {};
    for (size_t i = 0; i < main.size(); ++i)
        main[i] = cases[i].in;
    // The count passed below is 2, so the null entry is really visited and has to be skipped, not
    // dereferenced.
    float* channels[] = { main.data(), nullptr };
    InputSampleGuard::sanitise (channels, 2, (int) main.size());
    for (size_t i = 0; i < main.size(); ++i)
    {
        SCOPED_TRACE (cases[i].name);
        EXPECT_EQ (main[i], cases[i].out);
    }
}
