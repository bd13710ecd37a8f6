#pragma once

#include <libry/AssistantClient.h>

#include <juce_core/juce_core.h>

#include <mutex>

namespace ry
{
/** A text from the host, read one byte per character (0x80..0xFF become U+0080..U+00FF);
    null reads as empty. */
juce::String hostText (const char* text);

/** Every call of the library into the host's AssistantClient. Each holds one recursive
    mutex for its whole run (parsing and releasing the returned text included), so that
    detach() waits for a running call and the host may call back into the server from
    inside one. After detach() nothing reaches the host any more. A host call that
    throws counts as having returned nothing. Any thread. */
class HostBridge
{
public:
    HostBridge (AssistantClient* client, void (*freeString) (void*));

    /** The host's settings parsed from its JSON text; void without a client, for a null
        text or text that is not JSON. */
    juce::var getSettings();

    /** Passes settings (written as JSON text) and the new-conversation flag. */
    void setSettings (const juce::var& settings, bool isNewConversation);

    /** The host's preset list parsed like getSettings. */
    juce::var getPresets();

    void loadPreset (const juce::String& presetId);
    void visibilityChanged();

    /** Drops the client, waiting for a call that runs on another thread. */
    void detach();

    std::recursive_mutex& getMutex() noexcept { return clientMutex; }

private:
    std::recursive_mutex clientMutex;
    AssistantClient* client;
    void (*freeString) (void*);

    juce::var readJson (const char* (AssistantClient::*read)());

    JUCE_DECLARE_NON_COPYABLE (HostBridge)
};
} // namespace ry
