#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ry
{
class ClientRound;
class RyApi;

/** What a conversation and its rounds need of the assistant server that owns them: the
    account client their requests go through, the activity set behind the window's busy
    state, the host's current settings and the round cache. The server implements it;
    conversations and rounds see nothing else of it, so they need none of its headers.
    Message thread. */
class ConversationServices
{
public:
    virtual ~ConversationServices() = default;

    explicit ConversationServices (RyApi& apiToUse) : api (apiToUse) {}

    /** Adds or removes a model object with a request in flight. */
    virtual void enterActivity (void* object) = 0;
    virtual void leaveActivity (void* object) = 0;

    /** The host's settings as they are now. */
    virtual juce::var getHostSettings() = 0;

    /** The cached round of that id; with fetch, a loading round is made and fetched when
        none is cached. */
    virtual std::shared_ptr<ClientRound> getRound (const juce::String& roundId, bool fetch) = 0;
    virtual void storeRound (std::shared_ptr<ClientRound> round) = 0;

    /** The account client that conversations and rounds send their requests through. */
    RyApi& getApi() const noexcept { return api; }

protected:
    RyApi& api;
};
} // namespace ry
