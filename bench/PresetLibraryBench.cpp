// The preset library's two hot paths: finding the presets at start-up (a cold
// scan that reads every file, or the cache plus the root-hash walk), and
// filtering plus sorting, which runs on every keystroke in the library's search
// field. A plain JUCE directory walk that parses every file runs beside the scan
// as the baseline.
#include "presets/PresetLibraryAlgorithms.h"
#include "presets/PresetRootFiles.h"
#include "presets/VarHelpers.h"

#include <benchmark/benchmark.h>

namespace
{
/** A preset root of 5,000 presets in twenty banks, written once per run. */
struct BenchLibrary
{
    static constexpr int numPresets = 5000;

    BenchLibrary()
        : root (
            juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvane-preset-bench", {}, false))
    {
        const juce::StringArray categories { "Bass", "Lead", "Pad", "Drums", "Master", "Vocal", "FX" };
        const juce::StringArray authors { "Anna", "Bob", "Chen", "Dora", "Emil", "" };

        for (int i = 0; i < numPresets; ++i)
        {
            juce::var state (new juce::DynamicObject());
            setVarProperty (state, "plugin_id", "atv8");
            setVarProperty (state, "plugin_version", "1.15.6");

            for (int p = 0; p < 140; ++p)
                setVarProperty (state, "param" + juce::String (p), (i * 31 + p) % 97 / 97.0);

            juce::var creator (new juce::DynamicObject());
            setVarProperty (creator, "author", authors[i % authors.size()]);
            setVarProperty (creator, "author_url", "https://example.com");
            setVarProperty (creator, "category", categories[i % categories.size()]);
            setVarProperty (creator, "subcategory", "");
            setVarProperty (creator, "tags", juce::Array<juce::var> { "warm", i % 3 == 0 ? "wide" : "narrow" });
            setVarProperty (creator, "description", "Preset number " + juce::String (i));

            juce::var content (new juce::DynamicObject());
            setVarProperty (content, "preset_version", "1.0.0");
            setVarProperty (content, "processor_state", state);
            setVarProperty (content, "midi_mappings", juce::var());
            setVarProperty (content, "creator", creator);

            const auto file =
                root.getChildFile ("Bank " + juce::String (i % 20)).getChildFile ("Preset " + juce::String (i) + ".orv");
            file.getParentDirectory().createDirectory();
            file.replaceWithText (juce::JSON::toString (content));
        }

        const Preset::XxHasher hasher;
        PresetList presets;

        for (const auto& f : PresetRootFiles::listPresetFiles (root))
            presets.push_back (PresetRootFiles::readAnyPreset (f.file, hasher, nullptr, nullptr, false));

        root.getChildFile (".cache").replaceWithText (
            PresetRootFiles::makeCacheText (presets, PresetRootFiles::computeRootHash (root), root));
    }

    ~BenchLibrary() { root.deleteRecursively(); }

    static BenchLibrary& get()
    {
        static BenchLibrary library;
        return library;
    }

    juce::File root;
};

void scanCold (benchmark::State& state)
{
    const auto& root = BenchLibrary::get().root;
    const Preset::XxHasher hasher;
    const Preset::IdValidator validator ("atv8");

    for (auto _ : state)
    {
        PresetList presets;
        juce::StringArray paths;

        for (const auto& f : PresetRootFiles::listPresetFiles (root))
        {
            paths.add (f.relativePath);

            if (auto preset = PresetRootFiles::readAnyPreset (f.file, hasher, &validator, &validator, false))
                presets.push_back (std::move (preset));
        }

        benchmark::DoNotOptimize (PresetRootFiles::computeRootHash (paths));
        benchmark::DoNotOptimize (presets.data());
    }

    state.SetItemsProcessed (state.iterations() * BenchLibrary::numPresets);
}

void scanColdJuceBaseline (benchmark::State& state)
{
    const auto& root = BenchLibrary::get().root;

    for (auto _ : state)
    {
        int found = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.orv;*.halv", juce::File::findFiles))
            found += juce::JSON::parse (entry.getFile().loadFileAsString()).isObject() ? 1 : 0;

        benchmark::DoNotOptimize (found);
    }

    state.SetItemsProcessed (state.iterations() * BenchLibrary::numPresets);
}

void startFromCache (benchmark::State& state)
{
    const auto& root = BenchLibrary::get().root;

    for (auto _ : state)
    {
        auto cache = PresetRootFiles::readCache (root);
        const bool current = cache && cache->rootHash == PresetRootFiles::computeRootHash (root);
        benchmark::DoNotOptimize (current);
    }

    state.SetItemsProcessed (state.iterations() * BenchLibrary::numPresets);
}

/** 10,000 presets in memory, as the library holds them after a scan. */
PresetList makeLibrary (const juce::File& root)
{
    const juce::StringArray categories { "Bass", "Lead", "Pad", "Drums", "Master", "Vocal", "FX" };
    const juce::StringArray authors { "Anna", "Bob", "Chen", "Dora", "Emil", "" };
    PresetList presets;

    for (int i = 0; i < 10000; ++i)
        presets.push_back (std::make_shared<Preset> (
            root.getChildFile ("Bank " + juce::String (i % 20)).getChildFile ("Preset " + juce::String (i) + ".orv"), "atv8",
            authors[i % authors.size()], juce::URL(), categories[i % categories.size()], "",
            juce::StringArray { "warm", i % 3 == 0 ? "wide" : "narrow" }, "Preset number " + juce::String (i),
            juce::String::toHexString (i * 7919), false, false));

    return presets;
}

void filterAndSort (benchmark::State& state)
{
    const juce::File root ("/bench/Presets");
    const auto presets = makeLibrary (root);
    FavoriteSet favorites;

    for (int i = 0; i < 10000; i += 50)
        favorites.insert (presets[(size_t) i]->hash);

    const juce::StringArray phrases { "", "p", "pr", "pre", "preset 1", "bass" };
    int step = 0;

    for (auto _ : state)
    {
        PresetLibrary::PresetFilters filters;
        filters.phrase = phrases[step++ % phrases.size()];
        auto outcome = PresetLibrary::filterPresets (presets, filters, favorites, root);
        PresetLibrary::sortResults (outcome.results, { (PresetLibrary::SortField) state.range (0), true, false }, favorites,
                                    root);
        benchmark::DoNotOptimize (outcome.results.data());
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) presets.size());
}

void menuLists (benchmark::State& state)
{
    const juce::File root ("/bench/Presets");
    const auto presets = makeLibrary (root);

    for (auto _ : state)
        benchmark::DoNotOptimize (PresetLibrary::buildMenuLists (presets, presets, {}, { "anna" }, root).all.data());

    state.SetItemsProcessed (state.iterations() * (int64_t) presets.size());
}
}

BENCHMARK (scanCold)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (scanColdJuceBaseline)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (startFromCache)->Unit (benchmark::kMillisecond);
BENCHMARK (filterAndSort)->Unit (benchmark::kMillisecond)->Arg (0)->Arg (1)->Arg (2)->Arg (3);
BENCHMARK (menuLists)->Unit (benchmark::kMillisecond);
