// The preset bar of a product's own editor, hosted through JUCE's VST3 and LV2 hosting and
// clicked where a user clicks it: the next and previous arrows and the A/B switch, with
// the plug-in's audio running or stopped and its own timers ticking (Tonalis's match
// running into every load). After each load the plug-in saves, and the host reads, the
// preset file's values, the interface settings a preset leaves alone as they were, and
// the preset bar shows the preset unmodified; after each A/B switch, the slot's values
// as the slot was left.
#include "editor/NavigationBarHeight.h"
#include "hosting/PluginHost.h"
#include "hosting/SyntheticClick.h"
#include "presets_ui/PresetBarLayout.h"
#include "support/HostedState.h"
#include "support/PrivateTemporary.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace
{
using namespace hostedstate;

/** A parameter a preset load and an A/B switch leave as the user set it (an interface
    setting), by the identifier the saved state uses and the name the host sees. */
struct KeptParameter
{
    const char* id;
    const char* hostName;
};

/** What every product keeps out of its presets. */
const std::vector<KeptParameter> interfaceSettings = {
    { "active", "Active" },
    { "useOGL", "Use OpenGL" },
    { "showmeters", "Show Meters" },
    { "meterbrightness", "Animation Brightness" },
    { "colorscheme", "Color Scheme" },
    { "uiscale", "UI Scale" },
};

struct Product
{
    const char* name;
    const char* bundle;
    /** The product's folder under the maker's: its presets are in "<folder>/Presets". */
    const char* folder;
    TickSign tickSign;
    /** Kept out of presets beside the interface settings. */
    std::vector<KeptParameter> kept;
    /** A switch that writes over parameters while on, which the product turns off
        before any state replaces its parameters; null when there is none. */
    const KeptParameter* offOnReplace;
};

const KeptParameter matchSwitch { "matcheqactive", "Match EQ Active" };

const std::vector<KeptParameter> tonalisKept = { { "drawcurve", "Draw Curve" }, matchSwitch, { "delta", "Delta" } };
const std::vector<KeptParameter> fervidaKept = { { "drawcurve", "Draw Curve" },
                                                 { "metertypeselect", "Meter Selector" },
                                                 { "antialiasing", "Anti-Aliasing" },
                                                 { "hardlimit", "Hard Limit" },
                                                 { "delta", "Delta" } };

const Product products[] = {
    { "Tonalis VST3", TONALIS_VST3, "Tonalis", TickSign::bandGainView, tonalisKept, &matchSwitch },
    { "Tonalis LV2", TONALIS_LV2, "Tonalis", TickSign::bandGainView, tonalisKept, &matchSwitch },
    { "Fervida VST3", FERVIDA_VST3, "Fervida", TickSign::none, fervidaKept, nullptr },
    { "Fervida LV2", FERVIDA_LV2, "Fervida", TickSign::none, fervidaKept, nullptr },
};

/** Settings the test holds fixed while it clicks: the layout of the editor at UI scale 1,
    drawn in software (Mesa's OpenGL on Xvfb is many times slower), the plug-in active. */
struct FixedSetting
{
    const char* hostName;
    float normalised;
};
const FixedSetting fixedSettings[] = { { "UI Scale", (1.0f - 0.5f) / 3.5f }, { "Use OpenGL", 0.0f }, { "Active", 1.0f } };

bool isFixed (const juce::String& hostName)
{
    for (const auto& fixed : fixedSettings)
        if (hostName == fixed.hostName)
            return true;
    return false;
}

/** What a preset file or an A/B slot holds: the processor state the plug-in saves for it
    and what a host reads of it. */
struct Content
{
    juce::var state;
    std::vector<float> host;
};

/** Everything the plug-in saves: "processor_state", "preset_name", "preset_modified" … */
juce::var savedChunk (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    const auto chunk = hosting::findEmbeddedChunk (block);
    return chunk.has_value() ? hosting::chunkOf (*chunk) : juce::var();
}

void writePresetFile (const juce::File& file, const juce::var& processorState)
{
    auto* creator = new juce::DynamicObject();
    for (const auto* key : { "author", "author_url", "category", "subcategory", "description" })
        creator->setProperty (key, "");
    creator->setProperty ("tags", juce::Array<juce::var>());
    auto* content = new juce::DynamicObject();
    content->setProperty ("preset_version", "1.0.0");
    content->setProperty ("processor_state", processorState);
    content->setProperty ("midi_mappings", juce::var());
    content->setProperty ("creator", juce::var (creator));
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (juce::JSON::toString (juce::var (content))));
}

/** Clicks once at a point of the plug-in's editor and delivers messages until `taken`
    (false when the guard ran out).

    JUCE 7.0.5 reads its X events when the connection's descriptor wakes its loop, but an
    Xlib call it makes elsewhere on its message thread that looks for one kind of event
    (as its paints do for their completions) reads whatever the server has sent by then
    into Xlib's queue: a click that arrives just then waits there, its descriptor quiet,
    until the next event from the server, however long that takes when the editor draws
    nothing. On a loaded machine such a click has been seen to wait past the guard, and
    to be taken at once on the next pointer motion. A user's hand moves on after a click; here the
    pointer moves by a pixel within the control while the click has not been taken, and
    never presses again. */
template <typename Taken> bool clickUntilTaken (juce::Point<int> point, Taken&& taken)
{
    constexpr int nudgeIntervalMs = 250;
    hosting::clickAt (point);
    for (int nudge = 0; nudge * nudgeIntervalMs < messageWaitGuardMs; ++nudge)
    {
        if (pumpMessagesUntil (taken, nudgeIntervalMs))
            return true;
        hosting::movePointerTo (point + juce::Point<int> (nudge % 2 == 0 ? 1 : 0, 0));
    }
    return taken();
}

/** The instance under test, with its editor open on a window of the host's at a known
    place on the suite's display, its audio on a thread of the host's while running. */
class HostedPresetBar : public ::testing::TestWithParam<Product>
{
protected:
    void SetUp() override
    {
        if (! test_display::useTheRunsOwnUnlessHandedOne())
            GTEST_SKIP() << "no X display handed to the test";
        // The plug-in finds its presets under the user's music folder: here a private one,
        // and no factory presets from the machine's folders.
        setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        setenv ("ORVANE_FACTORY_STAGING_ROOT", home.getFile().getChildFile ("staging").getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        audio.reset();
        referenceAudio.reset();
        reference.reset();
        if (plugin != nullptr)
            hosting::closeHostedEditor (*plugin, editor);
        window.removeFromDesktop();
        plugin.reset();
        ticks.reset();
    }

    template <typename Matches> bool anyKept (Matches&& matches) const
    {
        for (const auto* list : { &interfaceSettings, &GetParam().kept })
            for (const auto& kept : *list)
                if (matches (kept))
                    return true;
        return false;
    }

    bool isKept (const juce::String& id) const
    {
        return anyKept ([&] (const KeptParameter& kept) { return id == kept.id; });
    }

    bool isKeptByHostName (const juce::String& hostName) const
    {
        // JUCE's VST3 wrapper adds a bypass of its own, which no state of the plug-in holds.
        return hostName == "Bypass" || anyKept ([&] (const KeptParameter& kept) { return hostName == kept.hostName; });
    }

    bool isOffOnReplace (const juce::String& idOrHostName) const
    {
        const auto* off = GetParam().offOnReplace;
        return off != nullptr && (idOrHostName == off->id || idOrHostName == off->hostName);
    }

    /** What the plug-in must save after `content` replaced `before`: the content's values,
        the kept settings as they were before, the switch that turns off at a replace off. */
    void expectSaves (const Content& content, const juce::var& before, const char* when)
    {
        SCOPED_TRACE (when);
        const auto state = savedChunk (*plugin)["processor_state"];
        ASSERT_TRUE (state.isObject());
        for (const auto& member : content.state.getDynamicObject()->getProperties())
        {
            const auto id = member.name.toString();
            const auto expected = isOffOnReplace (id) ? juce::var (0.0) : isKept (id) ? before[member.name] : member.value;
            const auto actual = state[member.name];
            if (expected.isString())
                EXPECT_EQ (actual.toString(), expected.toString()) << id;
            else
                EXPECT_EQ ((double) actual, (double) expected) << id;
        }
    }

    /** The same in what the host reads (JUCE's hosts read normalised values). */
    void expectHostReads (const Content& content, const std::vector<float>& before)
    {
        std::vector<float> expected (content.host);
        const auto& parameters = plugin->getParameters();
        for (int i = 0; i < parameters.size(); ++i)
        {
            const auto name = parameters[i]->getName (100);
            if (isOffOnReplace (name))
                expected[(size_t) i] = 0.0f;
            else if (isKeptByHostName (name))
                expected[(size_t) i] = before[(size_t) i];
        }
        hostedstate::expectHostReads (*plugin, expected);
    }

    /** The preset bar names the preset file and shows no modified mark. */
    void expectShowsUnmodified (const juce::String& presetName, const char* when)
    {
        SCOPED_TRACE (when);
        const auto saved = savedChunk (*plugin);
        EXPECT_EQ (saved["preset_name"].toString(), presetName);
        EXPECT_FALSE ((bool) saved["preset_modified"]) << "the preset bar shows it modified";
    }

    /** The running instance moved away from whatever it holds, as a user and a host
        would: every parameter elsewhere (the fixed settings as they are), the switch that
        writes over parameters on or off as asked, all taken by blocks and ticks, and at
        rest, so that what an A/B slot left now takes is what the plug-in saves now, and
        what the host reads of it is what it reads now. */
    void moveAway (bool writerOn)
    {
        setAllInRandomOrder (*plugin, random, isFixed);
        if (const auto* writer = GetParam().offOnReplace)
        {
            // Set last: a busy LV2 host hands its values over in more than one block, in
            // the order set, so once the plug-in saves this one it has taken them all.
            named (*plugin, writer->hostName).setValue (writerOn ? 1.0f : 0.0f);
            ASSERT_TRUE (pumpMessagesUntil ([&] {
                return (double) savedChunk (*plugin)["processor_state"][writer->id] == (writerOn ? 1.0 : 0.0);
            })) << "the plug-in never took the switch";
        }
        settle (*audio, *ticks);
        // At rest once a round of the plug-in's ticks and the host's blocks changes
        // neither: the match writes at its ticks, and pushed centres reach the host in
        // blocks after the tick that reports them.
        const auto snapshot = [this] { return juce::JSON::toString (savedChunk (*plugin)["processor_state"]); };
        for (int attempt = 0;; ++attempt)
        {
            const auto state = snapshot();
            const auto host = valuesOf (*plugin);
            ASSERT_TRUE (ticks->waitForTicks());
            ASSERT_TRUE (audio->waitForBlocks (2));
            if (state == snapshot() && host == valuesOf (*plugin))
                break;
            ASSERT_LT (attempt, 300) << "the plug-in's state never rests";
        }
    }

    /** What the host reads of a state it saved, once restored into an instance of its own
        and taken and reported there: a host restore comes back whole in what the host
        reads (the hosted state-restore test), where what the host read of the instance
        that saved it can lag behind that instance (an LV2 host under load has been seen
        to keep a band centre the plug-in had pushed along). */
    Content contentOf (const juce::MemoryBlock& saved)
    {
        // As the state-restore test restores: into an instance whose values, the host's
        // copies of read-only views among them, were all elsewhere.
        setAllInRandomOrder (*reference, random);
        if (const auto* writer = GetParam().offOnReplace)
            named (*reference, writer->hostName).setValue (0.0f);
        settle (*referenceAudio, *ticks);
        reference->setStateInformation (saved.getData(), (int) saved.getSize());
        settle (*referenceAudio, *ticks);
        return { hosting::processorStateIn (saved), valuesOf (*reference) };
    }

    juce::Point<int> screenPointOf (juce::Rectangle<int> PresetBarLayout::*control) const
    {
        // The editor is at its design size at UI scale 1, so its size is the design size.
        const auto width = editor->getWidth(), height = editor->getHeight();
        const auto barHeight = navigationBarHeight (width, height, (float) width, (float) height);
        const auto layout = PresetBarLayout::compute (width, barHeight, 1.0f);
        return editor->getScreenPosition() + (layout.*control).getCentre();
    }

    PrivateTemporaryFolder home { "orvane-preset-bar" };
    std::mt19937 random { 11 };
    std::unique_ptr<hosting::PluginFactory> factory;
    std::optional<TickProbe> ticks;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::optional<AudioThread> audio;
    /** An instance of its own, running, that a host's saved state is restored into. */
    std::unique_ptr<juce::AudioPluginInstance> reference;
    std::optional<AudioThread> referenceAudio;
};

constexpr int presetCount = 3;
} // namespace

TEST_P (HostedPresetBar, PresetsLoadedWithTheArrowsAndSlotsSwitchedComeBackAsSaved)
{
    const auto& product = GetParam();
    juce::String error;
    factory = hosting::PluginFactory::open (juce::File (product.bundle), error);
    ASSERT_NE (factory, nullptr) << error;
    const auto create = [&] { return factory->create (48000.0, 512, error); };
    auto probeInstance = create();
    ASSERT_NE (probeInstance, nullptr) << error;
    ticks.emplace (product.tickSign, std::move (probeInstance));

    // The preset files, each the state of an instance set at random (band centres set out
    // of order push each other), in the folder the instance under test will scan.
    const auto presetRoot = home.getFile()
                                .getChildFile ("Music")
                                .getChildFile ("Orvane Audio")
                                .getChildFile (product.folder)
                                .getChildFile ("Presets");
    juce::StringArray names;
    std::vector<Content> presets;
    {
        reference = create();
        ASSERT_NE (reference, nullptr) << error;
        referenceAudio.emplace (*reference);
        auto source = create();
        ASSERT_NE (source, nullptr) << error;
        AudioThread sourceAudio (*source);
        for (int p = 0; p < presetCount; ++p)
        {
            setAllInRandomOrder (*source, random);
            // Off in what is saved: restored into the reference instance, a running
            // writer would move what the host reads there.
            if (const auto* writer = product.offOnReplace)
                named (*source, writer->hostName).setValue (0.0f);
            settle (sourceAudio, *ticks);
            names.add ("Preset " + juce::String (p + 1));
            juce::MemoryBlock saved;
            source->getStateInformation (saved);
            presets.push_back (contentOf (saved));
            writePresetFile (presetRoot.getChildFile (names[p] + ".orv"), presets.back().state);
        }
    }

    plugin = create();
    ASSERT_NE (plugin, nullptr) << error;
    audio.emplace (*plugin);
    for (const auto& fixed : fixedSettings)
        named (*plugin, fixed.hostName).setValue (fixed.normalised);
    settle (*audio, *ticks);

    ASSERT_TRUE (plugin->hasEditor());
    editor.reset (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    window.setTopLeftPosition (40, 40);
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (false);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor->isShowing() && editor->getWidth() > 0; }));

    // The first load waits for the plug-in's editor to have built its pages and its scan
    // of the folder to have ended (the arrows are hidden until then): a click that finds
    // no arrow is tried again.
    int current = -1;
    for (int attempt = 0; current < 0; ++attempt)
    {
        ASSERT_LT (attempt, 60) << "the next arrow never loaded a preset";
        hosting::clickAt (screenPointOf (&PresetBarLayout::next));
        pumpMessagesUntil ([&] { return names.contains (savedChunk (*plugin)["preset_name"].toString()); }, 1000);
        current = names.indexOf (savedChunk (*plugin)["preset_name"].toString());
    }
    expectSaves (presets[(size_t) current], savedChunk (*plugin)["processor_state"], "first load");

    // What each A/B slot holds once left, where the test knows it; the second is unknown
    // until it has been left.
    std::optional<Content> slots[2];
    int activeSlot = 0;

    enum class Click
    {
        next,
        previous,
        slot
    };
    // Loads in both slots, switches into slots left after a load and after other edits
    // (for Tonalis every other switch goes into a slot whose values the test knows), and
    // walks past both ends of the list.
    const Click clicks[] = { Click::slot, Click::next, Click::slot,     Click::slot, Click::next,     Click::slot, Click::slot,
                             Click::next, Click::next, Click::previous, Click::slot, Click::previous, Click::slot, Click::slot };

    for (const bool audioRunsOn : { true, false })
    {
        for (size_t step = 0; step < std::size (clicks); ++step)
        {
            const auto click = clicks[step];
            const auto what = juce::String (click == Click::slot ? "A/B switch" : click == Click::next ? "next" : "previous");
            SCOPED_TRACE ((audioRunsOn ? "audio running, " : "audio stopped, ") + what + ", step " + juce::String (step));
            if (! audio.has_value())
                audio.emplace (*plugin);
            // The writer runs into every load, and into every switch towards a slot whose
            // values the test knows, where writing over them shows. A slot left with it on
            // holds what it last wrote there, which the test does not know: with an LV2
            // host handing band values over in later blocks, what the instance saved
            // before the click and what it held at the click need not agree.
            const bool writerOn = click != Click::slot || slots[1 - activeSlot].has_value();
            moveAway (writerOn);
            if (HasFatalFailure())
                return;
            juce::MemoryBlock savedBefore;
            plugin->getStateInformation (savedBefore);
            const auto before = hosting::processorStateIn (savedBefore);
            const auto hostBefore = valuesOf (*plugin);
            std::optional<Content> leaving;
            if (click == Click::slot && ! (writerOn && product.offOnReplace != nullptr))
                leaving = contentOf (savedBefore);
            if (! audioRunsOn)
                audio.reset();

            std::optional<Content> expected;
            juce::String presetName;
            if (click == Click::slot)
            {
                slots[activeSlot] = leaving;
                activeSlot = 1 - activeSlot;
                expected = slots[activeSlot];
                // The switch has run once the plug-in saves something else (every
                // parameter but the fixed ones was moved away from the other slot's).
                ASSERT_TRUE (clickUntilTaken (screenPointOf (&PresetBarLayout::slot), [&] {
                    return juce::JSON::toString (savedChunk (*plugin)["processor_state"]) != juce::JSON::toString (before);
                })) << "the A/B switch did not switch";
            }
            else
            {
                current = (current + (click == Click::next ? 1 : presetCount - 1)) % presetCount;
                presetName = names[current];
                expected = presets[(size_t) current];
                ASSERT_TRUE (
                    clickUntilTaken (screenPointOf (click == Click::next ? &PresetBarLayout::next : &PresetBarLayout::previous),
                                     [&] { return savedChunk (*plugin)["preset_name"].toString() == presetName; }))
                    << "the arrow did not load " << presetName;
            }
            if (! expected.has_value())
                continue; // a slot whose values the test does not know

            expectSaves (*expected, before, "saved at once");
            if (presetName.isNotEmpty())
                expectShowsUnmodified (presetName, "at once");
            // The plug-in's timers run on, the host's audio stopped or not.
            ASSERT_TRUE (ticks->waitForTicks());
            expectSaves (*expected, before, "saved after the plug-in's ticks");
            // A stopped host resumes; an LV2 host takes what the plug-in reported in the
            // blocks after.
            if (! audio.has_value())
                audio.emplace (*plugin);
            settle (*audio, *ticks);
            expectSaves (*expected, before, "saved after blocks and ticks");
            if (presetName.isNotEmpty())
                expectShowsUnmodified (presetName, "after blocks and ticks");
            expectHostReads (*expected, hostBefore);
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (TonalisAndFervidaInBothFormats, HostedPresetBar, ::testing::ValuesIn (products),
                          [] (const auto& row) { return juce::String (row.param.name).removeCharacters (" ").toStdString(); });
