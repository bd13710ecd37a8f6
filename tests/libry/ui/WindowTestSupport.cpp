/*
 * Gives window tests a comparison of a snapshot with a stored PNG, made-up mouse events, and a
 * check that a display can be had. The comparison answers in text, empty for a match, so a test
 * can print why it failed. The mouse helpers build the events and call the component's own
 * handlers directly, so neither hit testing nor the component's mouse listeners take part.
 */
#include "WindowTestSupport.h"

#include "RyHostSupport.h"
#include "support/PrivateTemporary.h"
#include "support/TestDisplay.h"

#include <cstdlib>

namespace rytest
{
juce::String compareWithReference (const juce::Image& snapshot, const juce::String& name, int tolerance)
{
    const auto folder = juce::File (RY_REFERENCE_IMAGES);
    const auto file = folder.getChildFile (name + ".png");

    if (juce::SystemStats::getEnvironmentVariable ("RY_UPDATE_REFERENCE_IMAGES", {}).isNotEmpty())
    {
        // In update mode nothing is compared, and the empty text counts as a match.
        folder.createDirectory();
        // A FileOutputStream appends to a file that exists, so the old image has to go first or
        // the new one would land behind it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (snapshot, out);
        return {};
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file);

    if (! reference.isValid())
        return "no reference image " + file.getFullPathName();

    // The loop below reads both images at the same coordinates, so it needs equal sizes.
    if (reference.getWidth() != snapshot.getWidth() || reference.getHeight() != snapshot.getHeight())
        return "size " + juce::String (snapshot.getWidth()) + "x" + juce::String (snapshot.getHeight()) + ", reference "
               + juce::String (reference.getWidth()) + "x" + juce::String (reference.getHeight());

    int off = 0;

    for (int y = 0; y < snapshot.getHeight(); ++y)
        for (int x = 0; x < snapshot.getWidth(); ++x)
        {
            const auto a = snapshot.getPixelAt (x, y), b = reference.getPixelAt (x, y);
            // The worst of the three colour channels decides, and alpha is not compared. At
            // tolerance 24, differences of 10, 25 and 0 make one pixel off.
            const auto d = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                       std::abs (a.getBlue() - b.getBlue()));

            if (d > tolerance)
                ++off;
        }

    // Whole-number division: 200 x 100 pixels allow 100 off, and fewer than 200 pixels allow none.
    const auto allowed = snapshot.getWidth() * snapshot.getHeight() / 200;

    if (off > allowed)
    {
        // A file of its own, created with its name: test processes run side by side.
        const auto failed = PrivateTemporary::makeFile (name + "-actual", ".png");
        juce::FileOutputStream out (failed);
        juce::PNGImageFormat().writeImageToStream (snapshot, out);
        return juce::String (off) + " pixels differ (" + juce::String (allowed) + " allowed); see " + failed.getFullPathName();
    }

    return {};
}

void click (juce::Component& component, juce::Point<int> position, juce::ModifierKeys modifiers)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto at = position.toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, now, at, now, 1, false);
    component.mouseDown (down);
    const juce::MouseEvent up (source, at, modifiers, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1,
                               false);
    component.mouseUp (up);
}

void drag (juce::Component& component, juce::Point<int> from, juce::Point<int> to)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto start = from.toFloat();
    const auto end = to.toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    component.mouseDown (
        juce::MouseEvent (source, start, left, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, start, now, 1, false));
    // One jump, with no steps between. The press point stays `start` in all three events, so the
    // offset from the drag start is `to` minus `from`.
    component.mouseDrag (
        juce::MouseEvent (source, end, left, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, start, now, 1, true));
    component.mouseUp (juce::MouseEvent (source, end, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                         now, start, now, 1, true));
}

bool haveDisplay()
{
    // The atoms are only asked for once there is a display; 0 from that call counts as success.
    return test_display::useTheRunsOwnUnlessHandedOne() && ryHoldWindowManagerAtoms() == 0;
}
} // namespace rytest
