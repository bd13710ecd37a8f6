/*
 * Runs the checker's own thread against small HTTP servers on this machine and reads the status,
 * texts, versions and link it leaves behind. The tests that run a check set the server's reply
 * first, build a checker from a primary and a fallback address, start it, and mostly wait for the
 * thread to exit before they read results. Two tests depart from that order: one reads reports
 * while the thread works, the other destroys the checker in the middle of a check. Servers are
 * declared before the checkers that use them, so they outlive them. Version comparison and the
 * endpoint settings are tested without any server.
 */
#include <gtest/gtest.h>

#include "core/LoopbackHttpServer.h"
#include "core/MessagePump.h"
#include "core/update/OrvaneVersionChecker.h"

namespace
{
// The same version appears in the form below. Cases that expect 1.15.6 back get it from here,
// because a reply that offers nothing newer leaves the running version as the latest.
const juce::String runningVersion { "1.15.6" };
// The tests compare the body a server received with this whole text, spaces included, so the
// checker has to pass it on unchanged.
const juce::String query { "product=Orvane Altivo&version=1.15.6&operatingSystem=Linux "
                           "test&hostType=Unknown&pluginType=VST3&cmd=CheckForUpdate" };

// A port on this machine that nothing listens on: connections are refused at once.
juce::URL closedPort()
{
    return juce::URL ("http://127.0.0.1:9/pluginVersion.php");
}

// The default time-out is short beside the 15 seconds runToEnd allows, so a check in which both
// servers stay silent still finishes in time.
std::unique_ptr<OrvaneVersionChecker> makeChecker (const juce::URL& primary, const juce::URL& fallback, int timeoutMs = 1000)
{
    return std::make_unique<OrvaneVersionChecker> ("VersionCheckerThread", OrvaneVersionChecker::Endpoints { primary, fallback },
                                                   "Checking latest plug-in version...", timeoutMs, query, runningVersion);
}

void runToEnd (OrvaneVersionChecker& checker)
{
    checker.startThread();
    // ASSERT_TRUE returns from this helper only. After a failure here the calling test goes on to
    // its own checks.
    ASSERT_TRUE (checker.waitForThreadToExit (15000));
}

juce::String updateReply (const juce::String& tooltip, bool showAlert = true,
                          const juce::String& link = "https://orvane.audio/download")
{
    // JSON::toString adds the quotes and escapes around the tooltip and the link, which is why the
    // text pieces beside them have none. The message version is a string here; the number 1 is
    // refused, as a case below shows.
    return "{\"messageVersion\": \"1.0\", \"shouldShowAlert\": " + juce::String (showAlert ? "true" : "false")
           + ", \"tooltip\": " + juce::JSON::toString (tooltip) + ", \"followupURL\": " + juce::JSON::toString (link) + "}";
}
} // namespace

TEST (OrvaneVersionChecker, StartsWithTheCheckingTextAndPostsTheFormToThePrimary)
{
    LoopbackHttpServer primary;
    primary.replyWith (updateReply ({}, false));
    // With a closed port as the fallback, a check that ends as done can only have had its answer
    // from the primary.
    auto checker = makeChecker (primary.getURL(), closedPort());

    // Read before the thread starts: the text and the checking status are in place from
    // construction on.
    EXPECT_EQ (checker->getMessage(), "Checking latest plug-in version...");
    EXPECT_EQ (checker->getStatus(), OrvaneVersionChecker::checking);

    runToEnd (*checker);

    // The space after the path ends it there, so the fields cannot have been added to the address;
    // they travel in the body.
    EXPECT_TRUE (primary.getLastRequest().startsWith ("POST /pluginVersion.php "));
    EXPECT_EQ (primary.getLastBody(), query);
    EXPECT_EQ (checker->getStatus(), OrvaneVersionChecker::done);
    // A successful check clears the checking text instead of replacing it.
    EXPECT_EQ (checker->getMessage(), "");
}

TEST (OrvaneVersionChecker, RepliesAreReadAsTheUpdateServiceMeansThem)
{
    struct Case
    {
        const char* what;
        juce::String reply;
        // 2 is the value of done: the first case's reply ends as done in the link test below. 1
        // goes with the replies that are refused.
        int status;
        juce::String message;
        // A readable reply without a newer version leaves the running version here, a refused one
        // leaves it empty.
        juce::String latest;
        bool updateAvailable;
    };

    const Case cases[] = {
        { "newer version offered", updateReply ("There is an update available: v1.16.0. Click to download"), 2, "", "1.16.0",
          true },
        { "same version offered", updateReply ("There is an update available: v1.15.6. Click to download"), 2, "", "1.15.6",
          false },
        { "components compare as numbers", updateReply ("There is an update available: v1.9. Click to download"), 2, "", "1.15.6",
          false },
        { "equal components, other text", updateReply ("There is an update available: v1.15.6.0. Click to download"), 2, "",
          "1.15.6.0", true },
        { "letter case of the sentence ignored", updateReply ("THERE IS AN UPDATE AVAILABLE: V2.0. CLICK TO DOWNLOAD"), 2, "",
          "2.0", true },
        { "tooltip without the sentence", updateReply ("A new version is out"), 2, "", "1.15.6", false },
        { "no alert", updateReply ("There is an update available: v9.0. Click to download", false), 2, "", "1.15.6", false },
        { "not JSON", "<html>Service unavailable</html>", 1, "Server returned corrupted JSON", "", false },
        { "empty body", "", 1, "Server returned corrupted JSON", "", false },
        { "wrong message version", "{\"messageVersion\": \"1.1\", \"shouldShowAlert\": false}", 1,
          "Server returned unsupported message format", "", false },
        { "message version as a number", "{\"messageVersion\": 1, \"shouldShowAlert\": false}", 1,
          "Server returned unsupported message format", "", false },
        { "message version missing", "{\"shouldShowAlert\": false}", 1, "Server returned unsupported message format", "", false },
        { "array instead of object", "[1, 2]", 1, "Server returned unsupported message format", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new server and checker for each case, so no result of the case before can pass for
        // this one.
        LoopbackHttpServer primary;
        primary.replyWith (c.reply);
        auto checker = makeChecker (primary.getURL(), closedPort());
        runToEnd (*checker);

        EXPECT_EQ (checker->getStatus(), c.status);
        EXPECT_EQ (checker->getMessage(), c.message);
        EXPECT_EQ (checker->getLatestVersion(), c.latest);
        EXPECT_EQ (checker->isUpdateAvailable(), c.updateAvailable);
    }
}

TEST (OrvaneVersionChecker, KeepsOnlyWebAddressesAsTheFollowUpLink)
{
    struct Case
    {
        juce::String link;
        juce::String kept;
    };

    // Only the http and https links are kept. An empty text stands for an empty URL.
    const Case cases[] = {
        { "https://orvane.audio/download", "https://orvane.audio/download" },
        { "http://orvane.audio/download", "http://orvane.audio/download" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link);
        LoopbackHttpServer primary;
        primary.replyWith (updateReply ("There is an update available: v1.16.0. Click to download", true, c.link));
        auto checker = makeChecker (primary.getURL(), closedPort());
        runToEnd (*checker);

        // A refused link does not spoil the check: it still ends as done, only without a link.
        EXPECT_EQ (checker->getStatus(), OrvaneVersionChecker::done);
        EXPECT_EQ (checker->getFollowupURL().toString (false), c.kept);
    }
}

TEST (OrvaneVersionChecker, AsksTheFallbackOnlyWhenThePrimaryFails)
{
    // Declared outside the block below, so that its request count carries over from the first
    // check to the second.
    LoopbackHttpServer fallback;
    fallback.replyWith (updateReply ("There is an update available: v1.16.0. Click to download"));

    {
        auto checker = makeChecker (closedPort(), fallback.getURL());
        runToEnd (*checker);
        EXPECT_EQ (checker->getStatus(), OrvaneVersionChecker::done);
        EXPECT_EQ (checker->getLatestVersion(), "1.16.0");
        EXPECT_EQ (fallback.getRequestCount(), 1);
        // The fallback gets the same form as the primary would have.
        EXPECT_EQ (fallback.getLastBody(), query);
    }

    // A primary that answers, even with garbage, decides: the fallback is not asked.
    LoopbackHttpServer primary;
    primary.replyWith ("not json");
    auto checker = makeChecker (primary.getURL(), fallback.getURL());
    runToEnd (*checker);
    EXPECT_EQ (checker->getMessage(), "Server returned corrupted JSON");
    // Still the one request from the first check.
    EXPECT_EQ (fallback.getRequestCount(), 1);
}

TEST (OrvaneVersionChecker, FailsWhenNeitherEndpointAnswersWithinTheTimeOuts)
{
    LoopbackHttpServer silentPrimary, silentFallback;
    silentPrimary.neverAnswer();
    silentFallback.neverAnswer();

    // Two ways to get no answer: a connection refused at once, and one where the server stays
    // silent until the time-out. Both must end with the same status and text.
    for (auto endpoints :
         { std::make_pair (closedPort(), closedPort()), std::make_pair (silentPrimary.getURL(), silentFallback.getURL()) })
    {
        auto checker = makeChecker (endpoints.first, endpoints.second);
        runToEnd (*checker);
        EXPECT_EQ (checker->getStatus(), OrvaneVersionChecker::failed);
        EXPECT_EQ (checker->getMessage(), "Both primary and fallback URL failed");
        EXPECT_FALSE (checker->isUpdateAvailable());
    }

    // The closed-port round never reaches these servers, so one request each means that a time-out
    // is not followed by another try.
    EXPECT_EQ (silentPrimary.getRequestCount(), 1);
    EXPECT_EQ (silentFallback.getRequestCount(), 1);
}

TEST (OrvaneVersionChecker, DoesNotFollowRedirects)
{
    LoopbackHttpServer elsewhere;
    // A valid offer, so a checker that did follow the redirect would end as done and fail both
    // checks below.
    elsewhere.replyWith (updateReply ("There is an update available: v1.16.0. Click to download"));
    LoopbackHttpServer primary;
    primary.redirectTo (elsewhere.getURL());

    auto checker = makeChecker (primary.getURL(), closedPort());
    runToEnd (*checker);

    EXPECT_EQ (elsewhere.getRequestCount(), 0);
    EXPECT_NE (checker->getStatus(), OrvaneVersionChecker::done);
}

TEST (OrvaneVersionChecker, TellsListenersWhenTheCheckStartsAndEnds)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;

    LoopbackHttpServer primary;
    primary.replyWith (updateReply ({}, false));
    auto checker = makeChecker (primary.getURL(), closedPort());
    // Added before the thread starts, so that the message about the start is not missed.
    checker->addChangeListener (&counter);
    // The thread has ended after this, but the callback may still be waiting: a ChangeBroadcaster
    // delivers through the message loop, which has to be pumped.
    runToEnd (*checker);

    // Messages sent in quick succession may arrive as one.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return counter.calls >= 1; }));
    checker->removeChangeListener (&counter);
}

TEST (OrvaneVersionChecker, DestructionDuringACheckCancelsItWithoutAResult)
{
    LoopbackHttpServer silent;
    silent.neverAnswer();

    for (int round = 0; round < 3; ++round)
    {
        // Time-outs far beyond the bound below: a checker that waited for them instead of
        // cancelling crosses it however quick the machine, one that cancels stays far
        // below it however busy.
        auto checker = makeChecker (silent.getURL(), silent.getURL(), 60000);
        checker->startThread();

        // Round 0 destroys the checker straight after its start, perhaps before anything was sent.
        // Rounds 1 and 2 first wait for the server to have counted one and two requests, which
        // makes a cut in mid-request likelier.
        if (round > 0)
            pumpMessagesUntil ([&] { return silent.getRequestCount() >= round; });

        // Only the destruction is timed, not the wait for the request above.
        const auto started = juce::Time::getMillisecondCounterHiRes();
        checker.reset();
        const auto waited = juce::Time::getMillisecondCounterHiRes() - started;

        // The request is cancelled rather than left to time out.
        EXPECT_LT (waited, 20000.0);
    }
}

TEST (OrvaneVersionChecker, LatestVersionComparesComponentsAsIntegers)
{
    struct Case
    {
        const char* offered;
        const char* running;
        const char* expected;
    };

    const Case cases[] = {
        { "1.16.0", "1.15.6", "1.16.0" },     { "1.9", "1.15.6", "1.15.6" },        { "2", "1.15.6", "2" },
        { "1.15.6.0", "1.15.6", "1.15.6.0" }, { "1.15.6.1", "1.15.6", "1.15.6.1" }, { "", "1.15.6", "1.15.6" },
        { "1.15.5", "1.15.6", "1.15.6" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offered);
        EXPECT_EQ (OrvaneVersionChecker::pickLatestVersion (c.offered, c.running), juce::String (c.expected));
    }
}

TEST (OrvaneVersionChecker, EndpointsAreSettings)
{
    // The test runner points both at a local closed port.
    const auto endpoints = OrvaneVersionChecker::Endpoints::fromSettings();
    EXPECT_EQ (endpoints.primary.toString (false), "http://127.0.0.1:9/pluginVersion.php");
    EXPECT_EQ (endpoints.fallback.toString (false), "http://127.0.0.1:9/pluginVersion.php");
}

TEST (OrvaneVersionChecker, ReportsAreWholeWhileTheCheckerThreadWritesThem)
{
    // A reader on another thread must never see a finished status with the texts of
    // the check before it, nor a new check's status with the old results.
    LoopbackHttpServer primary;
    primary.replyWith (updateReply ("There is an update available: v1.16.0. Click to download"));
    // One checker serves all rounds. From the second round on it starts with the results of the
    // last check, which are what a torn report would show.
    auto checker = makeChecker (primary.getURL(), closedPort());

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        checker->startThread();
        int torn = 0, seenDone = 0;
        // The second condition gives at least one look at the report when the thread is finished
        // before the first one. A report read before the new check has reset anything is the old
        // one, still whole, and counts as done.
        while (checker->isThreadRunning() || seenDone == 0)
        {
            // Status and results are taken in one call; separate getters could fall on either side
            // of a change.
            const auto report = checker->getReport();
            if (report.status == OrvaneVersionChecker::done)
            {
                ++seenDone;
                // The whole condition is one bool, so a torn report adds 1 however many of its
                // fields are wrong.
                torn += report.latestVersion != "1.16.0" || ! report.updateAvailable
                        || report.followupURL.toString (false) != "https://orvane.audio/download";
            }
            else if (report.status == OrvaneVersionChecker::checking)
                torn += report.latestVersion.isNotEmpty() || report.updateAvailable || ! report.followupURL.isEmpty();
            else
                ++torn;
            // Ends the loop if the check finished without done being seen, which would otherwise
            // keep it spinning. The status check after the loop then decides.
            if (! checker->isThreadRunning() && seenDone == 0)
                break;
        }
        ASSERT_TRUE (checker->waitForThreadToExit (15000));
        EXPECT_EQ (torn, 0);
        EXPECT_EQ (checker->getReport().status, OrvaneVersionChecker::done);
    }
}
