/*
 * Stores delayed calls by id with their due time and runs them only from advance, so tests need no
 * real waiting. Destroying the handle from schedule cancels its call. Handles refer to the clock,
 * which must outlive them.
 */
#pragma once

#include <presets_ui/DelayedLambdaCaller.h>

#include <map>
#include <memory>

/** A delayed-call scheduler whose time moves only when the test advances it. */
class ManualClock : public DelayedCallScheduler
{
public:
    std::unique_ptr<PendingCall> schedule (int delayMs, std::function<void()> function) override
    {
        const auto id = nextId++;
        calls[id] = { now + delayMs, std::move (function) };
        return std::make_unique<Handle> (*this, id);
    }

    /** Moves time on, running every call that falls due, in order. */
    void advance (int ms)
    {
        const auto end = now + ms;
        for (;;)
        {
            /* Searches afresh on each pass, as a call may add or cancel others. The strict
               comparison makes equal times run in the order they were scheduled. */
            auto due = calls.end();
            for (auto it = calls.begin(); it != calls.end(); ++it)
                if (it->second.at <= end && (due == calls.end() || it->second.at < due->second.at))
                    due = it;
            if (due == calls.end())
                break;
            /* Time stops at the call's own due moment: in advance (100), a call at 30 that
               schedules another 50 later gets that one run at 80. */
            now = due->second.at;
            /* Moved out and erased before running, so the function may destroy its own handle;
               erasing a missing id does nothing. */
            auto function = std::move (due->second.function);
            calls.erase (due);
            function();
        }
        now = end;
    }

private:
    struct Call
    {
        long at;
        std::function<void()> function;
    };
    struct Handle : PendingCall
    {
        Handle (ManualClock& c, int i) : clock (c), id (i) {}
        ~Handle() override { clock.calls.erase (id); }
        ManualClock& clock;
        int id;
    };

    long now = 0;
    int nextId = 0;
    std::map<int, Call> calls;
};
