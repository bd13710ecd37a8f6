#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

/** Asks the update service once, on its own thread, whether a newer version is
    offered: posts the form text to the primary endpoint and, when that fails, to
    the fallback. Change listeners hear when the check starts and when it ends
    (on the message thread); they then read the results through the getters.

    Destroying the checker cancels a request in progress and waits for the thread
    to end before the stream it uses is freed. */
class OrvaneVersionChecker : public juce::Thread, public juce::ChangeBroadcaster
{
public:
    enum Status
    {
        checking = 0,
        failed = 1,
        done = 2
    };

    /** The two update endpoints. Each is a setting with a default: the environment
        variables ORVANE_UPDATE_URL and ORVANE_UPDATE_FALLBACK_URL override them. */
    struct Endpoints
    {
        juce::URL primary;
        juce::URL fallback;

        static Endpoints fromSettings();
    };

    OrvaneVersionChecker (const juce::String& nameOfThread, Endpoints endpoints, const juce::String& initialMessage,
                          int timeoutMs, juce::String query, juce::String runningVersion);
    ~OrvaneVersionChecker() override;

    /** Performs the one check. Checker thread. */
    void run() override;

    /** One check's outcome, taken whole: the status always belongs to the texts. */
    struct Report
    {
        int status = checking;
        bool updateAvailable = false;
        juce::String latestVersion;
        juce::String message;
        juce::URL followupURL;
    };

    /** The status, flag and texts as one record, copied under the lock the checker
        thread writes them under. Any thread. */
    Report getReport() const;

    int getStatus() const noexcept { return status.load(); }
    juce::String getMessage() const;
    juce::String getLatestVersion() const;
    bool isUpdateAvailable() const noexcept { return updateAvailable.load(); }
    /** The reply's link, kept only when it is an http or https address. */
    juce::URL getFollowupURL() const;

    const juce::String& getQuery() const noexcept { return query; }
    const Endpoints& getEndpoints() const noexcept { return endpoints; }

    /** Of two dotted versions, the one to report: components compared as integers,
        the offered one on a tie. */
    static juce::String pickLatestVersion (const juce::String& offered, const juce::String& running);

private:
    enum class Fetch
    {
        ok,
        failed,
        stopped
    };

    Fetch fetch (const juce::URL& url, juce::String& body);
    void interpretReply (const juce::String& body);
    void setFailure (const juce::String& text);

    const Endpoints endpoints;
    const juce::String query;
    const juce::String runningVersion;
    const int timeoutMs;

    std::atomic<int> status { checking };
    std::atomic<bool> updateAvailable { false };
    juce::CriticalSection resultLock;
    juce::String latestVersion;
    juce::URL followupURL;
    juce::String message;

    juce::CriticalSection streamLock;
    std::unique_ptr<juce::WebInputStream> currentStream;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneVersionChecker)
};
