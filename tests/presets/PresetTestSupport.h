/*
 * Gives the preset tests a private home folder, preset files to load, a small real processor and a
 * listener that records what the manager reports. A test usually makes a ScopedPresetHome first
 * and a TestPresetProcessor second, so that the manager sees the redirected environment from its
 * start. Files from writePreset and states from stateFor use the same keys that the processor's
 * getStateAsVar and setStateFromVar handle. Values in these states are plain ones, and the
 * processor converts them to and from the 0 to 1 range that JUCE parameters store.
 */
#pragma once

#include "core/MessagePump.h"
#include "core/processor/OrvaneAudioProcessor.h"
#include "presets/OrvanePresetManager.h"
#include "presets/VarHelpers.h"
#include "support/PrivateTemporary.h"
#include "support/WithoutAudio.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace PresetTests
{
/** The message pump of every test (core/MessagePump.h), under the names these tests use. */
template <typename Predicate> bool pumpUntil (Predicate done, int ms = messageWaitGuardMs)
{
    return pumpMessagesUntil (done, ms);
}

inline void pump (int ms = 30)
{
    pumpMessages (ms);
}

/** A fresh temporary folder, removed afterwards. */
struct TempFolder
{
    // Made for this process alone: ctest runs many test processes at once.
    TempFolder() : folder (PrivateTemporary::makeFolder ("orvane-presets")) {}

    // deleteRecursively does not follow symbolic links by default, so links made by a test are
    // removed without touching what they point to.
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

/** HOME points at a fresh folder (so the Music folder and the preset root start
    empty) and the factory staging root at a folder that does not exist, for one
    test. Create processors after it and destroy them before it. */
struct ScopedPresetHome
{
    ScopedPresetHome()
    {
        // The value is copied into a String before setenv runs, because the pointer from getenv
        // may no longer be valid after that.
        if (const auto* old = std::getenv ("HOME"))
            previousHome = old;

        setenv ("HOME", temp.folder.getFullPathName().toRawUTF8(), 1);
        setenv ("ORVANE_FACTORY_STAGING_ROOT", getStagingRoot().getFullPathName().toRawUTF8(), 1);
        // Comes after both variables are set, so that state kept from an earlier test in this
        // process is dropped and is not rebuilt from the old environment.
        OrvanePresetManager::resetProcessWideState();
    }

    // The body runs before the members are destroyed, so HOME points back to its old value by the
    // time temp deletes the folder.
    ~ScopedPresetHome()
    {
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        unsetenv ("ORVANE_FACTORY_STAGING_ROOT");
    }

    // Nothing here creates this folder. If a test does, it is deleted together with temp, because
    // it lies inside it.
    juce::File getStagingRoot() const { return temp.folder.getChildFile ("staging"); }
    juce::File getProductFolder (const juce::String& name) const
    {
        return OrvaneAudioProcessor::getUserDataFolder().getChildFile (name);
    }

    TempFolder temp;
    juce::String previousHome;
};

/** A JSON object from name/value pairs, in order. */
inline juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    // The var takes over the new object and counts references to it. Copies of the result share
    // that one object, so changing a property through one copy shows in the others.
    juce::var result (new juce::DynamicObject());

    for (const auto& [name, value] : properties)
        setVarProperty (result, name, value);

    return result;
}

// Builds a real array even from an empty list, which is not the same as a void var and is written
// as [] rather than null.
inline juce::var array (std::initializer_list<juce::var> values)
{
    juce::Array<juce::var> list;

    for (const auto& v : values)
        list.add (v);

    return list;
}

/** Writes a current-format preset file with the given state and metadata. */
inline void writePreset (const juce::File& file, const juce::var& state, const juce::String& author = {},
                         const juce::String& category = {}, juce::StringArray tags = {}, const juce::String& description = {})
{
    juce::Array<juce::var> tagArray;

    for (const auto& t : tags)
        tagArray.add (t);

    // The void var for midi_mappings is written as null, so the key is present without any
    // mappings.
    const auto content = object ({ { "preset_version", "1.0.0" },
                                   { "processor_state", state },
                                   { "midi_mappings", juce::var() },
                                   { "creator", object ({ { "author", author },
                                                          { "author_url", "" },
                                                          { "category", category },
                                                          { "subcategory", "" },
                                                          { "tags", tagArray },
                                                          { "description", description } }) } });
    file.getParentDirectory().createDirectory();
    // ASSERT_TRUE returns from this helper only. After a failed write the test is marked as failed
    // but the caller runs on.
    ASSERT_TRUE (file.replaceWithText (juce::JSON::toString (content)));
}

// The default gain of 0.5 differs from the processor's own default of 0.25, so loading this state
// has a visible effect. It has no "mix", which setStateFromVar therefore puts back to its default
// of 1.0.
inline juce::var stateFor (const juce::String& code, double gain = 0.5)
{
    return object ({ { "plugin_id", code }, { "plugin_version", "1.15.6" }, { "gain", gain } });
}

/** A processor with the six base parameters and two of its own ("gain", "mix"),
    whose state is every parameter's plain value. */
class TestPresetProcessor : public WithoutAudio<OrvaneAudioProcessor>
{
public:
    static ProductInfo product() { return { "PresetTest", "Orvane PresetTest", "atv8", "1.15.6" }; }

    /** lastConstructionStep runs just before the construction ends, as a product's
        slower last steps would. */
    explicit TestPresetProcessor (std::function<void (TestPresetProcessor&)> lastConstructionStep = {})
        : WithoutAudio<OrvaneAudioProcessor> (product(), BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // Adds the shared base parameters to the layout before the two test parameters, as the
        // layout is handed over whole when the value tree state is built.
        addParameters (layout);
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain", 0.0f, 1.0f, 0.25f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "mix", 1 }, "Mix", 0.0f, 1.0f, 1.0f));
        parameters = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "PARAMETERS", std::move (layout));

        // An empty std::function throws when called, so the default argument has to be tested for
        // first.
        if (lastConstructionStep)
            lastConstructionStep (*this);

        // Must stay last: the parameters exist by now, and virtual calls reach this class's
        // getStateAsVar and setStateFromVar, which they would not do from the base constructor.
        presetManager->hostConstructed();
    }

    juce::var getStateAsVar() override
    {
        const juce::ScopedLock lock (stateLock);
        auto state = object ({ { "plugin_id", productInfo.code }, { "plugin_version", productInfo.version } });

        // getValue is normalised, so it is converted to the plain value before being stored.
        // Parameters that are not ranged have no paramID to store under here and are left out.
        for (auto* p : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                setVarProperty (state, ranged->paramID, ranged->convertFrom0to1 (ranged->getValue()));

        return state;
    }

    // Applies a complete state, not a patch: a parameter missing from it goes to its default. With
    // skipExcluded, excluded parameters keep their current value instead. statesApplied and
    // lastLegacyFlag let a test see how often and in which format the manager applied a state.
    void setStateFromVar (const juce::var& state, bool skipExcluded, bool legacyFormat) override
    {
        const juce::ScopedLock lock (stateLock);
        ++statesApplied;
        lastLegacyFlag = legacyFormat;
        const auto flat = flattenObject (state);

        for (auto* p : getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);

            if (ranged == nullptr || (skipExcluded && isParameterExcluded (ranged->paramID)))
                continue;

            const auto value = getVarProperty (flat, ranged->paramID, {});
            // Legacy values are already normalised and go in unchanged, while current ones are
            // plain and need converting. getDefaultValue is normalised too, so it must not be
            // converted again.
            const auto normalised = value.isVoid() ? ranged->getDefaultValue()
                                                   : (legacyFormat ? (float) value : ranged->convertTo0to1 ((float) value));
            ranged->beginChangeGesture();
            // Listeners are called from within this line, while stateLock is held. The lock is
            // re-entrant, so a listener that reads the state back on the same thread does not
            // block itself.
            ranged->setValueNotifyingHost (normalised);
            ranged->endChangeGesture();
        }
    }

    // The id must name an existing parameter, because getParameter returns null for an unknown
    // one.
    float plain (const juce::String& id)
    {
        auto* p = parameters->getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Sets the value without a change gesture around it, unlike setStateFromVar.
    void setPlain (const juce::String& id, float value)
    {
        auto* p = parameters->getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    OrvanePresetManager& manager() { return *presetManager; }

    // As a member of the derived class it is destroyed before the base, whose undoManager it
    // points to.
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
    int statesApplied = 0;
    bool lastLegacyFlag = false;
};

/** Counts every listener call and the thread it arrived on. */
struct RecordingListener : OrvanePresetManager::Listener
{
    void filteredPresetsChanged (OrvanePresetManager&) override { record ("filtered"); }
    void presetsChanged (OrvanePresetManager&) override { record ("presets"); }
    void featuredPresetsChanged (OrvanePresetManager&) override { record ("featured"); }
    void currentPresetChanged (OrvanePresetManager&) override { record ("current"); }
    void navigationListChanged (OrvanePresetManager&) override { record ("navigation"); }
    void presetModifiedChanged (OrvanePresetManager&) override { record ("modified"); }
    void slotsChanged (OrvanePresetManager&) override { record ("slots"); }
    void banksChanged (OrvanePresetManager&) override { record ("banks"); }
    void scanStateChanged (OrvanePresetManager&) override { record ("scan"); }

    void record (const char* what)
    {
        calls.add (what);

        // The flag is never cleared, so a single call from another thread is enough to keep it
        // set. It is also set if no message manager exists.
        if (! juce::MessageManager::existsAndIsCurrentThread())
            offMessageThread = true;
    }

    int count (const char* what) const
    {
        int n = 0;

        for (const auto& c : calls)
            n += c == what ? 1 : 0;

        return n;
    }

    juce::StringArray calls;
    bool offMessageThread = false;
};
}
