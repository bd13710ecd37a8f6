#pragma once

#include "ClientRound.h"

#include <ObjectCache.h>
#include <RyApi.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace ry
{
/** Every round of the service this side has seen, by id: the rounds the service
    returned and loading rounds whose records are on their way. A round is fetched at
    most once at a time; one whose fetch failed is fetched again when asked for with
    fetch. Always held by std::shared_ptr; its requests hold only weak references.
    Message thread. */
class RoundCache : public std::enable_shared_from_this<RoundCache>
{
public:
    /** `owner` is what the rounds it makes belong to; `roundArrived` hears of every
        fetched round once it has taken its record. */
    RoundCache (RyApi& api, ConversationServices& owner, std::function<void (const juce::String& roundId)> roundArrived);

    /** The cached round of that id, else a loading round in its place; with fetch, a
        loading round or one that failed to arrive is fetched (unless on its way). */
    std::shared_ptr<ClientRound> getRound (const juce::String& roundId, bool fetch);

    /** Keeps a round the service returned, in place of any round of its id. */
    void store (std::shared_ptr<ClientRound> round);

    /** True for a round of the service (stored, loading or fetched): a round that is
        not came from this side. */
    bool contains (const juce::String& roundId) const { return roundsById.count (roundId) > 0; }

private:
    void fetch (std::shared_ptr<ClientRound> round);

    RyApi& api;
    ConversationServices& owner;
    std::function<void (const juce::String&)> roundArrived;
    std::unordered_map<juce::String, std::shared_ptr<ClientRound>, StringHash> roundsById;
    std::unordered_set<juce::String, StringHash> roundsBeingFetched;
    std::unordered_set<juce::String, StringHash> roundsFailedToFetch;

    JUCE_DECLARE_NON_COPYABLE (RoundCache)
};
} // namespace ry
