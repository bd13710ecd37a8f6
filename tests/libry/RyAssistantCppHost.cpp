// A C++ host of the assistant, compiled on its own: it loads libry at run time and
// reaches the server only through ry::AssistantServer's virtual functions, while the
// library calls its ry::AssistantClient. Checks what such a host relies on: calls back
// into the server from inside client calls, exceptions thrown by the client, two
// servers on one API object, and release from another thread.

#include "RyCppHostLibrary.h"
#include "support/TestDisplay.h"

#include <libry/RyAssistant.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{
int failures = 0;
std::atomic<int> textsOut { 0 };

void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

void freeText (void* text)
{
    --textsOut;
    std::free (text);
}

bool waitFor (const std::atomic<int>& counter, int atLeast)
{
    for (int waited = 0; waited < 10000; waited += 20)
    {
        if (counter.load() >= atLeast)
            return true;

        rySleepMs (20);
    }

    return false;
}

class Host : public ry::AssistantClient
{
public:
    explicit Host (bool throwsOnPresets) : throws (throwsOnPresets) {}

    ry::AssistantServer* server = nullptr;
    std::atomic<int> calls { 0 }, applied { 0 }, visibilityCalls { 0 }, presetReads { 0 };

    const char* getSettings() override
    {
        ++calls;
        ++textsOut;
        return ::strdup ("{\"truepeak\": -2.0}");
    }

    void setSettings (const char*, bool) override
    {
        ++calls;
        ++applied;

        // Plug-ins often report what they were just given; the server must neither
        // deadlock nor count it as the user's.
        if (server != nullptr)
            server->settingsChanged ("set by the assistant");
    }

    const char* getPresets() override
    {
        ++calls;
        ++presetReads;

        if (throws)
            throw std::runtime_error ("the host's preset list is not ready");

        ++textsOut;
        return ::strdup ("[]");
    }

    void loadPreset (const char*) override { ++calls; }

    void assistantVisibilityChanged() override
    {
        ++calls;
        ++visibilityCalls;

        // A host that reacts at once, on the message thread, through the same interface.
        if (server != nullptr && server->isVisible())
            server->startNewConversation ("opened with the window");
    }

private:
    bool throws;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: %s <libry.so.2> <python3> <stand-in script> <work folder>\n", argv[0]);
        return 2;
    }

    // With a display the first server shows its window, as in a plug-in host.
    const bool withWindow = test_display::isHandedOne();

    if (withWindow && ryHoldWindowManagerAtoms() != 0)
        return 1;

    RyCppHostLibrary ry;

    if (! ry.open (argv, "cpphost"))
        return 1;

    auto& service = ry.service;
    auto* library = ry.library;
    auto* releaseApi = ry.releaseApi;
    auto* createServer = ry.createServer;
    auto* releaseServer = ry.releaseServer;
    auto* api = ry.createApiOnStandIn ("cpphost");
    check (api != nullptr, "an API object");

    const char* schema = "{\"type\": \"object\", \"properties\": {\"truepeak\": {\"type\": \"number\", \"maximum\": 0}}}";
    Host first (false), second (true);
    auto* a = createServer (api, "cpphost-a", "", schema, "", "{\"truepeak\": -1.0}", freeText, &first);
    auto* b = createServer (api, "cpphost-b", "", schema, "", "{\"truepeak\": -1.0}", freeText, &second);
    check (a != nullptr && b != nullptr && a != b, "two servers on one API object");
    first.server = a;
    second.server = b;
    check (first.applied.load() == 1 && second.applied.load() == 1, "each applied its defaults while being created");

    // The second host's preset list throws inside the library's message thread.
    check (waitFor (second.presetReads, 1), "the throwing preset list was read");
    check (waitFor (first.presetReads, 1), "the other preset list was read");

    a->setVisible (true);
    check (waitFor (first.visibilityCalls, 1), "visibility reached the first host");
    check (a->isVisible() && ! b->isVisible(), "visibility belongs to one server");
    a->setBounds (0, 0, 400, 300);

    // The plug-in reports changes from its own threads while the window is up.
    std::thread reporter ([a] {
        for (int i = 0; i < 500; ++i)
            a->settingsChanged ("truepeak changed");
    });
    a->setVisible (false);
    a->setVisible (true);
    reporter.join();
    check (waitFor (first.visibilityCalls, 3), "every visibility change reached the first host");

    // Run by hand, the window stays up for a person to use (see libry/README.md).
    if (const auto* keepOpen = std::getenv ("RY_HOST_KEEP_OPEN_SECONDS"))
        rySleepMs (1000 * std::atoi (keepOpen));

    check (ryLogHas (&service, "/assistant/products/cpphost-a/conversations?digest=", nullptr, nullptr, 10000),
           "the first server listed its history");
    check (ryLogHas (&service, "/assistant/products/cpphost-b/conversations?digest=", nullptr, nullptr, 10000),
           "the second server listed its history");

    // Released from another thread than the one that created them.
    std::thread releaser ([&] {
        releaseServer (a);
        releaseServer (b);
    });
    releaser.join();
    const int callsAfter = first.calls.load() + second.calls.load();
    rySleepMs (300);
    check (first.calls.load() + second.calls.load() == callsAfter, "no host call after the release");
    check (textsOut.load() == 0, "every text handed out was released");

    releaseApi (api);
    // Kept loaded on request, so that a leak report can name the library's frames.
    if (std::getenv ("RY_HOST_KEEP_LIBRARY_LOADED") == nullptr)
        check (dlclose (library) == 0, "dlclose");
    ryStopStandIn (&service);

    if (failures == 0)
        std::printf ("all checks passed\n");

    return failures == 0 ? 0 : 1;
}
