/*
 * Checks the traffic of settings between the host and a conversation in both directions: what a
 * selected round sends to the host, and how the host's reports become a round. Going out,
 * applySelectedRound filters by the round's origin, and testHost records the JSON it was given.
 * Coming in, hostReported holds each change until takeHostReports moves the waiting ones into the
 * conversation. The exchange is created, used and released on the message thread.
 */
#include "AssistantPartsFixture.h"

#include <HostSettingsExchange.h>

using namespace rytest;

namespace
{
// Ends in a newline so that the first report starts a line of its own; the gathered text itself
// ends without one.
const juce::String heading = "*user modifications:*\n";

/** Same names with equal values (a whole number equals its double). */
bool sameObject (const juce::var& a, const juce::var& b)
{
    auto* x = a.getDynamicObject();
    auto* y = b.getDynamicObject();

    // Anything that is not an object yields a null pointer, so a void value, as when nothing was
    // applied, counts as different. Names within an object are unique, so equal sizes and a check
    // in one direction are enough: y cannot hold a name that x lacks.
    if (x == nullptr || y == nullptr || x->getProperties().size() != y->getProperties().size())
        return false;

    for (const auto& property : x->getProperties())
        if (! y->hasProperty (property.name) || y->getProperty (property.name) != property.value)
            return false;

    return true;
}
} // namespace

struct HostSettingsExchangeTest : AssistantParts
{
    std::unique_ptr<ry::HostSettingsExchange> exchange;

    void SetUp() override
    {
        AssistantParts::SetUp();
        onMessageThread ([this] { exchange = std::make_unique<ry::HostSettingsExchange> (host, product, *rounds, *owner); });
        dropParts = [this] { exchange.reset(); };
    }

    /** The settings the host was last given, as parsed JSON; void when none. */
    juce::var lastApplied()
    {
        const auto applied = testHost.getApplied();
        // Parsing lets the tests compare values, independent of spacing and property order in the
        // recorded text.
        return applied.empty() ? juce::var() : juce::JSON::parse (applied.back().json);
    }
};

TEST_F (HostSettingsExchangeTest, ASelectedRoundsSettingsReachTheHostAsItsOriginAllows)
{
    struct Case
    {
        const char* name;
        // Decides how the round is made: stored under a service id and named by the conversation,
        // or built locally and carried by it.
        bool fromService;
        const char* settingsJson; // null: the round has none
        const char* expectedJson; // null: the host is given nothing
    };

    const Case cases[] = {
        // What this host reported is its own: it goes back as it was.
        { "local round", false, R"({"truepeak": -2, "secret": 1})", R"({"truepeak": -2, "secret": 1})" },
        // A service's proposal is reduced to what the schema admits.
        { "service round", true, R"({"truepeak": -2, "secret": 1})", R"({"truepeak": -2})" },
        // Settings that are no object fall back to the defaults.
        { "array settings", true, R"([1, 2])", defaultsText },
        { "no settings", true, nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // testHost keeps what earlier cases applied. The case without settings therefore compares
        // counts; lastApplied() would still show the defaults from the case before it.
        const auto appliedBefore = testHost.getApplied().size();

        onMessageThread ([&] {
            // A void value means no settings and nothing is applied, whereas an array is a value
            // of the wrong kind and brings the defaults.
            const auto settings = c.settingsJson != nullptr ? juce::JSON::parse (c.settingsJson) : juce::var();
            std::shared_ptr<ry::ClientConversation> conversation;

            if (c.fromService)
            {
                // The round is stored before a conversation refers to it by id. The case name in
                // the id keeps the rounds of different cases apart.
                rounds->store (std::make_shared<ry::ClientRound> (*owner, "s-" + juce::String (c.name), "",
                                                                  ry::ClientRound::Role::assistant, "", settings, "",
                                                                  ry::ClientRound::ModelInfo(), std::nullopt));
                conversation = serviceConversation ("c1", "n", { "s-" + juce::String (c.name) });
            }
            else
            {
                // A local round is not looked up by id: the conversation gets an empty id list and
                // holds the round object itself.
                auto local = ry::ClientRound::local (*owner, ry::ClientRound::Role::user, "", settings, "");
                conversation = std::make_shared<ry::ClientConversation> (
                    *owner, "", "n", ry::ClientConversation::UserIntent::none, std::vector<juce::String>(),
                    std::vector<std::shared_ptr<ry::ClientRound>> { local }, juce::Time());
            }

            exchange->applySelectedRound (*conversation, false);
        });

        if (c.expectedJson == nullptr)
            EXPECT_EQ (testHost.getApplied().size(), appliedBefore);
        else
            EXPECT_TRUE (sameObject (lastApplied(), juce::JSON::parse (c.expectedJson))) << juce::JSON::toString (lastApplied());
    }
}

TEST_F (HostSettingsExchangeTest, HostReportsGatherInOneUserModificationsRoundAfterAServiceRound)
{
    std::shared_ptr<ry::ClientConversation> conversation;

    onMessageThread ([&] {
        conversation = serviceConversation ("c1", "n", { "s1" });
        EXPECT_TRUE (exchange->hostReported ("truepeak -1 -> -2"));
        EXPECT_TRUE (exchange->hostReported ("active on -> off"));
        // A repeat is accepted like any other report, but it leaves no second line in the round's
        // text. The null report is the one answered with false.
        EXPECT_TRUE (exchange->hostReported ("truepeak -1 -> -2"));
        EXPECT_FALSE (exchange->hostReported (nullptr));
        EXPECT_FALSE (exchange->takeHostReports (conversation.get()));

        // s1 is known to the conversation by id and does not count among rounds, so the round that
        // gathers the reports is the first one there.
        ASSERT_EQ (conversation->rounds.size(), 1u);
        // A reference into the vector, used again after the second take. The size assertion there
        // comes first, because an appended round could move the elements and leave the reference
        // dangling.
        const auto& round = conversation->rounds.front();
        EXPECT_EQ (round->role, ry::ClientRound::Role::user);
        EXPECT_EQ (round->description, heading + "truepeak -1 -> -2\nactive on -> off");
        EXPECT_EQ (conversation->selectedRoundId, round->id);

        // Later reports join the same round, each change once.
        exchange->hostReported ("active on -> off");
        // The "active" change just reported is already in the round and adds nothing, while this
        // one is new. Repeats are thus dropped against the round's text, not just among the
        // waiting reports.
        exchange->hostReported ("mode soft -> hard");
        exchange->takeHostReports (conversation.get());
        ASSERT_EQ (conversation->rounds.size(), 1u);
        EXPECT_EQ (round->description, heading + "truepeak -1 -> -2\nactive on -> off\nmode soft -> hard");
        EXPECT_TRUE (exchange->isModified());
        // Taking the reports clears them from the waiting list, so a further take would not add
        // them again.
        EXPECT_EQ (exchange->numUnreadReports(), 0u);
    });
}

TEST_F (HostSettingsExchangeTest, TheOpeningRoundSaysWhetherTheHostsSettingsAreModified)
{
    onMessageThread ([this] {
        // The test keeps its own pointer because the description is rewritten in place on this
        // very round.
        auto opening = ry::ClientRound::local (*owner, ry::ClientRound::Role::system, "", juce::var(), "");
        ry::ClientConversation conversation (*owner, "", "n", ry::ClientConversation::UserIntent::none, {}, { opening },
                                             juce::Time());

        // The first pass fills a description that starts out empty; the other two change it in
        // each direction.
        for (const bool modified : { false, true, false })
        {
            exchange->markModified (modified, &conversation);
            EXPECT_EQ (exchange->isModified(), modified);
            EXPECT_EQ (opening->description, juce::String (ry::HostSettingsExchange::welcomeText (modified)));
        }

        // Were the two texts equal, the loop above would pass even if the flag had no effect on
        // the description.
        EXPECT_NE (juce::String (ry::HostSettingsExchange::welcomeText (false)),
                   juce::String (ry::HostSettingsExchange::welcomeText (true)));

        // Reports without a selected conversation still mark the settings modified.
        exchange->markModified (false, nullptr);
        exchange->hostReported ("active on -> off");
        exchange->takeHostReports (nullptr);
        EXPECT_TRUE (exchange->isModified());
    });
}
