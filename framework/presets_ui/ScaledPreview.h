#pragma once

#include <gui/OrvaneLabel.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The inert, scaled-down copy of the main page that the library and save pages
    show on their left: laid out at the full page size and drawn scaled into the left
    half of the free width, centred. Pure arithmetic plus one placing helper. */
namespace ScaledPreview
{
struct Fit
{
    float scale = 0.0f, x = 0.0f, y = 0.0f;
};

/** The scale and top-left for a page of pageW x pageH drawn into halfWidth x height,
    offset by (left, top). Nothing when the page size is unknown or the area leaves
    no positive, finite scale (the preview is then left where it is). */
std::optional<Fit> fit (int pageW, int pageH, int halfWidth, int height, float left, float top);

/** Gives the preview page its full size and the transform that draws it at the fit. */
void place (juce::Component& previewPage, int pageW, int pageH, const Fit& fit);

/** Makes the page and all its children ignore the mouse. */
void makeInert (juce::Component& previewPage);

/** Italic and in a dimmed text colour while the label shows "empty" (or the flag says
    so); the look-and-feel's text colour otherwise. */
void styleEmpty (juce::Label& label, bool isEmpty);
} // namespace ScaledPreview
