#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** A call waiting to run once; destroying it before then cancels it. */
class PendingCall
{
public:
    virtual ~PendingCall() = default;
};

/** Where delayed calls are scheduled: the message thread's timers in the plug-in,
    a clock the test advances in tests. Message thread. */
class DelayedCallScheduler
{
public:
    virtual ~DelayedCallScheduler() = default;
    /** Runs function once after delayMs unless the returned object is destroyed first.
        The function may destroy that object while it runs. */
    virtual std::unique_ptr<PendingCall> schedule (int delayMs, std::function<void()> function) = 0;

    /** The scheduler on JUCE timers. */
    static DelayedCallScheduler& messageThreadTimers();
};

/** One function run by a JUCE timer after a delay. Message thread. */
class DelayedLambdaCaller : public PendingCall, private juce::Timer
{
public:
    DelayedLambdaCaller (std::function<void()> function, int delayMs);
    ~DelayedLambdaCaller() override;

private:
    void timerCallback() override;
    std::function<void()> function;
};
