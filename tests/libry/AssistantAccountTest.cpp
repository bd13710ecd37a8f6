/*
 * Drives the part that keeps the signed-in user and its error text, and counts the notices it
 * gives. The account lives on the message thread, while the test thread polls its state and the
 * recorded requests. A test calls createApi() first, then make(), then start() on the message
 * thread.
 */
#include "AssistantPartsFixture.h"

#include <AssistantAccount.h>

using namespace rytest;

struct AssistantAccountTest : ApiFixture
{
    std::shared_ptr<ry::AssistantAccount> account;
    // Raised on the message thread and polled from the test thread, hence atomic.
    std::atomic<int> userChanges { 0 }, errorChanges { 0 };

    void make()
    {
        onMessageThread ([this] {
            account = std::make_shared<ry::AssistantAccount> (
                *api, "fvd8", ry::AssistantAccount::Notices { [this] { ++userChanges; }, [this] { ++errorChanges; } });
        });
    }

    // The account was given a reference to the API object, so it goes before the base fixture
    // takes that down.
    void TearDown() override
    {
        onMessageThread ([this] { account.reset(); });
        ApiFixture::TearDown();
    }
};

TEST_F (AssistantAccountTest, AFailedAccountRequestShowsItsErrorUntilClearedAndIsAskedAgain)
{
    // One scripted failure: the second request gets the usual answer, which makes the total of two
    // exact.
    service.script ("/account/me", juce::var (juce::Array<juce::var> {
                                       makeObject ({ { "status", 503 }, { "body", R"({"message": "try later"})" } }) }));
    createApi();
    make();

    // start() reports whether there is a session, not whether the request worked, so it is true
    // even here.
    bool signedIn = false;
    onMessageThread ([&] { signedIn = account->start(); });
    EXPECT_TRUE (signedIn);

    ASSERT_TRUE (eventually ([this] { return errorChanges.load() > 0; }, 20000));
    onMessageThread ([this] { EXPECT_TRUE (account->getErrorText().isNotEmpty()); });

    // Asked again a second later: the account arrives.
    ASSERT_TRUE (eventually ([this] { return account->getUser() != nullptr; }, 20000));
    EXPECT_EQ (requestsTo ("/account/me").size(), 2);
    EXPECT_EQ (requestsTo ("/assistant/models?productId=fvd8").size(), 1);

    onMessageThread ([this] {
        // The notice comes before clearError() returns, so the count can be compared within the
        // same task.
        const int before = errorChanges.load();
        account->clearError();
        EXPECT_TRUE (account->getErrorText().isEmpty());
        EXPECT_EQ (errorChanges.load(), before + 1);
    });
}

TEST_F (AssistantAccountTest, ASessionThatEndsDropsTheUserAndAskedForNothingWhileSignedOut)
{
    createApi();
    make();
    onMessageThread ([this] { account->start(); });
    ASSERT_TRUE (eventually ([this] { return account->getUser() != nullptr; }, 20000));

    const int changes = userChanges.load();
    onMessageThread ([this] { api->getAuth()->signOut (false); });
    ASSERT_TRUE (eventually ([this] { return account->getUser() == nullptr; }, 5000));
    EXPECT_GT (userChanges.load(), changes);
    EXPECT_EQ (requestsTo ("/account/me").size(), 1);
}

TEST_F (AssistantAccountTest, SignedOutItStartsWithoutAskingTheService)
{
    createApi (false);
    make();

    bool signedIn = true;
    onMessageThread ([&] { signedIn = account->start(); });
    EXPECT_FALSE (signedIn);
    // An absence proves something only once requests already sent would have arrived.
    waitForRequestsSoFar (*api);
    EXPECT_TRUE (requestsTo ("/account/me").isEmpty());
    EXPECT_TRUE (requestsTo ("/assistant/models").isEmpty());
}
