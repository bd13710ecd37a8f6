/*
 * Fills the look-and-feel's colour table, serves the embedded faces and draws the widgets it
 * overrides. The constructor writes the palette into the table once; the drawing methods then look
 * colours up by identifier at paint time, mostly through the component, so a colour set on one
 * component wins over the table. The faces sit in a resource shared between instances, and the
 * font methods return sized copies of them. Tooltips take two calls that must agree:
 * getTooltipBounds() measures the text and drawTooltip() lays it out again, both through
 * getTooltipLayout().
 */
#include "RyLookAndFeel.h"

#include "IconButtons.h"
#include "ry_ui_FontData.h"

namespace ry
{
namespace
{
// Builds a typeface straight from font data held in memory, so the face need not be installed on
// the system.
juce::Font embeddedFont (const unsigned char* data, int size)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size)));
}
} // namespace

// The palette is opaque ARGB; entries of the table that need translucency derive it with
// withAlpha().
const juce::Colour RyLookAndFeel::AlmostBlack { 0xff202122 };
const juce::Colour RyLookAndFeel::DarkGrey { 0xff15161d };
const juce::Colour RyLookAndFeel::MiddleGrey { 0xff2d2e30 };
const juce::Colour RyLookAndFeel::LightGrey { 0xffb0b1b3 };
const juce::Colour RyLookAndFeel::OffWhite { 0xffe4e4e4 };
const juce::Colour RyLookAndFeel::RyVeryDarkTurquoise { 0xff151d23 };
const juce::Colour RyLookAndFeel::RyDarkerTurquoise { 0xff1e2d2d };
const juce::Colour RyLookAndFeel::RyDarkTurquoise { 0xff2b3439 };
const juce::Colour RyLookAndFeel::RyVintageGreen { 0xffa6efa3 };
const juce::Colour RyLookAndFeel::RyVintageAmber { 0xfff4a34d };
const juce::Colour RyLookAndFeel::OrvTurquoise { 0xff18a0af };
const juce::Colour RyLookAndFeel::SuccessGreen { 0xff7bc37e };
const juce::Colour RyLookAndFeel::WarningAmber { 0xffe3b04b };
const juce::Colour RyLookAndFeel::ErrorRed { 0xffc4625e };

// All five faces are loaded here, so the getters only hand out references. The initialisers follow
// the declaration order in the header, which is the order C++ runs them in.
RyLookAndFeel::SharedResources::SharedResources()
    : regular (embeddedFont (fontdata::liberationMonoRegular, fontdata::liberationMonoRegularSize)),
      bold (embeddedFont (fontdata::liberationMonoBold, fontdata::liberationMonoBoldSize)),
      italic (embeddedFont (fontdata::liberationMonoItalic, fontdata::liberationMonoItalicSize)),
      boldItalic (embeddedFont (fontdata::liberationMonoBoldItalic, fontdata::liberationMonoBoldItalicSize)),
      symbols (embeddedFont (fontdata::symbola, fontdata::symbolaSize))
{
}

RyLookAndFeel::RyLookAndFeel()
{
    // The casts to uint8 pick the byte overload of withAlpha(), where 0x80 is about half opaque; a
    // plain integer would be ambiguous with the float overload, which takes 0 to 1 as in 0.6f. An
    // identifier listed twice would keep its later colour.
    const std::pair<int, juce::Colour> table[] = {
        { chatBackgroundColourId, DarkGrey },
        { errorColourId, ErrorRed },
        { conversationBackgroundColourId, RyVeryDarkTurquoise },
        { messageTextColourId, RyVintageGreen },
        { promptBackgroundColourId, RyDarkTurquoise },
        { tableTrackColourId, MiddleGrey.withAlpha ((juce::uint8) 0x80) },
        { presetUnselectedTextColourId, RyVintageGreen.withAlpha ((juce::uint8) 0x80) },
        { presetSelectedTextColourId, RyVintageGreen },
        { viewportShadeColourId, RyDarkerTurquoise },
        { viewportBackgroundColourId, RyVeryDarkTurquoise },
        { selectorBackgroundColourId, MiddleGrey },
        { iconColourId, LightGrey.withAlpha ((juce::uint8) 0xb2) },
        { iconHighlightColourId, RyVintageGreen },
        { logoColourId, RyVintageGreen },
        { logoAccentColourId, juce::Colours::pink },
        { rotatingLogoColourId, RyVintageGreen },
        { sortFieldColourId, MiddleGrey },
        { tableTextColourId, RyVintageGreen },
        { datasetBackgroundColourId, DarkGrey },
        { loginBackgroundColourId, DarkGrey },
        // The growing tree draws in the palette's dim turquoise rather than in black.
        { treeNodeColourId, OrvTurquoise },
        { treeBranchColourId, OrvTurquoise.withAlpha (0.6f) },
        { juce::ResizableWindow::backgroundColourId, MiddleGrey },
        { juce::DocumentWindow::textColourId, OffWhite },
        { juce::Label::backgroundColourId, juce::Colours::transparentBlack },
        { juce::Label::textColourId, OffWhite },
        { juce::ToggleButton::textColourId, OffWhite },
        { juce::ToggleButton::tickColourId, RyVintageGreen },
        { juce::ToggleButton::tickDisabledColourId, DarkGrey },
        { juce::TextButton::buttonColourId, DarkGrey },
        { juce::TextButton::buttonOnColourId, RyVintageGreen },
        { juce::TextButton::textColourOffId, RyVintageGreen },
        { juce::TextButton::textColourOnId, juce::Colours::black },
        { juce::TextEditor::backgroundColourId, RyVeryDarkTurquoise },
        { juce::TextEditor::textColourId, RyVintageGreen },
        { juce::TextEditor::highlightColourId, RyVintageGreen },
        { juce::TextEditor::highlightedTextColourId, AlmostBlack },
        { juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack },
        { juce::CaretComponent::caretColourId, OffWhite },
        { juce::ScrollBar::backgroundColourId, DarkGrey },
        { juce::ScrollBar::thumbColourId, OffWhite },
        { juce::TooltipWindow::backgroundColourId, DarkGrey },
        { juce::TooltipWindow::textColourId, LightGrey },
        { juce::TooltipWindow::outlineColourId, LightGrey },
    };

    for (auto& [id, colour] : table)
        setColour (id, colour);
}

RyLookAndFeel::~RyLookAndFeel() = default;

// The reference points into the shared resource, so it must not be kept beyond the last
// look-and-feel. Callers that need another size use withHeight() or withPointHeight(), which
// return a copy and leave the shared face as it is.
const juce::Font& RyLookAndFeel::getFont() const
{
    return sharedResources->regular;
}

const juce::Font& RyLookAndFeel::getBoldFont() const
{
    return sharedResources->bold;
}

const juce::Font& RyLookAndFeel::getSymbolFont() const
{
    return sharedResources->symbols;
}

void RyLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool,
                                   int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    g.setColour (bar.findColour (juce::ScrollBar::backgroundColourId));
    g.fillRect (x, y, width, height);
    // The thumb is three quarters opaque at rest and solid while hovered or dragged. withAlpha()
    // replaces the colour's own alpha, so a translucent thumb colour would not stay translucent.
    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId).withAlpha (isMouseOver || isMouseDown ? 1.0f : 0.75f));
    g.fillRect (0, thumbStart, width, thumbSize);
}

// Derives each state from the one background colour passed in: focus on the button or a child of
// it raises the saturation, and disabling halves the alpha.
void RyLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                          bool isHighlighted, bool isDown)
{
    const auto enabled = button.isEnabled();
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                    .withMultipliedAlpha (enabled ? 1.0f : 0.5f);

    // Pressed wins over hovered: a button that is both shifts by 0.2 towards a contrasting colour,
    // not by 0.05.
    if (isHighlighted || isDown)
        base = base.contrasting (isDown ? 0.2f : 0.05f);

    // Half a pixel is left free on each side, so a 100 by 24 button fills 0.5 to 99.5 across and
    // 0.5 to 23.5 down. The jmax() keeps the size from going negative on a button without width or
    // height.
    const juce::Rectangle<float> area (0.5f, 0.5f, juce::jmax (0.0f, (float) button.getWidth() - 1.0f),
                                       juce::jmax (0.0f, (float) button.getHeight() - 1.0f));
    g.setColour (base);
    g.fillRect (area);
    // The outline takes the "on" colour whatever the toggle state, and shows a disabled button by
    // a fixed alpha of 0x80.
    g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha ((juce::uint8) (enabled ? 0xff : 0x80)));
    g.drawRect (area, 1.0f);
}

juce::Font RyLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Text scales with the button: a height of 20 gives a 12 pixel font.
    return getFont().withHeight ((float) buttonHeight * 0.6f);
}

void RyLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    // While the label is being edited its text editor shows the text, so only the background and
    // the outline are drawn here.
    if (! label.isBeingEdited())
    {
        // The font comes from getLabelFont(), which ignores the label, so a font set on the label
        // itself does not show here.
        g.setFont (getLabelFont (label));
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        // The label's border insets the text only; the background and the outline cover its full
        // bounds.
        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
        g.drawText (label.getText(), area, label.getJustificationType(), false);
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds().toFloat(), 1.0f);
}

juce::Font RyLookAndFeel::getLabelFont (juce::Label&)
{
    return getFont().withHeight (12.0f);
}

// Measuring and drawing share this layout; changing the font, the wrapping or the 400 pixel limit
// anywhere else would make the tooltip window's size disagree with its text.
juce::TextLayout RyLookAndFeel::getTooltipLayout (const juce::String& text)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, getFont().withPointHeight (9.0f), findColour (juce::TooltipWindow::textColourId));
    juce::TextLayout layout;
    // Balanced lines avoid a long first line followed by a single leftover word.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> RyLookAndFeel::placeTooltip (juce::Point<float> layoutSize, juce::Point<int> screenPos,
                                                  juce::Rectangle<int> parent)
{
    // The margins add 14 pixels across and 6 down; as the text is drawn centred, that is about 7
    // at each side and 3 above and below.
    const auto w = (int) (layoutSize.x + 14.0f);
    const auto h = (int) (layoutSize.y + 6.0f);
    // The tooltip opens towards the roomier side of the parent. In an 800 by 600 parent at the
    // origin, a 114 by 26 tooltip goes to (124, 106) for a pointer at (100, 100), and to (574,
    // 468) for one at (700, 500).
    const auto x = screenPos.x > parent.getX() + parent.getWidth() / 2 ? screenPos.x - (w + 12) : screenPos.x + 24;
    const auto y = screenPos.y > parent.getY() + parent.getHeight() / 2 ? screenPos.y - (h + 6) : screenPos.y + 6;
    const auto width = juce::jmin (w, parent.getWidth());
    const auto height = juce::jmin (h, parent.getHeight());
    // The position is then clamped to keep the tooltip inside the parent: at a width of 414 in an
    // 800 wide parent, x is at most 386. When the tooltip is larger than the parent, the jmax()
    // keeps the limits in order, and it starts at the parent's edge with its size cut to fit.
    return { juce::jlimit (parent.getX(), parent.getX() + juce::jmax (0, parent.getWidth() - w), x),
             juce::jlimit (parent.getY(), parent.getY() + juce::jmax (0, parent.getHeight() - h), y), width, height };
}

juce::Rectangle<int> RyLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea)
{
    const auto layout = getTooltipLayout (text);
    return placeTooltip ({ layout.getWidth(), layout.getHeight() }, screenPos, parentArea);
}

void RyLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    // The layout's centred justification places the text in the middle of the whole window, which
    // turns the extra size from placeTooltip() into even margins.
    getTooltipLayout (text).draw (g, { (float) width, (float) height });
}

void RyLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                                int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft)
{
    // An empty title bar has nothing to draw.
    if (w * h == 0)
        return;

    g.fillAll (window.findColour (juce::ResizableWindow::backgroundColourId));
    const juce::Font font (juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::bold);
    g.setFont (font);
    auto textW = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    int iconW = 0, iconH = 0;

    // The height test also guards the division below. An icon that fails it leaves iconW at 0,
    // which skips the drawing further down.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = (int) font.getHeight();
        // The icon is scaled to the font's height with its proportions kept, plus 4 pixels of
        // spacing: a square icon becomes 16 + 4 = 20 wide.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    // From here until the icon is drawn, textW covers icon and text together, limited to the title
    // space.
    textW = juce::jmin (titleSpaceW, textW + iconW);
    // Centring is on the whole bar, not on the title space, so the result may need the shift
    // below. With w 400, a title space from 10 to 250 and 120 of content, textX starts at 140,
    // would end at 260 and is moved back to 130. As textW never exceeds titleSpaceW, the shift
    // cannot pass titleSpaceX.
    auto textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (icon != nullptr && iconW > 0)
    {
        // The opacity dims the icon of an inactive window; the setColour() below replaces it, so
        // the title text is not dimmed.
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    // A name too long for the remaining width ends in an ellipsis.
    g.drawText (window.getName(), textX, (h - 20) / 2, textW, 20, juce::Justification::centredLeft, true);
}

// The caller takes ownership of the returned button. Only the close button is replaced; the other
// types come from LookAndFeel_V3.
juce::Button* RyLookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::closeButton)
        return new ExitButton (2);

    return LookAndFeel_V3::createDocumentWindowButton (buttonType);
}

void RyLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                                   int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                                   juce::Button* closeButton, bool positionTitleBarButtonsOnLeft)
{
    // Centres the 16 pixel buttons vertically: in a bar 26 high they start 5 below its top.
    const auto y = titleBarY + (titleBarH - 16) / 2;

    if (positionTitleBarButtonsOnLeft)
    {
        auto x = titleBarX + 4;

        // A missing button takes no space, so the ones after it move up without a gap.
        for (auto* b : { closeButton, minimiseButton, maximiseButton })
            if (b != nullptr)
            {
                b->setBounds (x, y, 16, 16);
                x += 16;
            }

        return;
    }

    // From the right: close, then maximise 20 further left, then minimise 16 further.
    auto x = titleBarX + titleBarW - 24;
    // Each step is applied after its own button is placed. In a bar 400 wide starting at 0, close
    // sits at 376, maximise at 356 and minimise at 340; without a close button, maximise takes
    // 376.
    const std::pair<juce::Button*, int> order[] = { { closeButton, 20 }, { maximiseButton, 16 }, { minimiseButton, 16 } };

    for (auto& [b, step] : order)
        if (b != nullptr)
        {
            b->setBounds (x, y, 16, 16);
            x -= step;
        }
}
} // namespace ry
