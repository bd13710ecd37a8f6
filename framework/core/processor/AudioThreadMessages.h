#pragma once

#include <juce_events/juce_events.h>

#include <array>

/** Action messages from the audio thread, handed to the message thread without
    allocating, locking or waiting.

    The audio thread posts constant texts into a fixed-size single-producer,
    single-consumer queue; a timer on the message thread drains it in order and sends
    each text through the broadcaster, so its listeners receive the same messages,
    in the same order, as if they had been sent directly. */
class AudioThreadMessages : private juce::Timer
{
public:
    static constexpr int capacity = 64;
    static constexpr int drainIntervalMs = 10;

    /** Starts draining into `target` on the message thread. Message thread. */
    explicit AudioThreadMessages (juce::ActionBroadcaster& target);
    ~AudioThreadMessages() override;

    /** Queues a message. The text must outlive this object (a string constant). One
        thread posts at a time: the audio thread, or the host's thread while audio is
        stopped. Returns false, dropping the message, only when `capacity` messages
        are already waiting for the message thread. Never allocates, locks or waits. */
    bool post (const char* message) noexcept;

    /** Sends every message queued so far, oldest first. Message thread; the timer calls
        it every drainIntervalMs. */
    void deliverPending();

private:
    void timerCallback() override { deliverPending(); }

    juce::ActionBroadcaster& target;
    // An AbstractFifo of n slots holds n - 1 items.
    juce::AbstractFifo fifo { capacity + 1 };
    std::array<const char*, capacity + 1> slots {};

    JUCE_DECLARE_NON_COPYABLE (AudioThreadMessages)
};
