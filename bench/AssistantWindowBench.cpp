// The assistant window's costs on its own message thread (libry's copy of JUCE, on an X
// display): opening a window, building and painting a long conversation, scrolling a
// long history, the message thread's CPU while the window idles with its animations on
// and off, and answers and names of hostile sizes laid out and painted, with the longest
// time the message thread was held meanwhile. Signed out and offline: no request
// reaches any service.

#include <AssistantWindowView.h>
#include <ChatComponent.h>
#include <DatasetBuilder.h>
#include <DatasetContentModel.h>
#include <DatasetContentPage.h>
#include <HistoryComponent.h>
#include <RAIIJuceGUI.h>
#include <RyApi.h>
#include <RyAssistantServer.h>

#include "support/PrivateTemporary.h"

#include <RyHostSupport.h>
#include <ui/MarkdownBombs.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace
{
const char* const longAnswer =
    "## Brighter and wider\n\nI raised **band_gain** on the upper bands and eased the low shelf:\n\n"
    "1. high shelf +2.5 dB at 8 kHz\n2. low shelf -1 dB\n3. mode *soft*\n\n"
    "- the ceiling stays at -1 dB\n- transients are kept as they were\n\n"
    "| band | gain |\n|---|---|\n| 1 | 0.5 |\n| 2 | 1.5 |\n\nSee [the guide](https://x.test) for more.";

void onMessageThread (std::function<void()> fn)
{
    RAIIJuceGUI::callOnMessageThreadAndWait (std::move (fn), 600000);
}

/** An API object pointed at nothing, signed out, and one assistant server on it. */
struct Fixture
{
    juce::SharedResourcePointer<RAIIJuceGUI> gui;
    const PrivateTemporaryFolder folder { "ry-window-bench" };
    std::shared_ptr<ry::RyApi> api;
    std::shared_ptr<ry::RyAssistantServer> server;

    Fixture()
    {
        onMessageThread ([this] {
            api = ry::RyApi::create (4, { "http://127.0.0.1:9/assistant", "http://127.0.0.1:9/account", "http://127.0.0.1:9",
                                          "bench", "bench", folder.getFile() });
            server = ry::RyAssistantServer::create (
                *api, "bench", "", "{}", "", "{}", [] (void*) {}, nullptr);
        });
    }

    ~Fixture()
    {
        onMessageThread ([this] {
            server->releaseFromHost();
            server.reset();
            api->release();
            api.reset();
        });
    }

    std::shared_ptr<ry::ClientConversation> conversationOf (int rounds)
    {
        std::vector<std::shared_ptr<ry::ClientRound>> list;

        for (int i = 0; i < rounds; ++i)
        {
            auto role = i % 2 == 0 ? ry::ClientRound::Role::user : ry::ClientRound::Role::assistant;
            list.push_back (ry::ClientRound::local (*server, role, i % 2 == 0 ? "make it brighter, please" : "", juce::var(),
                                                    i % 2 == 0 ? "" : longAnswer));
        }

        return std::make_shared<ry::ClientConversation> (*server, "c", "long", ry::ClientConversation::UserIntent::modify,
                                                         std::vector<juce::String>(), list, juce::Time::getCurrentTime());
    }
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

void WindowOpensShowsAndCloses (benchmark::State& state)
{
    Fixture f;

    for (auto _ : state)
        onMessageThread ([&] {
            ry::AssistantWindowView view (*f.server, [] {});
            view.showView (true);
            auto snapshot = view.getWindow().createComponentSnapshot (view.getWindow().getLocalBounds());
            benchmark::DoNotOptimize (snapshot);
        });
}

void ConversationOf200RoundsBuildsLaysOutAndPaints (benchmark::State& state)
{
    Fixture f;
    auto conversation = f.conversationOf (200);
    juce::SharedResourcePointer<ry::SharedLookAndFeel> lookAndFeel;

    for (auto _ : state)
        onMessageThread ([&] {
            ry::ConversationComponent view (*f.server, conversation);
            view.setLookAndFeel (&lookAndFeel->lookAndFeel);
            view.setSize (500, 460);
            view.rebuildRoundComponents();
            auto snapshot = view.createComponentSnapshot (view.getLocalBounds());
            benchmark::DoNotOptimize (snapshot);
            view.setLookAndFeel (nullptr);
        });
}

/** A conversation as the service lists it, modified now. */
std::shared_ptr<ry::Conversation> listedConversation (const juce::String& id, const juce::String& name)
{
    auto record = std::make_shared<ry::Conversation>();
    record->id = id;
    record->name = name;
    record->intent = "modify";
    record->modifiedAt = juce::Time::getCurrentTime();
    return record;
}

void HistoryOf1000ConversationsScrollsTopToBottom (benchmark::State& state)
{
    Fixture f;
    juce::SharedResourcePointer<ry::SharedLookAndFeel> lookAndFeel;

    onMessageThread ([&] {
        std::vector<std::shared_ptr<ry::Conversation>> page;
        for (int i = 0; i < 1000; ++i)
            page.push_back (listedConversation ("c" + juce::String (i), "conversation **" + juce::String (i) + "**"));
        f.server->takeConversationPage (page, {}, {});
    });

    std::unique_ptr<ry::HistoryComponent> page;
    onMessageThread ([&] {
        page = std::make_unique<ry::HistoryComponent> (*f.server);
        page->setLookAndFeel (&lookAndFeel->lookAndFeel);
        page->setSize (500, 460);
        page->rebuildEntries();
    });

    for (auto _ : state)
        onMessageThread ([&] {
            juce::Image frame (juce::Image::ARGB, 500, 460, true);
            juce::Graphics g (frame);

            for (int y = 0; y < page->content.getHeight(); y += 460)
            {
                page->viewport.setViewPosition (0, y);
                page->paintEntireComponent (g, true);
            }

            benchmark::DoNotOptimize (frame);
        });

    onMessageThread ([&] {
        page->setLookAndFeel (nullptr);
        page.reset();
    });
}

/** The message thread's CPU share over 3 s of an open, idle chat page, after the
    header logo's 5-second shine has passed; with the animation, the growing tree runs
    as it does while the assistant works. */
void IdleWindowMessageThreadCpu (benchmark::State& state)
{
    Fixture f;
    const bool animated = state.range (0) != 0;
    std::unique_ptr<ry::AssistantWindowView> view;

    onMessageThread ([&] {
        f.server->setAnimationEnabled (animated);
        view = std::make_unique<ry::AssistantWindowView> (*f.server, [] {});
        view->showView (true);
        auto& window = view->getWindow();
        window.setContentNonOwned (&window.chatComponent, false);
        window.chatComponent.conversationComponent->viewport.tree.setActive (animated);
    });
    juce::Thread::sleep (6000);

    for (auto _ : state)
    {
        double before = 0, after = 0;
        onMessageThread ([&] { before = threadCpuSeconds(); });
        juce::Thread::sleep (3000);
        onMessageThread ([&] { after = threadCpuSeconds(); });
        state.counters["message_thread_cpu_percent"] = 100.0 * (after - before) / 3.0;
    }

    onMessageThread ([&] { view.reset(); });
}

/** Measures how long the message thread keeps a posted call waiting: one call at a
    time, posted every millisecond; the longest wait is the longest the thread was held. */
class StallProbe
{
public:
    StallProbe()
        : thread ([this] {
              while (! stopping)
              {
                  auto answered = std::make_shared<juce::WaitableEvent>();
                  const auto posted = juce::Time::getMillisecondCounterHiRes();
                  juce::MessageManager::callAsync ([this, answered, posted] {
                      longest = std::max (longest.load(), juce::Time::getMillisecondCounterHiRes() - posted);
                      answered->signal();
                  });
                  answered->wait (-1);
                  std::this_thread::sleep_for (std::chrono::milliseconds (1));
              }
          })
    {
    }

    ~StallProbe()
    {
        stopping = true;
        thread.join();
    }

    double longestMs() const { return longest; }

private:
    std::atomic<bool> stopping { false };
    std::atomic<double> longest { 0 };
    std::thread thread;
};

/** A message view showing `markdown` at 480 pixels, as a conversation stacks it, once
    its layout has finished over the turns of the message loop. */
std::unique_ptr<ry::MessageComponent> laidOutView (const juce::String& markdown, juce::LookAndFeel& lookAndFeel)
{
    std::unique_ptr<ry::MessageComponent> view;
    onMessageThread ([&] {
        view = std::make_unique<ry::MessageComponent> (markdown, false);
        view->setLookAndFeel (&lookAndFeel);
        view->setBounds (0, 0, 480, 0);
        view->setSize (480, view->getIntrinsicHeight());
    });
    bool done = false;

    while (! done)
        onMessageThread ([&] { done = view->isFullyLaidOut(); });

    return view;
}

/** Shows `markdown` in a message view as a conversation does, waits for its layout to
    finish and paints the end of it. */
void layOutAndPaint (benchmark::State& state, const juce::String& markdown)
{
    Fixture f;
    juce::SharedResourcePointer<ry::SharedLookAndFeel> lookAndFeel;
    double longest = 0;

    for (auto _ : state)
    {
        StallProbe probe;
        auto view = laidOutView (markdown, lookAndFeel->lookAndFeel);

        onMessageThread ([&] {
            view->setSize (480, view->getIntrinsicHeight());
            juce::Image frame (juce::Image::ARGB, 480, 460, true);
            juce::Graphics g (frame);
            g.setOrigin (0, 460 - view->getHeight());
            view->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (frame);
            view.reset();
        });
        longest = std::max (longest, probe.longestMs());
    }

    state.counters["max_message_thread_stall_ms"] = longest;
    state.SetBytesProcessed ((int64_t) state.iterations() * markdown.getNumBytesAsUTF8());
}

namespace bombs = rytest::markdownBombs;

/** The first click on a long answer, which makes it selectable: the message thread's own
    processor time for the press and for painting the view's first screen after it, and
    the longest the thread was held from the press until the view had settled. */
void FirstClickOnALongAnswer (benchmark::State& state)
{
    Fixture f;
    juce::SharedResourcePointer<ry::SharedLookAndFeel> lookAndFeel;
    const auto markdown = bombs::codeBlock ((int) state.range (0) * 1024);
    double longest = 0, clickCpu = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto view = laidOutView (markdown, lookAndFeel->lookAndFeel);

        state.ResumeTiming();
        StallProbe probe;
        onMessageThread ([&] {
            const auto start = threadCpuSeconds();
            view->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 20.0f, 12.0f }, {}, 0.0f,
                                               0.0f, 0.0f, 0.0f, 0.0f, view.get(), view.get(), juce::Time(), { 20.0f, 12.0f },
                                               juce::Time(), 1, false));
            view->setSize (480, view->getIntrinsicHeight());
            juce::Image frame (juce::Image::ARGB, 480, 460, true);
            juce::Graphics g (frame);
            view->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (frame);
            clickCpu = std::max (clickCpu, threadCpuSeconds() - start);
        });
        // Whatever the click left for later turns of the message loop runs before the end.
        onMessageThread ([] {});
        longest = std::max (longest, probe.longestMs());
        state.PauseTiming();
        onMessageThread ([&] { view.reset(); });
        state.ResumeTiming();
    }

    state.counters["max_message_thread_stall_ms"] = longest;
    state.counters["click_thread_cpu_ms"] = 1000.0 * clickCpu;
}

void CodeBlockAnswer (benchmark::State& state)
{
    layOutAndPaint (state, bombs::codeBlock ((int) state.range (0) * 1024));
}

void AnswerOfLinks (benchmark::State& state)
{
    layOutAndPaint (state, bombs::links ((int) state.range (0)));
}

void DeeplyNestedAnswer (benchmark::State& state)
{
    layOutAndPaint (state, bombs::deepNesting ((int) state.range (0) * 1024));
}

void AnswerOfEmphasis (benchmark::State& state)
{
    layOutAndPaint (state, bombs::emphasis ((int) state.range (0) * 1024));
}

void AnswerOfImages (benchmark::State& state)
{
    layOutAndPaint (state, bombs::images ((int) state.range (0) * 1024));
}

/** The history page opening on three conversations whose names are 150 KB each. */
void HistoryOfThreeLongNamesOpensAndPaints (benchmark::State& state)
{
    Fixture f;
    juce::SharedResourcePointer<ry::SharedLookAndFeel> lookAndFeel;
    onMessageThread ([&] {
        std::vector<std::shared_ptr<ry::Conversation>> page;
        for (int i = 0; i < 3; ++i)
            page.push_back (listedConversation ("c" + juce::String (i), bombs::longName (150 * 1024)));
        f.server->takeConversationPage (page, {}, {});
    });
    double longest = 0;

    for (auto _ : state)
    {
        StallProbe probe;
        onMessageThread ([&] {
            ry::HistoryComponent page (*f.server);
            page.setLookAndFeel (&lookAndFeel->lookAndFeel);
            page.setSize (500, 460);
            page.rebuildEntries();
            juce::Image frame (juce::Image::ARGB, 500, 460, true);
            juce::Graphics g (frame);
            page.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (frame);
            page.setLookAndFeel (nullptr);
        });
        longest = std::max (longest, probe.longestMs());
    }

    state.counters["max_message_thread_stall_ms"] = longest;
}

/** The dataset wizard's preset page over `count` host presets: `action` 0 opens the
    page, 1 sorts it by name, 2 sorts by name going down. */
void DatasetPresetPage (benchmark::State& state)
{
    Fixture f;
    juce::SharedResourcePointer<ry::SharedLookAndFeel> lookAndFeel;
    const auto count = (int) state.range (0);
    const auto action = state.range (1);
    auto& model = *f.server->getDatasetBuilder().contentModel;

    onMessageThread ([&] {
        model.presets.clear();

        for (int i = 0; i < count; ++i)
        {
            auto* p = new juce::DynamicObject();
            p->setProperty ("id", juce::String (i));
            p->setProperty ("name", "Preset " + juce::String ((i * 7919) % count));
            p->setProperty ("author", i % 3 == 0 ? "" : "Author " + juce::String (i % 17));
            model.presets.push_back (ry::Preset::fromJson (juce::var (p)));
        }
    });

    for (auto _ : state)
    {
        std::unique_ptr<ry::DatasetContentPage> page;
        auto open = [&] {
            page = std::make_unique<ry::DatasetContentPage> (model);
            page->setLookAndFeel (&lookAndFeel->lookAndFeel);
            page->setBounds (0, 0, 480, 600);
        };

        if (action == 0)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            onMessageThread (open);
            state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        }
        else
        {
            onMessageThread ([&] {
                open();
                model.sortField = ry::DatasetContentModel::SortField::id;
                model.sortOrder = 0;
            });
            const auto start = juce::Time::getMillisecondCounterHiRes();
            onMessageThread ([&] {
                model.setSortFieldOrToggleOrder (ry::DatasetContentModel::SortField::name);

                if (action == 2)
                    model.setSortFieldOrToggleOrder (ry::DatasetContentModel::SortField::name);
            });
            state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        }

        onMessageThread ([&] {
            page->setLookAndFeel (nullptr);
            page.reset();
        });
    }
}
} // namespace

BENCHMARK (WindowOpensShowsAndCloses)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (ConversationOf200RoundsBuildsLaysOutAndPaints)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (HistoryOf1000ConversationsScrollsTopToBottom)->Unit (benchmark::kMillisecond)->UseRealTime();
// The sizes a hostile service was seen to send: KB of code, links, KB of nesting,
// emphasis and images.
BENCHMARK (CodeBlockAnswer)->Arg (125)->Arg (249)->Arg (498)->Arg (996)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (FirstClickOnALongAnswer)
    ->Arg (125)
    ->Arg (250)
    ->Arg (500)
    ->Arg (1000)
    ->Iterations (2)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK (AnswerOfLinks)->Arg (1000)->Arg (4000)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (DeeplyNestedAnswer)->Arg (60)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (AnswerOfEmphasis)->Arg (220)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (AnswerOfImages)->Arg (120)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (HistoryOfThreeLongNamesOpensAndPaints)->Unit (benchmark::kMillisecond)->UseRealTime();
// Presets, then what is timed: 0 opening the page, 1 sorting by name, 2 by name going down
// (after the sort going up, which is timed with it).
BENCHMARK (DatasetPresetPage)
    ->ArgsProduct ({ { 2500, 10000 }, { 0, 1, 2 } })
    ->Unit (benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations (3);
BENCHMARK (IdleWindowMessageThreadCpu)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

int main (int argc, char** argv)
{
    // Windows need an X display: the test run's or the user's.
    if (std::getenv ("DISPLAY") == nullptr)
        if (const auto* display = std::getenv ("ORVANE_TEST_DISPLAY"))
            setenv ("DISPLAY", display, 1);

    if (std::getenv ("DISPLAY") == nullptr || ryHoldWindowManagerAtoms() != 0)
    {
        std::fprintf (stderr, "no X display\n");
        return 0;
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
