#pragma once

#include "gui/DrawnText.h"
#include "gui/WidgetDrawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** A text or icon button with the face of the filled toggle: faint background and
    corner brackets, a solid accent block while pressed or selected. */
class FilledButton : public juce::Button, public DrawsTexts
{
public:
    FilledButton (const juce::String& name, OrvaneParameterFloat* uiScale);
    /** icon: owned by the button; iconColour: the colour it was authored in. */
    FilledButton (const juce::String& name, std::unique_ptr<juce::Drawable> icon, juce::Colour iconColour,
                  OrvaneParameterFloat* uiScale, bool drawBrackets);
    ~FilledButton() override;

    /** Shows the pressed face while set; repaints on a change. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }

    /** Draws the button text centred in area (getFramedText's) with ellipsis, in the
        current colour and font. */
    virtual void drawButtonText (juce::Graphics&, juce::Rectangle<float> area);
    /** The text the face shows (the button text unless a subclass shows another). */
    virtual juce::String getShownText() const { return getButtonText(); }
    /** The shown text's font and area: the look-and-feel's plain font at baseFontHeight
        x UI scale, made smaller where the letters would touch the frame, and the area it
        is drawn into, centred (WidgetDrawing::framedText). */
    WidgetDrawing::FramedText getFramedText();
    /** Pixels the face needs for its shown text at full (unfitted) size, with the frame
        and a clear pixel on each side. */
    int getNaturalTextWidth();
    std::vector<DrawnText> getDrawnTexts() override;
    juce::Path getDrawnFrame() override;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    float backgroundAlpha = 0.66f;
    float baseFontHeight = 12.0f;
    float iconInsetRatio = 0.1f;

private:
    void drawIcon (juce::Graphics&, juce::Colour colour);

    bool selected = false;
    OrvaneParameterFloat* uiScale;
    std::unique_ptr<juce::Drawable> icon;
    juce::Colour iconColour;
    bool drawBrackets = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilledButton)
};
