#include "PluginInfoComponent.h"

#include <gui/OrvaneLookAndFeel.h>

PluginInfoComponent::PluginInfoComponent (const void* svgData, size_t svgSize, juce::Colour recolour, const juce::String& tooltip)
    : drawing (juce::Drawable::createFromImageData (svgData, svgSize)), logoColour (recolour)
{
    setTooltip (tooltip);
}

PluginInfoComponent::~PluginInfoComponent() = default;

juce::String PluginInfoComponent::tooltipFor (const juce::String& displayName, const juce::String& version)
{
    return displayName + " version " + version + " Intel";
}

void PluginInfoComponent::paint (juce::Graphics& g)
{
    if (drawing == nullptr)
        return;
    // The drawing keeps the colour it was last given, so the next scheme change must
    // look for that colour, not the one in the stored data.
    const auto textColour = findColour (OrvaneLookAndFeel::textColourId);
    if (drawing->replaceColour (logoColour, textColour))
        logoColour = textColour;
    drawing->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
