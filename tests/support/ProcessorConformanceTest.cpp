// What every product's processor must do whatever its signal processing: run at
// every sample rate with any block size (none, one, odd, changing between calls),
// put out finite values and no subnormals, take a NaN or infinite input sample as
// silence at every band count, report its latency truly, allocate
// nothing on the audio thread (host automation of any parameter there included),
// come back identical from its host state, name every
// parameter by an identifier of its own and run as many independent instances at
// once, and open, resize and close its editor while its audio runs and the host
// changes parameters and state. Built once per product by
// orvane_add_conformance_test, against the product's own createPluginFilter().
#include "core/MessagePump.h"
#include "support/TestDisplay.h"
#include "support/AllocationWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
constexpr int numChannels = 2;
constexpr int maxBlockSize = 512;

std::unique_ptr<juce::AudioProcessor> makePrepared (double sampleRate)
{
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    p->setPlayConfigDetails (numChannels, numChannels, sampleRate, maxBlockSize);
    p->prepareToPlay (sampleRate, maxBlockSize);
    return p;
}

/** Seeded noise at about -12 dBFS with a 997 Hz tone under it, per channel. */
std::vector<std::vector<float>> testSignal (int numSamples, double sampleRate, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    std::vector<std::vector<float>> signal ((size_t) numChannels, std::vector<float> ((size_t) numSamples));
    for (size_t c = 0; c < signal.size(); ++c)
        for (size_t i = 0; i < (size_t) numSamples; ++i)
            signal[c][i] = noise (random)
                           + 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * (double) i / sampleRate);
    return signal;
}

struct Rendered
{
    std::vector<std::vector<float>> output;
    int allocations = 0;
};

/** Runs the signal through in blocks whose sizes cycle through `blockSizes` (a size
    of 0 is a call with an empty buffer), counting allocations inside processBlock. */
Rendered render (juce::AudioProcessor& p, const std::vector<std::vector<float>>& input, const std::vector<int>& blockSizes)
{
    Rendered result;
    result.output.assign (input.size(), std::vector<float> (input[0].size()));
    juce::AudioBuffer<float> buffer (numChannels, maxBlockSize);
    juce::MidiBuffer midi;
    const int total = (int) input[0].size();
    AllocationWatch watch;

    size_t call = 0;
    for (int start = 0; start < total; ++call)
    {
        const int n = std::min (blockSizes[call % blockSizes.size()], total - start);
        buffer.setSize (numChannels, n, false, false, true);
        for (int c = 0; c < numChannels; ++c)
            std::copy_n (input[(size_t) c].data() + start, n, buffer.getWritePointer (c));

        result.allocations += watch.run ([&] { p.processBlock (buffer, midi); });

        for (int c = 0; c < numChannels; ++c)
            std::copy_n (buffer.getReadPointer (c), n, result.output[(size_t) c].data() + start);
        start += n;
    }

    return result;
}

struct BlockPattern
{
    const char* name;
    std::vector<int> sizes;
};

const BlockPattern blockPatterns[] = {
    { "EmptyBlocksBetweenFullOnes", { 0, maxBlockSize, 0, 0, 64 } },
    { "OneSample", { 1 } },
    { "OddSize", { 37 } },
    { "ChangingSizes", { 1, 511, 0, 64, 333, maxBlockSize, 7 } },
};

const double sampleRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

class Conformance : public ::testing::TestWithParam<std::tuple<double, size_t>>
{
};
} // namespace

TEST_P (Conformance, RunsAnyBlockSizeWithFiniteNormalOutputAndNoAllocation)
{
    const auto [sampleRate, patternIndex] = GetParam();
    const auto& pattern = blockPatterns[patternIndex];
    auto p = makePrepared (sampleRate);

    const auto rendered = render (*p, testSignal (8192, sampleRate, 3), pattern.sizes);

    for (size_t c = 0; c < rendered.output.size(); ++c)
        for (size_t i = 0; i < rendered.output[c].size(); ++i)
        {
            const float x = rendered.output[c][i];
            ASSERT_TRUE (std::isfinite (x)) << "channel " << c << ", sample " << i;
            ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL) << "channel " << c << ", sample " << i;
        }
    EXPECT_EQ (rendered.allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, Conformance,
                          ::testing::Combine (::testing::ValuesIn (sampleRates),
                                              ::testing::Range<size_t> (0, std::size (blockPatterns))),
                          [] (const auto& testInfo) {
                              return std::to_string ((int) std::get<0> (testInfo.param)) + "Hz"
                                     + blockPatterns[std::get<1> (testInfo.param)].name;
                          });

TEST (ConformanceAtEveryRate, ReportedLatencyEqualsTheMeasuredDelay)
{
    for (const double sampleRate : sampleRates)
    {
        SCOPED_TRACE (sampleRate);
        auto p = makePrepared (sampleRate);
        const int latency = p->getLatencySamples();
        ASSERT_GE (latency, 0);

        // A quiet click, well below any ceiling, after a stretch of silence.
        const int clickAt = 2048;
        std::vector<std::vector<float>> input ((size_t) numChannels,
                                               std::vector<float> ((size_t) (clickAt + latency + 4096), 0.0f));
        for (auto& channel : input)
            channel[(size_t) clickAt] = 0.1f;

        const auto rendered = render (*p, input, { maxBlockSize });
        for (size_t c = 0; c < rendered.output.size(); ++c)
        {
            const auto& out = rendered.output[c];
            const auto peak =
                std::max_element (out.begin(), out.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
            ASSERT_GT (std::abs (*peak), 0.01f);
            EXPECT_EQ ((int) (peak - out.begin()) - clickAt, latency) << "channel " << c;
        }
    }
}

TEST (ConformanceState, HostStateRestoredIntoAFreshInstanceRendersIdentically)
{
    const double sampleRate = 48000.0;
    std::unique_ptr<juce::AudioProcessor> original (createPluginFilter());

    // Every parameter away from its default, the same way on every run.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
    for (auto* parameter : original->getParameters())
        parameter->setValueNotifyingHost (normalised (random));

    juce::MemoryBlock state;
    original->getStateInformation (state);
    std::unique_ptr<juce::AudioProcessor> restored (createPluginFilter());
    restored->setStateInformation (state.getData(), (int) state.getSize());

    for (auto* p : { original.get(), restored.get() })
    {
        p->setPlayConfigDetails (numChannels, numChannels, sampleRate, maxBlockSize);
        p->prepareToPlay (sampleRate, maxBlockSize);
    }

    const auto input = testSignal (24000, sampleRate, 9);
    const auto first = render (*original, input, { 256 });
    const auto second = render (*restored, input, { 256 });
    for (size_t c = 0; c < first.output.size(); ++c)
        for (size_t i = 0; i < first.output[c].size(); ++i)
            ASSERT_EQ (first.output[c][i], second.output[c][i]) << "channel " << c << ", sample " << i;
}

TEST (ConformanceParameters, EveryParameterHasAnIdentifierOfItsOwnInEveryFormat)
{
    // Hosts store automation and state by these identifiers: two parameters sharing one
    // (or sharing the 31-bit hash of one, which is what a VST3 host sees) would read
    // and write each other's values.
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    std::set<juce::String> identifiers;
    std::set<juce::int32> vst3Identifiers;
    for (auto* parameter : p->getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        ASSERT_NE (hosted, nullptr) << parameter->getName (100);
        const auto id = hosted->getParameterID();
        EXPECT_TRUE (id.isNotEmpty()) << parameter->getName (100);
        EXPECT_TRUE (identifiers.insert (id).second) << "identifier " << id << " used twice";
        EXPECT_TRUE (vst3Identifiers.insert (id.hashCode() & 0x7fffffff).second) << "VST3 identifier of " << id << " used twice";
    }
}

TEST (ConformanceInstances, ManyInstancesRunInParallelWithoutDisturbingEachOther)
{
    constexpr int numInstances = 8;
    const double sampleRate = 48000.0;
    const auto input = testSignal (48000, sampleRate, 13);

    const auto reference = render (*makePrepared (sampleRate), input, { 256 });

    std::vector<std::unique_ptr<juce::AudioProcessor>> processors;
    for (int i = 0; i < numInstances; ++i)
        processors.push_back (makePrepared (sampleRate));

    std::vector<Rendered> results ((size_t) numInstances);
    std::vector<std::thread> threads;
    for (int i = 0; i < numInstances; ++i)
        threads.emplace_back ([&, i] { results[(size_t) i] = render (*processors[(size_t) i], input, { 256 }); });
    for (auto& t : threads)
        t.join();

    for (int i = 0; i < numInstances; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (results[(size_t) i].allocations, 0);
        EXPECT_TRUE (results[(size_t) i].output == reference.output);
    }
}

namespace
{
/** The band counts a product offers through its "numfilters" parameter, or none. */
juce::RangedAudioParameter* bandCountParameter (juce::AudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->getParameterID() == "numfilters")
            return ranged;
    return nullptr;
}

std::unique_ptr<juce::AudioProcessor> makePreparedWithBands (double sampleRate, int bands)
{
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    if (auto* count = bandCountParameter (*p); count != nullptr && bands > 0)
        count->setValueNotifyingHost (count->convertTo0to1 ((float) (bands - 1)));
    p->setPlayConfigDetails (numChannels, numChannels, sampleRate, maxBlockSize);
    p->prepareToPlay (sampleRate, maxBlockSize);
    return p;
}

/** One bad value a host might hand over, on one channel or both (channel -1). */
struct BadSample
{
    const char* name;
    float value;
    int channel;
    int position;
};

const BadSample badSamples[] = {
    { "NaN as the very first left sample", std::numeric_limits<float>::quiet_NaN(), 0, 0 },
    { "+infinity inside a block on the right", std::numeric_limits<float>::infinity(), 1, 1000 },
    { "-infinity as the last sample of a block on both", -std::numeric_limits<float>::infinity(), -1, 2047 },
    { "negative NaN at the start of a block on the left", -std::numeric_limits<float>::quiet_NaN(), 0, 2304 },
    // A corrupt finite value must not leave as a burst either.
    { "1e30 inside a block on both", 1.0e30f, -1, 3001 },
    { "-1e30 on the right", -1.0e30f, 1, 5000 },
    { "just past +60 dBFS on the left", 1025.0f, 0, 6000 },
};
} // namespace

TEST (ConformanceBadSamples, BadInputIsSilenceAtEveryBandCountAndLeavesNoTrace)
{
    // The oracle is the same signal with silence where the bad value was: the output
    // must be finite throughout and equal to that clean run's, during and after the
    // latency, so nothing of the bad value survives in any filter, ring or level.
    const double sampleRate = 48000.0;
    const auto clean = testSignal (16384, sampleRate, 21);

    std::unique_ptr<juce::AudioProcessor> probe (createPluginFilter());
    const auto* count = bandCountParameter (*probe);
    const int maxBands = count != nullptr ? (int) std::lround (count->getNormalisableRange().end) + 1 : 0;
    probe.reset();

    for (int bands = std::min (1, maxBands); bands <= maxBands; ++bands)
    {
        SCOPED_TRACE (testing::Message() << bands << " bands");
        for (const auto& bad : badSamples)
        {
            SCOPED_TRACE (bad.name);
            auto input = clean;
            auto silenced = clean;
            for (int c = 0; c < numChannels; ++c)
                if (bad.channel < 0 || bad.channel == c)
                {
                    input[(size_t) c][(size_t) bad.position] = bad.value;
                    silenced[(size_t) c][(size_t) bad.position] = 0.0f;
                }

            const auto reference = render (*makePreparedWithBands (sampleRate, bands), silenced, { 256 });
            const auto rendered = render (*makePreparedWithBands (sampleRate, bands), input, { 256 });
            EXPECT_EQ (rendered.allocations, 0);
            for (size_t c = 0; c < rendered.output.size(); ++c)
                for (size_t i = 0; i < rendered.output[c].size(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (rendered.output[c][i])) << "channel " << c << ", sample " << i;
                    ASSERT_EQ (rendered.output[c][i], reference.output[c][i]) << "channel " << c << ", sample " << i;
                }
        }
    }
}

namespace
{
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

juce::AudioProcessorParameter* parameterWithId (juce::AudioProcessor& p, const juce::String& id)
{
    for (auto* parameter : p.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
            withId != nullptr && withId->getParameterID() == id)
            return parameter;
    return nullptr;
}

void deliverMessages (int ms)
{
    pumpMessages (ms);
}

/** Sets a parameter the way a host's wrapper delivers automation inside its process
    call: the value, then the processor's listeners, on the calling thread. */
void setAsAutomation (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.setValue (value);
    parameter.sendValueChangedMessageToListeners (value);
}

/** A host index's identifier, for messages. */
juce::String identifierOf (juce::AudioProcessorParameter& parameter)
{
    if (const auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter))
        return withId->getParameterID();
    return "#" + juce::String (parameter.getParameterIndex());
}
} // namespace

TEST (ConformanceAutomation, EveryParameterChangedInsideProcessBlockOnTheAudioThreadAllocatesNothing)
{
    // Every parameter, the editor's own look ("uiscale", "useOGL") included, set to its
    // ends and back to its default inside the audio callback, as a wrapper delivering
    // host automation does: whatever listens (the processor, its preset manager) must
    // neither allocate nor post there.
    auto p = makePrepared (48000.0);
    const auto& parameters = p->getParameters();
    std::vector<std::string> allocatedBy;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (numChannels, 256);
        juce::MidiBuffer midi;
        AllocationWatch watch;
        for (auto* parameter : parameters)
            for (const auto value : { 1.0f, 0.0f, 0.5f, parameter->getDefaultValue() })
            {
                buffer.clear();
                if (watch.run ([&] {
                        setAsAutomation (*parameter, value);
                        p->processBlock (buffer, midi);
                    })
                    > 0)
                {
                    allocatedBy.push_back (identifierOf (*parameter).toStdString() + " = " + std::to_string (value));
                }
            }
    });
    audio.join();
    EXPECT_TRUE (allocatedBy.empty()) << ::testing::PrintToString (allocatedBy);
    deliverMessages (50);
}

TEST (ConformanceEditor, OpensResizesAndClosesWhileAudioRunsAndTheHostChangesParametersAndState)
{
    // Editors need an X display: the one the test run provides, else none and no test.
    if (! test_display::useTheRunsOwnUnlessHandedOne())
        GTEST_SKIP() << "no X display";
    // JUCE sets up Xlib's threads and error handlers only for an application.
    const auto previousCreate = juce::JUCEApplicationBase::createInstance;
    juce::JUCEApplicationBase::createInstance = &noApplication;

    auto p = makePrepared (48000.0);
    // Software drawing: the OpenGL path is covered by the host stress run, where Mesa's
    // per-context allocations do not count as leaks.
    if (auto* software = parameterWithId (*p, "useOGL"))
        software->setValueNotifyingHost (0.0f);

    // JUCE's own generic editor (the test product's) registers a processor listener for
    // every parameter as it builds and drops them as it closes, while JUCE walks those
    // listeners without a lock when a value arrives: automation on the audio thread
    // would race JUCE's code there, not ours. The products' editors register none.
    const bool juceGenericEditor = [&] {
        std::unique_ptr<juce::AudioProcessorEditor> probe (p->createEditor());
        return dynamic_cast<juce::GenericAudioProcessorEditor*> (probe.get()) != nullptr;
    }();

    std::atomic<bool> running { true };
    std::atomic<int> allocations { 0 }, blocks { 0 };
    std::atomic<bool> finite { true };
    auto* const openGL = parameterWithId (*p, "useOGL");
    auto* const uiScale = parameterWithId (*p, "uiscale");
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (numChannels, 256);
        juce::MidiBuffer midi;
        std::mt19937 random (5);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        const auto& automated = p->getParameters();
        AllocationWatch watch;
        for (int block = 0; running.load(); ++block)
        {
            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, noise (random));
            // Host automation inside the callback, every parameter in turn. "UI Scale"
            // is sent at the value it has (the size the loop below gives the editor,
            // which the editor follows on its tick; a host moving it for real is the
            // host stress run's case) and "useOGL" at its software value (drawing is
            // chosen once per editor): both still reach every listener. One parameter
            // every 16 blocks: this loop runs far faster than real time, where a host
            // sends a value at most once a block.
            constexpr int blocksPerChange = 16;
            auto* parameter = block % blocksPerChange == 0 && ! juceGenericEditor
                                  ? automated[(block / blocksPerChange) % automated.size()]
                                  : nullptr;
            auto value = (float) (random() % 1000) / 999.0f;
            if (parameter == openGL)
                value = 0.0f;
            else if (parameter == uiScale && uiScale != nullptr)
                value = uiScale->getValue();
            allocations += watch.run ([&] {
                if (parameter != nullptr)
                    setAsAutomation (*parameter, value);
                p->processBlock (buffer, midi);
            });
            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;
            ++blocks;
        }
    });

    juce::MemoryBlock state;
    p->getStateInformation (state);
    std::mt19937 random (11);
    const auto& parameters = p->getParameters();
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        const auto width = editor->getWidth(), height = editor->getHeight();
        for (const auto scale : { 0.5f, 1.0f, 2.0f })
        {
            editor->setSize (juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale));
            for (int i = 0; i < 20; ++i)
            {
                // Automation of parameters other than the editor's own look.
                auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
                const auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
                if (withId == nullptr || (withId->getParameterID() != "useOGL" && withId->getParameterID() != "uiscale"))
                    parameter->setValueNotifyingHost ((float) (random() % 1000) / 999.0f);
                deliverMessages (5);
            }
            p->setStateInformation (state.getData(), (int) state.getSize());
            deliverMessages (50);
        }
        p->editorBeingDeleted (editor.get());
        editor.reset();
        deliverMessages (20);
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (finite.load());
    p.reset();
    deliverMessages (20);
    juce::JUCEApplicationBase::createInstance = previousCreate;
}
