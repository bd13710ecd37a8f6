#include "ScaledPreview.h"

#include <gui/TextBackdrop.h>
#include <gui/WidgetDrawing.h>

#include <cmath>

namespace ScaledPreview
{
std::optional<Fit> fit (int pageW, int pageH, int halfWidth, int height, float left, float top)
{
    if (pageW <= 0 || pageH <= 0)
        return std::nullopt;

    const auto scale = std::min ((float) height / (float) pageH, (float) halfWidth / (float) pageW);
    // A zero or non-finite scale would turn the page's bounds into int from inf/NaN.
    if (! std::isfinite (scale) || scale <= 0.0f)
        return std::nullopt;

    return Fit { scale, ((float) halfWidth - (float) pageW * scale) * 0.5f + left,
                 ((float) height - (float) pageH * scale) * 0.5f + top };
}

void place (juce::Component& previewPage, int pageW, int pageH, const Fit& f)
{
    previewPage.setBounds ((int) (f.x / f.scale), (int) (f.y / f.scale), pageW, pageH);
    previewPage.setTransform (juce::AffineTransform::scale (f.scale));
}

void makeInert (juce::Component& previewPage)
{
    previewPage.setInterceptsMouseClicks (false, false);
}

void styleEmpty (juce::Label& label, bool isEmpty)
{
    auto font = label.getFont();
    font.setItalic (isEmpty);
    label.setFont (font);
    // Dimmed by its colour rather than by fading the label: half opacity on the light page
    // cannot reach a readable contrast with any colour. Set with the margin of small
    // secondary texts against the panel it sits on, a shade off the page.
    label.removeColour (juce::Label::textColourId);
    if (isEmpty)
        label.setColour (juce::Label::textColourId,
                         WidgetDrawing::secondaryTextColour (label.findColour (juce::Label::textColourId),
                                                             TextBackdrop::colourBehind (label), 0.5f,
                                                             WidgetDrawing::minimumSetContrast));
}
} // namespace ScaledPreview
