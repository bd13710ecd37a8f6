#pragma once

#include "Verbosity.h"

namespace ry
{
/** The assistant of one plug-in instance, as a host sees it. Obtained from
    CreateAssistantServer and given back with ReleaseAssistantServer; the host never
    deletes it.

    The order of the virtual functions is part of the library's binary interface: a
    host compiled on its own calls through this table, so never reorder, insert or
    remove one. Every operation may be called on any thread and never throws. */
class AssistantServer
{
public:
    virtual ~AssistantServer() = default;

    /** Detail level of a round description. */
    using Verbosity = ry::Verbosity;

    /** Starts a new conversation named `name` (null reads as empty) from the host's
        current settings, which are read at once on the calling thread. */
    virtual void startNewConversation (const char* name) = 0;

    /** Reports a change the user made in the plug-in, as one short line of at most
        127 bytes (longer lines are dropped). Lock-free and allocation-free; safe on
        parameter-listener threads. */
    virtual void settingsChanged (const char* change) = 0;

    /** Whether the assistant window is shown, as last recorded on the message thread. */
    virtual bool isVisible() const = 0;

    /** Shows or hides the assistant window; takes effect later on the message thread. */
    virtual void setVisible (bool visible) = 0;

    /** Places the assistant window (screen pixels); takes effect later on the message
        thread. */
    virtual void setBounds (int x, int y, int width, int height) = 0;
};
} // namespace ry
