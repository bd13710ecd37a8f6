#include "AssistantTestHost.h"
#include "MarkdownBombs.h"
#include "RyHostSupport.h"
#include "RyTestSupport.h"
#include "WindowTestSupport.h"

#include <AssistantWindowView.h>
#include <MarkdownMarkup.h>
#include <RyAssistantServer.h>

#include <libry/RyAssistant.h>

using namespace rytest;

namespace
{
const char* const schemaText =
    R"({"type": "object", "properties": {"gain": {"type": "number", "minimum": -12, "maximum": 12}, "mode": {"anyOf": [{"const": "soft"}, {"const": "hard"}]}}})";
const char* const defaultsText = R"({"gain": 0.0, "mode": "soft"})";
const char* const answer =
    "## Brighter\n\nI raised **band_gain** by 2.5 dB:\n\n1. shelf up\n2. mode *soft*\n\n- see [the guide](https://x.test)";

juce::var parse (const juce::String& text)
{
    return juce::JSON::parse (text);
}

} // namespace

struct AssistantWindowTest : ApiFixture
{
    TestHost host;
    std::vector<ry::AssistantServer*> servers;

    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no X display";

        ApiFixture::SetUp();
        TestHost::textsHandedOut = 0;
        host.setSettingsText (defaultsText);
    }

    void TearDown() override
    {
        for (auto* s : servers)
            ReleaseAssistantServer (s);

        servers.clear();
        ApiFixture::TearDown();
    }

    ry::AssistantServer* createServer()
    {
        auto* s = CreateAssistantServer (api.get(), "fvd8", "alice", schemaText, "You set up a saturator.", defaultsText,
                                         TestHost::freeText, &host);
        servers.push_back (s);
        return s;
    }

    static ry::RyAssistantServer& engine (ry::AssistantServer* s) { return *dynamic_cast<ry::RyAssistantServer*> (s); }

    static ry::AssistantWindow* windowOf (ry::AssistantServer* s)
    {
        auto* view = dynamic_cast<ry::AssistantWindowView*> (engine (s).getView());
        return view != nullptr ? &view->getWindow() : nullptr;
    }

    /** A snapshot of the page the window shows. */
    static juce::Image pageSnapshot (ry::AssistantWindow& window)
    {
        auto* page = window.getContentComponent();
        return page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    }

    bool idle (ry::AssistantServer* s)
    {
        return eventually ([s] { return ! engine (s).isBusy(); }, 60000);
    }

    /** The window s shows once it is on screen; null (a failure added) when it never shows. */
    static ry::AssistantWindow* shownWindow (ry::AssistantServer* s)
    {
        if (eventually ([s] { return windowOf (s) != nullptr && windowOf (s)->isShowing(); }, 10000))
            return windowOf (s);

        ADD_FAILURE() << "the window did not show";
        return nullptr;
    }

    /** Once the signed-in user and the first conversation listing have arrived, asks for the
        window at 40, 30, 520 x 600 (bounds given before the window exists) and waits for it. */
    static ry::AssistantWindow* openSignedInWindow (ry::AssistantServer* s)
    {
        if (! eventually ([s] { return engine (s).getUser() != nullptr && ! engine (s).getConversationListing().fetching; },
                          20000))
        {
            ADD_FAILURE() << "the user and the conversation listing did not arrive";
            return nullptr;
        }

        s->setBounds (40, 30, 520, 600);
        s->setVisible (true);
        return shownWindow (s);
    }
};

TEST_F (AssistantWindowTest, AConversationRunsThroughTheWindowFromPromptToSettingsHistoryAndBack)
{
    service.setConversations (parse (R"([{"id": "h1", "name": "Earlier take", "roundIds": ["h1r"]}])"));
    service.setProposal (parse (R"({"gain": 2.5, "mode": "hard"})"));
    service.setDescription (answer);
    createApi();
    auto* server = createServer();
    auto* shown = openSignedInWindow (server);
    ASSERT_NE (shown, nullptr);
    EXPECT_TRUE (server->isVisible());
    EXPECT_GE (host.getVisibilityCalls(), 1);
    auto& window = *shown;

    // Bounds asked for before the window exists are applied when it is built.
    onMessageThread ([&] {
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (40, 30, 520, 600));
        EXPECT_EQ (window.getContentComponent(), &window.chatComponent);
        EXPECT_TRUE (window.newConversationButton.isVisible());
    });

    // The tour starts once, and "Got it" walks its five steps to the end.
    ASSERT_TRUE (eventually ([&] { return window.tutorial.isRunning(); }, 10000));
    onMessageThread ([&] {
        EXPECT_EQ (engine (server).getProperties().getValue ("should_run_tutorial"), "false");

        for (int step = 0; step < 5 && window.tutorial.isRunning(); ++step)
        {
            EXPECT_EQ (window.tutorial.getCurrentStep(), step);
            auto gotIt = window.tutorial.getOverlay()->bubble->onNext;
            gotIt();
        }
    });
    ASSERT_TRUE (eventually ([&] { return ! window.tutorial.isRunning(); }, 10000));

    // A prompt typed and sent with Return; Return again while the answer is pending
    // keeps the second text and posts nothing more.
    auto& editor = window.chatComponent.textEditor;
    onMessageThread ([&] {
        editor.setText ("make it brighter", true);
        EXPECT_TRUE (window.chatComponent.canPost());
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    });
    ASSERT_TRUE (eventually ([&] { return editor.isEmpty(); }, 10000));
    onMessageThread ([&] {
        editor.setText ("and warmer", true);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    });
    // Both Returns have been delivered once this call has run.
    onMessageThread ([&] {
        EXPECT_EQ (editor.getText(), "and warmer");
        EXPECT_FALSE (window.chatComponent.postButton.isEnabled());
    });
    ASSERT_TRUE (eventually (
        [&] {
            auto& c = *engine (server).getSelectedConversation();
            return c.roundIds.size() >= 2 && ! engine (server).isBusy() && c.getLastRound() != nullptr
                   && ! c.getLastRound()->descriptionPending && c.getLastRound()->description.isNotEmpty();
        },
        60000));
    EXPECT_EQ (requestsTo ("/assistant/products/fvd8/conversations").size()
                   - requestsTo ("/assistant/products/fvd8/conversations?").size(),
               1);

    // The proposal reached the plug-in, and the answer shows as markdown.
    const auto applied = host.getApplied();
    ASSERT_FALSE (applied.empty());
    EXPECT_EQ (parse (applied.back().json)["gain"], juce::var (2.5));
    onMessageThread ([&] {
        auto* conversation = window.chatComponent.conversationComponent.get();
        ASSERT_NE (conversation, nullptr);
        ASSERT_FALSE (conversation->roundComponents.empty());
        auto& last = *conversation->roundComponents.back();
        EXPECT_EQ (last.descriptionComponent.getDisplayedText(),
                   juce::String::fromUTF8 ("Brighter\n\nI raised band_gain by 2.5 dB:\n\n1.\tshelf up\n2.\tmode soft\n\n"
                                           "\xe2\x80\xa2\tsee [[https://x.test|the guide]]"));
        EXPECT_TRUE (window.chatComponent.postButton.isEnabled());
        EXPECT_EQ (window.chatComponent.textEditor.getText(), "and warmer");
        window.chatComponent.textEditor.clear();
        window.chatComponent.update();
        const auto difference = compareWithReference (pageSnapshot (window), "chat");
        EXPECT_TRUE (difference.isEmpty()) << difference;
    });

    // The history lists the conversations; choosing one shows it on the chat page.
    onMessageThread ([&] { window.historyButton.triggerClick(); });
    ASSERT_TRUE (eventually ([&] { return window.getContentComponent() == &window.historyComponent; }, 10000));
    // The stand-in hands out the same link with every page: it is followed once, and
    // its page, bringing nothing new, ends the list.
    ASSERT_TRUE (eventually (
        [&] { return ! engine (server).getConversationListing().hasMore && ! engine (server).getConversationListing().fetching; },
        10000));
    const auto listRequests = requestsTo ("/assistant/products/fvd8/conversations?").size();
    EXPECT_EQ (listRequests, 2);
    waitForRequestsSoFar (*api);
    EXPECT_EQ (requestsTo ("/assistant/products/fvd8/conversations?").size(), listRequests);
    onMessageThread ([&] {
        auto& entries = window.historyComponent.entries;
        ASSERT_GE (entries.size(), 2u);
        EXPECT_TRUE (window.historyButton.getToggleState());
        const auto difference = compareWithReference (pageSnapshot (window), "history");
        EXPECT_TRUE (difference.isEmpty()) << difference;
        auto* earlier = dynamic_cast<ry::HistoryComponent::Entry*> (entries[1].get());
        ASSERT_NE (earlier, nullptr);
        EXPECT_EQ (earlier->conversation->id, "h1");
        click (*earlier, { 100, 10 });
        EXPECT_EQ (engine (server).getSelectedConversation()->id, "h1");
        EXPECT_EQ (window.getContentComponent(), &window.chatComponent);
    });

    // A new conversation from the header.
    onMessageThread ([&] {
        const auto before = engine (server).getConversations().size();
        window.newConversationButton.triggerClick();
        juce::ignoreUnused (before);
    });
    ASSERT_TRUE (eventually ([&] { return engine (server).getSelectedConversation()->id.isEmpty(); }, 10000));

    // In the history the new, local entry's text starts clear of its delete button.
    onMessageThread ([&] { window.historyButton.triggerClick(); });
    ASSERT_TRUE (eventually ([&] { return window.getContentComponent() == &window.historyComponent; }, 10000));
    onMessageThread ([&] {
        ry::HistoryComponent::Entry* fresh = nullptr;

        for (auto& entry : window.historyComponent.entries)
            if (auto* e = dynamic_cast<ry::HistoryComponent::Entry*> (entry.get()); e != nullptr && e->conversation->id.isEmpty())
                fresh = e;

        ASSERT_NE (fresh, nullptr);
        ASSERT_TRUE (fresh->deleteButton.isVisible());
        EXPECT_EQ (fresh->getDisplayedText(), "[empty]");
        juce::Image text (juce::Image::ARGB, fresh->getWidth(), fresh->getHeight(), true);
        {
            juce::Graphics g (text);
            fresh->MessageComponent::paint (g);
        }
        int firstInk = text.getWidth();

        for (int y = 0; y < text.getHeight(); ++y)
            for (int x = 0; x < firstInk; ++x)
                if (text.getPixelAt (x, y).getAlpha() > 0)
                    firstInk = x;

        EXPECT_LT (firstInk, text.getWidth()) << "the name is drawn";
        EXPECT_GE (firstInk, fresh->deleteButton.getRight()) << "the name starts under the delete button";
        engine (server).setPage (ry::RyAssistantServer::Page::chat);
    });

    // The settings menu: the detail level and the animation switch land in the properties.
    onMessageThread ([&] {
        window.handleMenuResult (0x10000, true);
        EXPECT_EQ (engine (server).getVerbosity(), ry::AssistantServer::Verbosity::low);
        EXPECT_EQ (engine (server).getProperties().getValue ("last_saved_verbosity_level"), "Verbosity_Low");
        window.handleMenuResult (0x50000, true);
        window.handleMenuResult (0x50000, true);
        EXPECT_TRUE (engine (server).isAnimationEnabled());
        EXPECT_EQ (engine (server).getProperties().getValue ("background_animation_disabled"), "");
        EXPECT_FALSE (window.settingsButton.getToggleState());

        // "User Guide" without the guide installed says so.
        auto& modal = *juce::ModalComponentManager::getInstance();
        const auto before = modal.getNumModalComponents();
        window.handleMenuResult (0x80000, true);
        ASSERT_EQ (modal.getNumModalComponents(), before + 1);
        auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (0));
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "User Guide");
        alert->exitModalState (0);
    });

    // Closed from its close button, then opened and moved again by the host; the host's
    // thread reports changes while the window updates.
    const auto visibilityBefore = host.getVisibilityCalls();
    onMessageThread ([&] { window.closeButtonPressed(); });
    ASSERT_TRUE (eventually ([&] { return ! server->isVisible() && ! window.isShowing(); }, 10000));
    EXPECT_GT (host.getVisibilityCalls(), visibilityBefore);
    server->setVisible (true);
    server->setBounds (60, 50, 480, 520);
    std::thread reporter ([server] {
        for (int i = 0; i < 200; ++i)
            server->settingsChanged ("gain changed");
    });
    reporter.join();
    ASSERT_TRUE (
        eventually ([&] { return window.isShowing() && window.getBounds() == juce::Rectangle<int> (60, 50, 480, 520); }, 10000));
    EXPECT_EQ (windowOf (server), &window);
    // Released below by TearDown with the window open.
}

TEST_F (AssistantWindowTest, SignedOutTheWindowShowsTheSignInViewWhateverThePage)
{
    createApi (false);
    auto* server = createServer();
    server->setVisible (true);
    auto* shown = shownWindow (server);
    ASSERT_NE (shown, nullptr);
    auto& window = *shown;

    onMessageThread ([&] {
        engine (server).setPage (ry::RyAssistantServer::Page::history);
        EXPECT_EQ (window.getContentComponent(), &window.loginComponent);
        EXPECT_FALSE (window.newConversationButton.isVisible());
        EXPECT_EQ (window.loginComponent.accountComponent.statusLabel.getText(), "Sign in to your account to use R.Y.");
        EXPECT_TRUE (window.loginComponent.accountComponent.signInButton.isVisible());
        EXPECT_TRUE (window.loginComponent.stageLabel.isVisible());
        EXPECT_FALSE (window.tutorial.isRunning());

        const auto menu = window.buildSettingsMenu (false);
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text.isNotEmpty())
                items.add (it.getItem().text);

        EXPECT_EQ (items, juce::StringArray ({ "Detail", "Animation", "Sign In" }));

        // The logo's shine sweeps on a clock of its own: it is left out of the picture.
        window.loginComponent.logo.setVisible (false);
        const auto difference = compareWithReference (pageSnapshot (window), "signin");
        window.loginComponent.logo.setVisible (true);
        EXPECT_TRUE (difference.isEmpty()) << difference;
    });
}

TEST_F (AssistantWindowTest, TwoWindowsShareOneLookAndFeelThatGoesWithTheLastAndNeverDangles)
{
    createApi();
    auto* first = createServer();
    auto* second = createServer();
    first->setVisible (true);
    second->setVisible (true);
    ASSERT_TRUE (eventually ([&] { return windowOf (first) != nullptr && windowOf (second) != nullptr; }, 10000));

    onMessageThread ([&] {
        EXPECT_EQ (&windowOf (first)->getLookAndFeel(), &windowOf (second)->getLookAndFeel());
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &windowOf (first)->getLookAndFeel());
    });

    // The first plug-in goes with its window open: the second window and JUCE's default
    // still have a live look-and-feel.
    ReleaseAssistantServer (first);
    servers.erase (servers.begin());
    onMessageThread ([&] {
        auto* window = windowOf (second);
        EXPECT_NE (dynamic_cast<ry::RyLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &window->getLookAndFeel());
        EXPECT_TRUE (window->getContentComponent()->createComponentSnapshot ({ 0, 0, 50, 50 }).isValid());
    });

    ReleaseAssistantServer (second);
    servers.clear();
    onMessageThread ([&] {
        EXPECT_EQ (dynamic_cast<ry::RyLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        juce::Label label;
        EXPECT_NE (label.getLookAndFeel().getLabelFont (label).getHeight(), 0.0f);
    });
}

TEST (AssistantWindowLayout, HeaderAndTooltipPlacesFollowTheWindowSize)
{
    // The narrowest window: logo centred at 100, the gear one title-bar height left of the close button.
    const auto narrow = ry::AssistantWindow::layoutHeader (300, 32);
    EXPECT_EQ (narrow.logo, juce::Rectangle<int> (100, 4, 100, 24));
    EXPECT_EQ (narrow.newConversation, juce::Rectangle<int> (16, 8, 16, 16));
    EXPECT_EQ (narrow.history, juce::Rectangle<int> (42, 8, 28, 16));
    EXPECT_EQ (narrow.settings, juce::Rectangle<int> (244, 8, 16, 16));
    EXPECT_EQ (ry::AssistantWindow::layoutHeader (0, 0).settings.getWidth(), 0);

    const juce::Rectangle<int> screen (0, 0, 1000, 800);
    // Right of and below the centre: above and to the left of the pointer.
    EXPECT_EQ (ry::RyLookAndFeel::placeTooltip ({ 100, 20 }, { 700, 600 }, screen), juce::Rectangle<int> (574, 568, 114, 26));
    // Left of and above the centre: below and to the right.
    EXPECT_EQ (ry::RyLookAndFeel::placeTooltip ({ 100, 20 }, { 10, 10 }, screen), juce::Rectangle<int> (34, 16, 114, 26));
    // Larger than the screen: cut to it, at its origin.
    EXPECT_EQ (ry::RyLookAndFeel::placeTooltip ({ 2000, 900 }, { 10, 10 }, screen), juce::Rectangle<int> (0, 0, 1000, 800));
}

TEST_F (AssistantWindowTest, AMegabyteAnswerIsShownWholeAndTheServerGoesWhileItIsLaidOut)
{
    const auto answer = rytest::markdownBombs::codeBlock (1024 * 1024);
    service.setDescription (answer);
    createApi();
    auto* server = createServer();
    auto* shown = openSignedInWindow (server);
    ASSERT_NE (shown, nullptr);
    auto& window = *shown;
    onMessageThread ([&] {
        window.tutorial.cancel();
        window.chatComponent.textEditor.setText ("make it brighter", true);
        window.chatComponent.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    });

    // The answer arrives and its view shows all of it once its layout has run.
    auto lastDescription = [&]() -> ry::RoundComponent::DescriptionComponent* {
        auto* conversation = window.chatComponent.conversationComponent.get();
        if (conversation == nullptr || conversation->roundComponents.empty())
            return nullptr;
        auto& last = *conversation->roundComponents.back();
        return last.round->description == answer ? &last.descriptionComponent : nullptr;
    };
    ASSERT_TRUE (eventually ([&] { return lastDescription() != nullptr && lastDescription()->isFullyLaidOut(); }, 60000));
    onMessageThread ([&] {
        juce::StringArray texts;
        for (auto& run : ry::MarkdownMarkup::runsFromMarkup (ry::MarkdownMarkup::convertFromMarkdown (answer)))
            texts.add (run.text);
        EXPECT_EQ (lastDescription()->getDisplayedText(), texts.joinIntoString ({}));
        EXPECT_GT (lastDescription()->getIntrinsicHeight(), 10000);
        // Laid out anew from the start: the server goes while the layout runs.
        lastDescription()->setMarkdownString (answer + " ");
        lastDescription()->setSize (lastDescription()->getWidth() - 1, 0);
        EXPECT_FALSE (lastDescription()->isFullyLaidOut());
    });
    ReleaseAssistantServer (server);
    servers.clear();
    // The message thread is free at once: nothing of the released window runs on.
    onMessageThread ([] {});
}
