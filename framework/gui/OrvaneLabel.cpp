/*
 * Draws the editors' labels in colours shifted to read against what lies behind them. paint()
 * takes a font shrunk to fit and passes it to paintText(), which corrects the colour just before
 * drawing. The combo box label and the section header lay out their own text but share that colour
 * step. The UI scale is read for the font height only in setFontHeight() and resized(), so a new
 * scale reaches the font when one of them runs.
 */
#include "gui/OrvaneLabel.h"
#include "gui/TextBackdrop.h"
#include "gui/ValueLookAndFeel.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameterFloat.h"

OrvaneLabel::OrvaneLabel (const juce::String& nameOfComponent, const juce::String& text, OrvaneParameterFloat* uiScaleParameter)
    : juce::Label (nameOfComponent, text), uiScale (uiScaleParameter)
{
    setJustificationType (juce::Justification::centred);
    setEditable (false, false, false);
    setInterceptsMouseClicks (false, false);
    setBorderSize ({ 0, 0, 0, 0 });
    // The painted result is cached, so whatever paint() reads from outside, such as the page
    // colour behind, shows only after this label repaints.
    setBufferedToImage (true);
}

OrvaneLabel::~OrvaneLabel()
{
    setLookAndFeel (nullptr);
}

float OrvaneLabel::getScale() const noexcept
{
    return WidgetDrawing::scaleOf (uiScale);
}

void OrvaneLabel::setFontHeight (float baseHeight)
{
    baseFontHeight = baseHeight;
    auto labelFont = getFont();
    labelFont.setHeight (uiScale != nullptr ? baseHeight * getScale() : baseHeight);
    setFont (labelFont);
}

juce::TextEditor* OrvaneLabel::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();
    textEditor->setColour (juce::TextEditor::highlightColourId, findColour (juce::Label::textWhenEditingColourId));
    textEditor->setColour (juce::TextEditor::highlightedTextColourId, findColour (juce::Label::backgroundWhenEditingColourId));
    return textEditor;
}

void OrvaneLabel::resized()
{
    if (auto* textEditor = getCurrentTextEditor())
        textEditor->setBounds (getLocalBounds());

    // Starts from the base height, not the current one, so repeated resizes do not compound the
    // scale: base 15 at scale 2 gives 30 each time. With a scale parameter, a height set through
    // setFont() alone is overwritten here.
    if (uiScale != nullptr)
        setFont (getFont().withHeight (baseFontHeight * getScale()));
}

void OrvaneLabel::paintText (juce::Graphics& g, const juce::String& text, juce::Font labelFont, juce::Colour textColour)
{
    const auto alpha = WidgetDrawing::isShowingEnabled (*this) ? 1.0f : 0.5f;
    g.fillAll (findColour (juce::Label::backgroundColourId));

    if (isBeingEdited())
    {
        if (isEnabled())
            g.setColour (findColour (juce::Label::outlineColourId));
    }
    else
    {
        g.setColour (getLegibleTextColour (textColour, labelFont).withMultipliedAlpha (alpha));
        g.setFont (labelFont);
        const auto area = getBorderSize().subtractedFrom (getLocalBounds());
        // Allows as many lines as whole font heights fit in the area, and at least one: 40 pixels
        // with a 15-pixel font gives 2.
        g.drawFittedText (text, area, getJustificationType(),
                          juce::jmax (1, static_cast<int> (static_cast<float> (area.getHeight()) / labelFont.getHeight())),
                          getMinimumHorizontalScale());
        g.setColour (findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }

    g.drawRect (getLocalBounds());
}

juce::Colour OrvaneLabel::getLegibleTextColour (juce::Colour textColour, const juce::Font& drawnFont)
{
    // A value box sits on its slider's thumb or bar, whose colour its text was chosen
    // against: the page behind says nothing about it.
    if (dynamic_cast<ValueLookAndFeel*> (&getLookAndFeel()) != nullptr)
        return textColour;
    // Only an opaque background hides the page; a see-through one is ignored and the page colour
    // is used for the contrast.
    const auto own = findColour (juce::Label::backgroundColourId);
    const auto page = own.isOpaque() ? own : TextBackdrop::colourBehind (*this);
    const auto alpha = getAlpha();
    if (alpha >= 1.0f)
        return WidgetDrawing::legibleTextColour (textColour, page);
    // Nothing shows at zero alpha, and the division by alpha further down needs a value above
    // zero.
    if (alpha <= 0.0f)
        return textColour;

    // A label faded as a whole (a placeholder, a title) shows its text mixed with the page
    // by its alpha: it is given the colour that shows, through that alpha, as a dimmed
    // text that still reads.
    const auto shown = page.overlaidWith (textColour.withMultipliedAlpha (alpha));
    const auto smallItalic = drawnFont.isItalic() && drawnFont.getHeight() < WidgetDrawing::smallItalicHeight;
    const auto wanted = WidgetDrawing::legibleTextColour (
        shown, page, smallItalic ? WidgetDrawing::minimumSmallItalicDimContrast : WidgetDrawing::minimumDimContrast);
    // When no shift was needed the caller's colour passes through with its own alpha; a shifted
    // colour is returned opaque.
    if (wanted == shown)
        return textColour;
    // Solves shown = text x alpha + behind x (1 - alpha) for the text. At alpha 0.5, a wanted 150
    // over a page value of 50 needs (150 - 25) / 0.5 = 250. Results beyond 0 to 255 are clamped,
    // so a very faint label may fall short of the wanted colour.
    const auto channel = [alpha] (juce::uint8 want, juce::uint8 behind) {
        const auto v = (static_cast<float> (want) - static_cast<float> (behind) * (1.0f - alpha)) / alpha;
        return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (v)));
    };
    return juce::Colour (channel (wanted.getRed(), page.getRed()), channel (wanted.getGreen(), page.getGreen()),
                         channel (wanted.getBlue(), page.getBlue()));
}

int OrvaneLabel::getTextSpace()
{
    return getBorderSize().subtractedFrom (getLocalBounds()).getWidth();
}

juce::Font OrvaneLabel::getDrawnFont()
{
    // getTextSpace() is virtual, so a combo box label is fitted to its own width here.
    return WidgetDrawing::fitToWidth (getLookAndFeel().getLabelFont (*this), getText(), static_cast<float> (getTextSpace()));
}

void OrvaneLabel::paint (juce::Graphics& g)
{
    paintText (g, getText(), getDrawnFont(), findColour (juce::Label::textColourId));
}

OrvaneComboBoxLabel::OrvaneComboBoxLabel (OrvaneParameterFloat* uiScaleParameter) : OrvaneLabel ({}, {}, uiScaleParameter) {}

OrvaneComboBoxLabel::~OrvaneComboBoxLabel()
{
    setLookAndFeel (nullptr);
}

juce::Rectangle<int> OrvaneComboBoxLabel::getTextArea()
{
    const auto tw = static_cast<int> (std::ceil (getFont().getStringWidthFloat (getText())));
    // In a 100 by 20 box, text 30 wide starts its area at min(70, 17) = 17. Text 90 wide gets
    // min(10, 17) = 10, which leaves exactly its width.
    auto x = juce::jmin (getWidth() - tw, getHeight() - 3);
    if (x < 4)
        x = 3;
    return getLocalBounds().withTrimmedLeft (x);
}

void OrvaneComboBoxLabel::paint (juce::Graphics& g)
{
    const auto labelFont = getDrawnFont();
    g.setColour (getLegibleTextColour (findColour (juce::Label::textColourId), labelFont));
    g.setFont (labelFont);
    const auto area = getTextArea();
    g.drawFittedText (getText(), area, juce::Justification::centred,
                      juce::jmax (1, static_cast<int> (static_cast<float> (getHeight()) / labelFont.getHeight())),
                      getMinimumHorizontalScale());
}

OrvaneSectionHeader::~OrvaneSectionHeader()
{
    setLookAndFeel (nullptr);
}

void OrvaneSectionHeader::paint (juce::Graphics& g)
{
    const auto mid = static_cast<float> (getHeight()) * 0.5f;
    // The look-and-feel's face, as every label: the embedded one draws small heights legibly.
    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    const auto textWidth = labelFont.getStringWidthFloat (getText());
    g.setColour (getLegibleTextColour (findColour (juce::Label::textColourId), labelFont));
    // The rules keep two pixels clear of the text: with text 50 wide, the left rule ends at 12,
    // the text runs from 14 to 64 and the right rule starts at 66.
    g.drawLine (0.0f, mid, 12.0f, mid, 1.0f);
    g.setFont (labelFont);
    g.drawText (getText(), juce::Rectangle<float> (14.0f, 0.0f, textWidth, static_cast<float> (getHeight())),
                juce::Justification::centred, true);
    g.drawLine (textWidth + 16.0f, mid, static_cast<float> (getWidth()), mid, 1.0f);
}
