#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** Static text of the editors. Its font height is a base height times the
    "UI Scale" value, applied when the label is resized. Draws itself; does not
    take mouse clicks; buffered to an image. Message thread. */
class OrvaneLabel : public juce::Label
{
public:
    enum ColourIds
    {
        highlightedTextColourId = 0x2000280,
        highlightedBackgroundColourId = 0x2000286,
        highlightedOutlineColourId = 0x2000287
    };

    /** uiScale may be null: the label then keeps whatever font its owner gives it. */
    OrvaneLabel (const juce::String& nameOfComponent, const juce::String& text, OrvaneParameterFloat* uiScale);
    ~OrvaneLabel() override;

    /** Stores the base height and applies base height x scale at once. */
    void setFontHeight (float baseHeight);

    float getBaseFontHeight() const noexcept { return baseFontHeight; }
    OrvaneParameterFloat* getUiScaleParameter() const noexcept { return uiScale; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The font the text is drawn in: the look-and-feel's label font, made smaller where
        the text would be wider than the space inside the borders (down to the smallest
        text height), so a box a little too narrow shows its text whole. */
    juce::Font getDrawnFont();

protected:
    /** The width the text may use: inside the borders. */
    virtual int getTextSpace();

    /** JUCE's editor, with its selection drawn inverted: the editing background is
        the text colour, so a selection in the text colour would not show. */
    juce::TextEditor* createEditorComponent() override;

    /** The current "UI Scale" value, 1 without the parameter. */
    float getScale() const noexcept;

    /** textColour, moved as far as it must be to read against what lies behind the text:
        the label's own background where it fills one, else the page's (a label is
        mostly transparent over it). A value box's colour is kept. drawnFont: the font it
        is drawn in, as a small italic text needs more. */
    juce::Colour getLegibleTextColour (juce::Colour textColour, const juce::Font& drawnFont);

    /** JUCE's plain label drawing of a text (the text is a parameter so that
        subclasses can draw another one), at half alpha when disabled. */
    void paintText (juce::Graphics&, const juce::String& text, juce::Font labelFont, juce::Colour textColour);

private:
    OrvaneParameterFloat* uiScale;
    float baseFontHeight = 15.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneLabel)
};

/** The text box of every combo box, created by the look-and-feel. */
class OrvaneComboBoxLabel : public OrvaneLabel
{
public:
    explicit OrvaneComboBoxLabel (OrvaneParameterFloat* uiScale);
    ~OrvaneComboBoxLabel() override;
    void paint (juce::Graphics&) override;

    /** The part of the label its text is drawn centred in: as far in from the left as
        the box's chevron takes at the right, so a short text sits in the middle of the
        whole face; a text too wide for that ends at the chevron instead, and starts no
        closer than three pixels to the left edge. */
    juce::Rectangle<int> getTextArea();

protected:
    /** The text starts at least three pixels in. */
    int getTextSpace() override { return getWidth() - 3; }
};

/** A section title between two horizontal rules. */
class OrvaneSectionHeader : public OrvaneLabel
{
public:
    using OrvaneLabel::OrvaneLabel;
    ~OrvaneSectionHeader() override;
    void paint (juce::Graphics&) override;
};
