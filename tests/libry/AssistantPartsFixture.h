#pragma once

#include "AssistantTestHost.h"
#include "RyTestSupport.h"

#include <AssistantProduct.h>
#include <ClientConversation.h>
#include <HostBridge.h>
#include <RoundCache.h>

#include <functional>
#include <memory>

namespace rytest
{
/** What the conversations and rounds a part makes belong to, in place of the server:
    it counts the activity they leave, hands out the host's settings and looks rounds up
    in the cache a test gives it. Message thread. */
struct StubOwner : ry::ConversationServices
{
    StubOwner (ry::RyApi& apiToUse, ry::HostBridge& h) : ry::ConversationServices (apiToUse), host (h) {}

    void leaveActivity (void*) override { ++activityLeft; }
    juce::var getHostSettings() override { return host.getSettings(); }
    std::shared_ptr<ry::ClientRound> getRound (const juce::String& roundId, bool fetch) override
    {
        return rounds != nullptr ? rounds->getRound (roundId, fetch) : nullptr;
    }

    ry::HostBridge& host;
    ry::RoundCache* rounds = nullptr;
    int activityLeft = 0;
};

/** One part of the assistant on its own: a signed-in API object on a stand-in service,
    a test host behind a bridge, the product a server would be made for, and a round
    cache that tells `arrived` of every fetched round. The parts a test makes are made
    and dropped on the message thread. */
struct AssistantParts : ApiFixture
{
    static constexpr const char* schemaText =
        R"({"type": "object", "properties": {"truepeak": {"type": "number", "minimum": -12, "maximum": 0}, "active": {"type": "boolean"}}})";
    static constexpr const char* defaultsText = R"({"truepeak": -1.0, "active": true})";

    TestHost testHost;
    ry::HostBridge host { &testHost, TestHost::freeText };
    ry::AssistantProduct product;
    std::unique_ptr<StubOwner> owner;
    std::shared_ptr<ry::RoundCache> rounds;
    juce::StringArray arrived;

    void SetUp() override
    {
        ApiFixture::SetUp();
        testHost.setSettingsText (defaultsText);
        product.productId = "fvd8";
        product.datasetOwnerUserId = "alice";
        product.schema = juce::JSON::parse (schemaText);
        product.schemaHash = "hash";
        product.systemMessage = "You set up a limiter.";
        product.defaultSettings = juce::JSON::parse (defaultsText);
        createApi();
        onMessageThread ([this] {
            owner = std::make_unique<StubOwner> (*api, host);
            rounds = std::make_shared<ry::RoundCache> (*api, *owner, [this] (const juce::String& id) { arrived.add (id); });
            owner->rounds = rounds.get();
        });
    }

    void TearDown() override
    {
        onMessageThread ([this] {
            dropParts();
            rounds.reset();
            owner.reset();
        });
        ApiFixture::TearDown();
    }

    /** Drops what the test made before the cache and the owner go; message thread. */
    std::function<void()> dropParts = [] {};

    /** A conversation the service holds with these round ids (none local). */
    std::shared_ptr<ry::ClientConversation> serviceConversation (const juce::String& id, const juce::String& name,
                                                                 std::vector<juce::String> roundIds)
    {
        return std::make_shared<ry::ClientConversation> (*owner, id, name, ry::ClientConversation::UserIntent::none, roundIds,
                                                         std::vector<std::shared_ptr<ry::ClientRound>>(), juce::Time());
    }

    /** A service record of a round, as a script entry's body. */
    static juce::String roundRecord (const juce::String& id, const juce::String& settingsJson)
    {
        return R"({"id": ")" + id + R"(", "parentRoundId": "p", "role": "assistant", "prompt": "warmer", "settings": )"
               + settingsJson + R"(, "description": "done"})";
    }
};
} // namespace rytest
