#include "core/update/OrvaneVersionChecker.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace
{
/** Releases what OpenSSL holds for the calling thread, where the process has it loaded:
    the system's curl loads it (through libssh2), and a request leaves its per-thread error
    record on the thread that made it. JUCE's threads are detached, so the checker's owner
    sees run() return while the system thread still has its exit handlers to run; a process
    that exits meanwhile has OpenSSL's exit-time cleanup free that record while the
    thread's handler frees it too (a double free under load), or delete the key the handler
    would have freed it through (a leak). Released before run() returns, it is gone before
    either can happen. Looked up at run time: a process without OpenSSL has nothing to
    release, and the build needs no OpenSSL of its own. */
struct OpenSslThreadStateReleasedOnReturn
{
    ~OpenSslThreadStateReleasedOnReturn()
    {
        void* symbol = dlsym (RTLD_DEFAULT, "OPENSSL_thread_stop");
        if (symbol == nullptr)
            return;
        void (*stop)() = nullptr;
        std::memcpy (&stop, &symbol, sizeof (stop));
        stop();
    }
};

juce::URL endpointSetting (const char* variable, const char* fallbackAddress)
{
    const auto* fromEnvironment = std::getenv (variable);
    return juce::URL (fromEnvironment != nullptr && *fromEnvironment != 0 ? juce::String (fromEnvironment)
                                                                          : juce::String (fallbackAddress));
}

bool isWebAddress (const juce::String& text)
{
    return text.startsWithIgnoreCase ("http://") || text.startsWithIgnoreCase ("https://");
}
} // namespace

OrvaneVersionChecker::Endpoints OrvaneVersionChecker::Endpoints::fromSettings()
{
    return { endpointSetting ("ORVANE_UPDATE_URL", "https://update.orvane.audio/pluginVersion.php"),
             endpointSetting ("ORVANE_UPDATE_FALLBACK_URL", "https://update.orvane-audio.net/pluginVersion.php") };
}

OrvaneVersionChecker::OrvaneVersionChecker (const juce::String& nameOfThread, Endpoints endpointsToUse,
                                            const juce::String& initialMessage, int timeout, juce::String queryText,
                                            juce::String version)
    : juce::Thread (nameOfThread), endpoints (std::move (endpointsToUse)), query (std::move (queryText)),
      runningVersion (std::move (version)), timeoutMs (timeout), message (initialMessage)
{
}

OrvaneVersionChecker::~OrvaneVersionChecker()
{
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (streamLock);
        if (currentStream != nullptr)
            currentStream->cancel();
    }

    // A cancelled request returns promptly. The thread is never killed: killing it
    // inside the network library would leave the stream half torn down.
    if (! waitForThreadToExit (timeoutMs))
        waitForThreadToExit (-1);

    const juce::ScopedLock sl (streamLock);
    currentStream.reset();
}

juce::String OrvaneVersionChecker::getMessage() const
{
    const juce::ScopedLock sl (resultLock);
    return message;
}

juce::String OrvaneVersionChecker::getLatestVersion() const
{
    const juce::ScopedLock sl (resultLock);
    return latestVersion;
}

OrvaneVersionChecker::Report OrvaneVersionChecker::getReport() const
{
    const juce::ScopedLock sl (resultLock);
    return { status.load(), updateAvailable.load(), latestVersion, message, followupURL };
}

juce::URL OrvaneVersionChecker::getFollowupURL() const
{
    const juce::ScopedLock sl (resultLock);
    return followupURL;
}

void OrvaneVersionChecker::run()
{
    const OpenSslThreadStateReleasedOnReturn released;
    {
        const juce::ScopedLock sl (resultLock);
        message = {};
        latestVersion = {};
        followupURL = juce::URL();
        updateAvailable = false;
        status = checking;
    }
    sendChangeMessage();

    juce::String body;
    auto result = fetch (endpoints.primary, body);

    if (result == Fetch::failed && ! threadShouldExit())
        result = fetch (endpoints.fallback, body);

    if (threadShouldExit() || result == Fetch::stopped)
        return;

    if (result == Fetch::ok)
        interpretReply (body);
    else
        setFailure ("Both primary and fallback URL failed");

    if (! threadShouldExit())
        sendChangeMessage();
}

OrvaneVersionChecker::Fetch OrvaneVersionChecker::fetch (const juce::URL& url, juce::String& body)
{
    juce::WebInputStream* stream = nullptr;

    {
        const juce::ScopedLock sl (streamLock);

        if (threadShouldExit())
            return Fetch::stopped;

        currentStream = std::make_unique<juce::WebInputStream> (url.withPOSTData (query), true);
        currentStream->withConnectionTimeout (timeoutMs).withNumRedirectsToFollow (0);
        stream = currentStream.get();
    }

    // The stream stays owned by currentStream; the destructor only cancels it while
    // this thread runs, and frees it after the thread has ended.
    const auto connected = stream->connect (nullptr) && ! stream->isError() && ! threadShouldExit();

    if (connected)
        body = stream->readEntireStreamAsString();

    const juce::ScopedLock sl (streamLock);
    currentStream.reset();

    if (threadShouldExit())
        return Fetch::stopped;

    return connected ? Fetch::ok : Fetch::failed;
}

void OrvaneVersionChecker::setFailure (const juce::String& text)
{
    {
        const juce::ScopedLock sl (resultLock);
        message = text;
        status = failed;
    }
}

void OrvaneVersionChecker::interpretReply (const juce::String& body)
{
    juce::var reply;

    if (juce::JSON::parse (body, reply).failed() || body.trim().isEmpty())
    {
        setFailure ("Server returned corrupted JSON");
        return;
    }

    const auto messageVersion = reply.isObject() ? reply.getProperty ("messageVersion", {}) : juce::var();
    if (! messageVersion.isString() || messageVersion.toString() != "1.0")
    {
        setFailure ("Server returned unsupported message format");
        return;
    }

    juce::String latest = runningVersion;

    if (static_cast<bool> (reply.getProperty ("shouldShowAlert", false)))
    {
        const auto tooltip = reply.getProperty ("tooltip", {}).toString();
        const juce::String lead ("There is an update available: v");
        const auto leadAt = tooltip.indexOfIgnoreCase (lead);
        auto offered = leadAt < 0 ? juce::String() : tooltip.substring (leadAt + lead.length());
        const auto tailAt = offered.indexOfIgnoreCase (". Click to download");
        if (tailAt >= 0)
            offered = offered.substring (0, tailAt);

        latest = pickLatestVersion (offered, runningVersion);
    }

    const auto link = reply.getProperty ("followupURL", {}).toString();

    {
        const juce::ScopedLock sl (resultLock);
        latestVersion = latest;
        // The link is opened in a browser, so only web addresses are kept.
        followupURL = isWebAddress (link) ? juce::URL (link) : juce::URL();
        updateAvailable = latest != runningVersion;
        status = done;
    }
}

juce::String OrvaneVersionChecker::pickLatestVersion (const juce::String& offered, const juce::String& running)
{
    const auto a = juce::StringArray::fromTokens (offered, ".", {});
    const auto b = juce::StringArray::fromTokens (running, ".", {});

    for (int i = 0; i < std::max (a.size(), b.size()); ++i)
    {
        const auto x = std::atoi (a[i].toRawUTF8());
        const auto y = std::atoi (b[i].toRawUTF8());

        if (x != y)
            return x > y ? offered : running;
    }

    return offered;
}
