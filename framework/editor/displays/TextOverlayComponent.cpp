/*
 * Lays a translucent wash and one fitted, centred caption over its bounds, letting mouse clicks
 * through.
 */
#include "TextOverlayComponent.h"

TextOverlayComponent::TextOverlayComponent (const juce::String& captionText) : text (captionText)
{
    setInterceptsMouseClicks (false, false);
}

void TextOverlayComponent::paint (juce::Graphics& g)
{
    // Clamped before the narrowing cast: 0.5 gives 128, and 1.7 gives 255 instead of wrapping.
    const auto alpha = static_cast<juce::uint8> (opacity <= 0.0f ? 0 : opacity >= 1.0f ? 255 : juce::roundToInt (opacity * 255.0f));
    g.fillAll (findColour (0x20000000).withAlpha (alpha));
    g.setColour (findColour (0x20000001));
    g.setFont (getLookAndFeel().getAlertWindowFont().withHeight (40.0f));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}
