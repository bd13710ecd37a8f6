#include "core/processor/XIOErrorHandlerLink.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
using SetIOErrorHandler = XIOErrorHandler (*) (XIOErrorHandler);
using CloseDisplayHook = int (*) (::Display*, XExtCodes*);
using AddExtension = XExtCodes* (*) (::Display*);
using SetCloseDisplay = CloseDisplayHook (*) (::Display*, int, CloseDisplayHook);

std::atomic<::Display*> guarded { nullptr };
std::atomic<XIOErrorHandler> previousHandler { nullptr };

// Joining and leaving the chain happen on host threads (an instance being built, a
// display being closed): one at a time.
std::mutex chainLock;
bool inChain = false;

SetIOErrorHandler findSetIOErrorHandler()
{
    return reinterpret_cast<SetIOErrorHandler> (XIOErrorHandlerLink::findInLoadedX11 ("XSetIOErrorHandler"));
}

/** Xlib's first answer to a lost connection, process-wide. Debian's libX11 exits in
    its default one, so a guarded connection's loss is answered here (one line, no
    exit); any other connection, the host's own among them, gets what it had before. */
int onConnectionLost (::Display* display)
{
    if (XIOErrorHandlerLink::isGuarded (display))
    {
        static constexpr char line[] = "The X display went away: audio goes on, without windows.\n";
        [[maybe_unused]] const auto written = ::write (2, line, sizeof (line) - 1);
        return 0;
    }

    const auto previous = previousHandler.load();
    return previous != nullptr ? previous (display) : 0;
}

/** Keeps this binary's code mapped for the rest of the process, whatever its host
    unloads. It must be decided while the binary is still wanted: asked for from a
    destructor that runs during the unload itself, the loader unmaps the code anyway. */
void keepThisBinaryLoaded()
{
    Dl_info info {};

    if (::dladdr (reinterpret_cast<void*> (&onConnectionLost), &info) != 0 && info.dli_fname != nullptr)
        ::dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE); // held on purpose, never closed
}

/** Puts back the handler ours replaced if ours is still the installed one: then
    nothing in Xlib points into this binary any more. Otherwise another handler was
    installed in front of ours and calls it, so ours stays (`mayStayLoaded`: and this
    binary stays loaded). Xlib can only tell the installed handler by replacing it, so
    the one found is put back at once when it is not ours. */
void leaveTheChain (bool mayStayLoaded)
{
    std::lock_guard<std::mutex> l (chainLock);

    if (! inChain)
        return;

    const auto setIOErrorHandler = findSetIOErrorHandler();

    if (setIOErrorHandler == nullptr)
        return;

    const auto installed = setIOErrorHandler (previousHandler.load());

    if (installed == onConnectionLost)
    {
        inChain = false;
        return;
    }

    setIOErrorHandler (installed);

    if (mayStayLoaded)
        keepThisBinaryLoaded();
}

/** Called by Xlib as the guarded connection closes (JUCE's window system going, with
    its last editor and instance, before the binary can be unloaded). */
int onGuardedDisplayClosed (::Display* display, XExtCodes*)
{
    auto* expected = display;
    guarded.compare_exchange_strong (expected, nullptr);
    leaveTheChain (true);
    return 0;
}

/** The last chance, as the binary is unloaded (or the process ends) with its
    connection still open: only putting back what ours replaced is possible then. */
struct LeftAtUnload
{
    ~LeftAtUnload() { leaveTheChain (false); }
} leftAtUnload;
} // namespace

bool XIOErrorHandlerLink::guard (::Display* display)
{
    const auto setIOErrorHandler = findSetIOErrorHandler();
    const auto addExtension = reinterpret_cast<AddExtension> (XIOErrorHandlerLink::findInLoadedX11 ("XAddExtension"));
    const auto setCloseDisplay = reinterpret_cast<SetCloseDisplay> (XIOErrorHandlerLink::findInLoadedX11 ("XESetCloseDisplay"));

    if (display == nullptr || setIOErrorHandler == nullptr || addExtension == nullptr || setCloseDisplay == nullptr)
        return false;

    std::lock_guard<std::mutex> l (chainLock);

    if (guarded.load() != display)
    {
        auto* codes = addExtension (display);

        if (codes == nullptr)
            return false;

        setCloseDisplay (display, codes->extension, onGuardedDisplayClosed);
        guarded.store (display);
    }

    // Joined once: a binary still in the chain, behind another's handler, would
    // call itself in a loop if it joined again in front.
    if (! inChain)
    {
        previousHandler.store (setIOErrorHandler (onConnectionLost));
        inChain = true;
    }

    return true;
}

void* XIOErrorHandlerLink::findInLoadedX11 (const char* name)
{
    if (auto* library = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
    {
        auto* function = ::dlsym (library, name);
        ::dlclose (library); // whoever loaded it keeps it loaded
        return function;
    }
    return nullptr;
}

bool XIOErrorHandlerLink::isGuarded (::Display* display) noexcept
{
    return display != nullptr && guarded.load() == display;
}

bool XIOErrorHandlerLink::isGuarding() noexcept
{
    return guarded.load() != nullptr;
}
