#pragma once

#include "AnimatedLogo.h"
#include "ChatComponent.h"
#include "HistoryComponent.h"
#include "LoginComponent.h"
#include "RyLookAndFeel.h"
#include "TutorialManager.h"

#include <unordered_set>

namespace ry
{
/** Keeps the assistant window above other windows while this process is in the
    foreground, and lets it go behind them otherwise; checked every 250 ms. */
class ForegroundAlwaysOnTop : private juce::Timer
{
public:
    explicit ForegroundAlwaysOnTop (juce::Component& window);
    ~ForegroundAlwaysOnTop() override;

    /** Applies the rule once: always on top exactly while in the foreground, raised
        when it becomes so. */
    void apply();

private:
    void timerCallback() override { apply(); }

    juce::Component& window;
    bool onTop = false;
};

/** The assistant's top-level window: a title bar that is the assistant's header (the
    animated logo, new-conversation and history buttons, the settings menu and the
    close button) over one page: the sign-in view while nobody is signed in, else the
    chat or history page the server chooses. Runs the guided tour once per data
    folder. The look-and-feel is the library's shared one, owned elsewhere.
    Message thread only. */
class AssistantWindow : public juce::DocumentWindow,
                        public Auth::Listener,
                        public RyAssistantServer::Listener,
                        public ClientConversation::Listener,
                        public juce::Button::Listener
{
public:
    AssistantWindow (RyAssistantServer& server, RyLookAndFeel& lookAndFeel, std::function<void()> onClose);
    ~AssistantWindow() override;

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;
    void closeButtonPressed() override;
    void buttonClicked (juce::Button*) override;

    void authSessionChanged() override { updateContent(); }
    void authErrorChanged() override {}
    void assistantUserChanged() override;
    void assistantPageChanged() override;
    void assistantErrorChanged() override { update(); }
    void assistantConversationsChanged() override;
    void assistantConversationSelectionChanged() override { update(); }
    void assistantActivityChanged() override { updateActivityIndicator(); }
    void assistantVisibilityChanged() override {}
    void conversationRoundsChanged (ClientConversation&) override { update(); }
    void conversationSelectedRoundChanged (ClientConversation&) override {}
    void conversationErrorChanged (ClientConversation&) override {}

    void update();
    void updateContent();
    void updateListeners();
    void updateActivityIndicator();
    void startTutorialIfNeeded();
    void showSettingsMenu();

    /** The settings menu's items for the current state, as shown. */
    juce::PopupMenu buildSettingsMenu (bool hasSession) const;
    /** What a chosen item does; 0 (dismissed) only clears the gear's toggle. */
    void handleMenuResult (int result, bool hadSession);

    /** Header positions as a pure function of the window width and title-bar height. */
    struct HeaderLayout
    {
        juce::Rectangle<int> logo, newConversation, history, settings;
    };
    static HeaderLayout layoutHeader (int width, int titleBarHeight);

    static constexpr int titleBarHeight = 32;

    RyAssistantServer& server;
    std::function<void()> onClose;
    TutorialManager tutorial;
    bool tutorialChecked = false;
    AnimatedLogo headerLogo;
    juce::ImageButton newConversationButton, historyButton, settingsButton;
    LoginComponent loginComponent;
    ChatComponent chatComponent;
    HistoryComponent historyComponent;
    /** The page of the dataset wizard, when the library has one: the "Datasets" item
        and the `datasets` page show only while it is set. */
    std::unique_ptr<juce::Component> datasetComponent;
    bool settingsMenuShowing = false;
    std::unordered_set<std::shared_ptr<ClientConversation>> listenedConversations;
    ForegroundAlwaysOnTop alwaysOnTop;
};
} // namespace ry
