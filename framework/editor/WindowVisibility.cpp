// The X11 declarations JUCE keeps to itself come with its module header only when asked
// for, before anything else includes it.
#if defined(__linux__) || defined(__FreeBSD__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "WindowVisibility.h"

namespace
{
#if JUCE_LINUX || JUCE_BSD
::Window nativeWindowOf (const juce::Component& component)
{
    // A component that is in no window has no peer; 0 stands for that, and the callers test for it
    // before any X call.
    auto* peer = component.getPeer();
    return peer != nullptr ? reinterpret_cast<::Window> (peer->getNativeHandle()) : 0;
}
#endif
} // namespace

bool WindowVisibility::isOnScreen (const juce::Component& component)
{
    if (! component.isShowing())
        return false;
#if JUCE_LINUX || JUCE_BSD
    const auto window = nativeWindowOf (component);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    // Where the X server cannot be asked, JUCE's own answer above stands and the component counts
    // as visible. A failed attribute query below is treated the same way.
    if (window == 0 || display == nullptr)
        return true;
    XWindowAttributes attributes {};
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) == 0)
        return true;
    // Viewable: mapped, and every ancestor (a host's window) mapped too.
    return attributes.map_state == IsViewable;
#else
    return true;
#endif
}

bool WindowVisibility::isHiddenWindow (const juce::Component& component)
{
    // isOnScreen is also false for a component in no window, so the peer test is what tells the
    // two cases apart.
    return component.getPeer() != nullptr && ! isOnScreen (component);
}

void WindowVisibility::setWindowMapped (const juce::Component& component, bool shouldBeMapped)
{
#if JUCE_LINUX || JUCE_BSD
    const auto window = nativeWindowOf (component);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (window == 0 || display == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    if (shouldBeMapped)
        juce::X11Symbols::getInstance()->xMapWindow (display, window);
    else
        juce::X11Symbols::getInstance()->xUnmapWindow (display, window);
    // Waits until the server has processed the request, which could otherwise still sit in Xlib's
    // output buffer when this returns. False keeps events that are already queued.
    juce::X11Symbols::getInstance()->xSync (display, False);
#else
    juce::ignoreUnused (component, shouldBeMapped);
#endif
}
