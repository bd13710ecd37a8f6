#pragma once

#include <core/allocation/AllocatorInterceptor.h>

#include <utility>

/** Counts the allocations and releases that code run through it makes on the calling
    thread, the way an audio-thread test needs: the guard only counts (it neither
    prints nor fails allocations) while the watch lives, and the guard's previous
    mode comes back when it goes.

        AllocationWatch watch;
        watch.run ([&] { processor.processBlock (buffer, midi); });
        EXPECT_EQ (watch.violations(), 0);

    One watch per thread; the counts are the calling thread's own. */
class AllocationWatch
{
public:
    AllocationWatch() noexcept : previousMode (AllocatorInterceptor::getMode())
    {
        AllocatorInterceptor::setMode (0);
        AllocatorInterceptor::takeViolationCount();
    }

    ~AllocationWatch() { AllocatorInterceptor::setMode (previousMode); }

    /** Runs code with allocation forbidden on this thread; returns what it allocated
        or released, which is added to violations() too. */
    template <typename Code> int run (Code&& code)
    {
        AllocatorInterceptor::takeViolationCount();
        {
            const ScopedAllocationDisabler noAllocation;
            std::forward<Code> (code)();
        }
        const int count = AllocatorInterceptor::takeViolationCount();
        total += count;
        return count;
    }

    /** Every allocation and release made inside run() since the watch began. */
    int violations() const noexcept { return total; }

    AllocationWatch (const AllocationWatch&) = delete;
    AllocationWatch& operator= (const AllocationWatch&) = delete;

private:
    int previousMode;
    int total = 0;
};
