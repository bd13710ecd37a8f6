// The preset browser's interactions at 1k, 5k and 10k presets: opening the library
// page, one search keystroke to rebuilt results, sorting by each column and building
// the drop-down menu. Presets live in memory; no dialog or display is needed.
#include "EditorBenchSupport.h"
#include "PresetFixtureLibrary.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"

#include <presets_ui/OrvanePresetBar.h>
#include <presets_ui/OrvanePresetList.h>
#include <presets_ui/PresetBrowserModel.h>
#include <presets_ui/PresetLibraryPage.h>
#include <presets_ui/PresetSavePage.h>

#include <gui/ManagedTimerSource.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace
{
/** Bytes the process has taken from the heap and not given back. */
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

struct Library
{
    explicit Library (int n)
    {
        OrvanePresetManager::resetProcessWideState();
        processor = std::make_unique<TestFilterbankProcessor>();
        processor->presetManager->hostConstructed(); // what a product's createParameterTree ends with
        auto& manager = *processor->presetManager;
        pumpMessagesUntil ([&manager] { return ! manager.isScanning(); });
        const auto root = manager.getPresetRoot();
        heapBeforePresets = heapInUse();
        auto presets = PresetFixtureLibrary::makePresets (root, n);
        manager.setPresets (std::move (presets));
        heapAfterPresets = heapInUse();
    }

    ~Library() { processor.reset(); }

    ScopedTestHome home;
    std::unique_ptr<TestFilterbankProcessor> processor;
    ManagedTimerSource timers;
    size_t heapBeforePresets = 0, heapAfterPresets = 0;
};

std::unique_ptr<PresetLibraryPage> openPage (Library& library)
{
    auto page = std::make_unique<PresetLibraryPage> (*library.processor, nullptr, nullptr, nullptr, library.timers);
    page->setSize (1000, 688);
    return page;
}
} // namespace

static void OpenLibraryPage (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library library ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (openPage (library));
}
BENCHMARK (OpenLibraryPage)->Arg (1000)->Arg (5000)->Arg (10001)->Unit (benchmark::kMillisecond);

static void SearchKeystrokeToResults (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library library ((int) state.range (0));
    auto page = openPage (library);
    int i = 0;
    for (auto _ : state)
    {
        page->search.searchBar.searchField.setText (++i % 2 ? "Preset 1" : "Preset 12", false);
        page->searchTextChanged (&page->search.searchBar);
    }
    state.counters["row components"] = page->results.getNumRowComponents();
}
BENCHMARK (SearchKeystrokeToResults)->Arg (1000)->Arg (5000)->Arg (10001)->Unit (benchmark::kMillisecond);

// The engine's share of a keystroke: filtering, sorting and rebuilding the menu lists.
static void ManagerApplyFiltersBaseline (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library library ((int) state.range (0));
    auto& manager = *library.processor->presetManager;
    int i = 0;
    for (auto _ : state)
    {
        auto filters = manager.getFilters();
        filters.phrase = ++i % 2 ? "Preset 1" : "Preset 12";
        manager.getLibrary().setFilters (filters); // applies them
    }
}
BENCHMARK (ManagerApplyFiltersBaseline)->Arg (1000)->Arg (5000)->Arg (10001)->Unit (benchmark::kMillisecond);

static void SortByEachColumn (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library library ((int) state.range (0));
    auto page = openPage (library);
    for (auto _ : state)
        for (int column = 1; column <= 4; ++column)
            page->tableHeaderColumnClicked (&page->results.header, column);
}
BENCHMARK (SortByEachColumn)->Arg (1000)->Arg (5000)->Arg (10001)->Unit (benchmark::kMillisecond);

static void BuildPresetMenu (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library library ((int) state.range (0));
    PresetBrowserModel model (*library.processor);
    OrvanePresetList list (model, nullptr);
    for (auto _ : state)
        model.withLibraryLocked ([&] (OrvanePresetManager&) { benchmark::DoNotOptimize (list.buildPresetMenu()); });
}
BENCHMARK (BuildPresetMenu)->Arg (1000)->Arg (5000)->Arg (10001)->Unit (benchmark::kMillisecond);

// A finished scan or an import handing a new list of every preset to the
// manager on the message thread, with the library page open: keys, banks,
// filters, menu lists and the page's update.
static void AdoptNewPresetList (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library library ((int) state.range (0));
    auto page = openPage (library);
    auto& manager = *library.processor->presetManager;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto presets = PresetFixtureLibrary::makePresets (manager.getPresetRoot(), (int) state.range (0));
        state.ResumeTiming();
        manager.setPresets (std::move (presets));
    }
}
BENCHMARK (AdoptNewPresetList)->Arg (10001)->Unit (benchmark::kMillisecond);

// Opening the drop-down's "All" list: the menu window with one row per preset,
// in one scrolling column. Needs an X display.
static void OpenAllPresetsList (benchmark::State& state)
{
    Library library ((int) state.range (0));
    PresetBrowserModel model (*library.processor);
    OrvanePresetList list (model, nullptr);
    list.setBounds (100, 0, 300, 30);
    list.addToDesktop (0);
    list.setVisible (true);
    for (auto _ : state)
    {
        const auto before = heapInUse();
        const auto menu = list.buildPresetMenu();
        juce::PopupMenu::MenuItemIterator rows (menu);
        rows.next();
        rows.getItem().subMenu->showMenuAsync (list.getMenuOptions());
        state.counters["open menu MB"] = (double) (heapInUse() - before) / 1.0e6;
        juce::PopupMenu::dismissAllActiveMenus();
    }
}
BENCHMARK (OpenAllPresetsList)->Arg (1000)->Arg (10001)->Unit (benchmark::kMillisecond);

// One SAVE TO USER: writing the file, the root-hash walk over the library's files and
// the manager's list update. The library's files exist on disk here (empty, as the
// walk reads only paths).
static void SaveToUser (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library library ((int) state.range (0));
    auto& manager = *library.processor->presetManager;
    for (const auto& preset : manager.getLibrary().getPresets())
    {
        preset->file.getParentDirectory().createDirectory();
        preset->file.create();
    }
    PresetSavePage page (*library.processor, nullptr, library.timers, nullptr);
    page.setSize (1000, 688);
    int i = 0;
    for (auto _ : state)
    {
        page.saveAs.nameField.setText ("Saved " + juce::String (++i), false);
        page.updateSaveButtons();
        page.saveToUserFolder();
    }
}
BENCHMARK (SaveToUser)->Arg (1000)->Arg (5000)->Arg (10001)->Unit (benchmark::kMillisecond);

// Heap taken by the library of one instance: the presets as the cache gives them,
// the lists, keys and menus the manager derives, and an open library page.
static void LibraryMemory (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    for (auto _ : state)
    {
        Library library ((int) state.range (0));
        const auto beforePage = heapInUse();
        auto page = openPage (library);
        const auto withPage = heapInUse();
        state.counters["library MB"] = (double) (library.heapAfterPresets - library.heapBeforePresets) / 1.0e6;
        state.counters["page MB"] = (double) (withPage - beforePage) / 1.0e6;
    }
}
BENCHMARK (LibraryMemory)->Arg (10001)->Iterations (1)->Unit (benchmark::kMillisecond);

namespace
{
/** What the editor does with its pages, without the editor: the shown page is
    detached before the next one is attached. */
struct PageShower : PageNavigator
{
    void showPage (OrvanePage* page) override
    {
        if (current != nullptr)
            current->clearNavigator();
        current = page;
        if (page == nullptr)
            return;
        page->setVisible (true);
        page->sendLookAndFeelChange();
        page->setNavigator (this);
    }
    void showMainPage() override { showPage (nullptr); }

    OrvanePage* current = nullptr;
};

/** Message-thread CPU milliseconds of step. */
template <typename Step> double messageThreadMs (Step&& step)
{
    const auto before = editor_bench::threadCpuSeconds();
    step();
    return (editor_bench::threadCpuSeconds() - before) * 1000.0;
}
} // namespace

// A library of presets on disk that its manager has scanned; then 2,000 new files
// appear in "User" while the instance runs. Opening the library page, its RESCAN
// with the scan's hand-over, and closing it again, twice: the message thread's
// CPU time of each step (the scan itself runs on its own thread), and of the
// longest 5 ms slice of messages while the scan runs and of the one it hands over in.
static void OpenRescanCloseAfterNewFiles (benchmark::State& state)
{
    const int n = (int) state.range (0);
    for (auto _ : state)
    {
        ScopedTestHome home;
        OrvanePresetManager::resetProcessWideState();
        auto processor = std::make_unique<TestFilterbankProcessor>();
        processor->presetManager->hostConstructed();
        auto& manager = *processor->presetManager;
        pumpMessagesUntil ([&manager] { return ! manager.isScanning(); });
        const auto root = manager.getPresetRoot();
        const auto id = TestFilterbankProcessor::testProduct().code;
        for (int bank = 0; bank < 20; ++bank)
            PresetFixtureLibrary::writePresetFiles (root.getChildFile ("Bank " + juce::String (bank)), bank * (n / 20), n / 20,
                                                    id);
        manager.rescan();
        pumpMessagesUntil ([&manager] { return ! manager.isScanning(); }, 120000);

        ManagedTimerSource timers;
        OrvanePresetBar bar (*processor, nullptr, nullptr, nullptr, timers);
        bar.setSize (1000, 40);
        auto* page = static_cast<PresetLibraryPage*> (bar.getLibraryPage());
        page->setSize (1000, 688);
        PageShower editor;

        PresetFixtureLibrary::writePresetFiles (root.getChildFile ("User"), n, 2000, id);
        for (const auto* time : { "1st", "2nd" })
        {
            const auto open = messageThreadMs ([&] { editor.showPage (page); });
            double adopt = messageThreadMs ([&] { page->buttonClicked (&page->navigation.rescanButton); });
            double longest = adopt, handOver = 0.0;
            while (manager.isScanning())
            {
                const auto slice = messageThreadMs ([] { pumpMessages (5); });
                adopt += slice;
                longest = std::max (longest, slice);
                handOver = slice; // the scan ends in its last slice
            }
            const auto close = messageThreadMs ([&] { editor.showMainPage(); });
            state.counters[std::string ("open ms ") + time] = open;
            state.counters[std::string ("rescan ms ") + time] = adopt;
            state.counters[std::string ("close ms ") + time] = close;
            state.counters[std::string ("longest rescan step ms ") + time] = longest;
            state.counters[std::string ("hand-over ms ") + time] = handOver;
        }
        state.counters["presets"] = (double) manager.getLibrary().getPresets().size();
    }
}
BENCHMARK (OpenRescanCloseAfterNewFiles)->Arg (10000)->Iterations (1)->Unit (benchmark::kMillisecond);

// The menu goes on an X display, which JUCE sets up fully only for an application.
int main (int argc, char** argv)
{
    return editor_bench::run (argc, argv);
}
