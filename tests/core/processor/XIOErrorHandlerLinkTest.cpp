// Two plug-in binaries, each with its own link into Xlib's one process-wide I/O error
// handler, loaded and unloaded in either order: whatever Xlib holds afterwards must be
// live code, the host's own handler must still hear of its connections' losses, and
// each binary answers the loss of its own connection itself while it holds one.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace
{
int hostHandlerCalls = 0;

int hostHandler (Display*)
{
    ++hostHandlerCalls;
    return 0;
}

/** Xlib tells the installed handler only by replacing it: put back at once. */
XIOErrorHandler installedHandler()
{
    const auto installed = XSetIOErrorHandler (nullptr);
    XSetIOErrorHandler (installed);
    return installed;
}

bool isLoadedCode (XIOErrorHandler handler)
{
    Dl_info info {};
    return ::dladdr (reinterpret_cast<void*> (handler), &info) != 0;
}

bool isLoaded (const char* path)
{
    auto* handle = ::dlopen (path, RTLD_LAZY | RTLD_NOLOAD);

    if (handle != nullptr)
        ::dlclose (handle);

    return handle != nullptr;
}

/** One fake plug-in binary, loaded as a host loads one, with a connection of its own. */
struct FakePlugin
{
    explicit FakePlugin (const char* binaryPath) : path (binaryPath), handle (::dlopen (binaryPath, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle == nullptr)
            return;

        display = XOpenDisplay (nullptr);
        using Guard = int (*) (Display*);
        auto guard = reinterpret_cast<Guard> (::dlsym (handle, "fakePluginGuard"));
        guarded = display != nullptr && guard != nullptr && guard (display) == 1;
    }

    /** As a host unloads it: its connection closed first (JUCE's window system goes
        with the last instance), or left open. */
    void unload (bool closeConnection)
    {
        if (closeConnection && display != nullptr)
            XCloseDisplay (display);
        else
            leftOpen().push_back (display); // still the host's to close, for the process's life

        display = nullptr;
        ::dlclose (handle);
    }

    /** Never destroyed: the process ends holding them, as a host that leaves them open. */
    static std::vector<Display*>& leftOpen()
    {
        static auto* connections = new std::vector<Display*>();
        return *connections;
    }

    const char* path;
    void* handle;
    Display* display = nullptr;
    bool guarded = false;
};

struct UnloadCase
{
    const char* name;
    bool firstLoadedGoesFirst;
    bool connectionsClosedFirst;
};

void PrintTo (const UnloadCase& unloadCase, std::ostream* out)
{
    *out << unloadCase.name;
}

const UnloadCase unloadCases[] = {
    { "the first loaded goes first, connections closed first", true, true },
    { "the last loaded goes first, connections closed first", false, true },
    { "the last loaded goes first, connections left open", false, false },
};

class XIOErrorHandlerLinkTest : public ::testing::TestWithParam<UnloadCase>
{
protected:
    void SetUp() override
    {
        const auto* display = std::getenv ("ORVANE_TEST_DISPLAY");

        if (display == nullptr)
            GTEST_SKIP() << "no X display";

        setenv ("DISPLAY", display, 1);
    }
};

/** Calls what Xlib would call for a lost connection: only live code may be there. */
void lossOf (Display* display)
{
    const auto handler = installedHandler();

    // Told on the error stream too: the case runs in a process of its own, whose
    // error stream is what the test shows when it fails.
    if (! isLoadedCode (handler))
        std::fputs ("Xlib's handler points at unloaded code\n", stderr);

    ASSERT_TRUE (isLoadedCode (handler)) << "Xlib's handler points at unloaded code";
    handler (display);
}

/** A connection of the host's: not any plug-in's to answer (never used as one). */
Display* hostConnection()
{
    return reinterpret_cast<Display*> (&hostHandlerCalls);
}
} // namespace

/** One host process's life with the two binaries. */
void loadBothAndUnload (const UnloadCase& unloadCase)
{
    XSetIOErrorHandler (hostHandler);
    FakePlugin first (ORVANE_FAKE_PLUGIN_A), second (ORVANE_FAKE_PLUGIN_B);
    ASSERT_NE (first.handle, nullptr) << ::dlerror();
    ASSERT_NE (second.handle, nullptr) << ::dlerror();
    ASSERT_TRUE (first.guarded && second.guarded);

    // Each binary's connection is answered by its own handler, in front or behind.
    lossOf (first.display);
    lossOf (second.display);
    EXPECT_EQ (hostHandlerCalls, 0);
    lossOf (hostConnection());
    EXPECT_EQ (hostHandlerCalls, 1);

    auto& goesFirst = unloadCase.firstLoadedGoesFirst ? first : second;
    auto& goesLast = unloadCase.firstLoadedGoesFirst ? second : first;

    goesFirst.unload (unloadCase.connectionsClosedFirst);
    lossOf (hostConnection());
    EXPECT_EQ (hostHandlerCalls, 2);

    goesLast.unload (unloadCase.connectionsClosedFirst);
    lossOf (hostConnection());
    EXPECT_EQ (hostHandlerCalls, 3);

    // Unloaded in the order they were chained, both left the chain and nothing of
    // theirs stays behind; the other way round, the one that was passed over stays
    // loaded, a forwarder.
    if (! unloadCase.firstLoadedGoesFirst)
    {
        EXPECT_EQ (installedHandler(), hostHandler);
        EXPECT_FALSE (isLoaded (first.path));
        EXPECT_FALSE (isLoaded (second.path));
    }
    else
    {
        EXPECT_TRUE (isLoaded (first.path));
    }
}

TEST_P (XIOErrorHandlerLinkTest, LeavesXlibsHandlerOnLiveCodeAndTheHostsLossesWithTheHost)
{
    // A fresh process per case, as a host is: a binary kept loaded by one case would
    // still be there, chained, in the next.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            loadBothAndUnload (GetParam());
            std::exit (::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode (0), "");
}

INSTANTIATE_TEST_SUITE_P (Orders, XIOErrorHandlerLinkTest, ::testing::ValuesIn (unloadCases), [] (const auto& unloadCase) {
    std::string name;
    for (const char* c = unloadCase.param.name; *c != 0; ++c)
        if (std::isalnum (static_cast<unsigned char> (*c)))
            name += *c;
    return name;
});
