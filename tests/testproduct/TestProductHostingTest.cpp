/*
 * Loads the built test product from its VST3 and LV2 bundles the way a host does and holds what
 * the host sees against one hand-written parameter table. expectedParameters() is that table: the
 * lv2info test compares the LV2 description files with it, and the parameterised tests compare the
 * live plug-in in both formats. The last test sends LV2 menu labels through the host and reads the
 * resulting choices back out of the saved state. Tests that run a plug-in load an instance of
 * their own, so no parameter change carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "hosting/PluginHost.h"
#include "support/PrivateTemporary.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace
{
// Picks the plug-in for lv2info; parameter URIs are this text, a colon and the identifier, and the
// first test cuts the identifiers out on that basis.
const juce::String lv2Uri { "https://orvane.audio/plugins/OrvaneTestProduct" };

juce::File vst3Bundle()
{
    // The child path "." resolves to the bundle directory itself, not to something inside it.
    return juce::File (TEST_PRODUCT_VST3).getChildFile (".");
}
juce::File lv2Bundle()
{
    return juce::File (TEST_PRODUCT_LV2);
}

// Band centres default to even mel spacing from 0 Hz to 20 kHz over 26 bands.
double melSpacedCentre (int i)
{
    // The mel scale is logarithmic in 1 + f / 700, so equal steps in this exponent are equal mel
    // steps; 20 kHz lies about 4.886 octaves up.
    const auto octaves = std::log2 (1.0 + 20000.0 / 700.0);
    // Band 0 gives 0 Hz, band 7 about 1107 Hz and band 25 gives 20 kHz; the limit trims what
    // rounding adds at the ends.
    return juce::jlimit (0.0, 20000.0, 700.0 * std::exp2 (i * octaves / 25.0) - 700.0);
}

// One row of the table, in plain units and not normalised; maximum must exceed minimum, since the
// hosted test divides by their difference.
struct Expected
{
    juce::String identifier;
    juce::String name;
    double minimum, maximum, defaultPlain;
};

// What a host must see, written out from the product's parameter table.
std::vector<Expected> expectedParameters()
{
    // The band count is stored as an index from 0, so its default of 7 stands for eight bands.
    std::vector<Expected> rows = {
        { "active", "Active", 0, 1, 1 },
        { "useOGL", "Use OpenGL", 0, 1, 0 },
        { "showmeters", "Show Meters", 0, 1, 1 },
        { "meterbrightness", "Animation Brightness", 0, 100, 100 },
        { "colorscheme", "Color Scheme", 0, 2, 1 },
        { "uiscale", "UI Scale", 0.5, 4, 1 },
        { "numfilters", "Number of Bands", 0, 25, 7 },
    };

    // Identifiers count from 0 and names from 1: the first pass adds bandcenterfreq0 as "Band
    // Center 1". With two rows a band the table ends at 7 + 52 = 59 rows.
    for (int band = 1; band <= 26; ++band)
    {
        rows.push_back ({ "bandcenterfreq" + juce::String (band - 1), "Band Center " + juce::String (band), 0, 20000,
                          melSpacedCentre (band - 1) });
        rows.push_back ({ "bandsolo" + juce::String (band - 1), "Band Solo " + juce::String (band), 0, 1, 0 });
    }

    return rows;
}

/** The Turtle statements about one subject in the bundle's plug-in description. */
std::map<juce::String, juce::String> parameterBlocks (const juce::File& ttl)
{
    std::map<juce::String, juce::String> blocks;
    auto rest = ttl.loadFileAsString();

    while (rest.isNotEmpty())
    {
        // Blocks are parted by blank lines. Without a further blank line this takes the whole
        // remainder and the next line leaves rest empty, which ends the loop.
        const auto block = rest.upToFirstOccurrenceOf ("\n\n", false, false);
        rest = rest.fromFirstOccurrenceOf ("\n\n", false, false);

        juce::StringArray lines;
        lines.addLines (block.trim());
        // Only blocks whose subject is in the plug: namespace and whose second line types them as
        // a parameter count; prefixes and other subjects drop out. The key is the subject without
        // "plug:".
        if (lines.size() > 1 && lines[0].startsWith ("plug:") && lines[1].contains ("lv2:Parameter"))
            blocks[lines[0].fromFirstOccurrenceOf ("plug:", false, false).trim()] = block;
    }
    return blocks;
}

// The object of a predicate, up to the next semicolon and without quotes: rdfs:label "Active" ;
// gives Active. An absent predicate gives an empty string, which reads as 0 when converted to a
// number.
juce::String ttlValue (const juce::String& block, const juce::String& predicate)
{
    return block.fromFirstOccurrenceOf (predicate, false, false).upToFirstOccurrenceOf (";", false, false).trim().unquoted();
}
} // namespace

TEST (TestProduct, Lv2InfoListsEveryParameterWithItsIdentifierAndDefault)
{
    ASSERT_TRUE (lv2Bundle().isDirectory()) << lv2Bundle().getFullPathName();

    const PrivateTemporaryFile descriptionFile ("lv2info", ".ttl");
    const auto& description = descriptionFile.getFile();
    // LV2_PATH takes the directory that holds bundles, hence the parent. It must be set before the
    // start below, as the child process inherits the environment at that moment.
    setenv ("LV2_PATH", lv2Bundle().getParentDirectory().getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess lv2info;
    ASSERT_TRUE (lv2info.start (juce::StringArray { "lv2info", "-p", description.getFullPathName(), lv2Uri }));
    // Reading to the end comes before the wait: a child that fills its output pipe would otherwise
    // block and never finish.
    lv2info.readAllProcessOutput();
    ASSERT_TRUE (lv2info.waitForProcessToFinish (30000));
    EXPECT_EQ (lv2info.getExitCode(), 0u);

    // lv2info names the parameters the plug-in lets a host write.
    const auto text = description.loadFileAsString();
    const auto writable = text.fromFirstOccurrenceOf ("patch#writable>", false, false).upToFirstOccurrenceOf (";", false, false);

    juce::StringArray identifiers;
    // A token looks like the URI, a colon and the identifier inside angle brackets; the last
    // character dropped is the closing bracket.
    for (auto& token : juce::StringArray::fromTokens (writable, " ,\n\t", {}))
        if (token.startsWith ("<" + lv2Uri + ":"))
            identifiers.add (token.fromFirstOccurrenceOf (lv2Uri + ":", false, false).dropLastCharacters (1));

    // lilv lists them in its own (sorted) order.
    const auto expected = expectedParameters();
    juce::StringArray expectedIdentifiers;
    for (auto& row : expected)
        expectedIdentifiers.add (row.identifier);
    // Both lists are sorted by the same case-sensitive rule, so only content counts: a missing,
    // extra or doubled identifier still fails the comparison.
    identifiers.sort (false);
    expectedIdentifiers.sort (false);
    EXPECT_EQ (identifiers, expectedIdentifiers);

    // Their names, ranges and defaults are those of the bundle's description.
    const auto blocks = parameterBlocks (lv2Bundle().getChildFile ("dsp.ttl"));

    for (const auto& row : expected)
    {
        SCOPED_TRACE (row.identifier);

        const auto found = blocks.find (row.identifier);
        ASSERT_NE (found, blocks.end());
        EXPECT_EQ (ttlValue (found->second, "rdfs:label"), row.name);
        EXPECT_NEAR (ttlValue (found->second, "lv2:minimum").getDoubleValue(), row.minimum, 1e-6);
        EXPECT_NEAR (ttlValue (found->second, "lv2:maximum").getDoubleValue(), row.maximum, 1e-6);
        // The tolerance grows with f + 700, as an error in the mel exponent does: 0.007 at a
        // default of 0 and about 0.2 at 20 kHz.
        EXPECT_NEAR (ttlValue (found->second, "lv2:default").getDoubleValue(), row.defaultPlain,
                     1e-5 * (row.defaultPlain + 700.0));
    }
}

class HostedTestProduct : public ::testing::TestWithParam<const char*>
{
protected:
    juce::File bundle() const { return juce::String (GetParam()) == "VST3" ? vst3Bundle() : lv2Bundle(); }
};

TEST_P (HostedTestProduct, ShowsTheSameParametersAsTheProduct)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (bundle(), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto expected = expectedParameters();
    std::map<juce::String, hosting::ParameterInfo> seen;
    // Keyed by name, because the table's names are what both formats are compared on.
    for (auto& info : hosting::describeParameters (*plugin))
        seen[info.name] = info;

    for (const auto& row : expected)
    {
        SCOPED_TRACE (row.identifier);
        const auto found = seen.find (row.name);
        ASSERT_NE (found, seen.end());
        // Hosts see 0 to 1: the UI scale's default of 1 in 0.5 to 4 becomes 0.5 / 3.5, about
        // 0.143, and the band count's 7 of 25 becomes 0.28.
        const auto normalised = (row.defaultPlain - row.minimum) / (row.maximum - row.minimum);
        EXPECT_NEAR (found->second.defaultValue, normalised, 1e-5);
        EXPECT_NEAR (found->second.value, normalised, 1e-5);
        // Matched entries are removed, so what remains after the loop is what the table does not
        // know.
        seen.erase (found);
    }

    // Anything beyond the product's own is the VST3 wrapper's bypass switch.
    for (auto& [name, info] : seen)
        EXPECT_EQ (name, "Bypass");

    plugin->releaseResources();
}

TEST_P (HostedTestProduct, PassesAudioThroughAndTakesParameterChanges)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (bundle(), 44100.0, 64, error);
    ASSERT_NE (plugin, nullptr) << error;

    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        // The left impulse moves by one sample each block while the right one stays, so a delay,
        // swapped channels or a repeated old block would show up.
        buffer.setSample (0, 3 + block, 1.0f);
        buffer.setSample (1, 10, -0.5f);

        plugin->processBlock (buffer, midi);

        for (int i = 0; i < 64; ++i)
        {
            EXPECT_FLOAT_EQ (buffer.getSample (0, i), i == 3 + block ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ (buffer.getSample (1, i), i == 10 ? -0.5f : 0.0f);
        }
    }

    juce::AudioProcessorParameter* uiScale = nullptr;
    for (auto* p : plugin->getParameters())
        if (p->getName (100) == "UI Scale")
            uiScale = p;
    ASSERT_NE (uiScale, nullptr);
    // The value is normalised, so 1.0 asks for the largest UI scale, 4. It must still stand after
    // the block below has been processed.
    uiScale->setValueNotifyingHost (1.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    plugin->processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (uiScale->getValue(), 1.0f);

    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedTestProduct, ::testing::Values ("VST3", "LV2"));

namespace
{
/** The product's own state, as the LV2 host stores it: the plug-in's chunk is the
    one base64 text in the host's state description. */
juce::var productStateThroughLv2 (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    juce::StringArray quoted;
    quoted.addTokens (hostState.toString(), "\"", {});
    juce::String longest;
    // The chunk is picked by length alone, so it has to be longer than any other text between
    // quotes in the host's state.
    for (auto& token : quoted)
        if (token.length() > longest.length())
            longest = token;

    juce::MemoryBlock chunk;
    if (! chunk.fromBase64Encoding (longest))
        return {};
    return juce::JSON::parse (juce::String::fromUTF8 ((const char*) chunk.getData(), (int) chunk.getSize()));
}

/** A parameter's plain value in the product's own state, wherever it is grouped. */
juce::var findValue (const juce::var& tree, const juce::String& identifier)
{
    // Depth first: a property on this object wins over one nested deeper, and a void result means
    // not found. Values that are not objects end the search.
    if (auto* object = tree.getDynamicObject())
    {
        if (object->hasProperty (identifier))
            return object->getProperty (identifier);
        for (auto& member : object->getProperties())
        {
            const auto found = findValue (member.value, identifier);
            if (! found.isVoid())
                return found;
        }
    }
    return {};
}
} // namespace

TEST (TestProduct, EveryLv2MenuLabelSelectsTheChoiceItNames)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (lv2Bundle(), 48000.0, 64, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto blocks = parameterBlocks (lv2Bundle().getChildFile ("dsp.ttl"));
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 64);
    // Counts the menus that got through the filter below, so the test cannot pass by skipping
    // every parameter.
    int menusChecked = 0;

    for (auto* parameter : plugin->getParameters())
    {
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        ASSERT_NE (withId, nullptr);
        const auto labels = parameter->getAllValueStrings();
        if (labels.isEmpty() || parameter->isBoolean())
            continue;

        // The host names it by its URI, which ends in the product's identifier.
        const auto identifier = withId->getParameterID().fromLastOccurrenceOf (":", false, false);
        SCOPED_TRACE (identifier);
        ASSERT_NE (blocks.find (identifier), blocks.end());
        ++menusChecked;

        // The host sends the value its menu holds for the label, as a user's pick.
        for (int index = labels.size(); --index >= 0;)
        {
            SCOPED_TRACE (labels[index]);
            parameter->setValueNotifyingHost (parameter->getValueForText (labels[index]));
            buffer.clear();
            // The state is read only after a block has run, so a change the host hands over with
            // the audio has arrived.
            plugin->processBlock (buffer, midi);

            const auto chosen = findValue (productStateThroughLv2 (*plugin), identifier);
            ASSERT_FALSE (chosen.isVoid());
            EXPECT_EQ ((int) std::lround ((double) chosen), index);
        }
    }

    // The colour scheme and the band count at least.
    EXPECT_GE (menusChecked, 2);
    plugin->releaseResources();
}
