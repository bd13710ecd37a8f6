// Where a parameter report goes in a plug-in wrapper: a VST3 host hears it at once while
// it keeps the processor prepared and from the next block otherwise, and takes the
// processor back only once a report under way has ended; an LV2 host hears every report
// made off the audio thread from the next block.
#include "core/parameters/HostReports.h"
#include "support/ThreadSleep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** Runs one block on a thread of its own: it becomes the audio thread and reports again
    what was noted. Returns the indices reported, in order. */
std::vector<int> runBlock (OffAudioThreadChanges& changes)
{
    std::vector<int> reported;
    std::thread block ([&] { changes.announceNoted ([&] (int index) { reported.push_back (index); }); });
    block.join();
    return reported;
}
} // namespace

TEST (HostReports, AVst3HostHearsAReportAtOnceOnlyWhileItKeepsTheProcessorPrepared)
{
    OffAudioThreadChanges changes;
    changes.prepare (4);
    HostReports reports (changes, HostReports::Route::atOnceWhilePrepared);

    int madeNow = 0;
    reports.report (2, [&] { ++madeNow; });
    EXPECT_EQ (madeNow, 0) << "not prepared: the report waits";
    EXPECT_EQ (runBlock (changes), std::vector<int> { 2 }) << "and the next block makes it";

    reports.hostPrepared();
    reports.report (1, [&] { ++madeNow; });
    EXPECT_EQ (madeNow, 1);
    EXPECT_TRUE (runBlock (changes).empty()) << "made once, not again";

    reports.hostReleases();
    reports.report (3, [&] { ++madeNow; });
    EXPECT_EQ (madeNow, 1);
    EXPECT_EQ (runBlock (changes), std::vector<int> { 3 });
}

TEST (HostReports, TheHostTakesTheProcessorBackOnlyOnceAReportUnderWayHasEnded)
{
    OffAudioThreadChanges changes;
    changes.prepare (1);
    HostReports reports (changes, HostReports::Route::atOnceWhilePrepared);
    reports.hostPrepared();

    juce::WaitableEvent reportStarted, mayFinish;
    std::atomic<bool> reportEnded { false }, released { false };
    std::thread messageThread ([&] {
        reports.report (0, [&] {
            reportStarted.signal();
            mayFinish.wait();
            reportEnded = true;
        });
    });
    ASSERT_TRUE (reportStarted.wait (60000));

    // The release either returns (it did not wait) or goes to sleep on the lock the
    // report holds (it waits): each comes of itself, however busy the machine.
    std::atomic<pid_t> hostTid { 0 };
    std::thread hostThread ([&] {
        hostTid = gettid();
        reports.hostReleases();
        released = true;
        EXPECT_TRUE (reportEnded.load()) << "released while a report was under way";
    });
    while (hostTid == 0 || ! (released || isAsleepOnFutex (hostTid)))
        std::this_thread::yield();
    EXPECT_FALSE (released.load());
    mayFinish.signal();
    hostThread.join();
    messageThread.join();
    EXPECT_TRUE (released.load());
}

TEST (HostReports, AnLv2HostHearsEveryReportMadeOffTheAudioThreadFromTheNextBlock)
{
    OffAudioThreadChanges changes;
    changes.prepare (3);
    HostReports reports (changes, HostReports::Route::fromTheNextBlock);
    reports.hostPrepared();

    int madeNow = 0;
    reports.report (0, [&] { ++madeNow; });
    reports.report (2, [&] { ++madeNow; });
    EXPECT_EQ (madeNow, 0);
    EXPECT_EQ (runBlock (changes), (std::vector<int> { 0, 2 }));
}
