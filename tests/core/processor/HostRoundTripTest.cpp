// Saves an instance of the built test product through a real host path (JUCE's
// VST3 and LV2 hosting) and restores it into a fresh instance.
#include "core/MessagePump.h"
#include "hosting/EmbeddedChunk.h"
#include "hosting/PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using hosting::chunkOf;
using hosting::EmbeddedChunk;

/** The host state with the chunk's "prop" replaced. The new chunk text keeps the
    old byte length (compact JSON padded with blanks), so whatever the format
    stores around it stays valid. */
juce::MemoryBlock withProperties (const juce::MemoryBlock& hostState, const EmbeddedChunk& chunk,
                                  const juce::PropertySet& properties)
{
    auto object = chunkOf (chunk);
    object.getDynamicObject()->setProperty ("prop", properties.createXml ("properties")->toString());

    auto text = juce::JSON::toString (object, true);
    const auto* original = static_cast<const char*> (chunk.decoded.getData()) + chunk.textStart;
    const auto originalLength = ::strnlen (original, chunk.decoded.getSize() - static_cast<size_t> (chunk.textStart));
    EXPECT_LE (text.getNumBytesAsUTF8(), originalLength);
    text += juce::String::repeatedString (" ", static_cast<int> (originalLength - text.getNumBytesAsUTF8()));

    auto decoded = chunk.decoded;
    decoded.copyFrom (text.toRawUTF8(), chunk.textStart, text.getNumBytesAsUTF8());

    const auto encoded = decoded.toBase64Encoding();
    EXPECT_EQ (encoded.length(), chunk.length);

    juce::MemoryBlock result (hostState);
    result.copyFrom (encoded.toRawUTF8(), chunk.start, static_cast<size_t> (encoded.length()));
    return result;
}

void processOneBlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}

struct Format
{
    const char* name;
    juce::File bundle;
};

class HostRoundTrip : public ::testing::TestWithParam<int>
{
protected:
    static Format format (int index)
    {
        return index == 0 ? Format { "VST3", juce::File (ORVANE_TEST_PRODUCT_VST3_BUNDLE) }
                          : Format { "LV2", juce::File (ORVANE_TEST_PRODUCT_LV2_BUNDLE) };
    }
};
} // namespace

TEST_P (HostRoundTrip, EveryParameterAndPropertySurvivesARestoreIntoAFreshInstance)
{
    const auto f = format (GetParam());
    SCOPED_TRACE (f.name);

    juce::String error;
    auto original = hosting::loadPlugin (f.bundle, 48000.0, 256, error);
    ASSERT_NE (original, nullptr) << error;

    // Every parameter away from its default, each to its own value.
    auto& parameters = original->getParameters();

    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (std::fmod (0.137f + 0.291f * static_cast<float> (i), 1.0f));

    processOneBlock (*original);
    juce::MemoryBlock savedState;
    original->getStateInformation (savedState);

    const auto chunk = hosting::findEmbeddedChunk (savedState);
    ASSERT_TRUE (chunk.has_value()) << "no chunk of ours inside the host state";

    const auto savedChunk = chunkOf (*chunk);
    ASSERT_TRUE (savedChunk.isObject());

    // The instance properties travel too; give them something to carry.
    juce::PropertySet properties;
    properties.setValue ("preset_saving_folder", "Bank/Sub");
    properties.setValue ("library_column_widths", "roundtrip 120,80 \"q\" <&>");
    const auto hostState = withProperties (savedState, *chunk, properties);

    auto restored = hosting::loadPlugin (f.bundle, 48000.0, 256, error);
    ASSERT_NE (restored, nullptr) << error;

    // The state really moved away from a fresh instance's.
    juce::MemoryBlock freshState;
    restored->getStateInformation (freshState);
    const auto freshChunk = hosting::findEmbeddedChunk (freshState);
    ASSERT_TRUE (freshChunk.has_value());
    const auto defaults = chunkOf (*freshChunk)["processor_state"];
    int changed = 0;

    for (const auto& member : savedChunk["processor_state"].getDynamicObject()->getProperties())
        changed += member.value != defaults[member.name] ? 1 : 0;

    EXPECT_GT (changed, 40);

    restored->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    processOneBlock (*restored); // the LV2 host takes the restored values over on the next block
    pumpMessages (50);

    juce::MemoryBlock restoredState;
    restored->getStateInformation (restoredState);
    const auto restoredChunk = hosting::findEmbeddedChunk (restoredState);
    ASSERT_TRUE (restoredChunk.has_value());
    const auto reread = chunkOf (*restoredChunk);

    EXPECT_EQ (juce::JSON::toString (reread["processor_state"]), juce::JSON::toString (savedChunk["processor_state"]));

    const auto xml = juce::parseXML (reread["prop"].toString());
    ASSERT_NE (xml, nullptr);
    juce::PropertySet restoredProperties;
    restoredProperties.restoreFromXml (*xml);
    EXPECT_EQ (restoredProperties.getValue ("preset_saving_folder"), "Bank/Sub");
    EXPECT_EQ (restoredProperties.getValue ("library_column_widths"), "roundtrip 120,80 \"q\" <&>");
}

INSTANTIATE_TEST_SUITE_P (Formats, HostRoundTrip, ::testing::Values (0, 1), [] (const auto& formatInfo) {
    return formatInfo.param == 0 ? std::string ("VST3") : std::string ("LV2");
});
