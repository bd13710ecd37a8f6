// The preset pages' model takes the processor's state lock itself: each of its steps
// waits while a host's thread holds the lock (restoring a state, loading a preset), so a
// page never reads the library or the processor state half-changed.
#include "core/TestProcessors.h"

#include <presets_ui/PresetBrowserModel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
/** Runs step on a worker thread while another thread holds the state lock; reports
    whether the step finished before the lock was released and whether it finished after. */
struct LockedRun
{
    bool finishedWhileHeld = false;
    bool finishedAfterRelease = false;
};

LockedRun runWhileStateLockHeld (OrvaneAudioProcessor& processor, const std::function<void()>& step)
{
    std::atomic<bool> held { false }, release { false }, finished { false };
    std::thread host ([&] {
        const juce::ScopedLock lock (processor.stateLock);
        held = true;
        while (! release)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    while (! held)
        std::this_thread::yield();
    std::thread worker ([&] {
        step();
        finished = true;
    });
    std::this_thread::sleep_for (std::chrono::milliseconds (40));
    LockedRun run;
    run.finishedWhileHeld = finished;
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
        EXPECT_FALSE (run.finishedWhileHeld);
        EXPECT_TRUE (run.finishedAfterRelease);
    }
}
