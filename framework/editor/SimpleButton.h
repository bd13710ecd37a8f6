#pragma once

#include <gui/DrawnText.h>
#include <gui/WidgetDrawing.h>

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** A text button that ignores hover and press: filled with the accent colour mixed
    toward the background, or unfilled with an outline (style 1) or four corner
    brackets (any other style) in the accent colour. Message thread. */
class SimpleButton : public juce::Button, public DrawsTexts
{
public:
    /** uiScale may be null (scale 1). */
    SimpleButton (const juce::String& buttonText, OrvaneParameterFloat* uiScale, int style = 0, bool filled = false,
                  float baseFontHeight = 14.0f);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    /** The text's font and area: the look-and-feel's plain font at the base height x UI
        scale, made smaller where the letters would touch the frame, and the area it is
        drawn into, centred (WidgetDrawing::framedText). */
    WidgetDrawing::FramedText getFramedText();
    std::vector<DrawnText> getDrawnTexts() override;
    juce::Path getDrawnFrame() override;

private:
    OrvaneParameterFloat* const uiScale;
    const int style;
    const bool filled;
    const float baseFontHeight;
};
