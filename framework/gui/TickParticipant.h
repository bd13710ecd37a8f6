#pragma once

/** What the editor's tick needs of a participant: the callback and whether it runs
    while the editor is hidden. Kept apart from ManagedTimer, which registers
    through the source, so the source does not depend back on it. */
class TickParticipant
{
public:
    virtual ~TickParticipant() = default;

    /** Called once per tick of the source, on the message thread. */
    virtual void managedTimerCallback() = 0;

    /** True for the few participants that keep state current and so tick on while the
        editor is hidden; everything that only draws or polls for drawing waits. */
    virtual bool ticksWhileHidden() const { return false; }
};
