/*
 * Connects the host's calls and the window's commands to the parts that do the work. Host calls
 * copy what they need on the calling thread and continue on the message thread, either through
 * marshalToMessageThread() or, for settings reports, through the async update. Changes in the
 * parts come back as callbacks that sendToListeners() passes to the window. The server holds
 * itself through `self` from create() until releaseFromHost() gives that reference up.
 */
#include "RyAssistantServer.h"

#include "CanonicalSchema.h"
#include "MarshalToMessageThread.h"

#include <RAIIJuceGUI.h>

namespace ry
{
const juce::String RyAssistantServer::WelcomeText = HostSettingsExchange::welcomeText (false);
const juce::String RyAssistantServer::WelcomeTextModify = HostSettingsExchange::welcomeText (true);

namespace
{
// Text that does not parse gives a void var, not an error, so a product can end up with a void
// schema or void default settings.
juce::var parseHostJson (const char* text)
{
    juce::var parsed;
    return juce::JSON::parse (hostText (text), parsed).wasOk() ? parsed : juce::var();
}

AssistantProduct productOf (const char* productId, const char* datasetOwner, const char* schemaJson, const char* system,
                            const char* defaultSettingsJson)
{
    AssistantProduct product;
    product.productId = hostText (productId);
    product.datasetOwnerUserId = hostText (datasetOwner);
    product.schema = parseHostJson (schemaJson);
    // The hash is taken from the parsed schema, not from the host's text, so spacing between JSON
    // tokens does not change it.
    product.schemaHash = schemaHashOf (product.schema);
    product.systemMessage = hostText (system);
    product.defaultSettings = parseHostJson (defaultSettingsJson);
    return product;
}
} // namespace

// Members are built in the order the class declares them, and later ones dereference earlier ones:
// `settings` needs `rounds`, `conversations` needs both, and `poster` needs all three. Moving a
// field in the class can therefore break this constructor. `apiOwner` keeps the API object alive
// as long as the server.
RyAssistantServer::RyAssistantServer (RyApi& a, const char* productId, const char* datasetOwner, const char* schemaJson,
                                      const char* system, const char* defaultSettingsJson, void (*freeString) (void*),
                                      AssistantClient* client, AssistantViewFactory factory)
    : ConversationServices (a), apiOwner (a.shared_from_this()),
      product (productOf (productId, datasetOwner, schemaJson, system, defaultSettingsJson)), host (client, freeString),
      activity ([this] { sendToListeners (&Listener::assistantActivityChanged); }),
      // Beside the session file: the library's data folder, or a test's own.
      preferences (a.getAuth()->getSessionFile().getSiblingFile (".properties")),
      account (std::make_shared<AssistantAccount> (
          a, product.productId,
          AssistantAccount::Notices { [this] { sendToListeners (&Listener::assistantUserChanged); },
                                      [this] { sendToListeners (&Listener::assistantErrorChanged); } })),
      rounds (std::make_shared<RoundCache> (a, *this, [this] (const juce::String& roundId) { roundArrived (roundId); })),
      settings (host, product, *rounds, *this),
      conversations (std::make_shared<ConversationList> (
          a, product, *this, settings, *rounds,
          ConversationList::Notices { [this] { sendToListeners (&Listener::assistantConversationsChanged); },
                                      [this] { sendToListeners (&Listener::assistantConversationSelectionChanged); } })),
      poster (std::make_shared<PromptPoster> (a, product, *this, *rounds, settings, *conversations, activity, preferences)),
      datasets (a, product, host, [this] { setPage (Page::chat); }), viewFactory (std::move (factory))
{
}

RyAssistantServer::~RyAssistantServer()
{
    // An update still queued would otherwise call handleAsyncUpdate() on a server being torn down.
    cancelPendingUpdate();

    // The window and its pages first: they unregister from everything below.
    view.reset();

    // The parts go after this body; what they drop on the way tells nobody.
    listeners.clear();
    activity.clear();
}

std::shared_ptr<RyAssistantServer> RyAssistantServer::create (RyApi& a, const char* product, const char* datasetOwner,
                                                              const char* schemaJson, const char* system,
                                                              const char* defaultSettingsJson, void (*freeString) (void*),
                                                              AssistantClient* client, AssistantViewFactory viewFactory)
{
    auto server = std::make_shared<RyAssistantServer> (a, product, datasetOwner, schemaJson, system, defaultSettingsJson,
                                                       freeString, client, std::move (viewFactory));
    // weak_from_this() works only once make_shared has returned, so the steps that may need it are
    // here and not in the constructor.
    server->self = server;
    server->startNewConversation (true, {}, {}, true);

    // Read before anything runs on the message thread, which reads these from then on.
    server->preferences.read();

    // The sign-in state and every request belong to the message thread.
    marshalToMessageThread (*server, "register", [s = server.get()] {
        if (s->account->start())
            s->conversations->fetchMore();
    });

    return server;
}

void RyAssistantServer::releaseFromHost()
{
    // Detached before anything else, so the client is cut off even if the server itself lives on
    // until the message thread drops it.
    host.detach();
    // Moving `self` out makes a second call find null and return. Once `reference` is reset the
    // server may be destroyed, so nothing after that point may touch a member.
    auto reference = std::move (self);

    if (reference == nullptr)
        return;

    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    // On the message thread a wait for that same thread could never end, and without a message
    // manager there is no thread to wait for; the reference is dropped on the spot.
    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        reference.reset();
        return;
    }

    // The server goes on the message thread, where its parts live. Waiting for that lets
    // a host that releases the API object next (and may then unload the library) find
    // the library idle.
    auto holder = std::make_shared<std::shared_ptr<RyAssistantServer>> (std::move (reference));
    // Copies of the lambda share one holder, so reset() drops the reference for all of them, on
    // the message thread. If the wait runs out first, the lambda still owns the holder and can
    // finish later.
    RAIIJuceGUI::callOnMessageThreadAndWait ([holder] { holder->reset(); }, 15000);
}

void RyAssistantServer::startNewConversation (const char* name)
{
    try
    {
        // Settings and name are read before the hop to the message thread: the conversation opens
        // on the settings of the moment of the call, and the host's `name` pointer need not
        // outlive it. Exceptions are swallowed so that none crosses into the host.
        auto hostSettings = host.getSettings();
        const auto conversationName = hostText (name);
        marshalToMessageThread (*this, "startNewConversation", [this, conversationName, hostSettings] {
            startNewConversation (false, conversationName, hostSettings, false);
        });
    }
    catch (...)
    {
    }
}

void RyAssistantServer::settingsChanged (const char* change)
{
    if (! settings.hostReported (change))
        return;

    try
    {
        // Triggers made before the message thread gets round to them are merged, so a burst of
        // reports leads to one handleAsyncUpdate().
        triggerAsyncUpdate();
    }
    catch (...)
    {
    }
}

bool RyAssistantServer::isVisible() const
{
    // Pairs with the release store in setVisible(). The value is the last one applied on the
    // message thread, so a call right after setVisible() from another thread may still see the old
    // state.
    return visible.load (std::memory_order_acquire);
}

void RyAssistantServer::setVisible (bool shouldBeVisible)
{
    try
    {
        marshalToMessageThread (*this, "setVisible", [this, shouldBeVisible] {
            // The first request builds the window (hidden if it asks for a hide) and
            // places it where the host asked before it existed. Without a window the
            // server keeps the state and the notifications all the same.
            if (view == nullptr && viewFactory != nullptr)
            {
                // The server owns the view and the view keeps this callback; a strong reference
                // here would form a cycle and the server would never be destroyed.
                std::weak_ptr<RyAssistantServer> weak = weak_from_this();
                view = viewFactory (*this, [weak] {
                    if (auto s = weak.lock())
                        s->setVisible (false);
                });

                if (view != nullptr && pendingBounds.has_value())
                    view->placeView (pendingBounds->x, pendingBounds->y, pendingBounds->width, pendingBounds->height);
            }

            if (view != nullptr)
                view->showView (shouldBeVisible);

            // Stored before the notices, so a host or listener that asks isVisible() in response
            // gets the new value.
            visible.store (shouldBeVisible, std::memory_order_release);
            host.visibilityChanged();
            sendToListeners (&Listener::assistantVisibilityChanged);
        });
    }
    catch (...)
    {
    }
}

void RyAssistantServer::setBounds (int x, int y, int width, int height)
{
    try
    {
        // Before the window exists only the latest bounds are kept: after two calls, the first
        // setVisible() places the window by the second.
        marshalToMessageThread (*this, "setBounds", [this, x, y, width, height] {
            if (view != nullptr)
                view->placeView (x, y, width, height);
            else
                pendingBounds = WindowBounds { x, y, width, height };
        });
    }
    catch (...)
    {
    }
}

void RyAssistantServer::startNewConversation (bool modified, const juce::String& name, const juce::var& hostSettings,
                                              bool loadSettings)
{
    // While dataset examples are being generated the request is dropped without notice, so callers
    // cannot count on a new conversation existing afterwards.
    if (! datasets.isGeneratingExamples())
        conversations->openNew (modified, name, hostSettings, loadSettings);
}

void RyAssistantServer::selectConversation (std::shared_ptr<ClientConversation> conversation)
{
    conversations->select (std::move (conversation), false, true);
}

void RyAssistantServer::deleteConversation (std::shared_ptr<ClientConversation> conversation)
{
    const bool wasSelected = conversations->remove (conversation);

    if (conversations->getAll().empty())
        startNewConversation (false, {}, {}, true);

    // The list is tested again because the call above may have opened nothing. Deleting the only
    // conversation normally opens a new one, which is then at the front and gets selected; while
    // examples are generated the list stays empty and front() must not be called.
    if (wasSelected && ! conversations->getAll().empty())
        conversations->select (conversations->getAll().front(), false, true);
}

void RyAssistantServer::setPage (Page newPage)
{
    if (newPage == page)
        return;

    page = newPage;
    sendToListeners (&Listener::assistantPageChanged);
}

void RyAssistantServer::setAnimationEnabled (bool enabled)
{
    preferences.setAnimationEnabled (enabled);
    // The animation runs while the server is busy: its views redraw on activity.
    sendToListeners (&Listener::assistantActivityChanged);
}

void RyAssistantServer::roundArrived (const juce::String& roundId)
{
    // A round selected while still loading had no record to apply, so its settings go to the host
    // now. Rounds that arrive for other conversations, or that are no longer selected, leave the
    // host alone.
    if (auto selected = conversations->getSelected(); selected != nullptr && selected->selectedRoundId == roundId)
        settings.applySelectedRound (*selected, false);
}

void RyAssistantServer::handleAsyncUpdate()
{
    // A true result queues another update instead of looping here, which lets other messages run
    // in between. The conversation passed is null when none is selected.
    if (settings.takeHostReports (conversations->getSelected().get()))
        triggerAsyncUpdate();
}

void RyAssistantServer::sendToListeners (void (Listener::*notice)())
{
    listeners.call ([notice] (Listener& l) { (l.*notice)(); });
}
} // namespace ry
