/*
 * Builds the assistant's window and keeps its header and page in step with the server. The server
 * and the sign-in object hold the state; their callbacks lead to updateContent, which picks the
 * page, to update, which sets the header buttons, or to updateActivityIndicator, which colours the
 * logo. Clicks and menu choices go the other way, as calls on the server. The settings menu and
 * the start of the tour finish asynchronously, so both hold a SafePointer in case the window is
 * gone by then.
 */
#include "AssistantWindow.h"

#include "DatasetComponent.h"

#include "AddressLauncher.h"
#include "AssistantArtwork.h"

#include <ServiceSettings.h>

namespace ry
{
namespace
{
// A menu item's id is group × groupSize + index, which handleMenuResult takes apart by division
// and remainder. "Descriptive" is 1 × 65536 + 2 = 65538 and comes back as group 1, index 2. An
// index must stay below groupSize or it would spill into the next group.
constexpr int groupSize = 65536;

// Groups start at 1 because a popup menu reports 0 when it is dismissed, so no item may have the
// id 0.
enum MenuGroup
{
    detailGroup = 1,
    orchestratorGroup = 2,
    workerGroup = 3,
    descriptionGroup = 4,
    animationGroup = 5,
    accountGroup = 6,
    datasetsGroup = 7,
    guideGroup = 8,
    signInGroup = 9
};

juce::File userGuideFile()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("RY")
        .getChildFile ("R.Y. User Guide.pdf");
}
} // namespace

ForegroundAlwaysOnTop::ForegroundAlwaysOnTop (juce::Component& w) : window (w) {}

ForegroundAlwaysOnTop::~ForegroundAlwaysOnTop()
{
    stopTimer();
}

// The first call also starts the timer, which the constructor leaves stopped; later ticks come
// back here.
void ForegroundAlwaysOnTop::apply()
{
    if (! isTimerRunning())
        startTimer (250);

    const auto foreground = juce::Process::isForegroundProcess();

    // Acts on changes only: onTop holds the state last applied, so the window is not raised again
    // on every tick while the process stays in front.
    if (foreground != onTop)
    {
        onTop = foreground;
        window.setAlwaysOnTop (foreground);

        // The false leaves keyboard focus where it is.
        if (foreground && window.isShowing())
            window.toFront (false);
    }
}

//==============================================================================
AssistantWindow::AssistantWindow (RyAssistantServer& s, RyLookAndFeel& sharedLookAndFeel, std::function<void()> close)
    : juce::DocumentWindow ({}, sharedLookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), closeButton, true),
      server (s), onClose (std::move (close)), tutorial (*this), loginComponent (s.getAuth()), chatComponent (s),
      historyComponent (s), alwaysOnTop (*this)
{
    // From here on the "Datasets" menu item and the datasets page are possible; both test this
    // pointer.
    datasetComponent = std::make_unique<DatasetComponent> (server.getDatasetBuilder());
    alwaysOnTop.apply();
    setSize (500, 500);
    setResizable (true, true);
    setResizeLimits (300, 300, 10000, 10000);
    setTitleBarHeight (titleBarHeight);
    // The header needs the title bar JUCE draws: with a native one getTitleBarHeight() returns 0
    // and layoutHeader would have no room.
    setUsingNativeTitleBar (false);
    setTitleBarButtonsRequired (closeButton, false);

    // The header lives on the window itself, beside the content component.
    for (auto* b : { &newConversationButton, &historyButton })
    {
        // Called on Component explicitly because ResizableWindow hides these methods with versions
        // that object, in debug builds, to children added beside the content component.
        juce::Component::addAndMakeVisible (b);
        b->addListener (this);
        // A click must not flip the toggle by itself; update() sets it from the server's page.
        b->setClickingTogglesState (false);
    }

    juce::Component::addAndMakeVisible (headerLogo);
    // Lets clicks on the logo reach the title bar, so the window can be dragged there too.
    headerLogo.setInterceptsMouseClicks (false, false);
    juce::Component::addAndMakeVisible (settingsButton);
    settingsButton.addListener (this);

    server.getAuth().addListener (this);
    server.addListener (this);

    // The steps take functions rather than rectangles, so an area can be worked out from the
    // layout at the time of the call. Bounds inside the chat page are relative to that page and
    // are moved down by its top edge to become window coordinates.
    tutorial.addStep ("Describe your desired sound.", [this] {
        auto area = chatComponent.textEditor.getBounds().translated (0, chatComponent.getY());
        // Shifts the area left by 40% of the page's width, 200 pixels for a page 500 wide.
        return area.translated (-(int) (0.4 * chatComponent.getWidth()), 0);
    });
    tutorial.addStep ("Send it to R.Y.",
                      [this] { return chatComponent.postButton.getBounds().translated (0, chatComponent.getY()); });
    tutorial.addStep ("When you're ready for a new sound, start a new conversation.",
                      [this] { return newConversationButton.getBounds(); });
    tutorial.addStep ("View and load conversation history.", [this] { return historyButton.getBounds(); });
    tutorial.addStep ("Change Settings and response detail.", [this] { return settingsButton.getBounds(); });

    // Has to precede the updates below, which look up colours in it. It also triggers
    // lookAndFeelChanged(), which gives the header buttons their images.
    setLookAndFeel (&sharedLookAndFeel);
    updateListeners();
    updateContent();
    update();
    updateActivityIndicator();
}

// Everything that could call back into the window is disconnected first, while all members still
// exist. The page shown is a member, or owned by one, so it is detached before it is destroyed,
// and the shared look-and-feel is released last.
AssistantWindow::~AssistantWindow()
{
    tutorial.cancel();
    server.getAuth().removeListener (this);
    server.removeListener (this);

    for (auto& c : listenedConversations)
        c->removeListener (this);

    listenedConversations.clear();
    clearContentComponent();
    setLookAndFeel (nullptr);
}

// At 500 × 32 the logo is 100 × 24 at x = 200, the new-conversation button 16 × 16 at x = 16,
// history 28 × 16 at x = 42 and settings 16 × 16 at x = 444, leaving the right end for the close
// button. The clamp keeps sizes from going negative when the title bar is lower than the margins.
AssistantWindow::HeaderLayout AssistantWindow::layoutHeader (int W, int H)
{
    const auto clamp = [] (int v) { return juce::jmax (0, v); };
    return { { (W - 100) / 2, 4, 100, clamp (H - 8) },
             { 16, 8, clamp (H - 16), clamp (H - 16) },
             { H + 10, 8, clamp (H - 4), clamp (H - 16) },
             { W - 2 * H + 8, 8, clamp (H - 16), clamp (H - 16) } };
}

void AssistantWindow::resized()
{
    juce::DocumentWindow::resized();
    const auto layout = layoutHeader (getWidth(), getTitleBarHeight());
    headerLogo.setBounds (layout.logo);
    newConversationButton.setBounds (layout.newConversation);
    historyButton.setBounds (layout.history);
    settingsButton.setBounds (layout.settings);

    if (! tutorial.wasCancelled())
        tutorial.updateLayout();
}

void AssistantWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    startTutorialIfNeeded();
}

void AssistantWindow::lookAndFeelChanged()
{
    juce::DocumentWindow::lookAndFeelChanged();
    const auto normal = findColour (BaseLookAndFeel::iconColourId);
    const auto over = normal.withMultipliedBrightness (1.2f);
    const auto down = findColour (BaseLookAndFeel::iconHighlightColourId);
    using Icon = AssistantArtwork::Icon;
    const std::pair<juce::ImageButton*, Icon> icons[] = { { &newConversationButton, Icon::newConversation },
                                                          { &historyButton, Icon::history },
                                                          { &settingsButton, Icon::settings } };

    for (auto& [button, icon] : icons)
    {
        const auto image = AssistantArtwork::makeIcon (icon);
        // One image serves all three button states, told apart by overlay colour alone. The final
        // 0 is the alpha threshold for hits: the transparent parts of an icon are clickable too.
        button->setImages (false, true, true, image, 1.0f, normal, image, 1.0f, over, image, 1.0f, down, 0.0f);
    }
}

// The window neither hides nor deletes itself; what closing means is up to onClose, and without
// one the button does nothing.
void AssistantWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

void AssistantWindow::assistantUserChanged()
{
    updateContent();
    update();
}

void AssistantWindow::assistantPageChanged()
{
    updateContent();
    update();
}

void AssistantWindow::assistantConversationsChanged()
{
    updateListeners();
    update();
}

// The buttons depend on the user being known, while updateContent() goes by the session state.
// Between the two, a signed-in session without a user shows a page with these buttons hidden. The
// settings button stays visible throughout, since its menu offers "Sign In".
void AssistantWindow::update()
{
    const auto userKnown = server.getUser() != nullptr;
    const auto page = server.getPage();
    const auto chatOrHistory = page == RyAssistantServer::Page::chat || page == RyAssistantServer::Page::history;

    if (userKnown && chatOrHistory)
        startTutorialIfNeeded();

    for (auto* b : { &newConversationButton, &historyButton })
    {
        b->setVisible (chatOrHistory && userKnown);
        b->setEnabled (userKnown);
        b->setAlpha (userKnown ? 1.0f : 0.5f);
    }

    // dontSendNotification keeps these from being reported to buttonClicked() as clicks.
    historyButton.setToggleState (page == RyAssistantServer::Page::history, juce::dontSendNotification);
    settingsButton.setToggleState (settingsMenuShowing, juce::dontSendNotification);
}

void AssistantWindow::updateContent()
{
    juce::Component* page = nullptr;

    // The session state outranks the server's page: without a signed-in session the sign-in view
    // shows, whatever page is set. A page with no case of its own falls through to the chat.
    if (server.getAuth().getSessionState() != Auth::SessionState::signedIn)
        page = &loginComponent;
    else if (server.getPage() == RyAssistantServer::Page::history)
        page = &historyComponent;
    else if (server.getPage() == RyAssistantServer::Page::datasets && datasetComponent != nullptr)
        page = datasetComponent.get();
    else
        page = &chatComponent;

    // The pages are not owned by the window base, so they keep their state while another one is
    // shown. The false makes the page fit the window, not the window the page.
    if (getContentComponent() != page)
        setContentNonOwned (page, false);

    // A page finds the look-and-feel through its parent and had none of the window's while
    // detached, so it is told to refresh what it takes from there.
    page->sendLookAndFeelChange();
}

// Starts afresh instead of comparing old and new lists. The set's shared pointers keep a
// conversation alive until this listener has been removed, even if the server has let go of it,
// and insert() reports duplicates so that each conversation is listened to once.
void AssistantWindow::updateListeners()
{
    for (auto& c : listenedConversations)
        c->removeListener (this);

    listenedConversations.clear();

    for (auto& c : server.getConversations())
        if (listenedConversations.insert (c).second)
            c->addListener (this);
}

// Busy removes the overrides, so the look-and-feel's two logo colours show the moving band. Idle
// gives silhouette and band the same colour, which makes the band invisible although the logo's
// timer keeps running.
void AssistantWindow::updateActivityIndicator()
{
    if (server.isBusy())
    {
        headerLogo.removeColour (BaseLookAndFeel::logoColourId);
        headerLogo.removeColour (BaseLookAndFeel::logoAccentColourId);
    }
    else
    {
        const auto idle = findColour (BaseLookAndFeel::iconColourId);
        headerLogo.setColour (BaseLookAndFeel::logoColourId, idle);
        headerLogo.setColour (BaseLookAndFeel::logoAccentColourId, idle);
    }

    headerLogo.repaint();
}

// Called whenever the window's visibility or the server's state may have made the tour possible.
// The early return leaves tutorialChecked unset, so a hidden window or unknown user only postpones
// the check; once made, it is not repeated for this window.
void AssistantWindow::startTutorialIfNeeded()
{
    if (! isShowing() || tutorialChecked || server.getUser() == nullptr)
        return;

    tutorialChecked = true;

    if (! server.shouldRunTutorial())
        return;

    // The tour starts from a later message. It is marked as shown only after it has started, so a
    // window deleted in between does not use it up.
    juce::Component::SafePointer<AssistantWindow> safe (this);
    juce::MessageManager::callAsync ([safe] {
        if (safe == nullptr)
            return;

        safe->tutorial.start();
        safe->server.markTutorialShown();
    });
}

void AssistantWindow::buttonClicked (juce::Button* button)
{
    if (button == &newConversationButton)
    {
        server.openNewConversation();
        update();
    }
    else if (button == &historyButton)
    {
        server.setPage (server.getPage() == RyAssistantServer::Page::history ? RyAssistantServer::Page::chat
                                                                             : RyAssistantServer::Page::history);
    }
    else if (button == &settingsButton)
    {
        showSettingsMenu();
    }
}

juce::PopupMenu AssistantWindow::buildSettingsMenu (bool hasSession) const
{
    juce::PopupMenu menu;
    juce::PopupMenu detail;
    const char* const levels[] = { "Concise", "Moderate", "Descriptive" };

    // The order of levels must match the values of Verbosity: the index is compared with the
    // current value here and cast back to it in handleMenuResult().
    for (int i = 0; i < 3; ++i)
        detail.addItem (detailGroup * groupSize + i, levels[i], true, (int) server.getVerbosity() == i);

    menu.addSubMenu ("Detail", detail);
    menu.addItem (animationGroup * groupSize, "Animation", true, server.isAnimationEnabled());
    menu.addSeparator();

    if (hasSession)
    {
        menu.addItem (accountGroup * groupSize, "My Account");

        // Offering the item to the dataset owner alone is a convenience of this menu,
        // not an access check: the service decides who may upload a dataset.
        if (datasetComponent != nullptr && server.userOwnsDatasets())
            menu.addItem (datasetsGroup * groupSize, "Datasets");

        menu.addItem (guideGroup * groupSize, "User Guide");
        juce::PopupMenu::Item signOut ("Sign Out");
        // Sign Out and Sign In share one id; the session flag passed along with the result tells
        // them apart.
        signOut.itemID = signInGroup * groupSize;
        signOut.colour = RyLookAndFeel::WarningAmber;
        menu.addItem (signOut);
    }
    else
    {
        menu.addItem (signInGroup * groupSize, "Sign In");
    }

    return menu;
}

void AssistantWindow::showSettingsMenu()
{
    // Captured once for both the menu and its result, so a session that changes while the menu is
    // open cannot turn a chosen "Sign Out" into a sign-in.
    const auto hasSession = server.getAuth().getSession() != nullptr;
    settingsMenuShowing = true;
    update();
    juce::Component::SafePointer<AssistantWindow> safe (this);
    buildSettingsMenu (hasSession)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton), [safe, hasSession] (int result) {
            if (safe != nullptr)
                safe->handleMenuResult (result, hasSession);
        });
}

void AssistantWindow::handleMenuResult (int result, bool hadSession)
{
    // Done before the result is looked at, so a dismissed menu releases the gear as well; its 0
    // then gives group 0 and ends in the default case.
    settingsMenuShowing = false;
    update();
    const auto group = result / groupSize;
    const auto index = result % groupSize;
    // Index 0xffff stands for no choice and becomes an empty optional; any other index is passed
    // on as the number itself.
    auto modelChoice = [index] { return index == 0xffff ? std::optional<int>() : std::optional<int> (index); };

    switch (group)
    {
    case detailGroup:
    {
        if (index >= 0 && index < 3)
            server.setVerbosity ((Verbosity) index);

        break;
    }
    case orchestratorGroup:
        server.setModelChoice (RyAssistantServer::ModelStage::orchestrator, modelChoice());
        break;
    case workerGroup:
        server.setModelChoice (RyAssistantServer::ModelStage::worker, modelChoice());
        break;
    case descriptionGroup:
        server.setModelChoice (RyAssistantServer::ModelStage::description, modelChoice());
        break;
    case animationGroup:
        server.setAnimationEnabled (! server.isAnimationEnabled());
        break;
    case accountGroup:
        AddressLauncher::openWebPage (RY_ACCOUNT_PAGE_URL);
        break;
    case datasetsGroup:
        server.setPage (RyAssistantServer::Page::datasets);
        break;
    case guideGroup:
        // The guide is installed apart from the library: without it the menu item would
        // otherwise do nothing at all.
        if (! AddressLauncher::openLocalFile (userGuideFile()))
            juce::AlertWindow::showAsync (
                juce::MessageBoxOptions()
                    .withIconType (juce::MessageBoxIconType::InfoIcon)
                    .withTitle ("User Guide")
                    .withMessage ("The user guide could not be opened. It belongs in " + userGuideFile().getFullPathName() + ".")
                    .withButton ("OK")
                    .withAssociatedComponent (this),
                nullptr);
        break;
    case signInGroup:
        if (hadSession)
            server.getAuth().signOut (true);
        else
            server.getAuth().signIn();
        break;
    default:
        break;
    }
}
} // namespace ry
