// The processor with audio running through it: latency, engine switches, state,
// the allocation guard and many instances at once.
#include "AltivoTestHelpers.h"

#include "support/FilterbankAllocationRun.h"
#include "support/ProcessorRender.h"
#include "support/PrivateTemporary.h"
#include "support/UniformNoise.h"
#include "presets/OrvanePresetManager.h"

#include <random>
#include <thread>

using namespace altivo_test;

namespace
{
bool isSilentOrFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}
} // namespace

TEST (AltivoAudio, ReportedLatencyEqualsTheMeasuredDelay)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto p = makePrepared (rate);
        const int latency = p->getLatencySamples();
        ASSERT_GT (latency, 0);

        // A quiet click well inside the ceiling, after the engines have settled.
        const size_t clickAt = (size_t) (0.1 * rate);
        std::vector<float> input (clickAt + (size_t) latency + 4096, 0.0f);
        input[clickAt] = 0.05f;
        const auto output = renderThrough (*p, input, 500);

        ASSERT_TRUE (isSilentOrFinite (output));
        const auto peak =
            std::max_element (output.begin(), output.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        ASSERT_GT (std::abs (*peak), 0.01f);
        EXPECT_EQ ((int) (peak - output.begin()) - (int) clickAt, latency);
    }
}

TEST (AltivoAudio, BandCountChangeFadesEnginesOverFourHundredEightySamples)
{
    for (double rate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto p = makePrepared (rate, 64);
        auto& manager = p->getAlgorithmManager();
        processSilence (*p, 64);

        set (*p, "numfilters", 3.0f); // 4 bands: the smallest engine
        p->setNonRealtime (true);     // hand the layout over in the audio thread

        int samples = 0;
        processSilence (*p, 64);
        samples += 64;
        EXPECT_TRUE (manager.isSwitching());
        EXPECT_EQ (manager.getPendingAlgorithm(), p->getEngine (0));

        while (manager.isSwitching() && samples < 4800)
        {
            processSilence (*p, 16);
            samples += 16;
        }
        // The fade-out starts with the block that noticed the change and swaps once
        // the gain has fallen below zero: 481 samples at any rate.
        EXPECT_GE (samples, 480);
        EXPECT_LE (samples, 480 + 16 + 64);
        EXPECT_EQ (manager.getCurrentAlgorithm(), p->getEngine (0));
        EXPECT_EQ (p->getNumBands(), 4);
        EXPECT_EQ (p->getSharedState().bandCount.live, 4);
    }
}

TEST (AltivoAudio, HostStateRoundTripRestoresEveryParameter)
{
    AltivoProcessor source;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (unit (random));

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 0u);

    AltivoProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

    const auto& a = source.getParameters();
    const auto& b = restored.getParameters();
    ASSERT_EQ (a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
    {
        auto* pa = dynamic_cast<OrvaneParameter*> (a[i]);
        auto* pb = dynamic_cast<OrvaneParameter*> (b[i]);
        SCOPED_TRACE (pa->getParameterID());
        const float plainA = pa->convertFrom0to1 (pa->getValue());
        const float plainB = pb->convertFrom0to1 (pb->getValue());
        EXPECT_NEAR (plainA, plainB, 1.0e-4f * std::max (1.0f, std::abs (plainA)));
    }
}

TEST (AltivoAudio, ConstructsWithNoMakerFolderPresetsOrNetwork)
{
    // The test environment points HOME at an empty folder of the build tree and the
    // update check at a closed local port.
    const auto makerFolder = OrvaneAudioProcessor::getUserDataFolder();
    makerFolder.deleteRecursively();
    for (int i = 0; i < 3; ++i)
    {
        auto p = std::make_unique<AltivoProcessor>();
        EXPECT_TRUE (p->presetManager->getPresetRoot().isDirectory());
        p->setPlayConfigDetails (2, 2, 44100.0, 256);
        p->prepareToPlay (44100.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 256; ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, s)));
    }
}

TEST (AltivoAudio, MonoLayoutAndOddBlockSizesStayFinite)
{
    AltivoProcessor p;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p.setBusesLayout (mono));

    juce::AudioProcessor::BusesLayout mixed;
    mixed.inputBuses.add (juce::AudioChannelSet::mono());
    mixed.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (p.checkBusesLayoutSupported (mixed));

    p.prepareToPlay (48000.0, 512);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    juce::MidiBuffer midi;
    for (int n : { 1, 0, 7, 511, 512, 3 })
    {
        juce::AudioBuffer<float> buffer (1, n);
        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, noise (random));
        p.processBlock (buffer, midi);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    }
}

TEST (AltivoAudio, AudioThreadNeverAllocates)
{
    auto p = makePrepared (48000.0, 256);
#if defined(NDEBUG) && ! defined(__SANITIZE_ADDRESS__)
    const int seconds = 120;
#else
    const int seconds = 8;
#endif
    const auto run = runAutomatedBlocks (*p, seconds, [&p] (int block) {
        set (*p, "gain", 6.0f * (float) (block % 100) / 100.0f);
        set (*p, "bandgain3", (float) (block % 13) - 6.0f);
        set (*p, "speed", 0.5f + (float) (block % 20) * 0.25f);
    });
    EXPECT_EQ (run.allocations, 0);
    EXPECT_GT (run.handOvers, 0);
}

TEST (AltivoAudio, SixteenInstancesRunInParallel)
{
    constexpr int numInstances = 16;
    std::vector<std::unique_ptr<AltivoProcessor>> processors;
    for (int i = 0; i < numInstances; ++i)
    {
        processors.push_back (std::make_unique<AltivoProcessor>());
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

TEST (AltivoAudio, NewInstanceStartsFromTheUsersDefaultPreset)
{
    // A private home for this test: the default preset must not reach other tests.
    const PrivateTemporaryFolder home ("altivo-home");
    const juce::String previousHome (std::getenv ("HOME"));
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);

    {
        AltivoProcessor fresh;
        EXPECT_NEAR (get (fresh, "gain"), 2.0f, 1.0e-4f);

        set (fresh, "gain", 7.0f);
        set (fresh, "numfilters", 9.0f);
        set (fresh, "page", 2.0f);
        ASSERT_TRUE (fresh.presetManager->saveAsDefaultPreset (fresh.getStateAsVar(), fresh.getMidiMappingsAsVar()));
    }

    {
        AltivoProcessor next;
        EXPECT_NEAR (get (next, "gain"), 7.0f, 1.0e-4f);
        EXPECT_NEAR (get (next, "numfilters"), 9.0f, 1.0e-4f);
        // Settings a preset load leaves alone still come from the default preset.
        EXPECT_NEAR (get (next, "page"), 2.0f, 1.0e-4f);
        EXPECT_NE (next.getDatasetPresets().find ('['), std::string::npos);
    }

    setenv ("HOME", previousHome.toRawUTF8(), 1);
    home.getFile().deleteRecursively();
}

TEST (AltivoAudio, PreparingAgainRendersLikeAFreshInstance)
{
    const auto input = uniformNoise (48000, 0.8f, 9);

    // A fresh instance with the band count set before it is prepared...
    AltivoProcessor fresh;
    set (fresh, "numfilters", 23.0f);
    fresh.setPlayConfigDetails (2, 2, 48000.0, 512);
    fresh.setNonRealtime (true);
    fresh.prepareToPlay (48000.0, 512);
    const auto expected = renderThrough (fresh, input, 512);

    // ...and one that played with the old band count, saw the change while playing
    // in real time, and was then prepared again.
    auto used = makePrepared (48000.0);
    processSilence (*used, 512);
    set (*used, "numfilters", 23.0f);
    processSilence (*used, 512);
    used->setNonRealtime (true);
    used->prepareToPlay (48000.0, 512);
    const auto output = renderThrough (*used, input, 512);

    // ...and a fresh instance restored from the used one's state, as an LV2 host
    // does when it prepares.
    juce::MemoryBlock chunk;
    used->getStateInformation (chunk);
    AltivoProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    restored.setPlayConfigDetails (2, 2, 48000.0, 512);
    restored.setNonRealtime (true);
    restored.prepareToPlay (48000.0, 512);
    const auto restoredOutput = renderThrough (restored, input, 512);

    float largest = 0.0f, largestRestored = 0.0f;
    for (size_t i = 0; i < input.size(); ++i)
    {
        largest = std::max (largest, std::abs (output[i] - expected[i]));
        largestRestored = std::max (largestRestored, std::abs (restoredOutput[i] - expected[i]));
    }
    EXPECT_LT (largest, 1.0e-6f);
    EXPECT_LT (largestRestored, 1.0e-6f);
}

TEST (AltivoAudio, WithDitherAnInstancePreparedAgainOrRestoredRendersTheBitsOfANewOne)
{
    // VST3 hosts keep the instance across preparations, JUCE's LV2 host builds a new one
    // for each from the saved state: with the same settings both must give the same bits,
    // dither included, whatever the kept instance played before.
    const auto input = uniformNoise (24000, 0.5f, 3);

    const auto prepare = [] (AltivoProcessor& p) {
        p.setPlayConfigDetails (2, 2, 48000.0, 512);
        p.setNonRealtime (true);
        p.prepareToPlay (48000.0, 512);
    };
    AltivoProcessor fresh;
    set (fresh, "dither", 3.0f); // 16 bit
    prepare (fresh);
    const auto expected = renderThrough (fresh, input, 512);

    AltivoProcessor kept;
    set (kept, "dither", 3.0f);
    prepare (kept);
    renderThrough (kept, input, 512);
    prepare (kept);
    EXPECT_EQ (renderThrough (kept, input, 512), expected);

    // The new instance JUCE's LV2 host builds takes the settings from the saved state:
    // defaults such as the -0.1 dB ceiling, which no normalised float names exactly,
    // must come back as they were saved.
    juce::MemoryBlock chunk;
    kept.getStateInformation (chunk);
    AltivoProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    prepare (restored);
    EXPECT_EQ (renderThrough (restored, input, 512), expected);
}

// After a band-count change while running, the engine fades over and the banks
// redesign; after a settling time the result must not depend on the way there. The
// engine that comes in must also take the band look-ahead lengths of the moment, not
// those of its own preparation or of the last time it ran: the look-ahead request is
// served by whichever engine runs the block that made it.
TEST (AltivoAudio, BandCountChangeEndsInTheSameSoundAsStartingWithIt)
{
    const auto input = uniformNoise (48000, 0.8f, 4);
    const std::vector<float> block (512, 0.0f);
    const std::vector<float> silence (24000, 0.0f);

    struct Case
    {
        const char* name;
        float startFilters;  // "numfilters" before preparing; negative keeps the default
        float detourFilters; // a band count run for a while on the way; negative for none
    };
    const Case cases[] = {
        { "from the default band count down", -1.0f, -1.0f },
        { "from four bands up", 3.0f, -1.0f },
        // Back to an engine that ran before, with other look-ahead lengths meanwhile.
        { "out and back with a new speed", 10.0f, 25.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        AltivoProcessor direct;
        set (direct, "numfilters", 10.0f);
        set (direct, "speed", 3.0f);
        direct.setPlayConfigDetails (2, 2, 48000.0, 512);
        direct.setNonRealtime (true);
        direct.prepareToPlay (48000.0, 512);
        renderThrough (direct, silence, 512);
        const auto expected = renderThrough (direct, input, 512);

        AltivoProcessor switched;
        if (c.startFilters >= 0.0f)
            set (switched, "numfilters", c.startFilters);
        switched.setPlayConfigDetails (2, 2, 48000.0, 512);
        switched.setNonRealtime (true);
        switched.prepareToPlay (48000.0, 512);
        renderThrough (switched, block, 512);
        size_t silentSoFar = block.size();
        if (c.detourFilters >= 0.0f)
        {
            set (switched, "numfilters", c.detourFilters);
            renderThrough (switched, std::vector<float> (4096, 0.0f), 512);
            set (switched, "speed", 3.0f);
            renderThrough (switched, block, 512);
            silentSoFar += 4096 + block.size();
        }
        else
        {
            set (switched, "speed", 3.0f);
        }
        set (switched, "numfilters", 10.0f);
        renderThrough (switched, std::vector<float> (silence.size() - silentSoFar, 0.0f), 512);
        ASSERT_EQ (switched.getAlgorithmManager().getCurrentAlgorithm(), switched.getEngine (2));
        const auto output = renderThrough (switched, input, 512);

        float largest = 0.0f;
        for (size_t i = 0; i < input.size(); ++i)
            largest = std::max (largest, std::abs (output[i] - expected[i]));
        EXPECT_LT (largest, 1.0e-5f);
    }
}
