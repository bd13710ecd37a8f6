#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace hosting
{
/** The time from a click the X server delivers to the first changed pixels on screen.

    Each click goes through the X test extension, as a user's would, at a point on
    the screen; the watched screen area is then read back (XGetImage of the root
    window, so it is what the screen shows, whichever renderer drew it) until enough
    of it differs from how it looked before the click. The host's messages keep being
    dispatched meanwhile, as its event loop would. Message thread; needs an X display. */
class ClickToPixels
{
public:
    /** watched: screen area whose pixels a click changes; changedFraction: the share
        of its pixels that must differ (meters moving meanwhile stay below it). */
    ClickToPixels (juce::Rectangle<int> watched, double changedFraction);

    /** Clicks at the screen point and returns the milliseconds until the watched area
        changed, or a negative value when nothing changed within timeoutMs. */
    double clickAndWait (juce::Point<int> screenPoint, double timeoutMs = 3000.0);

    /** The share of watched pixels that differ between the screen now and before. */
    double changedShare (const std::vector<juce::uint32>& before);

    /** The watched area as it is on screen now. */
    std::vector<juce::uint32> grab();

    struct Summary
    {
        double medianMs = 0.0, minimumMs = 0.0, maximumMs = 0.0;
        int missed = 0;
    };
    /** Median and range of the answered times; missed counts the negative ones. */
    static Summary summarise (std::vector<double> times);

private:
    const juce::Rectangle<int> area;
    const double fraction;
};
} // namespace hosting
