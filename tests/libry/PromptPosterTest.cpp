/*
 * Posts prompts to a scripted service and checks the conversation, the requests sent and the
 * settings that reach the host. The parts are created and used on the message thread, while the
 * test thread waits between steps until the activity is no longer busy. Only after that wait may a
 * step read the outcome.
 */
#include "AssistantPartsFixture.h"

#include <PromptPoster.h>

using namespace rytest;

struct PromptPosterTest : AssistantParts
{
    TempFolder preferencesFolder;
    std::unique_ptr<ry::HostSettingsExchange> settings;
    std::shared_ptr<ry::ConversationList> list;
    std::unique_ptr<ry::AssistantActivity> activity;
    std::unique_ptr<ry::AssistantPreferences> preferences;
    std::shared_ptr<ry::PromptPoster> poster;

    void SetUp() override
    {
        AssistantParts::SetUp();
        onMessageThread ([this] {
            settings = std::make_unique<ry::HostSettingsExchange> (host, product, *rounds, *owner);
            list = std::make_shared<ry::ConversationList> (*api, product, *owner, *settings, *rounds,
                                                           ry::ConversationList::Notices { [] {}, [] {} });
            activity = std::make_unique<ry::AssistantActivity> ([] {});
            preferences = std::make_unique<ry::AssistantPreferences> (preferencesFolder.folder.getChildFile (".properties"));
            poster =
                std::make_shared<ry::PromptPoster> (*api, product, *owner, *rounds, *settings, *list, *activity, *preferences);
            list->openNew (false, {}, {}, false);
        });
        // The poster is built on references to the other parts, so it goes first; the list goes
        // before the settings exchange it was given.
        dropParts = [this] {
            poster.reset();
            list.reset();
            settings.reset();
            preferences.reset();
            activity.reset();
        };
    }

    std::shared_ptr<ry::ClientConversation> selected() { return list->getSelected(); }

    bool idle()
    {
        // A post returns while its request is still pending, so the test thread polls here for up
        // to 30 s; false means it was still busy.
        return eventually ([this] { return ! activity->isBusy(); }, 30000);
    }
};

TEST_F (PromptPosterTest, APostTheServiceRefusesKeepsThePromptForARetryThatSucceeds)
{
    // Only one response is scripted: the first attempt gets the 500, and the retry gets the
    // service's usual answer.
    service.script (
        "/assistant/products/fvd8/conversations",
        juce::var (juce::Array<juce::var> { makeObject ({ { "status", 500 }, { "body", R"({"message": "down"})" } }) }));

    onMessageThread ([this] {
        poster->post (selected(), "warmer please");
        EXPECT_TRUE (activity->isBusy());
        // One post at a time: a second prompt while the first is pending is ignored.
        poster->post (selected(), "brighter");
    });
    ASSERT_TRUE (idle());

    onMessageThread ([this] {
        // Idle means the request has ended, not that it was answered: the failed round stays
        // pending with its prompt, and the conversation has no id yet.
        EXPECT_TRUE (selected()->isAnswerPending());
        EXPECT_TRUE (selected()->error.isNotEmpty());
        EXPECT_TRUE (selected()->id.isEmpty());
        EXPECT_EQ (selected()->getLastRound()->prompt, "warmer please");
        poster->retryRound (selected(), selected()->getLastRound());
    });
    ASSERT_TRUE (idle());

    onMessageThread ([this] {
        EXPECT_FALSE (selected()->isAnswerPending());
        EXPECT_EQ (selected()->id, "c1");
        // Guards the back() below, which is undefined on an empty list; a failure leaves only this
        // lambda.
        ASSERT_FALSE (selected()->roundIds.empty());
        // The answer's round is the selected one, and its settings reached the host.
        EXPECT_EQ (selected()->selectedRoundId, selected()->roundIds.back());
    });
    // The refused post and its retry make two; a prompt sent for brighter could add a third.
    EXPECT_EQ (requestsTo ("/assistant/products/fvd8/conversations").size(), 2);
    EXPECT_FALSE (testHost.getApplied().empty());
}

TEST_F (PromptPosterTest, APostGoesWithTheModelsChosenWhenItWasMade)
{
    onMessageThread ([this] {
        preferences->setModelChoice (ry::AssistantPreferences::ModelStage::worker, 7);
        poster->post (selected(), "warmer please");
        // Changed after the post but before the wait, so the request body must still carry 7, not
        // 9.
        preferences->setModelChoice (ry::AssistantPreferences::ModelStage::worker, 9);
    });
    ASSERT_TRUE (idle());

    const auto posts = requestsTo ("/assistant/conversations/c1/rounds");
    ASSERT_EQ (posts.size(), 1);
    EXPECT_EQ (juce::JSON::parse (posts[0]["body"].toString())["workerModelId"], juce::var (7));
}
