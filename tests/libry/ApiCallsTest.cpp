/*
 * Runs the API object's calls against a test service and checks both ends of each: the request the
 * service recorded (target, method, headers, body) and the value or error the callbacks delivered.
 * The calls start on the message thread, the callbacks write into a shared CallResult, and the
 * test thread reads it after wait() has returned. requestsTo picks recorded requests by the start
 * of their target as sent, so URL encoding is checked in its wire form. Answers that differ from
 * the service's usual ones are scripted for a target before the call that is to receive them.
 */
#include "RyTestSupport.h"

#include <RyAssistantServer.h>

using namespace rytest;

// The API object exists before a test body begins, so scripts set in a test apply to the calls
// that follow them and not to the making of the object.
struct ApiCalls : ApiFixture
{
    void SetUp() override
    {
        ApiFixture::SetUp();
        createApi();
    }

    /** The body of the last request with a body whose target starts with `prefix`. */
    juce::var lastBodyTo (const juce::String& prefix)
    {
        // Stays void when no request matched or none carried a body; keysOf then gives an empty
        // list and the comparison fails with a readable message.
        juce::var body;

        // Requests without a body are passed over because one prefix can cover several methods:
        // "/assistant/products/fvd8/conversations" matches the listing with its query as well as
        // the creation, and only the creation has a body to parse.
        for (auto& r : requestsTo (prefix))
            if (r["body"].toString().isNotEmpty())
                body = juce::JSON::parse (r["body"].toString());

        return body;
    }

    // Gives the property names in the order the object holds them. JUCE keeps the order of
    // insertion, and comparing two StringArrays respects order, so these checks pin the order of
    // the keys in the sent text as well as their names. A var that is no object gives an empty
    // array.
    static juce::StringArray keysOf (const juce::var& object)
    {
        juce::StringArray keys;

        if (auto* o = object.getDynamicObject())
            for (auto& p : o->getProperties())
                keys.add (p.name.toString());

        return keys;
    }
};

// Starts three calls together, then checks their targets, their decoded results and what they left
// in the caches.
TEST_F (ApiCalls, AccountAndModelCallsDecodeAndFillTheCaches)
{
    // The callbacks hold the results by shared_ptr copy. A callback that comes after a failed
    // ASSERT has ended the test still writes to a living object.
    auto user = std::make_shared<CallResult>();
    auto models = std::make_shared<CallResult>();
    auto model = std::make_shared<CallResult>();

    onMessageThread ([&] {
        api->getUser (
            "a/b c",
            [user] (std::shared_ptr<ry::User> u) {
                user->value = u->id;
                user->markSuccess();
            },
            user->onError());
        // Sent raw, the "&" would end the productId value and "x=1" would arrive as a parameter of
        // its own; the target checked below has "fvd8%26x%3D1" instead.
        api->listModels (
            "fvd8&x=1",
            [models] (std::vector<std::shared_ptr<ry::Model>> list, int o, int w, int d) {
                // Packs the list size and the three numbers into one text, so a single comparison
                // covers them: "2 1 2 1" is two models, then o = 1, w = 2 and d = 1.
                models->value =
                    juce::String (list.size()) + " " + juce::String (o) + " " + juce::String (w) + " " + juce::String (d);
                models->markSuccess();
            },
            models->onError());
        // A negative id is passed through unchanged, into the path as "-3" and into the cache as a
        // key.
        api->getModel (
            -3,
            [model] (std::shared_ptr<ry::Model> m) {
                model->value = m->id;
                model->markSuccess();
            },
            model->onError());
    });

    // wait() says that a call has ended, with success or with an error; whether it succeeded is a
    // separate question, asked on the next line.
    ASSERT_TRUE (user->wait() && models->wait() && model->wait());
    ASSERT_TRUE (user->succeeded && models->succeeded && model->succeeded);

    // Identifiers cannot add path segments or query parameters.
    EXPECT_EQ (requestsTo ("/account/me/users/")[0]["target"].toString(), "/account/me/users/a%2Fb%20c");
    EXPECT_EQ (user->value.toString(), "a/b c");
    EXPECT_EQ (requestsTo ("/assistant/models?")[0]["target"].toString(), "/assistant/models?productId=fvd8%26x%3D1");
    EXPECT_EQ (models->value.toString(), "2 1 2 1");
    EXPECT_EQ (requestsTo ("/assistant/models/")[0]["target"].toString(), "/assistant/models/-3");
    EXPECT_EQ (static_cast<int> (model->value), -3);

    // The caches are read on the message thread, where the callbacks ran. Model 2 came in with the
    // listing and model -3 with its own request, so both calls fill the same cache; 7 was in
    // neither answer and gives null.
    onMessageThread ([&] {
        EXPECT_EQ (api->getUserCache()->getEntry ("a/b c").first->id, "a/b c");
        // Guards the dereference on the next line. Inside a lambda a failed ASSERT leaves the
        // lambda, not the test.
        ASSERT_NE (api->getModelCache()->getCachedObject (2), nullptr);
        EXPECT_EQ (api->getModelCache()->getCachedObject (2)->parentModelId, 1);
        EXPECT_NE (api->getModelCache()->getCachedObject (-3), nullptr);
        EXPECT_EQ (api->getModelCache()->getCachedObject (7), nullptr);
    });
}

// Puts a user into the cache with a good answer, lets a second fetch of the same user fail, and
// expects the first entry to be there still.
TEST_F (ApiCalls, AFailedFetchLeavesTheCacheAsItWas)
{
    auto first = std::make_shared<CallResult>();
    onMessageThread ([&] {
        api->getUser (
            "u1", [first] (std::shared_ptr<ry::User>) { first->markSuccess(); }, first->onError());
    });
    ASSERT_TRUE (first->wait() && first->succeeded);

    // Scripted after the first call has finished, so that call gets the service's usual answer and
    // the 404 goes to the fetch below.
    service.script ("/account/me/users/u1", juce::JSON::parse (R"([{"status":404,"body":"{\"message\":\"no such user\"}"}])"));
    auto fetched = std::make_shared<CallResult>();
    onMessageThread ([&] {
        // The failure callback of fetchObject takes no arguments, so it signals the result by
        // hand. Without that signal wait() would run into its timeout; succeeded stays false
        // because markSuccess was not called.
        api->getUserCache()->fetchObject (
            "u1", [fetched] (std::shared_ptr<ry::User>) { fetched->markSuccess(); }, [fetched] { fetched->done.signal(); });
    });
    ASSERT_TRUE (fetched->wait());
    EXPECT_FALSE (fetched->succeeded);
    onMessageThread ([&] { EXPECT_NE (api->getUserCache()->getEntry ("u1").first, nullptr); });
}

// Four calls with different shapes run side by side: two that create, one that lists with a query
// and one that patches. The checks afterwards look at the bodies' keys and at the encoded targets.
TEST_F (ApiCalls, ConversationCallsBuildTheirBodiesAndQueries)
{
    auto created = std::make_shared<CallResult>();
    auto branched = std::make_shared<CallResult>();
    auto listed = std::make_shared<CallResult>();
    auto described = std::make_shared<CallResult>();

    onMessageThread ([&] {
        api->createEmptyConversation (
            "fvd8", "", juce::JSON::parse (R"({"type":"object"})"), "hash", "system", "hello",
            juce::JSON::parse (R"({"drive":1.5})"), "welcome",
            [created] (std::shared_ptr<ry::Conversation> c, std::shared_ptr<ry::Round> r) {
                created->value = c->id + " " + r->id;
                created->markSuccess();
            },
            created->onError());
        api->createConversationWithHead (
            "r/1", "", [branched] (std::shared_ptr<ry::Conversation>) { branched->markSuccess(); }, branched->onError());
        // Both texts need encoding: a raw "#" in the digest would start a URL fragment and cut off
        // what follows, and the link holds a space and a slash. The link has to come back to the
        // callback unencoded, as "2|next page/2" shows.
        api->listConversations (
            "fvd8", "d#1", "next page/2", 20,
            [listed] (std::vector<std::shared_ptr<ry::Conversation>> list, juce::String link) {
                listed->value = juce::String (list.size()) + "|" + link;
                listed->markSuccess();
            },
            listed->onError());
        // The level cast from 7 leaves no key in the body, while model id 0 does: the key list
        // checked below is descriptionModelId alone. An id of 0 is therefore a real choice and not
        // the same as none.
        api->requestDescription (
            "r1", static_cast<ry::AssistantServer::Verbosity> (7), 0,
            [described] (std::shared_ptr<ry::Round>) { described->markSuccess(); }, described->onError());
    });

    ASSERT_TRUE (created->wait() && branched->wait() && listed->wait() && described->wait());
    ASSERT_TRUE (created->succeeded && branched->succeeded && listed->succeeded && described->succeeded);
    EXPECT_EQ (created->value.toString(), "c1 r0");
    EXPECT_EQ (
        keysOf (lastBodyTo ("/assistant/products/fvd8/conversations")),
        juce::StringArray ({ "productId", "schema", "schemaHash", "systemMessage", "prompt", "settings", "welcomeMessage" }));
    // The prefix has to be written in its encoded form, since it is compared with the target as
    // sent: round "r/1" is found under "r%2F1".
    EXPECT_EQ (keysOf (lastBodyTo ("/assistant/rounds/r%2F1/conversations")), juce::StringArray ({ "name" }));
    // The "?" at the end of the prefix separates the listing from the creation, which goes to the
    // same path without a query.
    EXPECT_EQ (requestsTo ("/assistant/products/fvd8/conversations?")[0]["target"].toString(),
               "/assistant/products/fvd8/conversations?digest=d%231&count=20&link=next%20page%2F2");
    EXPECT_EQ (listed->value.toString(), "2|next page/2");
    EXPECT_EQ (keysOf (lastBodyTo ("/assistant/rounds/r1")), juce::StringArray ({ "descriptionModelId" }));
    EXPECT_EQ (requestsTo ("/assistant/rounds/r1")[0]["method"].toString(), "PATCH");
}

// Posts one local round and checks the body and the decoded plan, then posts again to a scripted
// answer whose plan entry cannot be decoded.
TEST_F (ApiCalls, PostedRoundsCarryTheirRolesAndTheReplyItsPlan)
{
    // A round belongs to an assistant server; this one has no host.
    auto server = ry::RyAssistantServer::create (
        *api, "fvd8", "", "{}", "", "", [] (void*) {}, nullptr);
    auto round = ry::ClientRound::local (*server, ry::ClientRound::Role::unknown, "make it warmer",
                                         juce::JSON::parse (R"({"drive":2})"), {});
    // A fixed id makes the reply predictable: the service answers with "s-" in front of it, which
    // gives the "s-local-1" expected below.
    round->id = "local-1";

    auto posted = std::make_shared<CallResult>();
    onMessageThread ([&] {
        // Of the two optionals, 0 is sent as orchestratorModelId and nullopt leaves no key, so the
        // body has three keys.
        api->postRounds (
            "c1", "", { round }, 0, std::nullopt,
            [posted] (std::vector<std::shared_ptr<ry::Round>> rounds,
                      std::optional<std::vector<std::shared_ptr<ry::PlanEntry>>> plan) {
                // Collects the reply as id, plan size and second parameter of the first plan
                // entry, here "s-local-1|1|b". An absent plan would show as -1, distinct from an
                // empty one.
                posted->value = rounds.at (0)->id + "|" + juce::String (plan.has_value() ? (int) plan->size() : -1) + "|"
                                + (plan.has_value() ? plan->at (0)->parameters.at (1) : juce::String());
                posted->markSuccess();
            },
            posted->onError());
    });
    ASSERT_TRUE (posted->wait() && posted->succeeded) << posted->message;
    EXPECT_EQ (posted->value.toString(), "s-local-1|1|b");

    const auto body = lastBodyTo ("/assistant/conversations/c1/rounds");
    EXPECT_EQ (keysOf (body), juce::StringArray ({ "parentRoundId", "rounds", "orchestratorModelId" }));
    EXPECT_EQ (static_cast<int> (body["orchestratorModelId"]), 0);
    EXPECT_EQ (body["rounds"][0]["role"].toString(), "unkown");
    // The round was made with a reference to the server, so it is dropped before the server is
    // released.
    round = nullptr;
    server->releaseFromHost();
    server = nullptr;

    // The plan entry has a section and nothing else, which is not enough to decode it. The call
    // must then fail although the HTTP status is a success: the error carries status 201, no error
    // code and the decoder's own message.
    service.script ("/assistant/conversations/c1/rounds",
                    juce::JSON::parse (R"([{"status":201,"body":"{\"rounds\":[],\"plan\":[{\"section\":\"eq\"}]}"}])"));
    auto malformed = std::make_shared<CallResult>();
    onMessageThread ([&] {
        api->postRounds (
            "c1", "p", {}, std::nullopt, std::nullopt, [malformed] (auto, auto) { malformed->markSuccess(); },
            malformed->onError());
    });
    ASSERT_TRUE (malformed->wait());
    EXPECT_FALSE (malformed->succeeded);
    EXPECT_EQ (malformed->status, 201);
    EXPECT_FALSE (malformed->code.has_value());
    EXPECT_EQ (malformed->message, "Could not decode object. Payload malformed or incomplete");
}

// An upload takes two requests: a POST that registers the dataset and is answered with a URL, then
// a PUT of the content to that URL. The test checks that the PUT goes out once and differs from an
// ordinary API call in its headers.
TEST_F (ApiCalls, ADatasetIsRegisteredThenUploadedWithoutTheToken)
{
    auto uploaded = std::make_shared<CallResult>();
    const auto content = juce::JSON::parse (R"([{"prompt":"warm","settings":{"drive":1}}])");
    onMessageThread ([&] {
        api->uploadDataset (
            "fvd8", "My set", "desc", juce::JSON::parse (R"({"type":"object"})"), "hash", content,
            [uploaded] (std::shared_ptr<ry::Dataset> d) {
                uploaded->value = d->productId;
                uploaded->markSuccess();
            },
            uploaded->onError());
    });
    ASSERT_TRUE (uploaded->wait());
    ASSERT_TRUE (uploaded->succeeded) << uploaded->message;
    EXPECT_EQ (uploaded->value.toString(), "fvd8");

    const auto puts = requestsTo ("/upload/");
    ASSERT_EQ (puts.size(), 1);
    EXPECT_EQ (puts[0]["method"].toString(), "PUT");
    // The query of the provided URL has to reach the storage unchanged, since it carries the
    // signature.
    EXPECT_TRUE (puts[0]["target"].toString().endsWith ("?sig=abc"));
    // The storage address is authorised by its URL, so the account's token must not travel with
    // the PUT.
    EXPECT_TRUE (StandIn::header (puts[0], "Authorization").isVoid());
    EXPECT_TRUE (StandIn::header (puts[0], "Content-Type").isVoid());
    EXPECT_EQ (puts[0]["body"].toString(), juce::JSON::toString (content));
    // JUCE writes multi-line JSON by default. This pins that layout, which the comparison above
    // would not notice if the default became a single line on both sides.
    EXPECT_TRUE (puts[0]["body"].toString().contains ("\n"));
}

// Walks through the ways an upload can fail, before and after the PUT, and checks the status, the
// message and whether a PUT was sent at all.
TEST_F (ApiCalls, DatasetUploadFailuresAreReported)
{
    struct Case
    {
        const char* name;
        const char* registration; // scripted answer of the registration, or empty for the stand-in's own
        const char* upload;       // scripted answer of the upload, or empty
        // Empty when the failure has no HTTP status to report. That includes the first two cases:
        // their registration did answer 201, but the failure lies in the URL it gave.
        std::optional<int> status;
        const char* message;
        // PUT requests this case alone may cause: 0 where the registration already rules the
        // upload out, 1 where the upload itself fails, which also shows that it is not repeated.
        int uploadsExpected;
    };

    const Case cases[] = {
        { "no url", R"({"status":201,"body":"{\"id\":\"d\"}"})", "", std::nullopt, "server did not provide upload URL", 0 },
        { "plain http url", R"({"status":201,"body":"{\"id\":\"d\",\"url\":\"http://storage.example.invalid/put\"}"})", "",
          std::nullopt, "server provided an upload URL that is not a secure https address", 0 },
        { "upload answers 204", "", R"({"status":204})", 204, "Upload failed, HTTP status code 204", 1 },
        { "upload resets", "", R"({"mode":"reset"})", std::nullopt, "Server returned malformed HTTP response", 1 },
        { "registration refused", R"({"status":403,"body":"{\"message\":\"not allowed\",\"errorCode\":3}"})", "", 403,
          "not allowed", 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The service's record grows over the whole loop, so each case counts the difference from
        // here.
        const auto uploadsBefore = requestsTo ("/upload/").size();

        // An empty text scripts nothing and leaves the registration to the service's usual answer,
        // which the two upload cases need to get as far as the PUT.
        if (*c.registration != 0)
            service.script ("/assistant/products/fvd8/datasets",
                            juce::var (juce::Array<juce::var> { juce::JSON::parse (c.registration) }));

        auto result = std::make_shared<CallResult>();

        if (*c.upload != 0)
            service.scriptDatasetUpload ("fvd8", c.upload);

        onMessageThread ([&] {
            api->uploadDataset (
                "fvd8", "n", "d", {}, "h", juce::var (1), [result] (std::shared_ptr<ry::Dataset>) { result->markSuccess(); },
                result->onError());
        });
        ASSERT_TRUE (result->wait());
        EXPECT_FALSE (result->succeeded);
        EXPECT_EQ (result->status, c.status);
        EXPECT_EQ (result->message, c.message);
        EXPECT_EQ (requestsTo ("/upload/").size() - uploadsBefore, c.uploadsExpected);
    }
}
