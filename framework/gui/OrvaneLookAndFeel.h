#pragma once

#include "gui/ColourScheme.h"
#include "gui/ValueLookAndFeel.h"

class OrvaneParameterFloat;

/** The look-and-feel of every editor window: three colour schemes published as
    colour IDs, the embedded fonts, and the thin-bracket drawing of the framework
    components that do not paint themselves.

    The editor owns it and sets it on itself. A scheme change reaches components
    only through the caller's sendLookAndFeelChange. Message thread only. */
class OrvaneLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** Scheme colour IDs looked up by pages and widgets with findColour. */
    enum ColourIds
    {
        backgroundColourId = 0x20000000,
        textColourId = 0x20000001,
        accentColourId = 0x20000002,
        secondaryAccentColourId = 0x20000003,
        tertiaryAccentColourId = 0x20000004,
        controlTextColourId = 0x20000005,
        meterGradient1ColourId = 0x20000006,
        meterGradient2ColourId = 0x20000007,
        meterGradient3ColourId = 0x20000008,
        meterGradient4ColourId = 0x20000009,
        raisedBackgroundColourId = 0x2000000a,
        trace1ColourId = 0x2000000b,
        trace2ColourId = 0x2000000c,
        trace3ColourId = 0x2000000d,
        trace4ColourId = 0x2000000e,
        redColourId = 0x2000000f,
        greenColourId = 0x20000010,
        blueColourId = 0x20000011,
        yellowColourId = 0x20000012,
        alternateTextColourId = 0x20000013,
        controlFillColourId = 0x20000014,
        displayShadeColourId = 0x20000015,
        selectionColourId = 0x20000016,
        panelBackgroundColourId = 0x20000017,
        deepBackgroundColourId = 0x20000018,
        deeperBackgroundColourId = 0x20000019,
        deepestBackgroundColourId = 0x2000001a,
        greenAccentColourId = 0x2000001b,
        amberAccentColourId = 0x2000001c,
        redAccentColourId = 0x2000001d
    };

    /** uiScale: the processor's "UI Scale" parameter, or null for scale 1. */
    explicit OrvaneLookAndFeel (OrvaneParameterFloat* uiScale);
    ~OrvaneLookAndFeel() override;

    /** Makes stored scheme 1 ("MODERN"), 2 ("DUAL FORGE") or, for any other value,
        0 ("ORVANE") current and publishes it. Does not notify components. */
    void setColourScheme (int index);

    /** Fills entries 28..30 with accents of hue 140, 70 and 40 degrees whose lightness
        and chroma follow the scheme's own accents (entries 2..4). */
    static void deriveAccentColours (ColourScheme& scheme);

    /** Maps a family, style and height onto the embedded faces: "Glyphora" (or its
        old name "Ruziveva") gives the display face, style "Bold" Lato Bold, "Narrow"
        Lato Hairline, anything else Lato Regular with that style name. */
    juce::Font getFontFor (const juce::String& family, const juce::String& style, float height) const;

    const ColourScheme& getCurrentScheme() const noexcept { return currentScheme; }
    const ColourScheme& getStoredScheme (int index) const noexcept { return storedSchemes[static_cast<size_t> (index)]; }
    ValueLookAndFeel& getValueLookAndFeel() noexcept { return valueLookAndFeel; }
    OrvaneParameterFloat* getUiScaleParameter() const noexcept { return uiScale; }

    /** The current "UI Scale" value, 1 without the parameter. */
    float getUiScale() const noexcept;

    // Drawing overrides.
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical, int thumbStart,
                        int thumbSize, bool isMouseOver, bool isMouseDown) override;
    juce::Path getTickShape (float height) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    juce::Font getAlertWindowFont() override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    juce::TextLayout layoutTooltipText (const juce::String& text) const;

    OrvaneParameterFloat* uiScale;
    ValueLookAndFeel valueLookAndFeel;
    std::array<ColourScheme, 3> storedSchemes {};
    ColourScheme currentScheme {};
    float tooltipMaxWidth = 400.0f;
    float tooltipMaxHeight = 56.0f;
    juce::Font textRegular, textBold, textHairline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneLookAndFeel)
};
