/*
 * Paints a button in one of two faces: a solid outlined block while pressed or selected, otherwise
 * a translucent background with optional corner brackets. An icon, when given, takes the place of
 * the text in both. Painting and the two reporting methods take the text area from getFramedText
 * and choose the frame by the same conditions, so a change to one has to be made in the other. The
 * face is kept as an image, so a change of state shows only after a repaint.
 */
#include "gui/FilledButton.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/WidgetDrawing.h"

FilledButton::FilledButton (const juce::String& name, OrvaneParameterFloat* uiScaleParameter)
    : FilledButton (name, nullptr, juce::Colour(), uiScaleParameter, true)
{
}

FilledButton::FilledButton (const juce::String& name, std::unique_ptr<juce::Drawable> iconDrawable, juce::Colour authoredColour,
                            OrvaneParameterFloat* uiScaleParameter, bool brackets)
    : juce::Button (name), uiScale (uiScaleParameter), icon (std::move (iconDrawable)), iconColour (authoredColour),
      drawBrackets (brackets)
{
    setButtonText (name);
    setWantsKeyboardFocus (false);
    setBufferedToImage (true);
}

FilledButton::~FilledButton() = default;

void FilledButton::setSelected (bool shouldBeSelected)
{
    // Checking for a change first spares the buffered image a needless redraw.
    if (selected != shouldBeSelected)
    {
        selected = shouldBeSelected;
        repaint();
    }
}

void FilledButton::drawButtonText (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Draws the button text rather than getShownText, while the area was fitted to the shown text;
    // a subclass that shows another text overrides both.
    g.drawText (getButtonText(), area, juce::Justification::centred, true);
}

WidgetDrawing::FramedText FilledButton::getFramedText()
{
    return WidgetDrawing::framedText (WidgetDrawing::scaledTextFont (getLookAndFeel(), baseFontHeight, uiScale), getShownText(),
                                      getLocalBounds());
}

int FilledButton::getNaturalTextWidth()
{
    return WidgetDrawing::neededWidth (WidgetDrawing::scaledTextFont (getLookAndFeel(), baseFontHeight, uiScale), getShownText())
           + 2;
}

std::vector<DrawnText> FilledButton::getDrawnTexts()
{
    // The constructor sets the name as button text even for icon buttons, so the icon has to be
    // tested too: that text is never painted.
    if (icon != nullptr || getShownText().isEmpty())
        return {};
    const auto placed = getFramedText();
    return { { getShownText(), placed.font, placed.area, juce::Justification::centred } };
}

juce::Path FilledButton::getDrawnFrame()
{
    // Tested before drawBrackets because the pressed face has its outline even on a button without
    // brackets.
    if (isDown() || selected)
        return WidgetDrawing::outlineArea (getLocalBounds());
    if (! drawBrackets)
        return {};
    return WidgetDrawing::thinStrokeArea (
        WidgetDrawing::makeFaceBrackets (static_cast<float> (getWidth()), static_cast<float> (getHeight())));
}

void FilledButton::drawIcon (juce::Graphics& g, juce::Colour colour)
{
    // iconColour follows the colour now in the drawable, since the next replacement searches for
    // it. It changes only on success; otherwise later calls would look for a colour the icon does
    // not contain.
    if (icon->replaceColour (iconColour, colour))
        iconColour = colour;

    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto iconBounds = icon->getDrawableBounds();
    // The inset is a share of the side that limits the icon. On a 40 x 20 face at ratio 0.1, a
    // square icon (1 against 2) gets 2 pixels and a 3:1 icon gets 4. A zero height takes the h
    // branch and avoids the division.
    const auto wider = iconBounds.getHeight() > 0 && h > 0 && iconBounds.getWidth() / iconBounds.getHeight() > w / h;
    const auto inset = iconInsetRatio * (wider ? w : h);
    icon->drawWithin (g, { inset, inset, w - 2.0f * inset, h - 2.0f * inset }, juce::RectanglePlacement::centred, 1.0f);
}

void FilledButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto face = WidgetDrawing::timesAlpha (findColour (juce::ToggleButton::tickDisabledColourId), backgroundAlpha);
    g.setColour (face);
    g.fillRect (0.5f, 0.5f, w + 0.5f, h + 0.5f);
    const auto placed = getFramedText();
    g.setFont (placed.font);

    // The face is translucent, so contrast is judged against the page colour with the face laid
    // over it.
    const auto behindText = findColour (OrvaneLookAndFeel::backgroundColourId).overlaidWith (face);
    auto textColour = WidgetDrawing::legibleTextColour (findColour (juce::ToggleButton::textColourId), behindText);
    auto bracketColour = findColour (juce::ToggleButton::tickColourId);
    if (! WidgetDrawing::isShowingEnabled (*this))
    {
        textColour = WidgetDrawing::legibleTextColour (textColour.withAlpha (static_cast<juce::uint8> (0x80)), behindText,
                                                       WidgetDrawing::minimumDimContrast);
        bracketColour = bracketColour.withAlpha (static_cast<juce::uint8> (0x80));
    }

    // Covers the whole face and returns, so the dimmed colours chosen above for a disabled button
    // have no effect here.
    if (down || selected)
    {
        g.setColour (findColour (juce::ToggleButton::tickColourId));
        g.fillAll();
        if (icon != nullptr)
        {
            drawIcon (g, findColour (juce::ToggleButton::tickDisabledColourId));
        }
        else
        {
            g.setColour (WidgetDrawing::legibleTextColour (findColour (juce::ToggleButton::tickDisabledColourId),
                                                           findColour (juce::ToggleButton::tickColourId)));
            drawButtonText (g, placed.area);
        }
        g.setColour (findColour (juce::ToggleButton::textColourId));
        g.drawRect (getLocalBounds());
        return;
    }

    if (icon != nullptr)
    {
        // Icons keep full alpha when disabled.
        drawIcon (g, findColour (juce::ToggleButton::textColourId));
    }
    else
    {
        g.setColour (textColour);
        drawButtonText (g, placed.area);
    }

    if (drawBrackets)
    {
        g.setColour (bracketColour);
        WidgetDrawing::strokeThin (g, WidgetDrawing::makeFaceBrackets (w, h));
    }
}
