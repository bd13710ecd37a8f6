// JUCE declares its X window system only for files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/processor/DisplayConnectionGuard.h"
#include "core/processor/XIOErrorHandlerLink.h"

#include <atomic>

namespace
{
std::atomic<::Display*> unwatched { nullptr };

/** Called by Xlib after the process-wide handler, for the guarded connection only, on the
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
    const auto setExitHandler =
        reinterpret_cast<SetExitHandler> (XIOErrorHandlerLink::findInLoadedX11 ("XSetIOErrorExitHandler"));
    if (setExitHandler == nullptr || ! XIOErrorHandlerLink::guard (display))
        return;

    setExitHandler (display, survive, nullptr);
}

bool DisplayConnectionGuard::isGuarding() noexcept
{
    return XIOErrorHandlerLink::isGuarding();
}
