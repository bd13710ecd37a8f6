#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** The look-and-feel of value read-outs: the display family on labels, combo boxes
    and popup menus, a bracketed combo box with a thin chevron, and a dot for a tick.
    Set on single components, never on whole pages. Message thread. */
class ValueLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** uiScale: the "UI Scale" parameter a combo box's text follows, or null for scale 1. */
    explicit ValueLookAndFeel (OrvaneParameterFloat* uiScale = nullptr);

    juce::Path getTickShape (float height) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    /** 14 units high, times the UI scale: the text grows and shrinks with its box. */
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;

    /** The dot used instead of a tick: an ellipse of 0.4 x height inside the unit square. */
    static juce::Path makeDotTickShape (float height);

    /** A combo box's face without its fill: brackets at its corners in the box's outline
        colour and a thin chevron in its button in the arrow colour. */
    static void drawBracketedComboBox (juce::Graphics&, int width, int height, int buttonX, int buttonY, int buttonW, int buttonH,
                                       juce::ComboBox&);

    /** The size of a popup-menu item in a given font: separators 50 x half the
        standard height (10 without one), items 1.5 x the standard height. */
    static void idealPopupMenuItemSize (juce::Font font, const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight);

private:
    juce::Font valueDisplayTypeface;
    OrvaneParameterFloat* uiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueLookAndFeel)
};
