// Every product's sound, pinned: each built VST3 renders a fixed full-scale signal with
// a few settings, and the output must stay within 1e-5 (-100 dBFS) of the render stored
// in reference/ when the engines were last changed on purpose. Speed work may reorder
// arithmetic inside that margin and no further. The renders must also be bit-identical
// between instances and whatever blocks the host hands over.
//
// After a change of sound made on purpose, write the references again with
// tests/renders/write-references.sh and say why in the commit.
#include "core/MessagePump.h"
#include "hosting/PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr float tolerance = 1.0e-5f;
constexpr double seconds = 0.5;
constexpr int maximumBlock = 512;

struct RenderCase
{
    const char* name;
    const char* bundle;
    double sampleRate;
    /** Parameters to set, by name, to values as the host's menus name them. */
    std::vector<std::pair<juce::String, juce::String>> settings;
};

std::vector<std::pair<juce::String, juce::String>> tonalisPlateau()
{
    std::vector<std::pair<juce::String, juce::String>> settings;
    for (int band = 5; band <= 16; ++band)
        settings.push_back ({ "Band Gain " + juce::String (band), "50" });
    return settings;
}

const RenderCase renderCases[] = {
    { "altivo-defaults-48k", ALTIVO_VST3, 48000.0, {} },
    { "altivo-defaults-96k", ALTIVO_VST3, 96000.0, {} },
    { "altivo-truepeak-48k", ALTIVO_VST3, 48000.0, { { "True Peak", "On" } } },
    { "altivo-truepeak-44k1", ALTIVO_VST3, 44100.0, { { "True Peak", "On" } } },
    { "tonalis-plateau-48k", TONALIS_VST3, 48000.0, tonalisPlateau() },
    { "tonalis-plateau-96k", TONALIS_VST3, 96000.0, tonalisPlateau() },
    { "percivo-defaults-48k", PERCIVO_VST3, 48000.0, {} },
    { "fervida-antialiasing-48k", FERVIDA_VST3, 48000.0, {} },
    { "fervida-antialiasing-96k", FERVIDA_VST3, 96000.0, {} },
    { "fervida-plain-48k", FERVIDA_VST3, 48000.0, { { "Anti-Aliasing", "Off" } } },
};

/** A stereo signal that drives every product: low, mid and high tones, decaying clicks
    and bursts of noise from an integer generator (the same on every machine), peaking
    above full scale so that limiters and clippers work. */
juce::AudioBuffer<float> makeTestSignal (double sampleRate)
{
    const auto length = (int) std::lround (seconds * sampleRate);
    juce::AudioBuffer<float> signal (2, length);
    std::uint32_t noise = 12345u;
    const auto pi2 = juce::MathConstants<double>::twoPi;
    for (int i = 0; i < length; ++i)
    {
        const auto t = (double) i / sampleRate;
        const auto beat = std::fmod (t, 0.125);
        noise = noise * 1664525u + 1013904223u;
        const auto white = (double) (noise >> 8) / (double) (1u << 23) - 1.0;
        const auto click = std::exp (-beat * 300.0) * std::sin (pi2 * 90.0 * beat);
        const auto burst = std::fmod (t, 0.25) < 0.03 ? white : 0.0;
        const auto tones = 0.4 * std::sin (pi2 * 110.0 * t) + 0.2 * std::sin (pi2 * 1234.5 * t)
                           + 0.1 * std::sin (pi2 * 9876.0 * t) + 0.05 * std::sin (pi2 * 17000.0 * t);
        const auto left = 0.9 * click + 0.5 * burst + tones;
        const auto right = 0.7 * click + 0.6 * burst + 0.8 * tones - 0.1 * std::sin (pi2 * 3001.0 * t);
        signal.setSample (0, i, (float) (1.3 * left));
        signal.setSample (1, i, (float) (1.3 * right));
    }
    return signal;
}

/** Block sizes a host may hand over one after another, all within the prepared size. */
const int unevenBlocks[] = { 1, 511, 64, 333, 512, 7, 200 };

/** The case's signal through a fresh instance, in fixed blocks or in the uneven ones. */
juce::AudioBuffer<float> render (const RenderCase& renderCase, bool uneven)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (juce::File (renderCase.bundle), renderCase.sampleRate, maximumBlock, error);
    if (plugin == nullptr)
    {
        ADD_FAILURE() << error;
        return {};
    }
    for (const auto& [name, text] : renderCase.settings)
    {
        bool found = false;
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (100) == name)
            {
                parameter->setValueNotifyingHost (parameter->getValueForText (text));
                found = true;
            }
        EXPECT_TRUE (found) << name;
    }

    // The settings reach the plug-in with the next block; preparing again afterwards
    // starts the render from rest with them in place, as a host starting playback does.
    juce::AudioBuffer<float> buffer (
        std::max (2, std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels())), maximumBlock);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin->processBlock (buffer, midi);
    pumpMessages (20);
    hosting::prepareForPlayback (*plugin, renderCase.sampleRate, maximumBlock);

    const auto input = makeTestSignal (renderCase.sampleRate);
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    int position = 0, next = 0;
    while (position < input.getNumSamples())
    {
        const auto wanted = uneven ? unevenBlocks[next++ % std::size (unevenBlocks)] : maximumBlock;
        const auto count = std::min (wanted, input.getNumSamples() - position);
        buffer.setSize (buffer.getNumChannels(), count, false, false, true);
        buffer.clear();
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, position, count);
        plugin->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, position, buffer, c, 0, count);
        position += count;
    }
    plugin->releaseResources();
    return output;
}

juce::File referenceFile (const RenderCase& renderCase)
{
    return juce::File (ORVANE_RENDER_REFERENCES).getChildFile (juce::String (renderCase.name) + ".f32");
}

/** Interleaved little-endian 32-bit floats, the form the references are stored in. */
juce::MemoryBlock interleaved (const juce::AudioBuffer<float>& audio)
{
    juce::MemoryOutputStream stream;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < audio.getNumChannels(); ++c)
            stream.writeFloat (audio.getSample (c, i));
    return stream.getMemoryBlock();
}

juce::AudioBuffer<float> readReference (const juce::File& file, int length)
{
    juce::AudioBuffer<float> audio;
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() != (size_t) length * 2 * sizeof (float))
        return audio;
    juce::MemoryInputStream stream (data, false);
    audio.setSize (2, length);
    for (int i = 0; i < length; ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, stream.readFloat());
    return audio;
}

struct Difference
{
    float peak = 0.0f;
    int channel = 0, sample = 0;
};

Difference peakDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    Difference difference;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (const auto d = std::abs (a.getSample (c, i) - b.getSample (c, i)); ! (d <= difference.peak))
                difference = { std::isnan (d) ? INFINITY : d, c, i };
    return difference;
}

class ProductRenders : public testing::TestWithParam<RenderCase>
{
};

TEST_P (ProductRenders, StayWithinMinus100dBFSOfTheReference)
{
    const auto& renderCase = GetParam();
    const auto output = render (renderCase, false);
    ASSERT_EQ (output.getNumChannels(), 2);

    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("ORVANE_WRITE_RENDER_REFERENCES", {}); folder.isNotEmpty())
    {
        const auto file = juce::File (folder).getChildFile (referenceFile (renderCase).getFileName());
        ASSERT_TRUE (file.replaceWithData (interleaved (output).getData(), interleaved (output).getSize()))
            << file.getFullPathName();
        GTEST_SKIP() << "wrote " << file.getFullPathName();
    }

    const auto reference = readReference (referenceFile (renderCase), output.getNumSamples());
    ASSERT_EQ (reference.getNumSamples(), output.getNumSamples())
        << "no reference at " << referenceFile (renderCase).getFullPathName();
    const auto difference = peakDifference (output, reference);
    EXPECT_LE (difference.peak, tolerance) << "channel " << difference.channel << ", sample " << difference.sample << ": "
                                           << output.getSample (difference.channel, difference.sample) << " against "
                                           << reference.getSample (difference.channel, difference.sample);
    // The signal must have gone through: a silent render would match nothing.
    EXPECT_GT (output.getMagnitude (0, output.getNumSamples()), 0.1f);
}

TEST_P (ProductRenders, AreBitIdenticalBetweenInstancesAndWhateverTheBlocks)
{
    const auto& renderCase = GetParam();
    const auto first = render (renderCase, false);
    const auto second = render (renderCase, false);
    const auto uneven = render (renderCase, true);
    ASSERT_EQ (first.getNumSamples(), second.getNumSamples());
    ASSERT_EQ (first.getNumSamples(), uneven.getNumSamples());
    const auto again = peakDifference (first, second);
    EXPECT_EQ (again.peak, 0.0f) << "a second instance differs at channel " << again.channel << ", sample " << again.sample;
    const auto blocks = peakDifference (first, uneven);
    EXPECT_EQ (blocks.peak, 0.0f) << "uneven blocks differ at channel " << blocks.channel << ", sample " << blocks.sample;
}

INSTANTIATE_TEST_SUITE_P (Products, ProductRenders, testing::ValuesIn (renderCases),
                          [] (const testing::TestParamInfo<RenderCase>& caseInfo) {
                              auto name = juce::String (caseInfo.param.name).replaceCharacters ("-", "_");
                              return std::string (name.toRawUTF8());
                          });
} // namespace
