#pragma once

#include <RAIIJuceGUI.h>
#include <RequestCore.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace rytest
{
/** Runs `fn` on the library's message thread and waits for it. */
void onMessageThread (std::function<void()> fn);

/** Polls `predicate` on the message thread every 20 ms until it holds or `timeoutMs`
    passes. */
bool eventually (std::function<bool()> predicate, int timeoutMs);

/** What one asynchronous call reported. */
struct CallResult
{
    juce::WaitableEvent done;
    bool succeeded = false;
    bool calledOnMessageThread = false;
    int calls = 0;
    std::optional<int> status;
    std::optional<int> code;
    juce::String message;
    juce::var value;

    ry::ErrorCallback onError();
    void markSuccess();
    bool wait (int timeoutMs = 20000) { return done.wait (timeoutMs); }
};

/** A fresh data folder for one test, owner-only like the library's own. */
struct TempFolder
{
    TempFolder();
    ~TempFolder();
    juce::File folder;
};

/** The stand-in services (tests/libry/stand_in_service.py) on 127.0.0.1, started for
    one test and stopped after it. */
class StandIn
{
public:
    StandIn();
    ~StandIn();

    bool isRunning() const { return port > 0; }
    juce::String base() const { return "http://127.0.0.1:" + juce::String (port); }
    juce::String otherBase() const { return "http://127.0.0.1:" + juce::String (otherPort); }
    int getPort() const { return port; }

    juce::var requests();
    juce::var state();
    void script (const juce::String& path, const juce::var& responses);
    /** The next dataset registration of `product` names an upload address on this
        stand-in ("/upload/fixed"), which answers with `uploadAnswer` (a script entry as JSON). */
    void scriptDatasetUpload (const juce::String& product, const juce::String& uploadAnswer);
    void setLoginMode (const juce::String& mode);
    juce::var issueTokens (const juce::String& user, int expiresIn);
    void expireAccessTokens();
    /** The settings the assistant service proposes in the assistant rounds it returns. */
    void setProposal (const juce::var& settings);
    /** The description the assistant service writes for every round (markdown). */
    void setDescription (const juce::String& markdown);
    /** The conversations the assistant service lists. */
    void setConversations (const juce::var& conversations);

    /** The header value of a recorded request, or an empty var when it has none. */
    static juce::var header (const juce::var& request, const juce::String& name);

private:
    juce::ChildProcess process;
    // The service writes its ports here (by rename) in a folder of this test's own.
    TempFolder portFolder;
    juce::File portFile = portFolder.folder.getChildFile ("ports");
    int port = 0, otherPort = 0;

    juce::var control (const juce::String& path, const juce::var& body);
};

/** Writes a session file holding `tokens` as the library would. */
void writeSession (const juce::File& file, const juce::var& tokens, juce::int64 issuedOn);

/** Unix permission bits of a file or folder. */
int modeOf (const juce::File& f);

juce::var makeObject (std::initializer_list<std::pair<const char*, juce::var>> members);
} // namespace rytest

#include <RyApi.h>

namespace rytest
{
/** A stand-in service, a fresh data folder, a signed-in session in it (unless the
    test says otherwise) and an API object pointed at the stand-in. */
struct ApiFixture : ::testing::Test
{
    StandIn service;
    TempFolder data;
    juce::var tokens;
    std::shared_ptr<ry::RyApi> api;
    static constexpr const char* stage = "test";

    void SetUp() override;
    void TearDown() override;

    /** Creates the API object; with `signedIn`, first writes a session issued
        `ageSeconds` ago with the given lifetime. */
    void createApi (bool signedIn = true, int expiresIn = 3600, int ageSeconds = 0);
    ry::RyApi::Settings settings() const;

    /** The deadline of the API object's requests that createApi builds, in ms. */
    int requestTimeoutMs = ry::RequestScheduler::defaultRequestTimeoutMs;

    /** Calls getMe and waits for its outcome; `value` holds the user id. */
    std::shared_ptr<CallResult> getMe();
    juce::File sessionFile() const { return data.folder.getChildFile (juce::String (".") + stage + ".session"); }

    /** The recorded requests whose target starts with `prefix`. */
    juce::Array<juce::var> requestsTo (const juce::String& prefix);
};

/** Returns once whatever the message thread was asked to do before the call has run,
    every request the API object's pool had taken by then has ended (so the stand-in
    has recorded each that was sent) and what those requests posted to the message
    thread has run too. For a test that checks that nothing was asked: no sleep is long
    enough on a loaded machine for a request that should not have been made to arrive. */
void waitForRequestsSoFar (ry::RyApi& api);
} // namespace rytest
