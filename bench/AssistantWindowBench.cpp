// The assistant window's costs on its own message thread (libry's copy of JUCE, on an X
// display): opening a window, building and painting a long conversation, scrolling a
// long history, and the message thread's CPU while the window idles with its animations
// on and off. Signed out and offline: no request reaches any service.

#include <AssistantWindowView.h>
#include <ChatComponent.h>
#include <HistoryComponent.h>
#include <RAIIJuceGUI.h>
#include <RyApi.h>
#include <RyAssistantServer.h>

#include "support/PrivateTemporary.h"

#include <RyHostSupport.h>

#include <benchmark/benchmark.h>

#include <ctime>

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

void HistoryOf1000ConversationsScrollsTopToBottom (benchmark::State& state)
{
    Fixture f;
    juce::SharedResourcePointer<ry::SharedLookAndFeel> lookAndFeel;

    onMessageThread ([&] {
        f.server->hasMoreConversations = false;

        for (int i = 0; i < 1000; ++i)
            f.server->conversations.push_back (std::make_shared<ry::ClientConversation> (
                *f.server, "c" + juce::String (i), "conversation **" + juce::String (i) + "**",
                ry::ClientConversation::UserIntent::modify, std::vector<juce::String>(),
                std::vector<std::shared_ptr<ry::ClientRound>>(), juce::Time::getCurrentTime()));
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
        f.server->animationEnabled = animated;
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
} // namespace

BENCHMARK (WindowOpensShowsAndCloses)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (ConversationOf200RoundsBuildsLaysOutAndPaints)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (HistoryOf1000ConversationsScrollsTopToBottom)->Unit (benchmark::kMillisecond)->UseRealTime();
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
