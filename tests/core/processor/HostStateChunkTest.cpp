/*
 * Saves a processor's state as JSON text in a memory block and restores valid, older and damaged
 * blocks, checking parameters, instance properties, the preset name and the messages sent. The
 * fixture owns one processor with a recorder on it and one on its preset manager; tests that need
 * an untouched target build a second processor. Some effects of a restore arrive as messages, so
 * tests pump the loop before they judge them. The last part also checks the nesting limit for JSON
 * text on its own.
 */
#include "StateTestProcessor.h"

#include <core/state/OrvaneHostStateText.h>
#include <core/io/SafeText.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Takes the text up to the first zero byte, or the whole block if there is none. The bound matters
// because a long chunk has no terminator.
std::string chunkText (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    return std::string (bytes, ::strnlen (bytes, block.getSize()));
}

class HostStateChunk : public ::testing::Test
{
protected:
    HostStateChunk()
    {
        processor.addActionListener (&processorMessages);
        processor.presetManager->addActionListener (&presetManagerMessages);

        // The preset manager's start-up scan ends on its own thread; on a loaded machine
        // its completion can come well after a short pump, in the middle of a test that
        // counts messages. Every test starts once it is in.
        auto& manager = *processor.presetManager;
        pumpMessagesUntil ([&manager] { return ! manager.isScanning() || manager.isScanWaitingForHost(); });
        // Delivers what the end of the scan may still have posted, so that it is not counted in a
        // test.
        pumpMessages (20);
    }

    ~HostStateChunk() override
    {
        // Messages already posted are delivered while the recorders are still registered and
        // alive.
        pumpMessages (20);
        processor.removeActionListener (&processorMessages);
        processor.presetManager->removeActionListener (&presetManagerMessages);
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // The length is passed explicitly, so texts with a zero byte inside arrive whole and no
    // terminator is handed over.
    void restore (const std::string& text) { processor.setStateInformation (text.data(), static_cast<int> (text.size())); }

    juce::File presetRoot() const { return processor.presetManager->getPresetRoot(); }

    // Declared before the processor, so it is in place when the processor is constructed and is
    // destroyed after it. The recorders come last and are destroyed first, which is why the
    // destructor has to unregister them.
    ScopedTestHome home;
    StateTestProcessor processor;
    MessageRecorder processorMessages, presetManagerMessages;
};
} // namespace

TEST_F (HostStateChunk, TheDefaultChunkIsTheExpectedTextPaddedTo1000Bytes)
{
    pumpMessages (20); // start-up messages of the preset manager
    const auto block = save();

    // Compared character by character, so key order, indentation and CRLF line ends all count. The
    // gain is 0.3f widened to double, hence its long tail of digits. Without a preset name there
    // is no "preset_name" key at all, whereas empty mappings and an empty dawm list are still
    // written.
    const std::string expected =
        "{\r\n"
        "  \"processor_state\": {\r\n"
        "    \"plugin_id\": \"tst8\",\r\n"
        "    \"plugin_version\": \"1.15.6\",\r\n"
        "    \"active\": 1.0,\r\n"
        "    \"useOGL\": 0.0,\r\n"
        "    \"showmeters\": 1.0,\r\n"
        "    \"meterbrightness\": 100.0,\r\n"
        "    \"colorscheme\": 1.0,\r\n"
        "    \"uiscale\": 1.0,\r\n"
        "    \"gain\": 0.300000011920929,\r\n"
        "    \"mode\": 2.0\r\n"
        "  },\r\n"
        "  \"midi_mappings\": null,\r\n"
        "  \"prop\": \"<?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\\r\\n\\r\\n<properties/>\\r\\n\",\r\n"
        "  \"dawm\": []\r\n"
        "}";

    EXPECT_EQ (chunkText (block), expected);
    ASSERT_EQ (block.getSize(), 1000u);

    // Everything behind the text up to byte 1000 must be zero, because chunkText() finds the end
    // of the text there.
    for (auto i = expected.size(); i < block.getSize(); ++i)
        ASSERT_EQ (block[i], 0) << "byte " << i;
}

TEST_F (HostStateChunk, ALongChunkFillsItsBlockExactly)
{
    // Twenty values of 35 characters add 700 characters, plus names and markup, which takes the
    // text past the 1000 bytes that short chunks are padded to.
    for (int i = 0; i < 20; ++i)
        processor.instanceProperties.setValue ("key" + juce::String (i), "a value that makes the chunk longer");

    const auto block = save();
    const auto text = chunkText (block);

    EXPECT_GT (text.size(), 1000u);
    EXPECT_EQ (block.getSize(), text.size());
    // The last byte is the closing brace: neither padding nor a terminator follows, so a reader
    // has to go by the block size.
    EXPECT_EQ (block[block.getSize() - 1], '}');
}

TEST_F (HostStateChunk, TheChunkNamesTheCurrentOrRestoredPresetAndListsDawmParameters)
{
    // With no current preset, the restored name is what gets saved. Once a preset is current, its
    // own name is saved instead.
    processor.presetManager->getNavigator().setRestoredPresetName ("Restored Name");
    EXPECT_EQ (juce::JSON::parse (juce::String (chunkText (save())))["preset_name"], juce::var ("Restored Name"));

    // A preset whose file is gone is made current without being applied.
    auto warmMaster = std::make_shared<Preset> (presetRoot().getChildFile ("Bank/Warm Master.orv"), "tst8", "Someone",
                                                juce::URL(), "", "", juce::StringArray(), "", "hash", false, true);
    processor.presetManager->setCurrentPreset (std::move (warmMaster), false, true);
    processor.gain->listedUnderDawm = true;
    const auto chunk = juce::JSON::parse (juce::String (chunkText (save())));

    EXPECT_EQ (chunk["preset_name"], juce::var ("Warm Master"));
    EXPECT_EQ (juce::JSON::toString (chunk["dawm"], true), R"(["gain"])");
    processor.presetManager->setCurrentPreset (nullptr, false, true);
}

TEST_F (HostStateChunk, ARestoreIntoAFreshInstanceReproducesParametersPropertiesAndPresetName)
{
    processor.gain->setValueWithGesture (0.8125f);
    processor.mode->setValueWithGesture (0.0f);
    processor.colourSchemeParameter->setValueWithGesture (1.0f);
    processor.meterBrightnessParameter->setValueWithGesture (0.37f);
    // Quotes, ampersand and angle brackets have to survive two layers of escaping, XML inside a
    // JSON string.
    processor.instanceProperties.setValue ("library_column_widths", "120,80,\"quoted\" & <tagged>");
    processor.instanceProperties.setValue ("preset_saving_folder", "Bank/Sub");
    processor.presetManager->getNavigator().setRestoredPresetName ("Night Drive");
    const auto block = save();

    StateTestProcessor fresh;
    MessageRecorder freshMessages, freshManagerMessages;
    fresh.addActionListener (&freshMessages);
    fresh.presetManager->addActionListener (&freshManagerMessages);
    pumpMessages (20);
    // Start-up messages are dropped so that the order checked below comes from the restore alone.
    freshMessages.messages.clear();
    freshManagerMessages.messages.clear();

    fresh.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    for (auto* parameter : processor.getParameters())
    {
        auto& original = *dynamic_cast<OrvaneParameter*> (parameter);
        SCOPED_TRACE (original.getParameterID());
        // Compared exactly and not within a tolerance: a value such as 0.37f, which has no exact
        // binary form, must come back from the text as the same float.
        EXPECT_EQ (fresh.plain (original.getParameterID()), original.convertFrom0to1 (original.getValue()));
    }

    EXPECT_EQ (fresh.instanceProperties.getValue ("library_column_widths"), "120,80,\"quoted\" & <tagged>");
    EXPECT_EQ (fresh.instanceProperties.getValue ("preset_saving_folder"), "Bank/Sub");
    EXPECT_EQ (fresh.presetManager->getNavigator().getRestoredPresetName(), "Night Drive");

    // A restore that saves again gives the same chunk.
    juce::MemoryBlock again;
    fresh.getStateInformation (again);
    // Equal text also covers whatever the checks above do not look at one by one.
    EXPECT_EQ (chunkText (again), chunkText (block));

    pumpMessagesUntil ([&] { return freshManagerMessages.messages.contains ("reset_slots"); });
    EXPECT_TRUE (freshMessages.messages.contains ("processor_state_restored"));
    // indexOf gives -1 for a missing message, which would pass the order check below; this line
    // rules that out.
    EXPECT_GE (freshManagerMessages.messages.indexOf ("refresh_preset"), 0);
    EXPECT_LT (freshManagerMessages.messages.indexOf ("refresh_preset"), freshManagerMessages.messages.indexOf ("reset_slots"));

    fresh.removeActionListener (&freshMessages);
    fresh.presetManager->removeActionListener (&freshManagerMessages);
    pumpMessages (20);
}

// The older layout keeps "pluginID" and the parameters at the top level, with no "processor_state"
// around them. Only the exact code is accepted: different case, another code or a trailing blank
// leaves gain and preset name as they were.
TEST_F (HostStateChunk, OlderChunksAreReadOnlyWithTheExactProductCode)
{
    struct Case
    {
        const char* pluginId;
        bool read;
    };

    for (const auto& c : { Case { "TST8", false }, Case { "tnl8", false }, Case { "tst8 ", false }, Case { "tst8", true } })
    {
        SCOPED_TRACE (c.pluginId);
        // Set anew for each row, so that a value left by the previous row cannot pass for the
        // result of this one.
        processor.gain->setValueWithGesture (0.5f);
        processor.presetManager->getNavigator().setRestoredPresetName ("before");

        const auto text =
            juce::String (R"({"pluginID": ")") + c.pluginId + R"(", "gain": 0.25, "colorscheme": 0.5, "preset_name": "after"})";
        restore (text.toStdString());

        EXPECT_FLOAT_EQ (processor.plain ("gain"), c.read ? 0.25f : 0.5f);
        EXPECT_EQ (processor.presetManager->getNavigator().getRestoredPresetName(), c.read ? "after" : "before");

        if (c.read)
        {
            // The 0.5 stored in the older chunk lands on index 1.
            EXPECT_EQ (processor.colourSchemeParameter->getIndex(), 1);
        }
    }
}

TEST_F (HostStateChunk, BlocksThatCannotBeReadLeaveTheInstanceAsItWas)
{
    processor.gain->setValueWithGesture (0.7f);
    processor.instanceProperties.setValue ("kept", "yes");
    processor.presetManager->getNavigator().setRestoredPresetName ("kept name");
    pumpMessages (20);
    processorMessages.messages.clear();
    presetManagerMessages.messages.clear();

    // A parser that recurses once per bracket could run out of stack on such input, so the depth
    // has to be limited before or during parsing. The second text hides the nesting inside an
    // otherwise plausible state object.
    std::string deeplyNested (200000, '[');
    std::string deepInState = R"({"processor_state": {"gain": 0.1, "x": )" + std::string (5000, '[') + "}}";
    // The byte C3 opens a two-byte UTF-8 sequence, but a quote follows where a continuation byte
    // belongs.
    const std::string invalidUtf8 = std::string (R"({"processor_state": {"gain": 0.1}, "preset_name": ")") + "\xc3" + "\"}";
    const std::string truncated = R"({"processor_state": {"gain": 0.1}, "preset_na)";

    // Some rows are valid JSON of the wrong shape: an array, a number, null, a state that is not
    // an object, or a bare gain with neither "processor_state" nor "pluginID". The last row needs
    // its explicit length of 24, because it starts with a zero byte and would otherwise be the
    // empty string again.
    const std::string cases[] = { "",
                                  "not json at all",
                                  truncated,
                                  "[1, 2, 3]",
                                  "42",
                                  "null",
                                  deeplyNested,
                                  deepInState,
                                  invalidUtf8,
                                  R"({"gain": 0.1})",
                                  R"({"processor_state": "not an object", "preset_name": "x"})",
                                  R"({"processor_state": [0.1], "preset_name": "x"})",
                                  std::string ("\0{\"processor_state\": {}}", 24) };

    for (const auto& text : cases)
    {
        // Cut to 60 characters, as one of the texts is 200000 characters long.
        SCOPED_TRACE (text.substr (0, 60));
        processor.gain->setValueWithGesture (0.7f);
        restore (text);
        EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.7f);
        EXPECT_EQ (processor.instanceProperties.getValue ("kept"), "yes");
        EXPECT_EQ (processor.presetManager->getNavigator().getRestoredPresetName(), "kept name");
    }

    // Sizes a host should never pass.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation ("{}", -5);
    processor.setStateInformation ("{}", 0);
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.7f);

    pumpMessages (50);
    // A refused block must stay silent too: listeners may not hear of a restore that did not
    // happen.
    EXPECT_TRUE (processorMessages.messages.isEmpty()) << processorMessages.messages.joinIntoString (",");
    EXPECT_TRUE (presetManagerMessages.messages.isEmpty()) << presetManagerMessages.messages.joinIntoString (",");
}

TEST_F (HostStateChunk, PropertiesAreRestoredOnlyFromSafeXmlWithPathsInsideThePresetRoot)
{
    const auto propText = [] (const juce::String& xml) {
        // The var shares ownership of the object through its reference count, so nothing has to be
        // deleted here. The empty "processor_state" makes the chunk acceptable, leaving "prop" as
        // the only thing under test.
        auto* object = new juce::DynamicObject();
        juce::var chunk (object);
        object->setProperty ("processor_state", juce::var (new juce::DynamicObject()));
        object->setProperty ("prop", xml);
        return juce::JSON::toString (chunk).toStdString();
    };

    const auto values = [] (const juce::String& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<properties>" + entries + "</properties>";
    };

    processor.instanceProperties.setValue ("kept", "yes");

    // Refused outright: the set keeps what it held.
    const juce::String refused[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY e \"boom\">]><properties><VALUE name=\"a\" val=\"&e;\"/></properties>",
        "<?xml version=\"1.0\"?><properties><VALUE name=\"a\" val=\"b\"/>",
        "<properties>" + juce::String::repeatedString ("<x>", 40) + "</properties>",
        "not xml",
    };

    for (const auto& xml : refused)
    {
        SCOPED_TRACE (xml);
        processor.instanceProperties.setValue ("kept", "yes");
        restore (propText (xml));
        EXPECT_EQ (processor.instanceProperties.getValue ("kept"), "yes");
        EXPECT_FALSE (processor.instanceProperties.containsKey ("a"));
    }

    // Accepted: the set is replaced, but paths that leave the preset root are not.
    struct PathCase
    {
        juce::String savingFolder;
        bool kept;
    };

    // Relative and absolute paths are both fine as long as they end inside the root. The last one
    // begins inside, but goes one level down and three up, ending two levels above the root, so
    // looking at its start is not enough.
    const PathCase paths[] = { { "Bank/Sub", true },
                               { presetRoot().getChildFile ("Mine").getFullPathName(), true },
                               { "../../elsewhere", false },
                               { "/etc", false },
                               { "Bank/../../../outside", false } };

    for (const auto& c : paths)
    {
        SCOPED_TRACE (c.savingFolder);
        restore (propText (values ("<VALUE name=\"preset_saving_folder\" val=\"" + c.savingFolder + "\"/>")));
        // "kept" is gone because an accepted "prop" replaces the whole set, even when the path in
        // it is rejected.
        EXPECT_FALSE (processor.instanceProperties.containsKey ("kept"));
        EXPECT_EQ (processor.instanceProperties.containsKey ("preset_saving_folder"), c.kept);
    }

    // The filters are JSON inside an XML attribute inside the JSON chunk. Only the prefix that
    // leaves the root is emptied; the phrase next to it stays, and the preset manager sees the
    // emptied prefix as well.
    restore (propText (values ("<VALUE name=\"preset_filters\" val=\"{&quot;prefix&quot;: &quot;../../etc&quot;, "
                               "&quot;phrase&quot;: &quot;warm&quot;}\"/>")));
    const auto filters = juce::JSON::parse (processor.instanceProperties.getValue ("preset_filters"));
    EXPECT_EQ (filters["prefix"], juce::var (""));
    EXPECT_EQ (filters["phrase"], juce::var ("warm"));
    EXPECT_EQ (processor.presetManager->getFilters().prefix, "");
}

// A missing "prop" differs from an empty one: the properties are left alone. The other two keys
// are tolerated, but neither marks the gain as listed nor gives it a controller.
TEST_F (HostStateChunk, AChunkWithoutPropLeavesThePropertiesAndDawmChangesNothing)
{
    processor.instanceProperties.setValue ("kept", "yes");
    processor.gain->setValueWithGesture (0.9f);

    restore (R"({"processor_state": {"gain": 0.2}, "dawm": ["gain", "mode"], "midi_mappings": {"7": ["gain"]}})");

    EXPECT_EQ (processor.instanceProperties.getValue ("kept"), "yes");
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.2f);
    EXPECT_FALSE (processor.gain->listedUnderDawm);
    EXPECT_EQ (processor.gain->midiCC, -1); // no mapping holder in the products
}

TEST (SafeText, JsonNestingIsMeasuredOutsideStrings)
{
    struct Case
    {
        const char* text;
        int limit;
        bool within;
    };

    // Braces and brackets count alike, so the row with an object between two arrays is three deep.
    // Brackets inside a string do not count, and an escaped quote must not end the string, or the
    // brackets behind it would be measured.
    const Case cases[] = { { "[[[]]]", 3, true },
                           { "[[[]]]", 2, false },
                           { R"({"a": "[[[[[["})", 1, true },
                           { R"({"a": "\"[[["})", 1, true },
                           { R"([{"a": [1]}])", 3, true },
                           { "", 0, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (SafeText::isNestingWithin (c.text, c.limit), c.within);
    }
}

TEST_F (HostStateChunk, TheModifiedMarkOfTheNamedPresetSurvivesARestore)
{
    // The second round starts with the gain still at 0.6875 from the first, so naming the preset
    // again has to clear the mark by itself.
    for (const bool modified : { true, false })
    {
        SCOPED_TRACE (modified ? "modified" : "as the preset");

        // The preset is made current (no preset file here), then edited or not.
        processor.presetManager->setCurrentPreset (nullptr, false, true);
        processor.presetManager->getNavigator().setRestoredPresetName ("Night Drive");
        if (modified)
            processor.gain->setValueWithGesture (0.6875f);
        // Makes sure the mark is right before saving; otherwise the comparison after the restore
        // would prove nothing.
        ASSERT_EQ (processor.presetManager->getNavigator().isPresetModified(), modified);
        const auto block = save();

        StateTestProcessor fresh;
        MessageRecorder freshManagerMessages;
        fresh.presetManager->addActionListener (&freshManagerMessages);
        pumpMessages (20);

        fresh.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        // The mark is read only after "reset_slots" has arrived and the loop has been pumped once
        // more, so a late message that changed it would be noticed.
        pumpMessagesUntil ([&] { return freshManagerMessages.messages.contains ("reset_slots"); });
        pumpMessages (20);

        EXPECT_EQ (fresh.presetManager->getNavigator().getCurrentPresetName(), "Night Drive");
        EXPECT_EQ (fresh.presetManager->getNavigator().isPresetModified(), modified);

        // Saved again, the restored instance says the same.
        juce::MemoryBlock again;
        fresh.getStateInformation (again);
        EXPECT_EQ (chunkText (again), chunkText (block));

        // The recorder is declared after fresh and so is destroyed first; it has to be
        // unregistered before that.
        fresh.presetManager->removeActionListener (&freshManagerMessages);
        pumpMessages (20);
    }
}
