#pragma once

#include "gui/TickParticipant.h"

class ManagedTimerSource;

/** Mix-in for everything an open editor drives from its one shared tick.

    The constructor registers the object with its source (null: never ticks), the
    destructor removes it. Construction, destruction and the callback all happen
    on the message thread. Every ManagedTimer must be destroyed before its source. */
class ManagedTimer : public TickParticipant
{
public:
    explicit ManagedTimer (ManagedTimerSource* timerSource);
    ~ManagedTimer() override;

    ManagedTimerSource* getManagedTimerSource() const noexcept { return managedSource; }

private:
    ManagedTimerSource* const managedSource;

    ManagedTimer (const ManagedTimer&) = delete;
    ManagedTimer& operator= (const ManagedTimer&) = delete;
};
