#include "RyAssistantServer.h"

#include "CanonicalSchema.h"
#include "MarshalToMessageThread.h"
#include "SettingsFilter.h"

#include <RAIIJuceGUI.h>

#include <iterator>

namespace ry
{
const juce::String RyAssistantServer::WelcomeText = "Hi. I'm R.Y. Please describe the sound you'd like to hear...";
const juce::String RyAssistantServer::WelcomeTextModify =
    "Hi. I'm R.Y. Please describe how you would like me to change the sound...";

namespace
{
juce::var parseHostJson (const char* text)
{
    juce::var parsed;
    return juce::JSON::parse (hostText (text), parsed).wasOk() ? parsed : juce::var();
}

/** `text` with every control character written as an escape, so that what a service
    names can neither break a log line nor reach a terminal as a command. */
juce::String withControlCharactersEscaped (const juce::String& text)
{
    juce::MemoryOutputStream out;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            out << "\\u" << juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 4);
        else
            out << juce::String::charToString (c);
    }

    return out.toString();
}

/** One log line for all that one proposal lost: a service that sends thousands of
    unknown keys gets one line, not thousands. */
juce::String droppedSettingsLine (const juce::StringArray& dropped)
{
    constexpr int namedAtMost = 10;
    juce::StringArray named;

    for (int i = 0; i < juce::jmin (dropped.size(), namedAtMost); ++i)
        named.add (withControlCharactersEscaped (dropped[i].substring (0, 200)));

    auto line = "R.Y. assistant: " + juce::String (dropped.size()) + " proposed setting"
                + (dropped.size() == 1 ? " was" : "s were") + " not applied (" + named.joinIntoString ("; ");

    if (dropped.size() > namedAtMost)
        line << "; and " << (dropped.size() - namedAtMost) << " more";

    return line + ")";
}

juce::PropertiesFile::Options propertiesOptions()
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.ignoreCaseOfKeyNames = false;
    return options;
}
} // namespace

RyAssistantServer::RyAssistantServer (RyApi& a, const char* product, const char* datasetOwner, const char* schemaJson,
                                      const char* system, const char* defaultSettingsJson, void (*freeString) (void*),
                                      AssistantClient* client, AssistantViewFactory factory)
    : ConversationServices (a), apiOwner (a.shared_from_this()), productId (hostText (product)),
      datasetOwnerUserId (hostText (datasetOwner)), schema (parseHostJson (schemaJson)), schemaHash (schemaHashOf (schema)),
      systemMessage (hostText (system)), host (client, freeString), defaultSettings (parseHostJson (defaultSettingsJson)),
      datasetBuilder (
          *this, [this] { return host.getSettings(); }, [this] { return host.getPresets(); },
          [this] (const juce::String& presetId) { host.loadPreset (presetId); }),
      viewFactory (std::move (factory)),
      // Beside the session file: the library's data folder, or a test's own.
      properties (a.getAuth()->getSessionFile().getSiblingFile (".properties"), propertiesOptions())
{
    lastSessionState = api.getAuth()->getSessionState();
    lastSessionUserId = api.getAuth()->getCurrentUserId();
}

RyAssistantServer::~RyAssistantServer()
{
    cancelPendingUpdate();
    userRetry.stopTimer();

    // The window and its pages first: they unregister from everything below.
    view.reset();

    if (auto auth = api.getAuth())
        auth->removeListener (this);

    listeners.clear();
    activity.clear();

    if (selectedConversation != nullptr)
        selectedConversation->removeListener (this);
}

std::shared_ptr<RyAssistantServer> RyAssistantServer::create (RyApi& a, const char* product, const char* datasetOwner,
                                                              const char* schemaJson, const char* system,
                                                              const char* defaultSettingsJson, void (*freeString) (void*),
                                                              AssistantClient* client, AssistantViewFactory viewFactory)
{
    auto server = std::make_shared<RyAssistantServer> (a, product, datasetOwner, schemaJson, system, defaultSettingsJson,
                                                       freeString, client, std::move (viewFactory));
    server->self = server;
    server->startNewConversation (true, {}, {}, true);

    // Read before anything runs on the message thread, which reads these from then on.
    server->readProperties();

    // The sign-in state and every request belong to the message thread.
    marshalToMessageThread (*server, "register", [s = server.get()] {
        s->api.getAuth()->addListener (s);

        if (s->api.getAuth()->getSessionState() == Auth::SessionState::signedIn)
        {
            s->fetchUser();
            s->fetchModels();
            s->fetchMoreConversations();
        }
    });

    return server;
}

void RyAssistantServer::readProperties()
{
    const auto level = properties.getValue ("last_saved_verbosity_level");
    verbosity = level == "Verbosity_Low" ? Verbosity::low : level == "Verbosity_Medium" ? Verbosity::medium : Verbosity::high;

    auto readChoice = [this] (const char* key, std::optional<int>& choice) {
        if (! properties.containsKey (key))
            return;

        const auto value = properties.getIntValue (key);
        choice = value == -1 ? std::nullopt : std::optional<int> (value);
    };

    readChoice ("orchestrator_model_id", orchestratorModelId);
    readChoice ("worker_model_id", workerModelId);
    readChoice ("description_model_id", descriptionModelId);
    animationEnabled = properties.getValue ("background_animation_disabled") != "true";
}

namespace
{
const char* const verbosityPropertyNames[] = { "Verbosity_Low", "Verbosity_Medium", "Verbosity_High" };
} // namespace

bool RyAssistantServer::shouldRunTutorial() const
{
    return properties.getValue ("should_run_tutorial") != "false";
}

void RyAssistantServer::markTutorialShown()
{
    properties.setValue ("should_run_tutorial", "false");
}

void RyAssistantServer::setVerbosity (Verbosity newVerbosity)
{
    const auto index = (int) newVerbosity;

    if (index < 0 || index >= (int) std::size (verbosityPropertyNames))
        return;

    verbosity = newVerbosity;
    properties.setValue ("last_saved_verbosity_level", verbosityPropertyNames[index]);
}

void RyAssistantServer::setModelChoice (ModelStage stage, std::optional<int> modelId)
{
    // -1 stands for "the service's choice" in the stored file.
    const auto stored = modelId.value_or (-1);

    switch (stage)
    {
    case ModelStage::orchestrator:
        orchestratorModelId = modelId;
        properties.setValue ("orchestrator_model_id", stored);
        break;
    case ModelStage::worker:
        workerModelId = modelId;
        properties.setValue ("worker_model_id", stored);
        break;
    case ModelStage::description:
        descriptionModelId = modelId;
        properties.setValue ("description_model_id", stored);
        break;
    }
}

void RyAssistantServer::setAnimationEnabled (bool enabled)
{
    animationEnabled = enabled;
    properties.setValue ("background_animation_disabled", enabled ? "" : "true");
    // The animation runs while the server is busy: its views redraw on activity.
    sendActivityChanged();
}

void RyAssistantServer::releaseFromHost()
{
    host.detach();
    auto reference = std::move (self);

    if (reference == nullptr)
        return;

    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        reference.reset();
        return;
    }

    // The server goes on the message thread, where its parts live. Waiting for that lets
    // a host that releases the API object next (and may then unload the library) find
    // the library idle.
    auto holder = std::make_shared<std::shared_ptr<RyAssistantServer>> (std::move (reference));
    RAIIJuceGUI::callOnMessageThreadAndWait ([holder] { holder->reset(); }, 15000);
}

void RyAssistantServer::startNewConversation (const char* name)
{
    try
    {
        auto settings = host.getSettings();
        const auto conversationName = hostText (name);
        marshalToMessageThread (*this, "startNewConversation", [this, conversationName, settings] {
            startNewConversation (false, conversationName, settings, false);
        });
    }
    catch (...)
    {
    }
}

void RyAssistantServer::settingsChanged (const char* change)
{
    if (change == nullptr || applyingSettings.load())
        return;

    settingsRing.push (change);

    try
    {
        triggerAsyncUpdate();
    }
    catch (...)
    {
    }
}

bool RyAssistantServer::isVisible() const
{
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

            visible.store (shouldBeVisible, std::memory_order_release);
            host.visibilityChanged();
            listeners.call ([] (Listener& l) { l.assistantVisibilityChanged(); });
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

void RyAssistantServer::sendUserChanged()
{
    listeners.call ([] (Listener& l) { l.assistantUserChanged(); });
}
void RyAssistantServer::sendErrorChanged()
{
    listeners.call ([] (Listener& l) { l.assistantErrorChanged(); });
}
void RyAssistantServer::sendConversationsChanged()
{
    listeners.call ([] (Listener& l) { l.assistantConversationsChanged(); });
}
void RyAssistantServer::sendActivityChanged()
{
    listeners.call ([] (Listener& l) { l.assistantActivityChanged(); });
}

void RyAssistantServer::enterActivity (void* object)
{
    if (activity.insert (object).second)
        sendActivityChanged();
}

void RyAssistantServer::leaveActivity (void* object)
{
    if (activity.erase (object) > 0)
        sendActivityChanged();
}

void RyAssistantServer::authSessionChanged()
{
    const auto state = api.getAuth()->getSessionState();
    const auto userId = api.getAuth()->getCurrentUserId();

    if (state == lastSessionState && userId == lastSessionUserId)
        return;

    user = nullptr;
    sendUserChanged();

    if (state == Auth::SessionState::signedIn)
    {
        fetchUser();
        fetchModels();
    }

    lastSessionState = state;
    lastSessionUserId = userId;
}

void RyAssistantServer::handleAsyncUpdate()
{
    settingsChangedExternally();
}

void RyAssistantServer::conversationSelectedRoundChanged (ClientConversation& conversation)
{
    if (selectedConversation.get() == &conversation)
        loadSelectedRoundSettings (conversation, false);
}

void RyAssistantServer::setHostSettings (const juce::var& settings, bool isNewConversation, bool fromHost)
{
    if (fromHost)
    {
        host.setSettings (settings, isNewConversation);
        return;
    }

    juce::StringArray dropped;
    const auto admitted = filterSettingsBySchema (settings, schema, dropped);

    if (! dropped.isEmpty())
        juce::Logger::writeToLog (droppedSettingsLine (dropped));

    host.setSettings (admitted, isNewConversation);
}

void RyAssistantServer::uploadDataset (const juce::String& name, const juce::String& description, const juce::var& examples,
                                       std::function<void (std::shared_ptr<Dataset>)> onSuccess, ErrorCallback onError)
{
    api.uploadDataset (productId, name, description, schema, schemaHash, examples, std::move (onSuccess), std::move (onError));
}
} // namespace ry
