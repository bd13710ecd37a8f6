/*
 * Tests what the base processor gives every product, using a small test product: its leading
 * parameters, the settings file, the preset manager, the update check and the listening to its own
 * parameters. The fixture supplies a home folder, and the tests compare the processor's paths with
 * ones built from it. Settings are read when a processor is constructed and written on a save, so
 * the tests create processors before or after a save to see what each one knows. A last test,
 * without the fixture, compares the identifier constants.
 */
#include <gtest/gtest.h>

#include "core/MessagePump.h"
#include "core/processor/OrvaneIdentifiers.h"
#include "core/TestProcessors.h"
#include "presets/OrvanePresetManager.h"
#include "support/WithoutAudio.h"

#include <cstring>
#include <set>

namespace
{
juce::MemoryBlock textBlock (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}
} // namespace

class ProcessorBase : public ::testing::Test
{
protected:
    // A fixture member outlives the processors, which are locals of the test bodies, so the home
    // is still there while they are destroyed.
    ScopedTestHome home;

    juce::File settingsPath() const
    {
        return home.getMusicFolder().getChildFile ("Orvane Audio").getChildFile ("Testprod").getChildFile (".properties");
    }
};

TEST_F (ProcessorBase, PublishesTheSixBaseParametersFirstWithTheirRangesAndDefaults)
{
    TestFilterbankProcessor processor;
    const auto& params = processor.getParameters();
    // Comes to 59: the six base parameters and 53 of the test product's own. It is an assertion
    // because the loop below indexes the first six.
    ASSERT_EQ (params.size(), 6 + 1 + 26 * 2);

    struct Row
    {
        const char* id;
        const char* name;
        const char* label;
        float minimum, maximum, defaultPlain;
        int steps;
    };

    // The largest int as step count stands for a continuous parameter; the switches have 2 steps
    // and the colour scheme one for each of its 3 entries.
    const Row rows[] = {
        { "active", "Active", "", 0, 1, 1, 2 },
        { "useOGL", "Use OpenGL", "", 0, 1, 0, 2 },
        { "showmeters", "Show Meters", "", 0, 1, 1, 2 },
        { "meterbrightness", "Animation Brightness", "%", 0, 100, 100, 2147483647 },
        { "colorscheme", "Color Scheme", "", 0, 2, 1, 3 },
        { "uiscale", "UI Scale", "", 0.5f, 4, 1, 2147483647 },
    };

    for (int i = 0; i < 6; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        auto* p = dynamic_cast<OrvaneParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getLabel(), row.label);
        EXPECT_FLOAT_EQ (p->range.start, row.minimum);
        EXPECT_FLOAT_EQ (p->range.end, row.maximum);
        EXPECT_FLOAT_EQ (p->range.skew, 1.0f);
        // Defaults are kept normalised, so they are converted back to compare. For the UI scale, 1
        // in the range 0.5 to 4 is (1 - 0.5) / 3.5, about 0.143.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), row.defaultPlain);
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue());
        EXPECT_EQ (p->getNumSteps(), row.steps);
        EXPECT_TRUE (processor.isParameterExcluded (row.id));
    }

    EXPECT_EQ (processor.colourSchemeParameter->choices, (juce::StringArray { "ORVANE", "MODERN", "DUAL FORGE" }));
    EXPECT_EQ (processor.colourSchemeParameter->getCurrentValueAsText(), "MODERN");
    EXPECT_EQ (params[0], processor.activeParameter);
    EXPECT_EQ (params[5], processor.uiScaleParameter);
    // The lookup also knows an ID that is not among the six, and it respects case: "active" is
    // excluded, "Active" is not.
    EXPECT_TRUE (processor.isParameterExcluded ("meters"));
    EXPECT_FALSE (processor.isParameterExcluded ("Active"));
}

TEST_F (ProcessorBase, UsesOpenGLFromAHalf)
{
    TestFilterbankProcessor processor;
    EXPECT_FALSE (processor.isOpenGLEnabled());
    processor.useOpenGLParameter->setValue (0.49f);
    EXPECT_FALSE (processor.isOpenGLEnabled());
    // The threshold itself counts as on; 0.49 just before it does not.
    processor.useOpenGLParameter->setValue (0.5f);
    EXPECT_TRUE (processor.isOpenGLEnabled());
}

TEST_F (ProcessorBase, KeepsSettingsInTheMakersFolderWrittenOnlyByTheFirstSave)
{
    const auto makerFolder = home.getMusicFolder().getChildFile ("Orvane Audio");
    EXPECT_EQ (OrvaneAudioProcessor::getUserDataFolder(), makerFolder);

    {
        // The inner scope destroys this processor before the next one is created, so the value
        // found there can only have come from the file.
        TestFilterbankProcessor processor;
        EXPECT_EQ (processor.settingsFile.getFile(), settingsPath());
        EXPECT_TRUE (processor.settingsFile.getAllProperties().getAllKeys().isEmpty());
        // Constructing a processor must leave the disk alone; the file appears only with the save
        // below.
        EXPECT_FALSE (settingsPath().exists());

        processor.settingsFile.setValue ("last_saved_preset_author", "Someone");
        EXPECT_TRUE (processor.settingsFile.saveIfNeeded());
        EXPECT_TRUE (settingsPath().existsAsFile());
        EXPECT_NE (settingsPath().loadFileAsString().indexOf ("<?xml"), -1);
    }

    TestFilterbankProcessor later;
    EXPECT_EQ (later.settingsFile.getValue ("last_saved_preset_author"), "Someone");
}

TEST_F (ProcessorBase, InstancesReadTheSettingsOnlyWhenCreatedAndTheLastSaveWins)
{
    TestFilterbankProcessor first;
    TestFilterbankProcessor second;

    first.settingsFile.setValue ("key", "first");
    first.settingsFile.saveIfNeeded();
    // This instance was created before the save, so it doesn't see the other's value.
    EXPECT_EQ (second.settingsFile.getValue ("key"), "");

    second.settingsFile.setValue ("key", "second");
    second.settingsFile.saveIfNeeded();

    TestFilterbankProcessor third;
    // Created after both saves, it finds what the second one wrote.
    EXPECT_EQ (third.settingsFile.getValue ("key"), "second");
    // The first instance keeps its own value in memory although the file now holds another.
    EXPECT_EQ (first.settingsFile.getValue ("key"), "first");
}

TEST_F (ProcessorBase, UnreadableSettingsGiveEmptySettings)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
    };

    const char binaryHeader[] = { 'P', 'R', 'O', 'P', 0x7f, 0x7f, 0x7f, 0x7f };
    const Case cases[] = {
        { "empty file", {} },
        { "text", textBlock ("not settings at all") },
        { "cut-off XML", textBlock ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"a\" val=") },
        { "wrong XML root", textBlock ("<?xml version=\"1.0\"?><OTHER/>") },
        { "binary junk", juce::MemoryBlock (binaryHeader, sizeof (binaryHeader)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The folder is made here because the file has to be in place before a processor is
        // constructed.
        settingsPath().getParentDirectory().createDirectory();
        // A failed write must stop the test: a missing file also gives empty settings, so the
        // check below would pass without having read the content.
        ASSERT_TRUE (settingsPath().replaceWithData (c.content.getData(), c.content.getSize()));

        // A new processor for each case, as the settings are read only on construction.
        TestFilterbankProcessor processor;
        EXPECT_TRUE (processor.settingsFile.getAllProperties().getAllKeys().isEmpty());
    }

    // A folder where the file should be: still constructs, and saving fails quietly.
    settingsPath().deleteFile();
    // The file left by the last case has to go first, since a folder can't be created under a name
    // already taken by a file.
    settingsPath().createDirectory();
    TestFilterbankProcessor processor;
    processor.settingsFile.setValue ("key", "value");
    // The return value is what reports the failure; nothing is thrown.
    EXPECT_FALSE (processor.settingsFile.saveIfNeeded());
}

TEST_F (ProcessorBase, OwnsAPresetManagerForItsProductFolder)
{
    TestFilterbankProcessor processor;
    ASSERT_NE (processor.presetManager, nullptr);
    // The presets live in a folder beside the settings file, under the same product folder.
    EXPECT_EQ (processor.presetManager->getPresetRoot(),
               home.getMusicFolder().getChildFile ("Orvane Audio").getChildFile ("Testprod").getChildFile ("Presets"));
    EXPECT_EQ (processor.productFolderName, "Testprod");
    EXPECT_EQ (processor.getAssistantServer(), nullptr);
    EXPECT_FALSE (processor.restoringFromHost);
    EXPECT_TRUE (processor.instanceProperties.getAllProperties().getAllKeys().isEmpty());
    EXPECT_TRUE (processor.runtimeProperties.getAllProperties().getAllKeys().isEmpty());
}

TEST_F (ProcessorBase, BuildsTheUpdateFormFromProductHostAndWrapper)
{
    const auto product = TestFilterbankProcessor::testProduct();

    // The whole string is compared, so the order of the fields counts as well as their values, and
    // spaces such as the one in "Orvane Testprod" stay as they are.
    EXPECT_EQ (OrvaneAudioProcessor::makeUpdateCheckQuery (product, juce::AudioProcessor::wrapperType_VST3, "Unknown",
                                                           "Linux Debian 12"),
               "product=Orvane Testprod&version=1.15.6&operatingSystem=Linux Debian "
               "12&hostType=Unknown&pluginType=VST3&cmd=CheckForUpdate");

    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        const char* text;
    };

    // An undefined wrapper still has a text of its own, while LV2 gives an empty one.
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_Undefined, "undefined" },
        { juce::AudioProcessor::wrapperType_VST, "VST" },
        { juce::AudioProcessor::wrapperType_VST3, "VST3" },
        { juce::AudioProcessor::wrapperType_AudioUnit, "AU" },
        { juce::AudioProcessor::wrapperType_AudioUnitv3, "AUv3" },
        { juce::AudioProcessor::wrapperType_AAX, "AAX" },
        { juce::AudioProcessor::wrapperType_Standalone, "Standalone" },
        { juce::AudioProcessor::wrapperType_Unity, "Unity" },
        { juce::AudioProcessor::wrapperType_LV2, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (OrvaneAudioProcessor::getWrapperTypeText (c.type), c.text);
    }

    // This test program is no known host and no plug-in wrapper.
    TestFilterbankProcessor processor;
    const auto query = processor.versionChecker.getQuery();
    // Only parts of the query are compared here, because the system name and version between them
    // depend on the machine running the test.
    EXPECT_TRUE (query.contains ("&hostType=Unknown&pluginType=undefined&cmd=CheckForUpdate"));
    EXPECT_TRUE (query.contains ("&operatingSystem=Linux "));
    EXPECT_FALSE (query.contains ("Mac"));
}

TEST_F (ProcessorBase, StartsTheUpdateCheckWhenCreated)
{
    TestFilterbankProcessor processor;
    // The test runner's endpoints refuse connections, so the check ends quickly.
    EXPECT_TRUE (processor.versionChecker.waitForThreadToExit (10000));
    // The status is read once the thread has ended, so it is the final one and not a stage on the
    // way.
    EXPECT_EQ (processor.versionChecker.getStatus(), OrvaneVersionChecker::failed);
    EXPECT_EQ (processor.versionChecker.getMessage(), "Both primary and fallback URL failed");
}

TEST_F (ProcessorBase, HearsChangesOfItsOwnParameters)
{
    TestFilterbankProcessor processor;
    processor.uiScaleParameter->setValueNotifyingHost (0.3f);
    processor.centreParameters[3]->setValueNotifyingHost (0.9f);
    // A lower bound rather than an exact count, so the test also holds if moving one centre
    // changes further parameters.
    EXPECT_GE (processor.parameterChanges, 2);
}

TEST (OrvaneIdentifiers, EveryConstantIsDistinct)
{
    // The list is kept by hand: a new constant is covered only once it is added here.
    const char* all[] = {
        OrvaneIds::presetVersion,
        OrvaneIds::processorState,
        OrvaneIds::midiMappings,
        OrvaneIds::creator,
        OrvaneIds::author,
        OrvaneIds::authorUrl,
        OrvaneIds::category,
        OrvaneIds::subcategory,
        OrvaneIds::tags,
        OrvaneIds::description,
        OrvaneIds::path,
        OrvaneIds::hash,
        OrvaneIds::legacy,
        OrvaneIds::pluginId,
        OrvaneIds::pluginVersion,
        OrvaneIds::legacyPluginId,
        OrvaneIds::presetName,
        OrvaneIds::active,
        OrvaneIds::useOpenGL,
        OrvaneIds::showMeters,
        OrvaneIds::meterBrightness,
        OrvaneIds::colourScheme,
        OrvaneIds::uiScale,
        OrvaneIds::legacyMeters,
        OrvaneIds::processorStateRestored,
        OrvaneIds::assistantVisibilityChanged,
        OrvaneIds::filterBankChangeMessage,
        OrvaneIds::numFiltersChangedMessage,
        OrvaneIds::refreshPreset,
        OrvaneIds::resetSlots,
    };

    // Holds std::string so that texts are compared; a set of char pointers would compare addresses
    // and could miss two constants with equal text. Inserting a duplicate returns false in second.
    std::set<std::string> seen;
    for (auto* text : all)
        EXPECT_TRUE (seen.insert (text).second) << text;
}
