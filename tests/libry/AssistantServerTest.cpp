/*
 * Runs the whole assistant server as a host would, through the C interface, with a test host on
 * one side and a test service on the other. A prompt goes from post() on the message thread to the
 * service; the answer comes back as rounds in the selected conversation and as settings handed to
 * the host. Tests create the API object and then the server, act on the engine through
 * onMessageThread, poll with eventually, and compare the recorded requests with what the host was
 * given. The server must be released before the API object goes.
 */
#include "AssistantTestHost.h"
#include "RyTestSupport.h"

#include <RyAssistantServer.h>

#include <libry/RyAssistant.h>

#include <algorithm>

using namespace rytest;

namespace
{
// The plug-in's settings schema; its hash is pinned independently (xxhsum -H2 over the
// canonical text).
const char* const schemaText =
    R"({"type": "object", "title": "Settings", "properties": {"truepeak": {"type": "number", "minimum": -12, "maximum": 0, "default": -1, "units": "dB", "description": "Ceiling"}, "active": {"type": "boolean", "title": "Active"}, "mode": {"anyOf": [{"const": "soft", "title": "Soft"}, {"const": "hard"}]}}, "required": ["truepeak", "active"]})";
const char* const schemaHash = "bda8a0abcc9de8a1ef2a66961d62dbad";
const char* const defaultsText = R"({"truepeak": -1.0, "active": true, "mode": "soft"})";

/** Counts the server's notifications; registered on the message thread. */
struct CountingListener : ry::RyAssistantServer::Listener
{
    // Raised on the message thread and read by the test thread without a lock, hence atomic.
    std::atomic<int> user { 0 }, page { 0 }, error { 0 }, conversations { 0 }, selection { 0 }, activity { 0 }, visibility { 0 };
    void assistantUserChanged() override { ++user; }
    void assistantPageChanged() override { ++page; }
    void assistantErrorChanged() override { ++error; }
    void assistantConversationsChanged() override { ++conversations; }
    void assistantConversationSelectionChanged() override { ++selection; }
    void assistantActivityChanged() override { ++activity; }
    void assistantVisibilityChanged() override { ++visibility; }
};

/** Counts one conversation's round-list notifications while it lives. */
struct RoundsListener : ry::ClientConversation::Listener
{
    // Registers itself for its own lifetime, so the conversation has to outlive it and both ends
    // belong on the message thread.
    explicit RoundsListener (ry::ClientConversation& c) : conversation (c) { conversation.addListener (this); }
    ~RoundsListener() override { conversation.removeListener (this); }
    void conversationRoundsChanged (ry::ClientConversation&) override { ++rounds; }
    void conversationSelectedRoundChanged (ry::ClientConversation&) override {}
    void conversationErrorChanged (ry::ClientConversation&) override {}

    ry::ClientConversation& conversation;
    int rounds = 0;
};

/** What the views of one conversation see of a post, notice by notice: for each change of
    the rounds whether the placeholder was shown, the selection notices, and the server's
    busy state at each of its activity notices. Made and dropped on the message thread. */
struct PostTrace : ry::ClientConversation::Listener, ry::RyAssistantServer::Listener
{
    PostTrace (ry::RyAssistantServer& s, ry::ClientConversation& c) : server (s), conversation (c)
    {
        conversation.addListener (this);
        server.addListener (this);
    }

    ~PostTrace() override
    {
        server.removeListener (this);
        conversation.removeListener (this);
    }

    // Samples the state at the moment of the notice. A later look would show the final state and
    // miss a placeholder that vanished and came back between two steps.
    void conversationRoundsChanged (ry::ClientConversation& c) override { placeholderShown.push_back (c.isAnswerPending()); }
    void conversationSelectedRoundChanged (ry::ClientConversation&) override { ++selections; }
    void conversationErrorChanged (ry::ClientConversation&) override {}

    // Stores the busy state per notice, so that a short gap between two requests shows up as an
    // extra false in the list.
    void assistantActivityChanged() override { busy.push_back (server.isBusy()); }
    void assistantUserChanged() override {}
    void assistantPageChanged() override {}
    void assistantErrorChanged() override {}
    void assistantConversationsChanged() override {}
    void assistantConversationSelectionChanged() override {}
    void assistantVisibilityChanged() override {}

    /** How often the busy state fell back to idle. */
    int idleSpells() const { return (int) std::count (busy.begin(), busy.end(), false); }

    ry::RyAssistantServer& server;
    ry::ClientConversation& conversation;
    std::vector<bool> placeholderShown, busy;
    int selections = 0;
};

juce::var parse (const juce::String& text)
{
    return juce::JSON::parse (text);
}
} // namespace

// Owns a test host and at most one server at a time. createServer() makes the API object and a
// server on it; openServer() alone makes a further server on the same API object and data folder,
// which is how tests check what outlives a server.
struct Assistant : ApiFixture
{
    TestHost host;
    // Handed out by CreateAssistantServer and given back through ReleaseAssistantServer, so it is
    // a plain pointer that must not be deleted. Null while there is no server.
    ry::AssistantServer* server = nullptr;
    CountingListener listener;

    void SetUp() override
    {
        ApiFixture::SetUp();
        // The counter is static and would carry a surplus from one test into the next.
        TestHost::textsHandedOut = 0;
        // Set before any server exists, so the host has valid settings to hand out from the first
        // time it is asked.
        host.setSettingsText (defaultsText);
    }

    void TearDown() override
    {
        // The server uses the API object and the host, so it goes before the base fixture is taken
        // down.
        release();
        ApiFixture::TearDown();
    }

    void createServer (bool signedIn = true, const char* schema = schemaText)
    {
        createApi (signedIn);
        openServer (schema);
    }

    /** A server on the API object there is, as a host opens one more plug-in window. */
    void openServer (const char* schema = schemaText)
    {
        // freeText is the function the server gives the host's texts back with; the last argument
        // is the host itself, passed as an untyped pointer.
        server = CreateAssistantServer (api.get(), "fvd8", "alice", schema, "You set up a limiter.", defaultsText,
                                        TestHost::freeText, &host);
        ASSERT_NE (server, nullptr);
        // The listener joins once the server is made, so notices given during creation are not in
        // its counts.
        onMessageThread ([this] { engine().addListener (&listener); });
    }

    void release()
    {
        // Tests that release the server themselves still pass through TearDown, so a second call
        // has to do nothing.
        if (server != nullptr)
        {
            // Has to come first: engine() needs the live server, which is gone after the release.
            onMessageThread ([this] { engine().removeListener (&listener); });
            // The member is cleared before the release runs, so nothing can reach the old server
            // through it.
            ReleaseAssistantServer (std::exchange (server, nullptr));
        }
    }

    // Valid only while there is a server; with a null member the dereference would be undefined.
    ry::RyAssistantServer& engine() { return *dynamic_cast<ry::RyAssistantServer*> (server); }
    ry::ClientConversation& selected() { return *engine().getSelectedConversation(); }

    /** The body of the last request whose target starts with `prefix`. */
    juce::var lastBodyTo (const juce::String& prefix)
    {
        // Takes the last match whether or not it had a body, so the prefix must end in a request
        // that has one.
        auto matching = requestsTo (prefix);
        return matching.isEmpty() ? juce::var() : parse (matching.getLast()["body"].toString());
    }

    bool idle()
    {
        // Generous: sanitizer builds on a loaded machine read a large answer slowly.
        return eventually ([this] { return ! engine().isBusy(); }, 90000);
    }
};

// One full session in order: start with history, first prompt, edits made in the plug-in, second
// prompt, next page of history. Later steps rely on the rounds and conversations the earlier ones
// left.
TEST_F (Assistant, AHostDrivesAConversationFromPromptToSettingsAndBack)
{
    service.setConversations (parse (R"([{"id": "h1", "name": "Earlier", "roundIds": ["h1r"]}, {"id": "h2"}])"));
    // Two entries fit the schema and two do not: active is declared boolean but arrives as a text,
    // and secret is not declared. Only truepeak and mode may reach the host.
    service.setProposal (parse (R"({"truepeak": -3.5, "mode": "hard", "active": "yes", "secret": "s3cr3t"})"));
    createServer();

    // The defaults reached the plug-in before CreateAssistantServer returned.
    auto applied = host.getApplied();
    ASSERT_EQ (applied.size(), 1u);
    EXPECT_TRUE (applied[0].isNewConversation);
    EXPECT_EQ (parse (applied[0].json)["truepeak"], juce::var (-1.0));

    // Signed in: the user, the models and the first page of history arrive.
    ASSERT_TRUE (eventually (
        [this] {
            // Three conversations are the two from the service and the fresh one the server opens
            // with.
            return engine().getUser() != nullptr && engine().getConversations().size() == 3
                   && ! engine().getConversationListing().fetching;
        },
        20000));
    // The digest is the schema's hash, which limits the history to conversations made for the same
    // set of settings.
    EXPECT_EQ (requestsTo ("/assistant/products/fvd8/conversations?")[0]["target"].toString(),
               juce::String ("/assistant/products/fvd8/conversations?digest=") + schemaHash + "&count=20");
    EXPECT_EQ (requestsTo ("/assistant/models?productId=fvd8").size(), 1);

    // The first prompt creates the conversation, then posts the placeholder round.
    onMessageThread ([this] { engine().post ("warmer please"); });
    // The two ids are the service's system round r0 and the answer. Waiting for idle as well
    // covers the request for the answer's description.
    ASSERT_TRUE (eventually ([this] { return selected().roundIds.size() == 2 && ! engine().isBusy(); }, 20000));

    const auto creation = lastBodyTo ("/assistant/products/fvd8/conversations");
    EXPECT_EQ (creation["schemaHash"].toString(), schemaHash);
    EXPECT_EQ (creation["prompt"].toString(), "warmer please");
    EXPECT_EQ (creation["settings"]["truepeak"], juce::var (-1.0));
    EXPECT_EQ (creation["welcomeMessage"].toString(), ry::RyAssistantServer::WelcomeText);
    EXPECT_FALSE (creation.hasProperty ("name"));

    onMessageThread ([this] {
        EXPECT_EQ (selected().id, "c1");
        // The local list holds rounds the service does not have yet. The placeholder has been
        // replaced by the answer, which is now in roundIds, so the list is empty.
        EXPECT_TRUE (selected().rounds.empty());
        auto answer = engine().getRound (selected().roundIds[1], false);
        EXPECT_EQ (answer->role, ry::ClientRound::Role::assistant);
        EXPECT_EQ (answer->parentRoundId, "r0");
        EXPECT_EQ (selected().selectedRoundId, answer->id);
        // No detail level stored: the description is asked for at "high".
        EXPECT_EQ (answer->description, "high");
        EXPECT_FALSE (answer->descriptionPending);
    });

    // Only what the schema admits reached the plug-in.
    applied = host.getApplied();
    ASSERT_EQ (applied.size(), 2u);
    EXPECT_FALSE (applied[1].isNewConversation);
    // Compared as text, which shows that the two refused entries are missing altogether and not
    // passed on in some changed form.
    EXPECT_EQ (juce::JSON::toString (parse (applied[1].json), true), R"({"truepeak": -3.5, "mode": "hard"})");
    EXPECT_FALSE (applied[1].json.contains ("s3cr3t"));

    // The user edits the plug-in; a report from inside setSettings is not the user's.
    host.reportTo = server;
    host.setSettingsText (R"({"truepeak": -4.0, "active": true, "mode": "hard"})");
    // Of these three reports the repeated one is dropped, while the one with a capital T counts as
    // different. The round's description therefore has two lines after its heading.
    server->settingsChanged ("truepeak -3.5 -> -4");
    server->settingsChanged ("truepeak -3.5 -> -4");
    server->settingsChanged ("Truepeak -3.5 -> -4");
    // A report is only queued by the call; the user round appears when the message thread has
    // worked through the queue.
    ASSERT_TRUE (eventually ([this] { return selected().rounds.size() == 1; }, 20000));

    juce::String userRoundId;
    onMessageThread ([&] {
        auto& round = *selected().rounds[0];
        userRoundId = round.id;
        EXPECT_EQ (round.role, ry::ClientRound::Role::user);
        EXPECT_EQ (round.description, "*user modifications:*\ntruepeak -3.5 -> -4\nTruepeak -3.5 -> -4");
        EXPECT_EQ (round.settings["truepeak"], juce::var (-4.0));
        EXPECT_EQ (selected().selectedRoundId, round.id);
    });

    // The next prompt carries the user's edits to the service.
    onMessageThread ([this] { engine().post ("brighter"); });
    // The four ids are r0, the first answer, the user's round and the second answer.
    ASSERT_TRUE (eventually ([this] { return selected().roundIds.size() == 4 && ! engine().isBusy(); }, 20000));
    const auto posted = lastBodyTo ("/assistant/conversations/c1/rounds");
    // The local round goes out under the id it already had, ahead of the placeholder with the new
    // prompt, so the service sees the edit before the question.
    EXPECT_EQ (posted["rounds"][0]["id"].toString(), userRoundId);
    EXPECT_EQ (posted["rounds"][0]["role"].toString(), "user");
    EXPECT_TRUE (posted["rounds"][0]["description"].toString().contains ("truepeak -3.5 -> -4"));
    EXPECT_EQ (posted["rounds"][0]["settings"]["truepeak"], juce::var (-4.0));
    EXPECT_EQ (posted["rounds"][1]["role"].toString(), "assistant");
    EXPECT_EQ (posted["rounds"][1]["prompt"].toString(), "brighter");
    // Both posted rounds are the service's now, so no local ones remain.
    onMessageThread ([this] { EXPECT_FALSE (selected().rounds.size() > 0); });

    // More history: conversations already listed are not listed twice.
    service.setConversations (parse (R"([{"id": "c1"}, {"id": "h2"}, {"id": "h3"}])"));
    onMessageThread ([this] { engine().fetchMoreConversations(); });
    // Of the three conversations on this page c1 and h2 are known already, so the list grows from
    // three to four by h3.
    ASSERT_TRUE (eventually (
        [this] { return ! engine().getConversationListing().fetching && engine().getConversations().size() == 4; }, 20000));
    // The link handed out with the first page is sent back, encoded, to ask for the next one.
    EXPECT_TRUE (
        requestsTo ("/assistant/products/fvd8/conversations?").getLast()["target"].toString().endsWith ("&link=next%20page%2F2"));
    onMessageThread ([this] {
        juce::StringArray ids;

        for (auto& c : engine().getConversations())
            ids.add (c->id);

        // The current conversation stays in front and new history goes to the end.
        EXPECT_EQ (ids, juce::StringArray ({ "c1", "h1", "h2", "h3" }));
    });
}

// Follows two posts notice by notice and checks that views see no flicker: no gap in the
// placeholder, no separate selection notice, no moment of idleness in between.
TEST_F (Assistant, APostReachesTheViewsAsOneChangePerStep)
{
    service.setProposal (parse (R"({"truepeak": -6.0, "active": true})"));
    createServer();
    ASSERT_TRUE (eventually ([this] { return engine().getUser() != nullptr && ! engine().isBusy(); }, 20000));

    // A new conversation: the placeholder stays on screen while the service makes the
    // conversation and until the answer takes its place, and the server stays busy
    // throughout; the answer's selection comes with the answer.
    struct Step
    {
        const char* name;
        const char* prompt;
        // The expected answer of isAnswerPending() at each rounds notice, in order. The first case
        // has one more true than the second, for the step in which the service makes the
        // conversation.
        std::vector<bool> placeholderShown;
    };

    const Step steps[] = {
        { "a conversation the service makes first", "warmer please", { true, true, false } },
        { "a conversation the service holds", "brighter", { true, false } },
    };

    // The order matters: the second step posts into the conversation that the first one caused the
    // service to make.
    for (auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        std::unique_ptr<PostTrace> trace;
        const auto appliedBefore = host.getApplied().size();
        const auto idsBefore = selected().roundIds.size();

        // The trace is set up in the same task as the post, so the first notice cannot slip past
        // it.
        onMessageThread ([&] {
            trace = std::make_unique<PostTrace> (engine(), selected());
            engine().post (step.prompt);
        });
        ASSERT_TRUE (eventually ([&] { return selected().roundIds.size() > idsBefore && ! engine().isBusy(); }, 20000));

        onMessageThread ([&] {
            EXPECT_EQ (trace->placeholderShown, step.placeholderShown);
            EXPECT_EQ (trace->selections, 0) << "the rounds' notice carries the selection";
            // The busy state may fall to idle once, at the end. A drop between making the
            // conversation and posting into it would give two.
            EXPECT_EQ (trace->idleSpells(), 1);
            EXPECT_EQ (selected().selectedRoundId, selected().roundIds.back());
            // The trace unregisters in its destructor, so it ends here on the message thread while
            // server and conversation still exist.
            trace.reset();
        });

        const auto applied = host.getApplied();
        ASSERT_EQ (applied.size(), appliedBefore + 1) << "the answer's settings reach the plug-in once";
        EXPECT_EQ (parse (applied.back().json)["truepeak"], juce::var (-6.0));
    }
}

// Gets a complete answer first and then asks for its description twice more, once into a scripted
// failure and once with success.
TEST_F (Assistant, RetryingAFailedDescriptionAsksForItAgain)
{
    createServer();
    onMessageThread ([this] { engine().post ("warmer please"); });
    ASSERT_TRUE (idle());

    std::shared_ptr<ry::ClientRound> answer;
    juce::String answerId;
    onMessageThread ([&] {
        answer = engine().getRound (selected().roundIds.back(), false);
        answerId = answer->id;
        EXPECT_EQ (answer->role, ry::ClientRound::Role::assistant);
    });
    // Scripted now that the answer's own description has been fetched, with a single entry: the
    // first retry gets the 500 and the second the new text.
    service.script ("/assistant/rounds/" + answerId, parse (R"([{"status": 500, "body": "{\"message\": \"busy\"}"}])"));
    service.setDescription ("*warmer*");

    // The first request fails: the round says why and waits; the second brings the text.
    for (const auto* expectedError : { "busy", "" })
    {
        SCOPED_TRACE (expectedError);
        onMessageThread ([&] {
            // The pending flag is set and the old error cleared before retryRound returns, so both
            // can be checked in this task, ahead of any reply. In the second pass this is where
            // "busy" has to vanish.
            engine().retryRound (engine().getSelectedConversation(), answer);
            EXPECT_TRUE (answer->descriptionPending);
            EXPECT_TRUE (answer->descriptionError.isEmpty()) << "an earlier failure is forgotten";
        });
        ASSERT_TRUE (idle());
        onMessageThread ([&] {
            EXPECT_FALSE (answer->descriptionPending);
            EXPECT_EQ (answer->descriptionError, expectedError);
        });
    }

    onMessageThread ([&] { EXPECT_EQ (answer->description, "*warmer*"); });
}

// Covers the commands of a round's menu: deleting a round that exists only locally, and branching
// a new conversation from a given round, with the inputs that must change nothing.
TEST_F (Assistant, RoundCommandsDeleteALocalRoundAndBranchUpToARound)
{
    // The first name ends in "copy" and the second does not, which separates the two naming cases
    // further down.
    service.setConversations (parse (R"([{"id": "h1", "name": "Earlier copy", "roundIds": ["h1a", "h1b", "h1c"]},
                                         {"id": "h2", "name": "Brighter", "roundIds": ["h2a"]}])"));
    service.setProposal (parse (R"({"truepeak": -2.5, "active": true})"));
    createServer();
    ASSERT_TRUE (eventually (
        [this] {
            return engine().getUser() != nullptr && engine().getConversations().size() == 3
                   && ! engine().getConversationListing().fetching;
        },
        20000));

    // After the first answer, an edit in the plug-in becomes a local round, selected.
    onMessageThread ([this] { engine().post ("warmer please"); });
    ASSERT_TRUE (eventually ([this] { return selected().roundIds.size() == 2 && ! engine().isBusy(); }, 20000));
    host.setSettingsText (R"({"truepeak": -4.0, "active": true, "mode": "hard"})");
    server->settingsChanged ("truepeak -1 -> -4");
    ASSERT_TRUE (eventually ([this] { return selected().rounds.size() == 1; }, 20000));

    onMessageThread ([this] {
        auto conversation = engine().getSelectedConversation();
        const auto localId = conversation->rounds[0]->id;
        ASSERT_EQ (conversation->selectedRoundId, localId);
        // Counts from here to the end of this task, so the notice that added the local round is
        // not included.
        RoundsListener counted (*conversation);

        // An unknown id removes nothing and, just as important, sends no notice.
        engine().deleteLocalRound (conversation, "no such round");
        EXPECT_EQ (counted.rounds, 0);
        EXPECT_EQ (conversation->rounds.size(), 1u);

        engine().deleteLocalRound (conversation, localId);
        EXPECT_TRUE (conversation->rounds.empty());
        EXPECT_EQ (conversation->selectedRoundId, conversation->roundIds.back()) << "the selection falls back to the last round";
        EXPECT_EQ (counted.rounds, 1);
    });

    // A branch at a round whose settings are known hands them to the plug-in once, and the
    // window hears of one new selection.
    onMessageThread ([this] {
        auto conversation = engine().getSelectedConversation();
        const auto answer = engine().getRound (conversation->roundIds.back(), false);
        // The next checks need an answer with settings; without them the branch would have nothing
        // to hand over at once.
        ASSERT_FALSE (answer->settings.isVoid());
        const auto appliedBefore = host.getApplied().size();
        const int selections = listener.selection.load();

        // Branching has its effect before the call returns, so host, notices and selection are
        // compared within the same task.
        engine().branchConversation (conversation, answer->id);

        const auto applied = host.getApplied();
        ASSERT_EQ (applied.size(), appliedBefore + 1);
        EXPECT_FALSE (applied.back().isNewConversation);
        EXPECT_EQ (parse (applied.back().json)["truepeak"], juce::var (-2.5));
        EXPECT_EQ (listener.selection.load(), selections + 1);
        EXPECT_EQ (engine().getSelectedConversation()->selectedRoundId, answer->id);
    });

    onMessageThread ([this] {
        // Looks conversations up by id because a branch goes to the front of the list and shifts
        // every index. Gives null when there is no such id.
        auto byId = [this] (const juce::String& id) {
            for (auto& c : engine().getConversations())
                if (c->id == id)
                    return c;

            return std::shared_ptr<ry::ClientConversation>();
        };
        const auto before = engine().getConversations().size();
        const int selections = listener.selection.load();

        engine().branchConversation (byId ("h1"), "h1b");
        ASSERT_EQ (engine().getConversations().size(), before + 1);
        auto branch = engine().getConversations().front();
        EXPECT_EQ (engine().getSelectedConversation(), branch);
        EXPECT_GT (listener.selection.load(), selections);
        EXPECT_TRUE (branch->id.isEmpty()) << "the service makes it with its first prompt";
        EXPECT_EQ (branch->name, "Earlier copy") << "a copy of a copy is not named twice";
        // The named round is included and those after it are left out: h1a and h1b stay, h1c does
        // not.
        EXPECT_EQ (branch->roundIds, (std::vector<juce::String> { "h1a", "h1b" }));

        // The service does not know the branch yet: there is nothing to branch from.
        engine().branchConversation (branch, "h1a");
        EXPECT_EQ (engine().getConversations().size(), before + 1);

        // A round the conversation does not hold takes all of its rounds.
        engine().branchConversation (byId ("h2"), "elsewhere");
        ASSERT_EQ (engine().getConversations().size(), before + 2);
        EXPECT_EQ (engine().getConversations().front()->name, "Brighter copy");
        EXPECT_EQ (engine().getConversations().front()->roundIds, (std::vector<juce::String> { "h2a" }));
    });
}

// Goes through the dataset builder's four stages in order: choose presets, name the set, generate
// examples by loading the presets in the host, upload. next() on a stage's model moves on to the
// following one.
TEST_F (Assistant, AHostsPresetsBecomeAnUploadedDataset)
{
    // The presets are in the host before the server is made, so the builder finds them when it
    // asks.
    host.addPresets (12);
    createServer();
    ASSERT_TRUE (eventually ([this] { return engine().getDatasetBuilder().contentModel->presets.size() == 12; }, 20000));

    onMessageThread ([this] {
        auto& builder = engine().getDatasetBuilder();
        // The selection starts with all presets chosen, so the test can go on without selecting
        // any.
        EXPECT_EQ (builder.contentModel->numSelected, 12);
        EXPECT_EQ (builder.contentModel->presets[2]->id, "2") << "natural order: 2 before 10";
        builder.contentModel->next();
        builder.infoModel->setName ("Warm masters");
        builder.infoModel->setDescription ("Twelve of them");
        // Leaving the second stage starts the generation at once, which is why the two checks
        // below hold in the same task.
        builder.infoModel->next();
        EXPECT_EQ (builder.currentStep, 2);
        EXPECT_TRUE (engine().isGeneratingExamples());
    });

    ASSERT_TRUE (eventually ([this] { return ! engine().getDatasetBuilder().generateModel->running; }, 20000));
    onMessageThread ([this] {
        auto& generate = *engine().getDatasetBuilder().generateModel;
        EXPECT_FALSE (engine().isGeneratingExamples());
        // Twelve results for the presets and a closing one that marks the end.
        ASSERT_EQ (generate.results.size(), 13u);
        EXPECT_EQ (generate.results.back().first, ry::DatasetGenerateModel::Result::finished);
        // Starts the upload, whose end is awaited below.
        generate.next();
    });

    ASSERT_TRUE (eventually ([this] { return ! engine().getDatasetBuilder().uploadModel->uploading; }, 20000));
    onMessageThread ([this] {
        auto& upload = *engine().getDatasetBuilder().uploadModel;
        EXPECT_TRUE (upload.errorMessage.isEmpty()) << upload.errorMessage;
        EXPECT_TRUE (upload.datasetId.startsWith ("d-"));
        // Leaving the last stage takes the builder back to its first one and clears the name,
        // ready for another dataset.
        upload.next();
        EXPECT_EQ (engine().getDatasetBuilder().currentStep, 0);
        EXPECT_EQ (engine().getDatasetBuilder().infoModel->getName(), "");
    });

    juce::StringArray expectedOrder;

    // Builds 0, 1, 2 up to 11. Sorted as plain text the ids would run 0, 1, 10, 11, 2, so this
    // also pins natural order for the loading.
    for (int i = 0; i < 12; ++i)
        expectedOrder.add (juce::String (i));

    EXPECT_EQ (host.getLoaded(), expectedOrder);

    const auto registration = lastBodyTo ("/assistant/products/fvd8/datasets");
    EXPECT_EQ (registration["name"].toString(), "Warm masters");
    EXPECT_EQ (registration["schemaHash"].toString(), schemaHash);
    EXPECT_EQ (registration["schema"]["title"].toString(), "Settings") << "the schema as the host gave it";

    const auto puts = requestsTo ("/upload/");
    // The content goes up in one piece, not once per preset.
    ASSERT_EQ (puts.size(), 1);
    const auto content = parse (puts[0]["body"].toString());
    ASSERT_EQ (content.size(), 12);
    // Entry 3 is preset 3 because the order is natural. Name, category and tags come from the
    // preset, the settings from the host after it was loaded.
    EXPECT_EQ (
        juce::JSON::toString (content[3], true),
        R"({"name": "Preset 3", "category": "Master", "tags": ["warm", "t3"], "settings": {"truepeak": -1.5, "active": true, "mode": "soft"}})");
}

// Posts into one conversation under a series of faults and checks after each that the prompt can
// be retried, then that an ordinary post still works.
TEST_F (Assistant, ServiceFaultsReachTheConversationAndTheSessionStaysUsable)
{
    createServer();
    // Has the service make conversation c1, so that the posts below go to the rounds target that
    // the cases script.
    onMessageThread ([this] { engine().post ("start"); });
    ASSERT_TRUE (eventually ([this] { return selected().roundIds.size() == 2 && ! engine().isBusy(); }, 20000));

    struct Case
    {
        const char* name;
        juce::var response; // scripted answer of the post; void for none
        // Makes the service refuse the access token held so far. The post then has to renew it and
        // go through without the user noticing.
        bool expireTokens;
        bool succeeds;
        // Only the beginning is compared, since the rest of some messages depends on the fault's
        // details.
        const char* messageStart;
    };

    // A valid answer of a little over 1,048,576 characters. It must be read to its end and end in
    // the same message as the small answer without rounds.
    const juce::String huge = "{\"rounds\": [], \"padding\": \"" + juce::String::repeatedString ("x", 1 << 20) + "\"}";
    const Case cases[] = {
        { "server error", parse (R"({"status": 500, "body": "{\"message\": \"overloaded\"}"})"), false, false, "overloaded" },
        { "malformed JSON", parse (R"({"status": 201, "body": "{\"rounds\": [{"})"), false, false, "HTTP 201" },
        { "connection reset", parse (R"({"mode": "reset"})"), false, false, "Could not reach" },
        { "no rounds", parse (R"({"status": 201, "body": "{\"rounds\": []}"})"), false, false, "The service answered" },
        { "huge body of no rounds", makeObject ({ { "status", 201 }, { "body", huge } }), false, false, "The service answered" },
        { "expired token renewed", {}, true, true, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // One entry for one request: the next case finds the target as usual again.
        if (! c.response.isVoid())
            service.script ("/assistant/conversations/c1/rounds", juce::var (juce::Array<juce::var> { c.response }));

        if (c.expireTokens)
            service.expireAccessTokens();

        const int errorsBefore = listener.activity.load();
        onMessageThread ([this] { engine().post ("again"); });
        ASSERT_TRUE (idle());
        EXPECT_GT (listener.activity.load(), errorsBefore);

        onMessageThread ([&] {
            EXPECT_EQ (selected().error.isEmpty(), c.succeeds) << selected().error;
            EXPECT_TRUE (selected().error.startsWith (c.messageStart)) << selected().error;

            if (! c.succeeds)
            {
                EXPECT_EQ (selected().rounds.size(), 1u) << "the placeholder stays for a retry";
                EXPECT_EQ (selected().rounds.back()->prompt, "again") << "and the prompt with it";
                // Removes the failed placeholder, so the next case starts without local rounds and
                // its count of one holds.
                selected().popLastRound();
            }
        });
    }

    // Shows that the last case did renew the token and did not pass because the old one was still
    // accepted.
    EXPECT_GE (static_cast<int> (service.state()["refresh_grants"]), 1);

    // Still signed in and working.
    const auto before = selected().roundIds.size();
    onMessageThread ([this] { engine().post ("one more"); });
    ASSERT_TRUE (idle());
    // One more id, for the answer: the failed posts left no trace in the conversation.
    EXPECT_EQ (selected().roundIds.size(), before + 1);
    EXPECT_EQ (api->getAuth()->getSessionState(), ry::Auth::SessionState::signedIn);
}

// Cancels in the time between the request that makes the conversation and the post that would
// follow it.
TEST_F (Assistant, APromptCancelledWhileTheServiceMakesTheConversationIsNotPosted)
{
    createServer();
    // The delay of one second leaves room to cancel before the conversation exists; the answer
    // itself is a normal success.
    service.script (
        "/assistant/products/fvd8/conversations",
        parse (
            R"([{"delay": 1.0, "status": 201, "body": "{\"conversation\": {\"id\": \"c1\", \"roundIds\": [\"r0\"]}, \"systemRound\": {\"id\": \"r0\", \"role\": \"system\"}}"}])"));
    onMessageThread ([this] { engine().post ("never mind"); });
    // A task of its own, run after the post has returned and long before the delayed answer.
    onMessageThread ([this] {
        ASSERT_TRUE (selected().isAnswerPending());
        engine().cancelLastRound (engine().getSelectedConversation());
    });

    // Cancelling does not undo the request under way: the conversation is made and takes the
    // service's id.
    ASSERT_TRUE (eventually ([this] { return selected().id == "c1"; }, 20000));
    // A post would have been sent before the server left the activity set.
    ASSERT_TRUE (idle());
    EXPECT_TRUE (requestsTo ("/assistant/conversations/c1/rounds").isEmpty());
    onMessageThread ([this] {
        EXPECT_TRUE (selected().error.isEmpty()) << selected().error;
        EXPECT_TRUE (selected().rounds.empty());
        // Just the system round that came with the conversation, with neither prompt nor answer.
        EXPECT_EQ (selected().roundIds, (std::vector<juce::String> { "r0" }));
    });
}

// Lets go of the server and then the API object while a reply is outstanding, and checks that the
// late reply causes no call into the host.
TEST_F (Assistant, ReleasingWhileRequestsAreInFlightEndsCallsIntoTheHost)
{
    createServer();
    // The reply is held back for 1.5 seconds, so it arrives after the release.
    service.script ("/assistant/products/fvd8/conversations", parse (R"([{"delay": 1.5, "status": 500}])"));
    onMessageThread ([this] { engine().post ("slow"); });
    ASSERT_TRUE (eventually ([this] { return engine().isBusy(); }, 5000));

    release();
    // Taken after release() has returned. From then on a host may be gone, so the number must not
    // rise.
    const int calls = host.getCalls();
    // Moved out of the fixture so that the test can release the API object itself and still wait
    // on it for the late reply.
    auto last = std::move (api);
    last->release();
    // The slow reply has come and what it posted has run: nothing of it reached the host.
    waitForRequestsSoFar (*last);

    EXPECT_EQ (host.getCalls(), calls);
    // The count goes up when the host hands out a text and down when freeText gets it back, so
    // zero means that none was lost.
    EXPECT_EQ (TestHost::textsHandedOut.load(), 0) << "every text the host handed out was given back";
}

// Calls the window functions from the test thread, as a host does from its own, with no window
// open yet.
TEST_F (Assistant, VisibilityAndBoundsAreKeptUntilTheWindowExists)
{
    createServer (false);
    server->setBounds (10, 20, 640, 480);
    // The later call replaces the earlier one; the checks at the end look for x = 11 and height =
    // 481.
    server->setBounds (11, 21, 641, 481);
    server->setVisible (false);
    // setVisible takes effect on the message thread some time after the call, so the test waits
    // for the notice before it reads the state.
    ASSERT_TRUE (eventually ([this] { return listener.visibility.load() == 1; }, 5000));
    EXPECT_FALSE (server->isVisible());
    EXPECT_EQ (host.getVisibilityCalls(), 1);

    server->setVisible (true);
    ASSERT_TRUE (eventually ([this] { return server->isVisible(); }, 5000));
    EXPECT_EQ (host.getVisibilityCalls(), 2);
    onMessageThread ([this] {
        ASSERT_TRUE (engine().getPendingBounds().has_value());
        EXPECT_EQ (engine().getPendingBounds()->x, 11);
        EXPECT_EQ (engine().getPendingBounds()->height, 481);
    });

    // Signed out: nothing was asked of the service.
    EXPECT_TRUE (requestsTo ("/assistant/").isEmpty());
}

// A host thread reports changes and asks for visibility while the message thread
// drains, toggles visibility and starts conversations. Run under ThreadSanitizer in CI.
TEST_F (Assistant, HostThreadsAndTheMessageThreadShareOnlyAtomicState)
{
    createServer (false);
    std::atomic<bool> stop { false };
    std::atomic<int> seen { 0 };

    // Hammers the two calls a host may make from its own thread. The number modulo 300 gives texts
    // from "knob 0" to "knob 299", so most reports differ from the one before and cannot be
    // dropped as repeats.
    std::thread hostThread ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            server->settingsChanged (("knob " + std::to_string (i % 300)).c_str());
            // Adding to a counter keeps the result of the call in use.
            seen += server->isVisible() ? 1 : 0;
        }
    });

    // Fifty switches with two milliseconds between them, about a tenth of a second of overlap with
    // the host thread.
    for (int i = 0; i < 50; ++i)
    {
        server->setVisible (i % 2 == 0);
        juce::Thread::sleep (2);
    }

    server->startNewConversation ("from the host");
    juce::Thread::sleep (100);
    stop = true;
    // Joined before the first ASSERT: a failed one returns from the test, and destroying a thread
    // that is still joinable ends the whole process.
    hostThread.join();

    // With the writer stopped the queue can only shrink, so it has to reach zero.
    ASSERT_TRUE (eventually ([this] { return engine().numUnreadSettingsChanges() == 0; }, 5000));
    ASSERT_TRUE (eventually ([this] { return engine().getSelectedConversation()->name == "from the host"; }, 5000));
}

// Writes a properties file by hand before the server exists and checks how unusual values are
// read, and which permissions the folder and the file end up with.
TEST_F (Assistant, PropertiesGiveTheDetailLevelModelsAndAnimation)
{
    {
        juce::PropertiesFile::Options options;
        juce::PropertiesFile file (data.folder.getChildFile (".properties"), options);
        file.setValue ("last_saved_verbosity_level", "Verbosity_Low");
        // A negative id reads as no choice, whereas the 0 on the next line reads as model 0.
        file.setValue ("orchestrator_model_id", -1);
        file.setValue ("worker_model_id", 0);
        file.setValue ("description_model_id", "seven");
        // The text in capitals does not switch the animation off, as the last check of the
        // following block shows.
        file.setValue ("background_animation_disabled", "TRUE");
        ASSERT_TRUE (file.save());
    }

    // A data folder others may enter is closed before anything is written into it.
    ::chmod (data.folder.getFullPathName().toRawUTF8(), 0755);
    createServer (false);
    // Access for group and others is removed while the server is being created: 0755 becomes 0700.
    EXPECT_EQ (modeOf (data.folder), 0700);
    onMessageThread ([this] {
        EXPECT_EQ (engine().getVerbosity(), ry::AssistantServer::Verbosity::low);
        EXPECT_FALSE (engine().getModelChoices().orchestrator.has_value());
        EXPECT_EQ (engine().getModelChoices().worker, 0);
        EXPECT_EQ (engine().getModelChoices().description, 0) << "a text that is no number reads as 0";
        EXPECT_TRUE (engine().isAnimationEnabled());
    });

    // The user's choices are only the user's to read, whoever wrote the file before.
    const auto file = data.folder.getChildFile (".properties");
    EXPECT_EQ (modeOf (file), 0600);
    // Changes a value so that the file has to be written once more; the mode is checked again
    // after that, because saving may replace the file.
    onMessageThread ([this] { engine().markTutorialShown(); });
    release();
    ASSERT_TRUE (eventually ([&] { return file.loadFileAsString().contains ("should_run_tutorial"); }, 10000));
    EXPECT_EQ (modeOf (file), 0600);
}

// Opens three servers in turn on one data folder. The first stores choices, the second reads them
// and marks the tutorial, the third sees the mark.
TEST_F (Assistant, TheWindowsChoicesAreKeptForTheNextServer)
{
    createServer (false);
    const int activityBefore = listener.activity.load();
    onMessageThread ([this] {
        engine().setVerbosity (ry::Verbosity::low);
        engine().setModelChoice (ry::RyAssistantServer::ModelStage::orchestrator, 3);
        // Chosen as model 0 and then cleared. The next server must see no choice, which tells
        // "cleared" apart from "set to 0".
        engine().setModelChoice (ry::RyAssistantServer::ModelStage::worker, 0);
        engine().setModelChoice (ry::RyAssistantServer::ModelStage::worker, std::nullopt);
        engine().setModelChoice (ry::RyAssistantServer::ModelStage::description, 0);
        engine().setAnimationEnabled (false);
    });
    EXPECT_GT (listener.activity.load(), activityBefore) << "the animation's views redraw";
    release();
    // The file is written as the server goes, which may be just after the release returns.
    const auto file = data.folder.getChildFile (".properties");
    // Waits for the file because the next server reads its choices from it as it opens.
    ASSERT_TRUE (eventually ([&] { return file.loadFileAsString().contains ("background_animation_disabled"); }, 10000));

    // Uses the same API object as before: only the server is new.
    openServer();
    onMessageThread ([this] {
        EXPECT_EQ (engine().getVerbosity(), ry::Verbosity::low);
        const auto choices = engine().getModelChoices();
        EXPECT_EQ (choices.orchestrator, 3);
        EXPECT_FALSE (choices.worker.has_value()) << "the service's choice, not model 0";
        EXPECT_EQ (choices.description, 0);
        EXPECT_FALSE (engine().isAnimationEnabled());
        EXPECT_TRUE (engine().shouldRunTutorial());
        engine().markTutorialShown();
    });
    release();
    ASSERT_TRUE (eventually ([&] { return file.loadFileAsString().contains ("should_run_tutorial"); }, 10000));

    openServer();
    onMessageThread ([this] { EXPECT_FALSE (engine().shouldRunTutorial()); });
}

// Sends a proposal with 901 undeclared keys and expects a single log line that gives their number
// and cannot break the log's layout.
TEST_F (Assistant, AProposalFullOfUnknownKeysLogsOneEscapedLine)
{
    // Collects log messages under a lock, since a logger can be called from different threads.
    struct Capture : juce::Logger
    {
        std::mutex lock;
        juce::StringArray lines;
        void logMessage (const juce::String& message) override
        {
            const std::lock_guard<std::mutex> l (lock);
            lines.add (message);
        }
    } capture;

    auto* proposal = new juce::DynamicObject();
    proposal->setProperty ("truepeak", -3.0);
    // A key with a line break and an escape character, placed ahead of the others so that it is
    // among those the line quotes.
    proposal->setProperty ("line\nbreak\x1b[2J", 1);

    // These 900 and the key above make the 901 in the expected text.
    for (int i = 0; i < 900; ++i)
        proposal->setProperty ("unknown" + juce::String (i), i);

    // The var takes over the raw object by reference count, so it needs no delete.
    service.setProposal (juce::var (proposal));
    juce::Logger::setCurrentLogger (&capture);
    createServer();
    ASSERT_TRUE (eventually ([this] { return engine().getUser() != nullptr; }, 20000));
    onMessageThread ([this] { engine().post ("louder"); });
    ASSERT_TRUE (eventually ([this] { return selected().roundIds.size() == 2 && ! engine().isBusy(); }, 20000));
    // An empty task: when it has run, the tasks queued before it on the message thread have run
    // too, with their log messages.
    onMessageThread ([] {});
    // JUCE does not own the logger and would keep a pointer to the local object, so it is unset
    // before that object goes.
    juce::Logger::setCurrentLogger (nullptr);

    juce::StringArray dropLines;

    for (auto& line : capture.lines)
        if (line.contains ("proposed setting"))
            dropLines.add (line);

    ASSERT_EQ (dropLines.size(), 1) << dropLines.joinIntoString ("\n").substring (0, 400);
    EXPECT_TRUE (dropLines[0].startsWith ("R.Y. assistant: 901 proposed settings were not applied (")) << dropLines[0];
    EXPECT_TRUE (dropLines[0].contains ("line\\u000abreak\\u001b[2J")) << dropLines[0];
    EXPECT_FALSE (dropLines[0].containsAnyOf ("\n\r\x1b"));
    // The one declared key still gets through.
    EXPECT_EQ (parse (host.getApplied().back().json)["truepeak"], juce::var (-3.0));
}

// Calls the C functions with null pointers and unusable schemas. A missing API object or free
// function is refused with null; other gaps still give a working server.
TEST_F (Assistant, TheCInterfaceRefusesWhatItCannotUseAndSurvivesBadSchemas)
{
    createApi (false);
    EXPECT_EQ (CreateAssistantServer (nullptr, "p", "", "{}", "", "{}", TestHost::freeText, &host), nullptr);
    EXPECT_EQ (CreateAssistantServer (api.get(), "p", "", "{}", "", "{}", nullptr, &host), nullptr);
    ReleaseAssistantServer (nullptr);

    // Valid JSON that is no usable schema, JSON that is cut off, and no text at all. The schema is
    // needed for checking proposals, not for making the server.
    for (auto* schema : { "[1, 2]", "42", "null", "{\"properties\": [1]}", "{\"anyOf\": 3}", "{", (const char*) nullptr })
    {
        SCOPED_TRACE (schema == nullptr ? "null" : schema);
        auto* s = CreateAssistantServer (api.get(), nullptr, nullptr, schema, nullptr, nullptr, TestHost::freeText, nullptr);
        ASSERT_NE (s, nullptr);
        // Even with nothing behind it the server has to accept calls between creation and release,
        // here with a null name as well.
        s->settingsChanged ("x");
        s->startNewConversation (nullptr);
        ReleaseAssistantServer (s);
    }
}

// Signed out, so the service never makes the conversation. Reports of changes then switch the
// welcome text and do not add user rounds.
TEST_F (Assistant, ChangesBeforeTheServiceHoldsTheConversationOnlySwitchTheWelcome)
{
    createServer (false);
    server->startNewConversation ("mine");
    ASSERT_TRUE (eventually ([this] { return selected().name == "mine"; }, 5000));
    onMessageThread ([this] { EXPECT_EQ (selected().rounds.front()->description, ry::RyAssistantServer::WelcomeText); });

    // Too long to queue, but the update still runs and marks the settings as modified.
    server->settingsChanged (std::string (128, 'x').c_str());
    ASSERT_TRUE (
        eventually ([this] { return selected().rounds.front()->description == ry::RyAssistantServer::WelcomeTextModify; }, 5000));
    onMessageThread (
        [this] { EXPECT_EQ (selected().rounds.size(), 1u) << "no user round before the service holds the conversation"; });

    // Deleting the only conversations leaves a new one, whose defaults reach the host
    // first as a new conversation, then again as the reselection.
    const auto appliedBefore = host.getApplied().size();
    onMessageThread ([this] {
        // Removing the others first leaves the selected conversation for last. They hand nothing
        // to the host, so both texts counted below come from the final deletion.
        while (engine().getConversations().size() > 1)
            engine().deleteConversation (engine().getConversations().back());

        engine().deleteConversation (engine().getConversations().front());
        EXPECT_EQ (engine().getConversations().size(), 1u);
    });
    const auto applied = host.getApplied();
    ASSERT_EQ (applied.size(), appliedBefore + 2);
    EXPECT_TRUE (applied[appliedBefore].isNewConversation);
    EXPECT_FALSE (applied[appliedBefore + 1].isNewConversation);
}

// Checks that the end of a session removes the user, and that looking up an unknown round without
// fetching sends no request.
TEST_F (Assistant, SigningOutClearsTheUserAndUnfetchedRoundsStayLocal)
{
    createServer();
    ASSERT_TRUE (eventually ([this] { return engine().getUser() != nullptr; }, 20000));
    const int userNotifications = listener.user.load();

    onMessageThread ([this] { api->getAuth()->signOut (false); });
    ASSERT_TRUE (eventually ([this] { return engine().getUser() == nullptr; }, 5000));
    EXPECT_GT (listener.user.load(), userNotifications);

    // A round asked for without fetching is a loading round and sends nothing.
    onMessageThread ([this] {
        auto loading = engine().getRound ("r-unknown", false);
        EXPECT_EQ (loading->description, "loading");
        EXPECT_EQ (loading->role, ry::ClientRound::Role::unknown);
    });
    // Gives a request sent by mistake the time to arrive, so that the empty list below means
    // something.
    waitForRequestsSoFar (*api);
    EXPECT_TRUE (requestsTo ("/assistant/rounds/r-unknown").isEmpty());
}

// Lets the account request fail three times in different ways at the start and checks that it is
// repeated until it works.
TEST_F (Assistant, AnAccountRequestThatFailsAtStartIsAskedAgainAndItsErrorGoesWithTheAnswer)
{
    // Three failures, so the fourth request is the first to get the usual answer. The first
    // carries a message to show, the second has none and the third breaks the connection.
    service.script ("/account/me", juce::var (juce::Array<juce::var> {
                                       parse (R"({"status": 500, "body": "{\"message\": \"down\"}"})"),
                                       parse (R"({"status": 503, "body": "{}"})"), parse (R"({"mode": "reset"})") }));
    createServer();
    ASSERT_TRUE (eventually (
        [this] {
            // The text belongs to the message thread, so each poll copies it there and compares
            // the copy here.
            juce::String error;
            onMessageThread ([&] { error = engine().getErrorText(); });
            return error == "down";
        },
        20000));
    ASSERT_TRUE (eventually ([this] { return engine().getUser() != nullptr; }, 20000));
    // Three failed requests and the one that worked; after that the asking stops.
    EXPECT_EQ (requestsTo ("/account/me").size(), 4);
    onMessageThread ([this] { EXPECT_EQ (engine().getErrorText(), "") << "the retry that answered ends the error"; });
}
