// The preset library's two hot paths: finding the presets at start-up (a cold
// scan that reads every file, or the cache plus the root-hash walk), and
// filtering plus sorting, which runs on every keystroke in the library's search
// field. A plain JUCE directory walk that parses every file runs beside the scan
// as the baseline.
#include "PresetFixtureLibrary.h"

#include "presets/PresetLibraryAlgorithms.h"
#include "presets/PresetScanner.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace
{
PresetFixtureLibrary& fixture()
{
    static PresetFixtureLibrary library;
    return library;
}

/** The whole start-up scan as the manager runs it: the walk, reading and
    hashing every file on the scanner's thread, progress every 10 files, the
    root hash. The files sit in the page cache (a first scan after boot also
    waits for the disk). */
void scanCold (benchmark::State& state)
{
    const auto& root = fixture().root;
    const Preset::XxHasher hasher;
    const Preset::IdValidator validator (PresetFixtureLibrary::pluginId);
    size_t found = 0;

    for (auto _ : state)
    {
        std::atomic<bool> completed { false };
        PresetScanner scanner (root, hasher, validator, &validator, [&completed] (const juce::String& message) {
            if (message == "scan_completed")
                completed = true;
        });
        scanner.startScan();

        while (! completed.load())
            std::this_thread::sleep_for (std::chrono::microseconds (200));

        scanner.join();
        found = scanner.takeScanResult().presets.size();
    }

    state.counters["presets"] = (double) found;
    state.SetItemsProcessed (state.iterations() * PresetFixtureLibrary::numPresets);
}

void scanColdJuceBaseline (benchmark::State& state)
{
    const auto& root = fixture().root;

    for (auto _ : state)
    {
        int found = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.orv;*.halv", juce::File::findFiles))
            found += juce::JSON::parse (entry.getFile().loadFileAsString()).isObject() ? 1 : 0;

        benchmark::DoNotOptimize (found);
    }

    state.SetItemsProcessed (state.iterations() * PresetFixtureLibrary::numPresets);
}

/** A start-up with an unchanged library: reading ".cache" and the root-hash walk. */
void startFromCache (benchmark::State& state)
{
    const auto& root = fixture().root;
    fixture().writeCache();

    for (auto _ : state)
    {
        auto cache = PresetRootFiles::readCache (root);
        const bool current = cache && cache->rootHash == PresetRootFiles::computeRootHash (root);
        benchmark::DoNotOptimize (current);
    }

    state.SetItemsProcessed (state.iterations() * PresetFixtureLibrary::numPresets);
}

/** The ".cache" text a finished scan writes on the message thread. */
void cacheText (benchmark::State& state)
{
    const juce::File root ("/bench/Presets");
    const auto presets = PresetFixtureLibrary::makePresets (root, PresetFixtureLibrary::numPresets);

    for (auto _ : state)
        benchmark::DoNotOptimize (PresetRootFiles::makeCacheText (presets, "0123456789abcdef", root));

    state.SetItemsProcessed (state.iterations() * (int64_t) presets.size());
}

/** One keystroke's engine work: filtering and sorting through the index the
    library keeps for its presets. */
void filterAndSort (benchmark::State& state)
{
    const juce::File root ("/bench/Presets");
    const auto presets = PresetFixtureLibrary::makePresets (root, PresetFixtureLibrary::numPresets);
    const PresetLibrary::PresetIndex index (presets, root);
    FavoriteSet favorites;

    for (size_t i = 0; i < presets.size(); i += 50)
        favorites.insert (presets[i]->hash);

    const juce::StringArray phrases { "", "p", "pr", "pre", "preset 1", "bass" };
    int step = 0;

    for (auto _ : state)
    {
        PresetLibrary::PresetFilters filters;
        filters.phrase = phrases[step++ % phrases.size()];
        auto outcome = PresetLibrary::filterPresets (index, filters, favorites);
        PresetLibrary::sortResults (outcome.results, index, { (PresetLibrary::SortField) state.range (0), true, false },
                                    favorites);
        benchmark::DoNotOptimize (outcome.results.data());
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) presets.size());
}

/** What a new preset list costs once (a scan, a save, an import): its keys and ranks. */
void buildIndex (benchmark::State& state)
{
    const juce::File root ("/bench/Presets");
    const auto presets = PresetFixtureLibrary::makePresets (root, PresetFixtureLibrary::numPresets);

    for (auto _ : state)
        benchmark::DoNotOptimize (PresetLibrary::PresetIndex (presets, root).getEntries().data());

    state.SetItemsProcessed (state.iterations() * (int64_t) presets.size());
}

void menuLists (benchmark::State& state)
{
    const juce::File root ("/bench/Presets");
    const auto presets = PresetFixtureLibrary::makePresets (root, PresetFixtureLibrary::numPresets);

    const PresetLibrary::PresetIndex index (presets, root);

    for (auto _ : state)
        benchmark::DoNotOptimize (PresetLibrary::buildMenuLists (index, presets, {}, { "anna" }).all.data());

    state.SetItemsProcessed (state.iterations() * (int64_t) presets.size());
}
}

BENCHMARK (scanCold)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (scanColdJuceBaseline)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (startFromCache)->Unit (benchmark::kMillisecond);
BENCHMARK (cacheText)->Unit (benchmark::kMillisecond);
BENCHMARK (filterAndSort)->Unit (benchmark::kMillisecond)->Arg (0)->Arg (1)->Arg (2)->Arg (3);
BENCHMARK (buildIndex)->Unit (benchmark::kMillisecond);
BENCHMARK (menuLists)->Unit (benchmark::kMillisecond);
