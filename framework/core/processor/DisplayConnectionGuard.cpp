// JUCE declares its X window system only for files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/processor/DisplayConnectionGuard.h"
#include "core/processor/XIOErrorHandlerLink.h"

#include <atomic>

namespace
{
std::atomic<::Display*> unwatched { nullptr };

/** Xlib's XUnlockDisplay, found when the first connection is guarded. */
std::atomic<void (*) (::Display*)> unlockDisplay { nullptr };

/** Called by Xlib after the process-wide handler, for the guarded connection only, on
    the thread that found it lost. Returning, where Xlib's default exits, leaves the
    process running.

    Before calling it, Xlib takes the connection's user lock (XLockDisplay's) for the
    finding thread, so that no other thread can use the connection while exit() runs,
    and never gives it back. Since nothing exits here, it is given back, once for every
    time Xlib took it: otherwise the first other thread to lock or close the connection
    waits for ever, as JUCE's window system does when the plug-in's last instance goes
    and its shutdown deletes the window system on the host's thread, after the message
    thread that found the loss has already stopped.

    The message thread then stops polling the dead connection, which would otherwise
    read as ready for ever, and lets JUCE's window system go. A window system asked for
    later finds no server and runs without one. */
void survive (::Display* display, void*)
{
    if (auto* unlock = unlockDisplay.load())
        unlock (display);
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
} // namespace

void DisplayConnectionGuard::guardOpenConnection()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr)
        return;
    auto* display = windowSystem->getDisplay();
    if (display == nullptr || XIOErrorHandlerLink::isGuarded (display))
        return;

    // The exit handler exists from libX11 1.8; without it nothing can be done here.
    using SetExitHandler = void (*) (::Display*, XIOErrorExitHandler, void*);
    using UnlockDisplay = void (*) (::Display*);
    const auto setExitHandler =
        reinterpret_cast<SetExitHandler> (XIOErrorHandlerLink::findInLoadedX11 ("XSetIOErrorExitHandler"));
    const auto unlock = reinterpret_cast<UnlockDisplay> (XIOErrorHandlerLink::findInLoadedX11 ("XUnlockDisplay"));
    if (setExitHandler == nullptr || unlock == nullptr || ! XIOErrorHandlerLink::guard (display))
        return;

    unlockDisplay.store (unlock);
    // A connection opened after a lost one (whose window system has gone) may be given
    // the lost one's address: it is a new connection, to be answered in full when lost.
    auto* sameAddress = display;
    unwatched.compare_exchange_strong (sameAddress, nullptr);
    setExitHandler (display, survive, nullptr);
}

bool DisplayConnectionGuard::isGuarding() noexcept
{
    return XIOErrorHandlerLink::isGuarding();
}
