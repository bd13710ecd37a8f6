/*
 * Calls the registered participants from one timer, walking a copy of the list so that callbacks
 * may register and unregister. Repaints asked for during a tick are queued, and a guard object
 * flushes them and resets the tick's state when it ends.
 */
#include "gui/ManagedTimerSource.h"
#include "gui/TickParticipant.h"
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

ManagedTimerSource::ManagedTimerSource()
{
    repaints.reserve (16);
}

ManagedTimerSource::~ManagedTimerSource()
{
    stopTimer();
}

bool ManagedTimerSource::isRegistered (const TickParticipant* timer) const noexcept
{
    return std::find (timers.begin(), timers.end(), timer) != timers.end();
}

void ManagedTimerSource::registerTimer (TickParticipant* timer)
{
    // A second entry would be called twice a tick, and unregisterTimer, which removes one, would
    // leave the other dangling.
    if (isRegistered (timer))
        return;

    timers.push_back (timer);
    // Keeping the walk's capacity at the set's size lets a tick copy it without allocating.
    if (! ticking)
        walk.reserve (timers.capacity());
}

void ManagedTimerSource::unregisterTimer (TickParticipant* timer) noexcept
{
    const auto it = std::find (timers.begin(), timers.end(), timer);

    if (it == timers.end())
        return;

    // Order carries no meaning, so the last entry fills the gap.
    *it = timers.back();
    timers.pop_back();

    // Nulling keeps the walk's indices valid and stops a participant destroyed by an earlier
    // callback from being called.
    if (ticking)
        std::replace (walk.begin(), walk.end(), timer, static_cast<TickParticipant*> (nullptr));
}

void ManagedTimerSource::repaintAfterTick (juce::Component& component)
{
    if (! ticking)
    {
        component.repaint();
        return;
    }
    repaints.emplace_back (&component);
}

void ManagedTimerSource::timerCallback()
{
    const juce::ScopedNoDenormals noDenormals;

    // A callback that runs a modal loop can bring the timer back in here; a nested tick would
    // overwrite the walk in use.
    if (ticking)
        return;

    walk.assign (timers.begin(), timers.end());
    ticking = true;

    struct EndOfTick
    {
        ManagedTimerSource& source;
        ~EndOfTick()
        {
            // Cleared before the flush, so that a repaintAfterTick reached from repaint() acts at
            // once and does not grow the list being looped over.
            source.ticking = false;
            source.walk.clear();
            source.lastTickRepainted = false;
            for (auto& component : source.repaints)
                if (component != nullptr)
                {
                    component->repaint();
                    source.lastTickRepainted = true;
                }
            source.repaints.clear();
            // Catches up with registrations made during the tick, which left the walk's capacity
            // alone.
            if (source.walk.capacity() < source.timers.capacity())
                source.walk.reserve (source.timers.capacity());
        }
    } endOfTick { *this };

    for (size_t i = 0; i < walk.size(); ++i)
        if (auto* timer = walk[i]; timer != nullptr && (ticksShown || timer->ticksWhileHidden()))
            timer->managedTimerCallback();
}
