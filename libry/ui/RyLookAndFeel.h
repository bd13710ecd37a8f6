#pragma once

#include "BaseLookAndFeel.h"

namespace ry
{
/** The assistant window's dark, monospaced look: the palette, the colour table of
    JUCE's and the assistant's identifiers, the embedded Liberation Mono faces, and its
    own scroll bars, text-button backgrounds, labels, tooltips and title bar.
    Everything else is drawn by LookAndFeel_V3 with the colours of the table.
    Message thread only. */
class RyLookAndFeel : public BaseLookAndFeel
{
public:
    static const juce::Colour AlmostBlack, DarkGrey, MiddleGrey, LightGrey, OffWhite, RyVeryDarkTurquoise, RyDarkerTurquoise,
        RyDarkTurquoise, RyVintageGreen, RyVintageAmber, OrvTurquoise, SuccessGreen, WarningAmber, ErrorRed;

    RyLookAndFeel();
    ~RyLookAndFeel() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical, int thumbStart,
                        int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;

    const juce::Font& getFont() const override;
    const juce::Font& getBoldFont() const override;
    const juce::Font& getSymbolFont() const override;

    juce::TextLayout getTooltipLayout (const juce::String& text);

    /** Tooltip placement as a pure function of the text's laid-out size. */
    static juce::Rectangle<int> placeTooltip (juce::Point<float> layoutSize, juce::Point<int> screenPos,
                                              juce::Rectangle<int> parentArea);

    /** The embedded faces, made once for every look-and-feel alive and freed with the
        last of them. */
    struct SharedResources
    {
        SharedResources();
        juce::Font regular, bold, italic, boldItalic, symbols;
    };

private:
    juce::SharedResourcePointer<SharedResources> sharedResources;
};
} // namespace ry
