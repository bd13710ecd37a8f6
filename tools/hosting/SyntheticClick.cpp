#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "SyntheticClick.h"

#include <X11/extensions/XTest.h>

namespace hosting
{
void movePointerTo (juce::Point<int> screenPoint)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    XTestFakeMotionEvent (display, -1, screenPoint.x, screenPoint.y, CurrentTime);
    // Synced, so that the window under the pointer has the motion before any button.
    juce::X11Symbols::getInstance()->xSync (display, False);
}

void clickWherePointerIs()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    juce::X11Symbols::getInstance()->xFlush (display);
}

void clickAt (juce::Point<int> screenPoint)
{
    movePointerTo (screenPoint);
    clickWherePointerIs();
}
} // namespace hosting
