#pragma once

#include <libry/AssistantClient.h>
#include <libry/AssistantServer.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace rytest
{
/** A plug-in as the assistant sees it through ry::AssistantClient: its settings as a
    JSON text, a preset list whose presets set known settings, and a record of every
    call. Texts it hands out are counted until the library gives them back. */
class TestHost : public ry::AssistantClient
{
public:
    struct Applied
    {
        juce::String json;
        bool isNewConversation;
    };

    /** The release function the host hands to CreateAssistantServer. */
    static void freeText (void* text);
    static std::atomic<int> textsHandedOut;

    /** Twelve presets ("0".."11") whose settings set "truepeak" to -0.5 × id. */
    void addPresets (int count);

    void setSettingsText (const juce::String& json);
    std::vector<Applied> getApplied();
    juce::StringArray getLoaded();
    int getVisibilityCalls();
    int getCalls() const { return calls.load(); }

    /** When set, the host reports every change it receives, as some plug-ins do from
        their parameter listeners. */
    std::atomic<ry::AssistantServer*> reportTo { nullptr };

    const char* getSettings() override;
    void setSettings (const char* settingsJson, bool isNewConversation) override;
    const char* getPresets() override;
    void loadPreset (const char* presetId) override;
    void assistantVisibilityChanged() override;

private:
    std::mutex lock;
    juce::String settings;
    juce::String presets;
    juce::StringArray presetSettings;
    std::vector<Applied> applied;
    juce::StringArray loaded;
    int visibilityCalls = 0;
    std::atomic<int> calls { 0 };
};
} // namespace rytest
