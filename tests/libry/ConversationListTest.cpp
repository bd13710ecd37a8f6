/*
 * Drives a conversation list directly and checks paging, branching, opening and removal through
 * its state and its two change notices. The fixture builds the settings exchange first and the
 * list on top of it, both on the message thread. Test bodies then work on the list inside
 * onMessageThread, and what the host was given is read afterwards from testHost. The notices raise
 * two counters in the fixture, which tests compare with an earlier value or with the zero a fresh
 * fixture starts from.
 */
#include "AssistantPartsFixture.h"

#include <ConversationList.h>

using namespace rytest;

struct ConversationListTest : AssistantParts
{
    std::unique_ptr<ry::HostSettingsExchange> settings;
    std::shared_ptr<ry::ConversationList> list;
    int listChanges = 0, selectionChanges = 0;

    void SetUp() override
    {
        AssistantParts::SetUp();
        onMessageThread ([this] {
            settings = std::make_unique<ry::HostSettingsExchange> (host, product, *rounds, *owner);
            list = std::make_shared<ry::ConversationList> (
                *api, product, *owner, *settings, *rounds,
                ry::ConversationList::Notices { [this] { ++listChanges; }, [this] { ++selectionChanges; } });
        });
        // The list was constructed from *settings, so it goes first; the reverse order could leave
        // it with a dangling reference while it is destroyed.
        dropParts = [this] {
            list.reset();
            settings.reset();
        };
    }

    // Builds records as takePage receives them: page ({ "a", "b" }) gives ids a and b, named "name
    // of a" and "name of b". The branch test relies on these names.
    static std::vector<std::shared_ptr<ry::Conversation>> page (std::initializer_list<const char*> ids)
    {
        std::vector<std::shared_ptr<ry::Conversation>> records;

        for (auto* id : ids)
        {
            auto record = std::make_shared<ry::Conversation>();
            record->id = id;
            record->name = juce::String ("name of ") + id;
            records.push_back (record);
        }

        return records;
    }

    // Keeps the list's order, so one joined string such as "a b c" checks membership, order and
    // the absence of duplicates together.
    juce::StringArray listedIds()
    {
        juce::StringArray ids;

        for (auto& c : list->getAll())
            ids.add (c->id);

        return ids;
    }
};

TEST_F (ConversationListTest, PagesAppendEachConversationOnceAndTheListEndsWhenAPageBringsNoMore)
{
    struct Step
    {
        // The arrays behind ids live as long as steps because the cases are brace-initialised in
        // place; a Step copied out of this scope would be left dangling.
        std::initializer_list<const char*> ids;
        // link is the next link the page brought and followed the one that led to it; listed is
        // the whole list after the step, not just this page's share.
        const char* link;
        const char* followed;
        bool hasMore;
        const char* listed;
    };

    // One list, page after page: a repeated id stays one entry; an empty link, a link
    // back at the page itself or a page of nothing new ends the list.
    const Step steps[] = {
        { { "a", "b" }, "p2", "", true, "a b" },          { { "b", "c" }, "p3", "p2", true, "a b c" },
        { { "d" }, "p3", "p3", false, "a b c d" },        { { "e" }, "p4", "p3", true, "a b c d e" },
        { { "a", "e" }, "p5", "p4", false, "a b c d e" }, { { "f" }, "", "p5", false, "a b c d e f" },
    };

    onMessageThread ([&] {
        // In the third step the page reached through p3 names p3 again, so hasMore is false
        // although d is new. The fifth brings a and e, both listed already, and ends the list
        // despite its fresh link p5. The fourth shows that an end is not final: a later page can
        // turn hasMore on again.
        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.listed);
            const int changesBefore = listChanges;
            list->takePage (page (step.ids), step.link, step.followed);
            EXPECT_EQ (list->getListing().hasMore, step.hasMore);
            // The link is kept as given even where it ends the list, so hasMore, not the link,
            // tells whether to go on.
            EXPECT_EQ (list->getListing().nextLink, step.link);
            EXPECT_FALSE (list->getListing().fetching);
            EXPECT_EQ (listedIds().joinIntoString (" "), step.listed);
            // A page gives exactly one notice, also the fifth, which adds no conversation.
            EXPECT_EQ (listChanges, changesBefore + 1);
        }
    });
}

TEST_F (ConversationListTest, ABranchTakesTheRoundsUpToItsRoundAndIsSelectedInFront)
{
    onMessageThread ([this] {
        list->takePage (page ({ "c1" }), "", "");
        auto from = list->getAll().front();
        from->roundIds = { "r1", "r2", "r3" };

        // The named round is included: r2 is the second of three, so the branch holds r1 and r2
        // and leaves out r3.
        list->branch (from, "r2");
        ASSERT_EQ (list->getAll().size(), 2u);
        const auto branch = list->getSelected();
        EXPECT_EQ (list->getAll().front(), branch);
        EXPECT_TRUE (branch->id.isEmpty());
        EXPECT_EQ (branch->name, "name of c1 copy");
        EXPECT_EQ (branch->roundIds, (std::vector<juce::String> { "r1", "r2" }));

        // A copy of a copy keeps its name; a conversation the service does not hold yet
        // has nothing to branch from.
        branch->id = "c2";
        // With an id of its own the branch can be branched in turn. Its name already ends in "
        // copy" and does not get a second one.
        list->branch (branch, "r1");
        EXPECT_EQ (list->getSelected()->name, "name of c1 copy");
        // Taken just before the refused call, so the check does not depend on how many branches
        // came earlier.
        const auto count = list->getAll().size();
        list->branch (std::make_shared<ry::ClientConversation> (*owner, "", "local", ry::ClientConversation::UserIntent::none,
                                                                std::vector<juce::String>(),
                                                                std::vector<std::shared_ptr<ry::ClientRound>>(), juce::Time()),
                      "r1");
        EXPECT_EQ (list->getAll().size(), count);
    });
}

TEST_F (ConversationListTest, ANewConversationOpensOnTheDefaultsAndSaysWhetherTheHostChangedThem)
{
    onMessageThread ([this] {
        for (const bool modified : { true, false })
        {
            list->openNew (modified, "fresh", {}, true);
            const auto& opening = list->getSelected()->rounds.front();
            EXPECT_EQ (opening->role, ry::ClientRound::Role::system);
            EXPECT_EQ (opening->description, juce::String (ry::HostSettingsExchange::welcomeText (modified)));
            // var compares numbers by value, so a default held as the integer -1 would match as
            // well.
            EXPECT_EQ (opening->settings["truepeak"], juce::var (-1.0));
        }
    });

    const auto applied = testHost.getApplied();
    // One entry for each pass of the loop. The assertion stops the test before applied[0] is read
    // from an empty vector.
    ASSERT_EQ (applied.size(), 2u);
    EXPECT_TRUE (applied[0].isNewConversation);
    EXPECT_EQ (selectionChanges, 2);
}

TEST_F (ConversationListTest, RemovingTellsWhetherTheSelectedConversationWent)
{
    onMessageThread ([this] {
        list->takePage (page ({ "c1", "c2" }), "", "");
        // Held by pointer, not by index, because each removal shifts the entries of the list.
        const auto first = list->getAll()[0], second = list->getAll()[1];
        list->select (first, false, false);

        // The order matters: first is selected, so second has to go while that selection still
        // stands to show the false answer.
        EXPECT_FALSE (list->remove (second));
        EXPECT_TRUE (list->remove (first));
        EXPECT_TRUE (list->getAll().empty());
    });
}
