#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ry
{
/** What an authorised request needs of the sign-in: the authorisation line, a
    renewal after the server refused it, and the end of a session the server refused
    again. The sign-in state (Auth) implements it; the request core knows only this.
    Message thread only. */
class RequestAuthoriser
{
public:
    virtual ~RequestAuthoriser() = default;

    /** Hands the authorisation line ("Authorization: Bearer …\r\n") to onReady, or an
        error text to onError; exactly one is called, on a later message-loop turn. */
    virtual void onceAuthenticated (std::function<void (const juce::String&)> onReady,
                                    std::function<void (const juce::String&)> onError) = 0;

    /** Forces a renewal of the session. */
    virtual void reauthenticate (std::function<void()> onDone, std::function<void (const juce::String&)> onError) = 0;

    /** Ends a session the server refused and tells the user why. */
    virtual void rejectSession (const juce::String& message) = 0;
};
} // namespace ry
