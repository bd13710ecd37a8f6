#pragma once

#include "gui/DrawnText.h"
#include "gui/ParameterRadioButton.h"
#include "gui/WidgetDrawing.h"

class OrvaneParameterFloat;

/** The radio button drawn as a text button (page and meter selectors). */
class FilledRadioButton : public ParameterRadioButton, public DrawsTexts
{
public:
    FilledRadioButton (OrvaneParameter& parameter, int groupId, int index, int count, ManagedTimerSource* timerSource,
                       OrvaneParameterFloat* uiScale);
    ~FilledRadioButton() override;

    /** The outline colour: the host-highlight colour while highlighted and active,
        else the tick colour at full (active) or half alpha. */
    virtual juce::Colour getFillColour (bool active);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    /** The text's font and area: the look-and-feel's plain font at 12 x UI scale, made
        smaller where the letters would touch the frame, and the area it is drawn into,
        centred (WidgetDrawing::framedText). */
    WidgetDrawing::FramedText getFramedText();
    std::vector<DrawnText> getDrawnTexts() override;
    juce::Path getDrawnFrame() override;

private:
    OrvaneParameterFloat* uiScale;
};
