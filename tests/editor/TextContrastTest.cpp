// A text a widget draws itself, measured against the colour behind it as drawn: letters
// narrowed to fill their whole line (a meter's smallest captions) are judged against
// the background around them, not against a blend of their own ink.
#include "TextFitAudit.h"

#include <gui/DrawnText.h>
#include <gui/OrvaneFonts.h>

#include <gtest/gtest.h>

namespace
{
/** Fills itself with one colour and draws one text over it, as a meter draws its captions. */
class TextOnFill : public juce::Component, public DrawsTexts
{
public:
    TextOnFill (juce::Colour fillColour, juce::Colour inkColour, DrawnText drawn)
        : fill (fillColour), ink (inkColour), text (std::move (drawn))
    {
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (fill);
        g.setColour (ink);
        g.setFont (text.font);
        g.drawText (text.text, text.area, text.justification, false);
    }

    std::vector<DrawnText> getDrawnTexts() override { return { text }; }

private:
    juce::Colour fill, ink;
    DrawnText text;
};

/** The text's font at height, narrowed where needed so that its letters span width. */
juce::Font fontFilling (const juce::String& text, float height, float width)
{
    auto font = OrvaneFonts::getTextRegular().withHeight (height);
    const auto natural = font.getStringWidthFloat (text);
    if (natural > width)
        font.setHorizontalScale (0.999f * width / natural);
    return font;
}
} // namespace

TEST (TextContrast, AWidgetsTextIsMeasuredAgainstTheColourAroundItsLetters)
{
    struct Case
    {
        const char* text;
        float height, width;
        juce::uint32 fill, ink;
        bool readable;
    };
    // The first four fill their whole line with letters (6 px "GR" narrowed into a 6 px
    // column): no pixel inside it is the background; the last two leave room around them.
    const Case cases[] = {
        { "GR", 6.0f, 6.0f, 0xff1a1a1a, 0xffc8c8c8, true },    { "GR", 6.0f, 6.0f, 0xff1a1a1a, 0xff4a4a4a, false },
        { "GR", 6.0f, 6.0f, 0xffe8e8e8, 0xff202020, true },    { "GR", 6.0f, 6.0f, 0xffe8e8e8, 0xffa8a8a8, false },
        { "Peak", 9.0f, 40.0f, 0xff1a1a1a, 0xffc8c8c8, true }, { "Peak", 9.0f, 40.0f, 0xff1a1a1a, 0xff4a4a4a, false },
    };
    for (const auto& c : cases)
    {
        const auto fill = juce::Colour (c.fill), ink = juce::Colour (c.ink);
        SCOPED_TRACE (juce::String (c.text) + " in " + ink.toDisplayString (false) + " on " + fill.toDisplayString (false));
        const auto font = fontFilling (c.text, c.height, c.width);
        TextOnFill owner (fill, ink, { c.text, font, { 4.0f, 4.0f, c.width, c.height }, juce::Justification::centred });
        owner.setBounds (0, 0, static_cast<int> (c.width) + 8, static_cast<int> (c.height) + 8);
        owner.setVisible (true);
        const auto texts = text_fit::collect (owner);
        ASSERT_EQ (texts.size(), 1u);
        const auto picture = owner.createComponentSnapshot (owner.getLocalBounds(), true, 1.0f);
        const auto faults = text_fit::contrastFaultsIn (texts, picture, text_fit::pictureWithoutLabels (owner, texts));
        EXPECT_EQ (faults.empty(), c.readable) << (faults.empty() ? juce::String() : faults.front());
        if (! faults.empty())
        {
            EXPECT_TRUE (faults.front().contains ("background " + fill.toDisplayString (false))) << faults.front();
        }
    }
}
