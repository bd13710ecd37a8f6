/*
 * Feeds JSON texts to the fromJson decoders and checks the records they return. The first test
 * covers lenient reading: missing fields, other value types and even non-objects give defaults,
 * with a plan entry's parameters as the exception. The second covers identifiers, where a wrong
 * type or excessive length throws a juce::String instead of falling back. Both parse their input
 * afresh, so the cases do not depend on each other.
 */
#include <Records.h>

#include <gtest/gtest.h>

using namespace ry;

TEST (Records, DecodersTakeAnyJsonAndFallBackToDefaults)
{
    // The same JSON number becomes text in a User and stays a number in a Model; further down, the
    // text "17" becomes the number 17.
    const auto idOnly = juce::JSON::parse (R"({"id":42})");
    const auto user = User::fromJson (idOnly);
    EXPECT_EQ (user->id, "42");
    EXPECT_EQ (user->firstname, "");
    const auto model = Model::fromJson (idOnly);
    EXPECT_EQ (model->id, 42);
    EXPECT_EQ (model->providerId, 0);
    EXPECT_FALSE (model->parentModelId.has_value());

    const auto withParent = Model::fromJson (juce::JSON::parse (R"({"id":"17","parentModelId":3})"));
    EXPECT_EQ (withParent->id, 17);
    EXPECT_EQ (withParent->parentModelId, 3);
    // A null is not the same as a missing key: an empty optional would not equal 0, so the field
    // must hold a value here.
    EXPECT_EQ (Model::fromJson (juce::JSON::parse (R"({"parentModelId":null})"))->parentModelId, 0);

    const auto round = Round::fromJson (juce::JSON::parse (R"({"id":"r","orchestratorModelId":0,"settings":{"b":1,"a":2}})"));
    EXPECT_EQ (round->parentRoundId, "");
    EXPECT_EQ (round->orchestratorModelId, 0);
    EXPECT_FALSE (round->workerModelId.has_value());
    ASSERT_NE (round->settings.getDynamicObject(), nullptr);
    // Properties keep the order of the text, "b" before "a"; sorting them would fail here.
    EXPECT_EQ (round->settings.getDynamicObject()->getProperties().getName (0).toString(), "b");
    EXPECT_TRUE (Round::fromJson (juce::JSON::parse ("{}"))->settings.isVoid());

    const auto conversation = Conversation::fromJson (juce::JSON::parse (R"({"modifiedAt":"yesterday","roundIds":[1,"x",""]})"));
    EXPECT_EQ (conversation->modifiedAt.toMilliseconds(), 0);
    // Entries are converted one by one, and the empty one is kept, so positions in the list do not
    // shift.
    EXPECT_EQ (conversation->roundIds, (std::vector<juce::String> { "1", "x", "" }));
    EXPECT_EQ (
        Conversation::fromJson (juce::JSON::parse (R"({"modifiedAt":"2026-01-02T03:04:05Z"})"))->modifiedAt.toMilliseconds(),
        juce::Time::fromISO8601 ("2026-01-02T03:04:05Z").toMilliseconds());

    for (auto* notAnObject : { "[1,2]", "7" })
    {
        SCOPED_TRACE (notAnObject);
        const auto json = juce::JSON::parse (notAnObject);
        EXPECT_EQ (Round::fromJson (json)->id, "");
        EXPECT_FALSE (Round::fromJson (json)->orchestratorModelId.has_value());
        EXPECT_TRUE (Conversation::fromJson (json)->roundIds.empty());
    }

    const auto dataset = Dataset::fromJson (juce::JSON::parse (R"({"id":5,"user_id":"u","product_id":"p","url":null})"));
    EXPECT_EQ (dataset->id, "5");
    EXPECT_EQ (dataset->userId, "u");
    EXPECT_EQ (dataset->productId, "p");
    EXPECT_EQ (dataset->url, "");

    EXPECT_EQ (PlanEntry::fromJson (juce::JSON::parse (R"({"parameters":[]})"))->parameters.size(), 0u);
    // An empty list is accepted, but a missing one throws.
    EXPECT_THROW (PlanEntry::fromJson (juce::JSON::parse (R"({"section":"x"})")), juce::String);
}

TEST (Records, IdentifiersThatAreNoTextOrFarTooLongAreRefused)
{
    // Numbers read as their digits; anything else would put its heap address or
    // nothing meaningful into a request path.
    EXPECT_EQ (Round::fromJson (juce::JSON::parse (R"({"id":7,"parentRoundId":"p"})"))->id, "7");

    // The last case has a good id, which shows that parentRoundId is checked as well.
    for (auto* json : { R"({"id":{"a":1}})", R"({"id":[1]})", R"({"id":true})", R"({"id":"r","parentRoundId":{}})" })
    {
        SCOPED_TRACE (json);
        EXPECT_THROW (Round::fromJson (juce::JSON::parse (json)), juce::String);
    }

    // One bad entry refuses the whole conversation; it is not skipped.
    EXPECT_THROW (Conversation::fromJson (juce::JSON::parse (R"({"id":"c","roundIds":["r",{"x":1}]})")), juce::String);
    EXPECT_THROW (User::fromJson (juce::JSON::parse (R"({"id":{}})")), juce::String);

    auto longId = juce::var (new juce::DynamicObject());
    // The limit is inclusive: exactly maxIdLength characters pass, and one more throws.
    longId.getDynamicObject()->setProperty ("id", juce::String::repeatedString ("r", maxIdLength));
    EXPECT_EQ (Round::fromJson (longId)->id.length(), maxIdLength);
    longId.getDynamicObject()->setProperty ("id", juce::String::repeatedString ("r", maxIdLength + 1));
    EXPECT_THROW (Round::fromJson (longId), juce::String);
}
