/*
 * Keeps one ClientRound per id and fills it in when its record arrives. getRound() answers at
 * once, if need be with a loading round, and fetch() later completes that same object, so holders
 * need not ask again. The two id sets track requests under way and failed ones, and decide whether
 * another request is sent.
 */
#include "RoundCache.h"

namespace ry
{
RoundCache::RoundCache (RyApi& a, ConversationServices& roundOwner, std::function<void (const juce::String&)> arrived)
    : api (a), owner (roundOwner), roundArrived (std::move (arrived))
{
}

std::shared_ptr<ClientRound> RoundCache::getRound (const juce::String& roundId, bool shouldFetch)
{
    if (auto it = roundsById.find (roundId); it != roundsById.end())
    {
        auto round = it->second;

        // A request already under way blocks a second one. Otherwise a round is fetched while its
        // role is unknown or its id is marked as failed.
        if (shouldFetch && roundsBeingFetched.count (roundId) == 0
            && (round->role == ClientRound::Role::unknown || roundsFailedToFetch.count (roundId) > 0))
            fetch (round);

        return round;
    }

    auto loading = std::make_shared<ClientRound> (owner, roundId, juce::String(), ClientRound::Role::unknown, juce::String(),
                                                  juce::var(), "loading", ClientRound::ModelInfo(), std::nullopt);
    // Cached before the fetch, so a second call for this id gets the same object.
    roundsById[roundId] = loading;

    if (shouldFetch)
        fetch (loading);

    return loading;
}

void RoundCache::store (std::shared_ptr<ClientRound> round)
{
    // Holders of a replaced round keep the old object; only later lookups see the new one.
    roundsById[round->id] = round;
}

void RoundCache::fetch (std::shared_ptr<ClientRound> round)
{
    roundsFailedToFetch.erase (round->id);
    roundsBeingFetched.insert (round->id);

    std::weak_ptr<RoundCache> weakCache = weak_from_this();
    std::weak_ptr<ClientRound> weakRound = round;
    const auto roundId = round->id;

    api.getRound (
        roundId,
        [weakCache, weakRound, roundId] (std::shared_ptr<Round> record) {
            auto cache = weakCache.lock();

            if (auto r = weakRound.lock())
                r->takeRecord (*record, modelInfoFromApiRound (r->assistantServer.getApi(), *record));

            if (cache != nullptr)
            {
                // The id is released before the notice, so the listener finds the fetch finished
                // and the record taken.
                cache->roundsBeingFetched.erase (roundId);
                cache->roundArrived (roundId);
            }
        },
        [weakCache, roundId] (std::optional<int>, std::optional<int>, const juce::String&) {
            if (auto cache = weakCache.lock())
            {
                cache->roundsBeingFetched.erase (roundId);
                cache->roundsFailedToFetch.insert (roundId);
            }
        });
}
} // namespace ry
