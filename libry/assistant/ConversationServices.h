#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ry
{
class ClientRound;
class RyApi;

/** What a conversation and its rounds need of the assistant server that owns them: to
    leave the activity set behind the window's busy state when they go with a request in
    flight, the host's current settings for a selected local round, the round cache, and
    the account client whose model cache names a round's models. The server takes every
    step of a post and of a description request itself, so nothing here starts one. The
    server implements it; conversations and rounds see nothing else of it, so they need
    none of its headers. Message thread. */
class ConversationServices
{
public:
    virtual ~ConversationServices() = default;

    explicit ConversationServices (RyApi& apiToUse) : api (apiToUse) {}

    /** Removes a model object from the activity set, when it is in it. */
    virtual void leaveActivity (void* object) = 0;

    /** The host's settings as they are now. */
    virtual juce::var getHostSettings() = 0;

    /** The cached round of that id; with fetch, a loading round is made and fetched when
        none is cached. */
    virtual std::shared_ptr<ClientRound> getRound (const juce::String& roundId, bool fetch) = 0;

    /** The account client, whose model cache names the models of a round. */
    RyApi& getApi() const noexcept { return api; }

protected:
    RyApi& api;
};
} // namespace ry
