#pragma once

#include "AxisTick.h"

#include <gui/OrvaneLabel.h>

#include <memory>
#include <vector>

class OrvaneParameterFloat;

/** Labelled ticks along a horizontal axis at fractions of its usable width (between
    the margins); labels are centred under their ticks and kept inside the component.
    Message thread. */
class XAxisLabelComponent : public juce::Component
{
public:
    /** uiScale may be null: labels keep fontHeight at every scale. */
    XAxisLabelComponent (int leftMargin, int rightMargin, int fontHeight, float colourMix, OrvaneParameterFloat* uiScale);
    ~XAxisLabelComponent() override;

    void addLabel (const juce::String& text, float value);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const std::vector<AxisTick>& getTicks() const noexcept { return ticks; }
    const OrvaneLabel& getLabel (int index) const { return *labels[static_cast<size_t> (index)]; }

    const int leftMargin, rightMargin;
    const int fontHeight;
    const float colourMix;

private:
    std::vector<AxisTick> ticks;
    std::vector<std::unique_ptr<OrvaneLabel>> labels;
    int maxTickLength = 0;
    OrvaneParameterFloat* const uiScaleParameter;
};
