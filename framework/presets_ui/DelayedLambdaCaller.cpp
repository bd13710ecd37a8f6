#include "DelayedLambdaCaller.h"

namespace
{
class TimerScheduler : public DelayedCallScheduler
{
public:
    std::unique_ptr<PendingCall> schedule (int delayMs, std::function<void()> function) override
    {
        return std::make_unique<DelayedLambdaCaller> (std::move (function), delayMs);
    }
};
} // namespace

DelayedCallScheduler& DelayedCallScheduler::messageThreadTimers()
{
    // Stateless: one shared instance serves every editor.
    static TimerScheduler scheduler;
    return scheduler;
}

DelayedLambdaCaller::DelayedLambdaCaller (std::function<void()> f, int delayMs) : function (std::move (f))
{
    startTimer (delayMs);
}

DelayedLambdaCaller::~DelayedLambdaCaller()
{
    stopTimer();
}

void DelayedLambdaCaller::timerCallback()
{
    stopTimer();
    // The function usually deletes this caller: run a copy and touch nothing after it.
    auto copy = function;
    copy();
}
