/*
 * Passes calls to the host's client under one lock, each after a check that detach() has not yet
 * dropped it. Both getters share readJson(), which copies, parses and releases the host's text.
 */
#include "HostBridge.h"

#include <string>

namespace ry
{
juce::String hostText (const char* text)
{
    if (text == nullptr)
        return {};

    std::u32string wide;

    // The unsigned view matters where char is signed: byte 0xE9 must widen to U+00E9, not
    // sign-extend to 0xFFFFFFE9.
    for (auto* p = reinterpret_cast<const unsigned char*> (text); *p != 0; ++p)
        wide.push_back (static_cast<char32_t> (*p));

    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (wide.c_str())));
}

HostBridge::HostBridge (AssistantClient* c, void (*release) (void*)) : client (c), freeString (release) {}

juce::var HostBridge::readJson (const char* (AssistantClient::*read)())
{
    std::lock_guard<std::recursive_mutex> lock (clientMutex);

    if (client == nullptr)
        return {};

    const char* text = nullptr;

    try
    {
        text = (client->*read)();
    }
    catch (...)
    {
        return {};
    }

    if (text == nullptr)
        return {};

    juce::var parsed;
    // hostText() makes its own copy, so the parsed value does not depend on the host's buffer. The
    // buffer is released only after that, and also when parsing fails; a null text has already
    // returned above.
    const auto result = juce::JSON::parse (hostText (text), parsed);
    freeString (const_cast<char*> (text));
    return result.wasOk() ? parsed : juce::var();
}

juce::var HostBridge::getSettings()
{
    return readJson (&AssistantClient::getSettings);
}
juce::var HostBridge::getPresets()
{
    return readJson (&AssistantClient::getPresets);
}

void HostBridge::setSettings (const juce::var& settings, bool isNewConversation)
{
    std::lock_guard<std::recursive_mutex> lock (clientMutex);

    if (client == nullptr)
        return;

    // Held in a local because toRawUTF8() points into this string, which must live until the
    // host's call returns.
    const auto text = juce::JSON::toString (settings, false, 15);

    try
    {
        client->setSettings (text.toRawUTF8(), isNewConversation);
    }
    catch (...)
    {
    }
}

void HostBridge::loadPreset (const juce::String& presetId)
{
    std::lock_guard<std::recursive_mutex> lock (clientMutex);

    if (client == nullptr)
        return;

    try
    {
        client->loadPreset (presetId.toRawUTF8());
    }
    catch (...)
    {
    }
}

void HostBridge::visibilityChanged()
{
    std::lock_guard<std::recursive_mutex> lock (clientMutex);

    if (client == nullptr)
        return;

    try
    {
        client->assistantVisibilityChanged();
    }
    catch (...)
    {
    }
}

void HostBridge::detach()
{
    // On a thread already inside a host call the recursive lock is granted at once; that call
    // finishes, and later ones find no client.
    std::lock_guard<std::recursive_mutex> lock (clientMutex);
    client = nullptr;
}
} // namespace ry
