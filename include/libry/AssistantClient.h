#pragma once

namespace ry
{
/** Implemented by the host that creates an assistant server: the assistant reads and
    applies the plug-in's settings and lists and loads its presets through it. The
    library never destroys it.

    The order of the virtual functions is part of the library's binary interface:
    never reorder, insert or remove one.

    Texts the host returns stay the host's: the library parses them at once and hands
    the same pointer to the release function given to CreateAssistantServer. They are
    read one byte per character, so send ASCII JSON with other characters escaped as
    \\u sequences. Texts the library passes in are UTF-8 and valid during the call only.
    Calls arrive on the library's message thread (and, for setSettings, once on the
    thread that creates the server), never two at once. */
class AssistantClient
{
public:
    virtual ~AssistantClient() = default;

    /** The plug-in's current settings as a JSON object text, or null. */
    virtual const char* getSettings() = 0;

    /** Applies settings (a JSON object text). `isNewConversation` is true when they
        open a conversation the assistant itself has just started. */
    virtual void setSettings (const char* settingsJson, bool isNewConversation) = 0;

    /** The plug-in's presets as a JSON array of objects with "id", "name", "author",
        "category" and "tags", or null. */
    virtual const char* getPresets() = 0;

    /** Loads the preset with that id from the list getPresets returned. */
    virtual void loadPreset (const char* presetId) = 0;

    /** The assistant window was shown or hidden; AssistantServer::isVisible says which. */
    virtual void assistantVisibilityChanged() = 0;
};
} // namespace ry
