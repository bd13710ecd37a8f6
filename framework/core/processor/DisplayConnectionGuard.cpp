// JUCE declares its X window system only for files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/processor/DisplayConnectionGuard.h"

#include <atomic>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
std::atomic<::Display*> guarded { nullptr }, unwatched { nullptr };
XIOErrorHandler previousIOErrorHandler = nullptr;

bool isGuarded (::Display* display) noexcept
{
    return display != nullptr && guarded.load() == display;
}

/** Xlib's first answer to a lost connection, process-wide. Debian's libX11 exits in
    its default one, so a guarded connection's loss is answered here (one line, no
    exit); any other connection, the host's own among them, gets what it had before. */
int onConnectionLost (::Display* display)
{
    if (isGuarded (display))
    {
        static constexpr char line[] = "The X display went away: audio goes on, without windows.\n";
        [[maybe_unused]] const auto written = ::write (2, line, sizeof (line) - 1);
        return 0;
    }
    return previousIOErrorHandler != nullptr ? previousIOErrorHandler (display) : 0;
}

/** Called by Xlib after the handler above, for the guarded connection only, on the
    thread that found it lost (the message thread, polling it). Returning, where Xlib's
    default exits, leaves the process running. The message thread stops polling the
    dead connection, which would otherwise read as ready for ever, and then lets JUCE's
    window system go: it holds the connection's lock from that call on, and closing the
    connection from any other thread (at the plug-in's unload) would wait for it for
    ever. A window system asked for later finds no server and runs without one. */
void survive (::Display* display, void*)
{
    if (unwatched.exchange (display) == display)
        return;
    juce::LinuxEventLoop::unregisterFdCallback (ConnectionNumber (display));
    juce::MessageManager::callAsync ([display] {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
            windowSystem != nullptr && windowSystem->getDisplay() == display)
        {
            juce::XWindowSystem::deleteInstance();
        }
    });
}

/** libX11 is loaded by JUCE at run time, not linked: its functions are looked up the
    same way, in the copy already loaded. */
void* findInLoadedX11 (const char* name)
{
    if (auto* library = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
    {
        auto* function = ::dlsym (library, name);
        ::dlclose (library); // JUCE's own handle keeps it loaded
        return function;
    }
    return nullptr;
}
} // namespace

void DisplayConnectionGuard::guardOpenConnection()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr)
        return;
    auto* display = windowSystem->getDisplay();
    if (display == nullptr || isGuarded (display))
        return;

    // The exit handler exists from libX11 1.8; without it nothing can be done here.
    using SetExitHandler = void (*) (::Display*, XIOErrorExitHandler, void*);
    using SetIOErrorHandler = XIOErrorHandler (*) (XIOErrorHandler);
    const auto setExitHandler = reinterpret_cast<SetExitHandler> (findInLoadedX11 ("XSetIOErrorExitHandler"));
    const auto setIOErrorHandler = reinterpret_cast<SetIOErrorHandler> (findInLoadedX11 ("XSetIOErrorHandler"));
    if (setExitHandler == nullptr || setIOErrorHandler == nullptr)
        return;

    static std::once_flag handlerInstalled;
    std::call_once (handlerInstalled, [&] { previousIOErrorHandler = setIOErrorHandler (onConnectionLost); });
    guarded.store (display);
    setExitHandler (display, survive, nullptr);
}

bool DisplayConnectionGuard::isGuarding() noexcept
{
    return guarded.load() != nullptr;
}
