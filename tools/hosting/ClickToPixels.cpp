// Times a click by polling the screen. clickAndWait() moves the pointer, lets the hover drawing
// settle, grabs a baseline, clicks, then alternates between dispatching messages and comparing a
// new grab with the baseline. Its results, with negative values for timeouts, are what summarise()
// expects. The macro has to precede the JUCE include, since it makes that header expose the X11
// types used here.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ClickToPixels.h"
#include "SyntheticClick.h"

#include <algorithm>

namespace juce
{
// Declared by hand because JUCE's public headers do not offer it. Given true, it returns false at
// once when nothing is pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace hosting
{
ClickToPixels::ClickToPixels (juce::Rectangle<int> watched, double changedFraction) : area (watched), fraction (changedFraction)
{
}

std::vector<juce::uint32> ClickToPixels::grab()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x11 = juce::X11Symbols::getInstance();
    const auto root = x11->xRootWindow (display, x11->xDefaultScreen (display));
    std::vector<juce::uint32> pixels (static_cast<size_t> (area.getWidth() * area.getHeight()));
    // The area has to lie within the screen, as X refuses to read a root window rectangle that
    // reaches outside it.
    auto* image = x11->xGetImage (display, root, area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                                  static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            pixels[static_cast<size_t> (y * area.getWidth() + x)] = static_cast<juce::uint32> (image->f.get_pixel (image, x, y));
    image->f.destroy_image (image);
    return pixels;
}

double ClickToPixels::changedShare (const std::vector<juce::uint32>& before)
{
    const auto now = grab();
    size_t differing = 0;
    for (size_t i = 0; i < now.size() && i < before.size(); ++i)
        differing += now[i] != before[i] ? 1 : 0;
    return now.empty() ? 0.0 : static_cast<double> (differing) / static_cast<double> (now.size());
}

double ClickToPixels::clickAndWait (juce::Point<int> screenPoint, double timeoutMs)
{
    movePointerTo (screenPoint);
    // The pointer's arrival draws hover states: let them land before the click.
    const auto settle = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() - settle < 150.0)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    // Taken after settling, so that hover drawing is not counted as the answer to the click.
    const auto before = grab();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    clickWherePointerIs();
    while (juce::Time::getMillisecondCounterHiRes() - start < timeoutMs)
    {
        // Empties the queue before each comparison, so the editor can handle the click and
        // repaint. The time returned includes the grab that detected the change.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        if (changedShare (before) >= fraction)
            return juce::Time::getMillisecondCounterHiRes() - start;
    }
    return -1.0;
}

ClickToPixels::Summary ClickToPixels::summarise (std::vector<double> times)
{
    Summary summary;
    summary.missed = static_cast<int> (std::count_if (times.begin(), times.end(), [] (double t) { return t < 0.0; }));
    times.erase (std::remove_if (times.begin(), times.end(), [] (double t) { return t < 0.0; }), times.end());
    if (times.empty())
        return summary;
    std::sort (times.begin(), times.end());
    const auto n = times.size();
    // For 12, -1, 20, 16, 30 one is missed and the sorted rest is 12, 16, 20, 30, giving 0.5 * (16
    // + 20) = 18. If all are missed, the times stay at 0.
    summary.medianMs = n % 2 == 1 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
    summary.minimumMs = times.front();
    summary.maximumMs = times.back();
    return summary;
}
} // namespace hosting
