#pragma once

#include <gui/OrvaneLabel.h>

#include <memory>
#include <vector>

class OrvaneParameterFloat;

/** A time scale under the waveform display, the present at the right: ticks every
    tickInterval seconds over span seconds of the usable width, the even ones longer
    and labelled (label k under tick 2k). The creating page sets the fields, adds the
    labels and calls updateTickPositions once. Message thread. */
class TimeAxisLabelComponent : public juce::Component
{
public:
    /** uiScale may be null (scale 1). */
    explicit TimeAxisLabelComponent (OrvaneParameterFloat* uiScale);
    ~TimeAxisLabelComponent() override;

    /** Adds labels "0s", "1s", … for every even tick (the usual set-up). */
    void addSecondLabels();
    void updateTickPositions();

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::vector<int> tickX;
    std::vector<std::unique_ptr<OrvaneLabel>> labels;
    int tickLength = 1;
    int margin = 5;
    float span = 5.0f;
    float tickInterval = 0.5f;
    int lastTick = 11;
    int fontHeight = 12;
    float colourMix = 0.25f;

private:
    OrvaneParameterFloat* const uiScaleParameter;
};
