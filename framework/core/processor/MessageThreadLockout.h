#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** Holds JUCE's message thread still between two of its callbacks for as long as
    it lives, so that nothing the message thread delivers (timers, action
    messages, posted calls) can run meanwhile.

    On Linux a plug-in's message thread is often JUCE's own thread inside the
    plug-in, not the one the host calls from; a host destroying an instance must
    not meet that instance's callbacks half way through. Nothing is held when
    the caller is the message thread itself or no message manager exists. The
    wait is bounded: a message thread that does not answer within the timeout
    (a host whose own loop drives it and is blocked) is not waited for.

    Never create one while holding a lock that a message-thread callback takes. */
class MessageThreadLockout
{
public:
    explicit MessageThreadLockout (int timeoutMs = 5000);
    ~MessageThreadLockout();

    /** True when the message thread is held by this object. */
    bool isHolding() const noexcept { return holding; }

private:
    juce::MessageManager::Lock lock;
    bool holding = false;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLockout)
};

/** A base class that keeps a lockout until the very end of its derived object's
    destruction: listed as the first base, it is destroyed after every other base
    and member, so the message thread stays still while they go (an action
    broadcaster base, for one, is read by messages still in the queue). */
class MessageThreadLockoutHolder
{
protected:
    /** Takes the lockout, once. */
    void holdMessageThreadUntilDestroyed()
    {
        if (heldLockout == nullptr)
            heldLockout = std::make_unique<MessageThreadLockout>();
    }

    bool isHoldingForDestruction() const noexcept { return heldLockout != nullptr; }

private:
    std::unique_ptr<MessageThreadLockout> heldLockout;
};
