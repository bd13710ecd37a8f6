/*
 * Draws the address itself in place of the label's text, and hands that same string to UrlLauncher
 * on a mouse press.
 */
#include "gui/OrvaneHyperlinkLabel.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/UrlLauncher.h"

OrvaneHyperlinkLabel::OrvaneHyperlinkLabel (const juce::URL& address, const juce::String& nameOfComponent,
                                            const juce::String& text, OrvaneParameterFloat* uiScaleParameter)
    : OrvaneLabel (nameOfComponent, text, uiScaleParameter), url (address)
{
    // The base constructor turns mouse clicks off; without this line the hover and press handlers
    // would not run.
    setInterceptsMouseClicks (true, false);
}

OrvaneHyperlinkLabel::~OrvaneHyperlinkLabel()
{
    setLookAndFeel (nullptr);
}

void OrvaneHyperlinkLabel::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void OrvaneHyperlinkLabel::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void OrvaneHyperlinkLabel::mouseDown (const juce::MouseEvent&)
{
    const auto text = url.toString (true);
    if (text.isNotEmpty())
        UrlLauncher::openUrl (text);
}

void OrvaneHyperlinkLabel::paint (juce::Graphics& g)
{
    const auto text = url.toString (true);
    auto labelFont = getLookAndFeel().getLabelFont (*this);
    auto colour = findColour (juce::Label::textColourId);

    // Only an enabled label with an address is underlined or takes the accent colour; otherwise
    // the hover flag has no visible effect.
    if (text.isNotEmpty() && isEnabled())
    {
        labelFont.setUnderline (true);
        if (hovered)
            colour = findColour (OrvaneLookAndFeel::accentColourId);
    }

    paintText (g, text, labelFont, colour);
}
