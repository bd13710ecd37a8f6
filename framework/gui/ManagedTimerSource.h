#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ManagedTimer;
class TickParticipant;

/** The one message-thread tick of an editor. Every registered ManagedTimer is
    called once per tick, in no defined order, with flush-to-zero and
    denormals-are-zero set for the tick and the caller's mode restored afterwards.

    A participant may destroy itself or another participant inside its callback,
    and may create new participants: the tick walks a snapshot of the registrations
    taken when it began, skips entries removed since, and leaves timers registered
    during the tick for the next one. A tick allocates nothing as long as no
    registration happens inside it and at most 16 components ask to be repainted
    after it (each once watched for deletion, which allocates the first time).

    Message thread only. */
class ManagedTimerSource : public juce::Timer
{
public:
    /** The editor's tick interval. */
    static constexpr int tickIntervalMs = 50;

    ManagedTimerSource();
    ~ManagedTimerSource() override;

    /** Starts the tick at tickIntervalMs; the editor calls it before it builds any page. */
    void startTicking() { startTimer (tickIntervalMs); }

    /** One tick: calls every registered participant, or, while hidden, only those that
        tick while hidden. Message thread. */
    void timerCallback() override;

    /** Whether the editor is on screen; while it is not the tick skips every participant
        that only draws. Message thread. */
    void setTicksShown (bool isShown) noexcept { ticksShown = isShown; }
    bool areTicksShown() const noexcept { return ticksShown; }

    /** Repaints the component once every participant of this tick has run, at once
        when called outside a tick. A tick's repaints then come together: in OpenGL mode
        the frame the first one asks for finds the others made, so a tick draws one
        frame, not two. A component gone by then is skipped. Message thread. */
    void repaintAfterTick (juce::Component& component);
    /** True when the last tick ended with a repaint repaintAfterTick asked for. */
    bool didLastTickRepaint() const noexcept { return lastTickRepainted; }

    /** Number of registered participants. */
    int getNumTimers() const noexcept { return static_cast<int> (timers.size()); }

    /** True when the object is registered. */
    bool isRegistered (const TickParticipant* timer) const noexcept;

private:
    friend class ManagedTimer;
    void registerTimer (TickParticipant* timer);
    void unregisterTimer (TickParticipant* timer) noexcept;

    std::vector<TickParticipant*> timers;
    // The walk of the current tick; entries removed meanwhile are set to null.
    std::vector<TickParticipant*> walk;
    std::vector<juce::Component::SafePointer<juce::Component>> repaints;
    bool ticking = false;
    bool lastTickRepainted = false;
    bool ticksShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ManagedTimerSource)
};
