#pragma once

#include <juce_graphics/juce_graphics.h>

/** The resizes an editor makes because a parameter changed (the UI scale, a restored
    state): requests collect between ticks, and the size is brought up to date on the
    first tick that follows a whole tick without a new request, so a value that keeps
    changing (a host automating it) resizes nothing until it rests, and then once.
    Nothing is resized while the editor is being built or torn down, nor to the size
    it already has.

    A host that embeds the editor's window answers every size change of it (on Linux
    JUCE's X embedding posts a call for each configure event it sees, and such calls
    still queued when the host deletes the editor run on a freed object): resizing on
    every change of an automated parameter floods the host with them.

    Message thread only. */
class CoalescedResize
{
public:
    /** A parameter change asks for the size to be brought up to date. Dropped while held. */
    void request() noexcept;

    /** While held (construction, destruction), requests are dropped and nothing is due. */
    void hold (bool shouldHold) noexcept;

    bool isPending() const noexcept { return pending; }

    /** Once per tick: true when the caller must resize now, that is, when a request is
        pending, none came in since the previous tick and `wanted` differs from `current`.
        A due or unneeded request is used up; one still settling is kept. */
    bool takeDue (juce::Point<int> current, juce::Point<int> wanted) noexcept;

private:
    bool pending = false;
    bool requestedSinceTick = false;
    bool held = false;
};
