// A host that leaves while a hostile service still holds its requests: the account
// reply never ends, the models trickle in, the conversation list holds 100,000
// conversations, eight threads report settings
// changes without pause and a new conversation starts every 2 ms. Then it releases
// the server and the API object and returns from main with the library still loaded,
// as a host that quits does. Release must be quick, and the process must end normally
// (no std::terminate from a thread left running).

#include "RyCppHostLibrary.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
int failures = 0;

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
    std::free (text);
}

class Host : public ry::AssistantClient
{
public:
    const char* getSettings() override { return ::strdup ("{\"truepeak\": -2.0}"); }
    void setSettings (const char*, bool) override {}
    const char* getPresets() override { return ::strdup ("[]"); }
    void loadPreset (const char*) override {}
    void assistantVisibilityChanged() override {}
};

double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: %s <libry.so.2> <python3> <stand-in script> <work folder>\n", argv[0]);
        return 2;
    }

    const std::string endless = R"({"mode":"endless","seconds":30})";
    // The trickle outlasts the requests' own deadline: only a release that cancels it ends
    // it sooner than that.
    const std::string trickle = R"({"mode":"trickle","bytes":20,"interval":0.1,"seconds":120})";
    const std::string longList = R"({"mode":"generate","kind":"conversations","count":100000})";
    const std::string scripts = "{\"/account/me\": [" + endless + "," + endless + "], \"/assistant/models\": [" + trickle
                                + "], \"/assistant/products/exit-host/conversations\": [" + longList + "]}";
    ::setenv ("RY_STAND_IN_SCRIPTS", scripts.c_str(), 1);

    RyCppHostLibrary ry;

    if (! ry.open (argv, "exithost"))
        return 1;

    auto* api = ry.createApiOnStandIn ("exithost");
    check (api != nullptr, "an API object");

    Host host;
    auto* server = ry.createServer (api, "exit-host", "", "{\"type\": \"object\"}", "", "{\"truepeak\": -1.0}", freeText, &host);
    check (server != nullptr, "a server");

    std::atomic<bool> stop { false };
    std::vector<std::thread> reporters;

    for (int t = 0; t < 8; ++t)
        reporters.emplace_back ([&, t] {
            char text[64];

            for (int n = 0; ! stop.load(); ++n)
            {
                std::snprintf (text, sizeof (text), "thread %d changed parameter %d", t, n % 500);
                server->settingsChanged (text);
            }
        });

    const auto floodStart = std::chrono::steady_clock::now();

    while (msSince (floodStart) < 1000.0)
    {
        server->startNewConversation ("started while flooded");
        rySleepMs (2);
    }

    stop = true;

    for (auto& reporter : reporters)
        reporter.join();

    const auto releaseStart = std::chrono::steady_clock::now();
    ry.releaseServer (server);
    ry.releaseApi (api);
    const auto releaseMs = msSince (releaseStart);
    std::printf ("released in %.0f ms\n", releaseMs);
    // A release that waited for the trickle instead of cancelling it would return at the
    // request's deadline (45 s), over twice this bound; a busy machine stays far below it.
    check (releaseMs < 20000.0, "the release returned within 20 s");

    ryStopStandIn (&ry.service);

    if (failures == 0)
        std::printf ("all checks passed\n");

    // No dlclose: the library's own objects end with the process, as in a host that quits.
    return failures == 0 ? 0 : 1;
}
