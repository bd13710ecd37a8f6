#pragma once

class ManagedTimerSource;

/** Mix-in for everything an open editor drives from its one shared tick.

    The constructor registers the object with its source (null: never ticks), the
    destructor removes it. Construction, destruction and the callback all happen
    on the message thread. Every ManagedTimer must be destroyed before its source. */
class ManagedTimer
{
public:
    explicit ManagedTimer (ManagedTimerSource* timerSource);
    virtual ~ManagedTimer();

    /** Called once per tick of the source, on the message thread. */
    virtual void managedTimerCallback() = 0;

    /** True for the few participants that keep state current and so tick on while the
        editor is hidden; everything that only draws or polls for drawing waits. */
    virtual bool ticksWhileHidden() const { return false; }

    ManagedTimerSource* getManagedTimerSource() const noexcept { return managedSource; }

private:
    ManagedTimerSource* const managedSource;

    ManagedTimer (const ManagedTimer&) = delete;
    ManagedTimer& operator= (const ManagedTimer&) = delete;
};
