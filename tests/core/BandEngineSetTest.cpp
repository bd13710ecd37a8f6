#include <gtest/gtest.h>

#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "core/algorithm/BandEngineSet.h"

#include <vector>

namespace
{
/** A filter-bank module as the set sees one: it counts the redesigns it is let do. */
struct CountingModule
{
    void applyParameterChanges() { ++redesigns; }
    int redesigns = 0;
};

struct SetState
{
    std::vector<CountingModule*> modules;
    std::vector<int> builtSizes;
    int designedAheadCount = 0;
};

/** An engine for N bands that writes N into its samples, so the output names the engine
    that ran, and registers one module with the state, as the products' engines do. */
template <int N> class SizedEngine final : public OrvaneAlgorithm
{
public:
    explicit SizedEngine (SetState& s) : state (s)
    {
        state.modules.push_back (&module);
        state.builtSizes.push_back (N);
    }

    void prepare (float) override {}
    void process (float** channels, int start, int numSamples, int numChannels, float**, int) noexcept override
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = start; i < start + numSamples; ++i)
                channels[ch][i] = (float) N;
    }
    int getLatencySamples() const override { return N; }
    void reset() noexcept override {}

    void designAhead (int count, const float*) noexcept
    {
        designedFor = count;
        ++state.designedAheadCount;
    }

    SetState& state;
    CountingModule module;
    int designedFor = 0;
};

using Engines = BandEngineSet<SizedEngine, SetState, &SetState::modules>;

/** The least a product adds to use the set: its state, its set and the set's hand-over. */
class SetProduct final : public TestFilterbankProcessor
{
public:
    SetProduct() { runBandEngines (engines); }
    ~SetProduct() override { beginDestruction(); }

    // The filter-bank layer's own block path, which the test processor stubs out.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        FilterbankAudioProcessor::processBlock (buffer, midi);
    }

    int redesigns() const
    {
        int sum = 0;
        for (auto* module : state.modules)
            sum += module->redesigns;
        return sum;
    }

    SetState state;
    Engines engines { state, 28 };
};
} // namespace

TEST (BandEngineSet, BuildsOneEnginePerBankSizeInAscendingOrder)
{
    SetState state;
    Engines engines (state, 9);

    EXPECT_EQ (state.builtSizes, (std::vector<int> { 4, 8, 12, 16, 20, 24, 28 }));
    EXPECT_EQ (state.modules.size(), 7u);
    EXPECT_EQ (engines.getManager().getCurrentAlgorithm(), engines.getEngine (2)) << "9 bands run on the 12-band engine";
    EXPECT_EQ (engines.getEngine (7), nullptr);
    EXPECT_EQ (engines.getEngine (-1), nullptr);
}

TEST (BandEngineSet, ServesEachBandCountWithTheSmallestBankThatHoldsIt)
{
    SetState state;
    Engines engines (state, 28);

    struct Case
    {
        int bands;
        int engineIndex; // -1: no engine serves it
    };
    const Case cases[] = { { 1, 0 },  { 4, 0 },  { 5, 1 },  { 8, 1 },   { 13, 3 }, { 24, 5 },
                           { 25, 6 }, { 28, 6 }, { 0, -1 }, { 29, -1 }, { -3, -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bands << " bands");
        EXPECT_EQ (engines.engineForBandCount (c.bands), c.engineIndex < 0 ? nullptr : engines.getEngine (c.engineIndex));

        // A count no engine serves keeps whatever runs.
        auto& manager = engines.getManager();
        manager.setAlgorithm (engines.getEngine (4), true);
        engines.selectEngineForBandCount (c.bands, true);
        EXPECT_EQ (manager.getCurrentAlgorithm(), engines.getEngine (c.engineIndex < 0 ? 4 : c.engineIndex));
    }
}

TEST (BandEngineSet, SwapsAtOnceWhenToldElseFadesToTheNewEngine)
{
    SetState state;
    Engines engines (state, 28);
    auto& manager = engines.getManager();

    engines.selectEngineForBandCount (3, false);
    EXPECT_EQ (manager.getCurrentAlgorithm(), engines.getEngine (6)) << "the fade starts on the running engine";
    EXPECT_EQ (manager.getPendingAlgorithm(), engines.getEngine (0));

    // Run blocks until the fade has swapped: the output then comes from the 4-band engine.
    std::vector<float> samples (64);
    float* channels[] = { samples.data() };
    for (int block = 0; block < 40 && manager.getCurrentAlgorithm() != engines.getEngine (0); ++block)
        manager.process (channels, 0, 64, 1, nullptr, 0);
    EXPECT_EQ (manager.getCurrentAlgorithm(), engines.getEngine (0));
    manager.process (channels, 0, 64, 1, nullptr, 0);
    EXPECT_GT (samples[63], 0.0f);
    EXPECT_LT (samples[63], 4.0f) << "the 4-band engine, fading back in";

    engines.selectEngineForBandCount (20, true);
    EXPECT_EQ (manager.getCurrentAlgorithm(), engines.getEngine (4));
    EXPECT_FALSE (manager.isSwitching());
}

TEST (BandEngineSet, DesignsALayoutAheadInEveryEngine)
{
    SetState state;
    Engines engines (state, 28);
    const float centres[] = { 100.0f, 1000.0f, 5000.0f };

    engines.designAhead (3, centres);

    EXPECT_EQ (state.designedAheadCount, 7);
    int designedFor = 0;
    engines.forEachEngine ([&] (auto& engine) { designedFor += engine.designedFor; });
    EXPECT_EQ (designedFor, 7 * 3);
}

TEST (BandEngineSet, RedesignsOnTheTimerInRealTimeAndInEveryBlockOffline)
{
    ScopedTestHome home;

    struct Case
    {
        const char* name;
        bool offline;
        int redesignsPerBlock;
        int redesignsPerTick;
    };
    // Seven engines with one module each: a redesign pass lets all seven redesign.
    const Case cases[] = { { "real time", false, 0, 7 }, { "offline", true, 7, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetProduct product;
        product.setNonRealtime (c.offline);
        product.prepareToPlay (48000.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;

        const int before = product.redesigns();
        product.processBlock (buffer, midi);
        EXPECT_EQ (product.redesigns() - before, c.redesignsPerBlock);
        EXPECT_EQ (buffer.getSample (0, 0), 28.0f) << "the set's engine ran the block";

        const int beforeTick = product.redesigns();
        product.timerCallback();
        EXPECT_EQ (product.redesigns() - beforeTick, c.redesignsPerTick);
    }
}

TEST (BandEngineSet, TheProcessorsTimerRedesignsOnTheMessageThread)
{
    ScopedTestHome home;
    SetProduct product;

    EXPECT_TRUE (pumpMessagesUntil ([&] { return product.redesigns() >= 7; })) << "the 50 ms timer runs once engines are set";
}
