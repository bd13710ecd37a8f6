/*
 * Plays the plug-in side for the tests: incoming client calls are recorded, or answered from JSON
 * texts the host keeps. One mutex guards those texts and records, while the counters and the
 * server pointer are atomic. Receiving settings or loading a preset replaces the text that the
 * next settings request hands out.
 */
#include "AssistantTestHost.h"

#include <cstdlib>
#include <cstring>

namespace rytest
{
std::atomic<int> TestHost::textsHandedOut { 0 };

namespace
{
const char* handOut (const juce::String& text)
{
    ++TestHost::textsHandedOut;
    // strdup allocates with malloc, so freeText has to release with std::free, not delete. The
    // copy also stays valid when the host's own text changes later.
    return ::strdup (text.toRawUTF8());
}
} // namespace

void TestHost::freeText (void* text)
{
    --textsHandedOut;
    std::free (text);
}

void TestHost::addPresets (int count)
{
    std::lock_guard<std::mutex> l (lock);
    juce::Array<juce::var> list;

    for (int i = 0; i < count; ++i)
    {
        auto* p = new juce::DynamicObject();
        p->setProperty ("id", juce::String (i));
        p->setProperty ("name", "Preset " + juce::String (i));
        p->setProperty ("author", i % 2 == 0 ? "Ann" : "");
        p->setProperty ("category", "Master");
        juce::Array<juce::var> tags;
        tags.add ("warm");
        tags.add ("t" + juce::String (i));
        p->setProperty ("tags", tags);
        list.add (juce::var (p));
        // Position and id match, which loadPreset relies on: id "3" finds truepeak -1.5.
        presetSettings.add ("{\"truepeak\": " + juce::String (-0.5 * i) + ", \"active\": true, \"mode\": \"soft\"}");
    }

    presets = juce::JSON::toString (juce::var (list), true);
}

void TestHost::setSettingsText (const juce::String& json)
{
    std::lock_guard<std::mutex> l (lock);
    settings = json;
}

std::vector<TestHost::Applied> TestHost::getApplied()
{
    std::lock_guard<std::mutex> l (lock);
    return applied;
}

juce::StringArray TestHost::getLoaded()
{
    std::lock_guard<std::mutex> l (lock);
    return loaded;
}

int TestHost::getVisibilityCalls()
{
    std::lock_guard<std::mutex> l (lock);
    return visibilityCalls;
}

const char* TestHost::getSettings()
{
    ++calls;
    std::lock_guard<std::mutex> l (lock);
    return settings.isEmpty() ? nullptr : handOut (settings);
}

void TestHost::setSettings (const char* settingsJson, bool isNewConversation)
{
    ++calls;

    {
        std::lock_guard<std::mutex> l (lock);
        applied.push_back ({ juce::String::fromUTF8 (settingsJson), isNewConversation });
        settings = juce::JSON::toString (juce::JSON::parse (juce::String::fromUTF8 (settingsJson)), true);
    }

    // The lock is released by now: a server that asked for the settings from within this call
    // would otherwise deadlock, as std::mutex is not recursive.
    if (auto* server = reportTo.load())
        server->settingsChanged ("changed by the assistant");
}

const char* TestHost::getPresets()
{
    ++calls;
    std::lock_guard<std::mutex> l (lock);
    return presets.isEmpty() ? nullptr : handOut (presets);
}

void TestHost::loadPreset (const char* presetId)
{
    ++calls;
    std::lock_guard<std::mutex> l (lock);
    loaded.add (presetId);
    // An id that is no number reads as 0; one past the end gives an empty text, for which
    // getSettings returns null.
    settings = presetSettings[juce::String (presetId).getIntValue()];
}

void TestHost::assistantVisibilityChanged()
{
    ++calls;
    std::lock_guard<std::mutex> l (lock);
    ++visibilityCalls;
}
} // namespace rytest
