// The preset pages' model takes the processor's state lock itself: each of its steps
// waits while a host's thread holds the lock (restoring a state, loading a preset), so a
// page never reads the library or the processor state half-changed.
#include "core/TestProcessors.h"
#include "support/ThreadSleep.h"

#include <presets_ui/PresetBrowserModel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
/** Whether the step, run on a worker while a host's thread holds the state lock, went to
    sleep on that lock, and whether it finished once the lock was released. */
struct LockedRun
{
    bool waitedForTheLock = false;
    bool finishedAfterRelease = false;
};

/** The lock stays held until the worker has either finished (the step did not wait) or
    is asleep on the state lock (it waits): each comes of itself, however busy the
    machine, so no sleep decides the result. */
LockedRun runWhileStateLockHeld (OrvaneAudioProcessor& processor, const std::function<void()>& step)
{
    std::atomic<bool> held { false }, release { false }, finished { false };
    std::atomic<pid_t> workerTid { 0 };
    std::thread host ([&] {
        const juce::ScopedLock lock (processor.stateLock);
        held = true;
        while (! release)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    while (! held)
        std::this_thread::yield();
    std::thread worker ([&] {
        workerTid = gettid();
        step();
        finished = true;
    });
    while (workerTid == 0)
        std::this_thread::yield();
    // Bounded against a hang only.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    LockedRun run;
    while (! finished && ! run.waitedForTheLock && std::chrono::steady_clock::now() < giveUp)
    {
        run.waitedForTheLock = isAsleepOnFutex (workerTid, &processor.stateLock);
        std::this_thread::yield();
    }
    run.waitedForTheLock = run.waitedForTheLock && ! finished;
    release = true;
    host.join();
    worker.join();
    run.finishedAfterRelease = finished;
    return run;
}
} // namespace

TEST (PresetBrowserModel, EveryStepWaitsWhileAHostThreadHoldsTheStateLock)
{
    ScopedTestHome home;
    TestFilterbankProcessor processor;
    PresetBrowserModel model (processor);

    struct Case
    {
        const char* name;
        std::function<void()> step;
    };
    const Case cases[] = {
        { "current preset", [&] { model.currentPreset(); } },
        { "current and default", [&] { model.currentAndDefaultPreset(); } },
        { "current author", [&] { model.currentAuthor(); } },
        { "presets", [&] { model.presets(); } },
        { "results", [&] { model.results(); } },
        { "index in results", [&] { model.indexInResults (nullptr); } },
        { "authors", [&] { model.authors(); } },
        { "banks", [&] { model.banks(); } },
        { "bank name", [&] { model.nameOfKnownBank (nullptr); } },
        { "filters", [&] { model.changeFilters ([] (PresetBrowserModel::PresetFilters&) { return false; }); } },
        { "sort order", [&] { model.changeSortOrder ([] (PresetBrowserModel::SortOrder&) {}); } },
        { "processor state", [&] { model.processorState(); } },
        { "locked step", [&] { model.withLibraryLocked ([] (OrvanePresetManager&) {}); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto run = runWhileStateLockHeld (processor, c.step);
        EXPECT_TRUE (run.waitedForTheLock);
        EXPECT_TRUE (run.finishedAfterRelease);
    }
}
