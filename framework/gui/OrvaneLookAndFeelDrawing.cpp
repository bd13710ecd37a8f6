// The drawing and sizing overrides of OrvaneLookAndFeel.
#include "gui/OrvaneComboBox.h"
#include "gui/OrvaneLabel.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/ParameterSlider.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

#include <optional>

using WidgetDrawing::snap;

namespace
{
// The flag is separate from the returned text because a parameter may have an empty name. Callers
// size the thumb by the flag, so such a slider still gets the text-based width (0 + 2 pixels) and
// not the plain slider's fixed one. Names are requested with a limit of 15 characters.
juce::String nameOfParameterSlider (juce::Slider& slider, bool& isParameterSlider)
{
    if (auto* parameterSlider = dynamic_cast<ParameterSlider*> (&slider))
    {
        isParameterSlider = true;
        return parameterSlider->getParameter().getName (15);
    }
    isParameterSlider = false;
    return {};
}

/** A linear slider the brackets draw: which way it runs and its size. */
struct LinearSlider
{
    bool horizontal;
    float width, height;
};

/** The slider as the bracket drawing sees it; nothing for the styles it leaves undrawn
    (rotary, increment buttons, two- and three-value). */
std::optional<LinearSlider> linearSlider (juce::Slider::SliderStyle style, const juce::Slider& slider)
{
    const auto horizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar;
    if (! horizontal && style != juce::Slider::LinearVertical && style != juce::Slider::LinearBarVertical)
        return std::nullopt;

    // The size is that of the whole component, not the x, y, width and height handed to the
    // drawing calls. The callers divide sliderPos by it to get a fraction.
    return LinearSlider { horizontal, static_cast<float> (slider.getWidth()), static_cast<float> (slider.getHeight()) };
}
} // namespace

void OrvaneLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool,
                                       int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    // Index 22 is the offset of selectionColourId from backgroundColourId (0x16).
    const auto selection = currentScheme[22];
    // The cast selects the 0..255 overload of withAlpha; the other one takes a float from 0 to 1.
    // 0x26 is about 15 % opacity for the trough.
    g.setColour (selection.withAlpha (static_cast<juce::uint8> (0x26)));
    g.fillRect (x, y, width, height);
    // The thumb lies on top of the trough in the same colour: about 35 % opacity at rest (0x59),
    // 75 % while hovered or pressed (0xbf).
    g.setColour (selection.withAlpha (static_cast<juce::uint8> ((isMouseOver || isMouseDown) ? 0xbf : 0x59)));
    g.fillRect (0, thumbStart, width, thumbSize);
}

juce::Path OrvaneLookAndFeel::getTickShape (float height)
{
    return ValueLookAndFeel::makeDotTickShape (height);
}

void OrvaneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());
    const auto s = juce::jmin (w, h);

    // This one colour serves both the dot and the brackets, so the off state keeps the brackets in
    // the tick colour.
    g.setColour (button.findColour (juce::ToggleButton::tickColourId));

    if (button.getToggleState())
    {
        // The dot follows the shorter side and stays centred: in a 40 x 20 button d is 7 and its
        // top left corner is (16.5, 6.5).
        const auto d = 0.35f * s;
        g.fillEllipse ((w - d) / 2.0f, (h - d) / 2.0f, d, d);
    }

    WidgetDrawing::strokeThin (g, WidgetDrawing::makeCheckBoxBrackets (w, h));
}

juce::Font OrvaneLookAndFeel::getAlertWindowFont()
{
    // The empty family matches no special name, so this resolves to Lato Regular. getComboBoxFont
    // starts from this font too and replaces its height.
    return getFontFor ({}, "Regular", 14.0f);
}

void OrvaneLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The radius is 5 pixels but never more than half the shorter side; a field 100 x 8 pixels
    // gets 4.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, juce::jmin (w / 2.0f, h / 2.0f, 5.0f));
}

// Deliberately empty: it replaces the inherited outline, which would otherwise be drawn around the
// rounded background.
void OrvaneLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

juce::Font OrvaneLookAndFeel::getPopupMenuFont()
{
    return textBold.withHeight (14.0f * getUiScale());
}

void OrvaneLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight)
{
    // Measuring with getPopupMenuFont keeps item sizes in step with the UI scale, which that font
    // already contains.
    ValueLookAndFeel::idealPopupMenuItemSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth,
                                              idealHeight);
}

void OrvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW,
                                      int buttonH, juce::ComboBox& box)
{
    ValueLookAndFeel::drawBracketedComboBox (g, width, height, buttonX, buttonY, buttonW, buttonH, box);
}

juce::Font OrvaneLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // 15 is the unscaled height for a plain combo box; an OrvaneComboBox brings its own. At scale
    // 1.5 the plain box gets 22.5.
    auto base = 15.0f;
    if (auto* orvaneBox = dynamic_cast<OrvaneComboBox*> (&box))
        base = orvaneBox->baseFontHeight;
    return getAlertWindowFont().withHeight (base * getUiScale());
}

juce::Label* OrvaneLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the returned label. The label receives the scale
    // parameter's pointer, so that parameter has to outlive it.
    return new OrvaneComboBoxLabel (uiScale);
}

void OrvaneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The width leaves roughly a square of the box's height free at the right for the arrow. A box
    // of 120 x 24 gives a label 99 wide and 22 high, ending at x = 100.
    label.setBounds (1, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Font OrvaneLookAndFeel::getLabelFont (juce::Label& label)
{
    // The label's font is rebuilt through getFontFor, so whatever face it was given ends up as one
    // of the embedded ones. The resolved typeface's name takes precedence; the font's own name is
    // the fallback when there is no typeface.
    const auto font = label.getFont();
    auto* typeface = font.getTypefacePtr().get();
    const auto family = typeface != nullptr ? typeface->getName() : font.getTypefaceName();
    // The height is cut to whole pixels and capped by the label: 15.7 becomes 15 in a label 20
    // pixels high and 14 in one 14 pixels high.
    const auto height = juce::jmin (static_cast<int> (font.getHeight()), label.getHeight());
    return getFontFor (family, font.getTypefaceStyle(), static_cast<float> (height));
}

void OrvaneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    // The background has to come first: the thumb fills its box with the slider's background
    // colour and so hides the track line running behind the name.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void OrvaneLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int, int, int, int height, float sliderPos, float, float,
                                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto linear = linearSlider (style, slider);
    if (! linear)
        return;

    const auto [horizontal, W, H] = *linear;
    const auto track = slider.findColour (juce::Slider::trackColourId);
    // The unfilled part is halfway between the track colour and the scheme background, which is
    // looked up in this look-and-feel and not in the slider.
    const auto dim = track.interpolatedWith (findColour (backgroundColourId), 0.5f);
    juce::Path value;

    if (horizontal)
    {
        bool isParameterSlider = false;
        const auto name = nameOfParameterSlider (slider, isParameterSlider);
        // L is the length kept free for a thumb; the line starts and ends half of it away from the
        // component's edges. A parameter slider derives it from its name's text width, any other
        // uses 24.
        const auto L =
            isParameterSlider ? std::ceil (textRegular.withHeight (H - 2.0f).getStringWidthFloat (name)) + 2.0f : 24.0f;
        const auto cy = snap (static_cast<float> (height) / 2.0f);
        const auto x0 = snap (L / 2.0f);
        g.setColour (dim);
        g.drawLine (x0, cy, snap (W - L / 2.0f), cy, 1.0f);
        value.startNewSubPath (x0, cy);
        // Maps positions 0..W onto L/2..W - L/2. With W = 200, L = 24 and sliderPos = 50 the
        // bright part ends at 176 * 50 / 200 + 12 = 56, before snapping.
        value.lineTo (snap ((W - L) * sliderPos / W + L / 2.0f), cy);
    }
    else
    {
        const auto cx = snap (W / 2.0f);
        g.setColour (dim);
        g.drawLine (cx, 12.5f, cx, snap (H - 12.0f), 1.0f);
        // The bright part starts at the bottom, because a vertical slider's position is measured
        // from the top and shrinks as the value grows.
        value.startNewSubPath (cx, snap (H - 12.0f));
        // Same mapping with a fixed thumb height of 24: for H = 124 and sliderPos = 31 this is 100
        // * 31 / 124 + 12 = 37, before snapping.
        value.lineTo (cx, snap ((H - 24.0f) * sliderPos / H + 12.0f));
    }

    g.setColour (track);
    WidgetDrawing::strokeThin (g, value);
}

void OrvaneLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto linear = linearSlider (style, slider);
    if (! linear)
        return;

    const auto [horizontal, W, H] = *linear;
    bool isParameterSlider = false;
    const auto name = nameOfParameterSlider (slider, isParameterSlider);
    juce::Path brackets;
    juce::Rectangle<float> box;
    juce::Rectangle<int> nameArea;

    if (horizontal)
    {
        // The thumb is at most 24 pixels high, and the name is measured 2 pixels smaller than
        // that.
        const auto d = juce::jmin (H, 24.0f);
        const auto L =
            isParameterSlider ? std::ceil (textRegular.withHeight (d - 2.0f).getStringWidthFloat (name)) + 2.0f : 36.0f;
        // p is the thumb's left edge and runs from 0 to W - L, so the thumb stays inside the
        // component at both ends. With W = 200, L = 36 and sliderPos = 100 it is 82.
        const auto p = (W - L) * sliderPos / W;
        const auto xl = snap (p + 1.0f);
        const auto xr = snap (p + L - 1.0f);
        // The brackets sit 1 pixel inside the thumb, centred on the slider's height. For H = 40, d
        // is 24, top is 9 and bottom 31; the arms are d / 4 = 6 long and reach to 15 and 25.
        const auto top = H / 2.0f - d / 2.0f + 1.0f;
        const auto bottom = H / 2.0f + d / 2.0f - 1.0f;
        brackets =
            WidgetDrawing::makeBoxBrackets (xl, xr, snap (top), snap (top + d / 4.0f), snap (bottom), snap (bottom - d / 4.0f));
        box = { std::floor (p + 1.0f) - 0.5f, 0.0f, L, d };
        nameArea = { static_cast<int> (xl - 1.0f), static_cast<int> (top - 1.0f), static_cast<int> (L), static_cast<int> (d) };
    }
    else
    {
        // Here the thumb's width varies and its height is fixed at 24. A long name is limited to
        // the component's width instead of pushing the brackets outside it.
        const auto B = isParameterSlider
                           ? juce::jmin (std::ceil (textRegular.withHeight (22.0f).getStringWidthFloat (name)) + 2.0f, W)
                           : juce::jmin (W, 36.0f);
        const auto q = B / 2.0f;
        // The thumb's top edge, from 0 to H - 24. The brackets below lie 1 pixel inside, at p + 1
        // and p + 23.
        const auto p = (H - 24.0f) * sliderPos / H;
        const auto yt = snap (p + 1.0f);
        const auto yb = snap (p + 23.0f);
        const auto xl = snap (W / 2.0f - q + 1.0f);
        const auto xr = snap (W / 2.0f + q - 1.0f);
        // Two open brackets with 8 pixel arms pointing inwards. For B = 36 they stand 34 apart,
        // leaving a gap of 18 between the arm ends.
        brackets.startNewSubPath (xl + 8.0f, yt);
        brackets.lineTo (xl, yt);
        brackets.lineTo (xl, yb);
        brackets.lineTo (xl + 8.0f, yb);
        brackets.startNewSubPath (xr - 8.0f, yt);
        brackets.lineTo (xr, yt);
        brackets.lineTo (xr, yb);
        brackets.lineTo (xr - 8.0f, yb);
        box = { std::floor (W / 2.0f - q + 1.0f) - 0.5f, std::floor (p + 1.0f) - 0.5f, B, 24.0f };
        nameArea = { static_cast<int> (xl - 1.0f), static_cast<int> (yt - 1.0f), static_cast<int> (B), 24 };
    }

    // The fill must precede the name and brackets, which share the thumb colour set after it.
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (box);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.setFont (textRegular);
    // drawFittedText squeezes the name, or shortens it with an ellipsis, to keep it on one line
    // inside nameArea.
    if (name.isNotEmpty())
        g.drawFittedText (name, nameArea, juce::Justification::centred, 1);
    WidgetDrawing::strokeThin (g, brackets);
}

// Draws the knob as an open square instead of an arc, so the start and end angles are ignored. The
// track begins at 20 % of the bottom edge, runs clockwise round the left, top and right edges and
// ends at 80 % of the bottom. The value retraces it up to the current point, and a needle joins
// that point to the centre.
void OrvaneLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float pos, float, float,
                                          juce::Slider& slider)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    const auto s = juce::jmin (w, h);
    // Centres the largest square that fits, so a non-square component leaves equal margins on two
    // sides.
    const auto ox = (w - s) / 2.0f;
    const auto oy = (h - s) / 2.0f;
    const auto left = ox, right = ox + s, top = oy, bottom = oy + s;
    const auto start = juce::Point<float> (ox + 0.2f * s, bottom);

    juce::Path track;
    track.startNewSubPath (start);
    track.lineTo (left, bottom);
    track.lineTo (left, top);
    track.lineTo (right, top);
    track.lineTo (right, bottom);
    track.lineTo (ox + 0.8f * s, bottom);

    // The track is 3.4 s long. With s = 100 and pos = 0.5 the point lies 170 along it: 20 to the
    // left corner, 100 up and 50 across, which is the middle of the top edge.
    const auto q = track.getPointAlongPath (pos * track.getLength());
    juce::Path value;
    value.startNewSubPath (start);

    // The chain finds the edge q lies on and adds the corners passed before it; the line to q
    // itself follows for every case. Both ends of the track lie on the bottom edge, hence the
    // extra x test: left of the start no corner has been passed yet. At a corner the earlier edge
    // wins, so that corner is not added twice.
    if (juce::approximatelyEqual (q.y, bottom) && q.x <= start.x)
    {
    }
    else if (juce::approximatelyEqual (q.x, left))
    {
        value.lineTo (left, bottom);
    }
    else if (juce::approximatelyEqual (q.y, top))
    {
        value.lineTo (left, bottom);
        value.lineTo (left, top);
    }
    else if (juce::approximatelyEqual (q.x, right))
    {
        value.lineTo (left, bottom);
        value.lineTo (left, top);
        value.lineTo (right, top);
    }
    else
    {
        // What remains is the last stretch of the bottom edge, reached after all four corners.
        value.lineTo (left, bottom);
        value.lineTo (left, top);
        value.lineTo (right, top);
        value.lineTo (right, bottom);
    }
    value.lineTo (q);

    juce::Path needle;
    needle.startNewSubPath (q);
    needle.lineTo (w / 2.0f, h / 2.0f);

    // The colour IDs are used differently from what their names suggest: the fill colour paints
    // the whole track, the outline colour the value part and needle drawn over it.
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    WidgetDrawing::strokeThin (g, track, 2.0f);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    WidgetDrawing::strokeThin (g, value, 2.0f);
    WidgetDrawing::strokeThin (g, needle, 2.0f);
}

// Both getTooltipBounds and drawTooltip lay the text out here, so the window is measured with the
// same wrapping that is painted. The text colour becomes part of the layout, so it is looked up on
// each call.
juce::TextLayout OrvaneLookAndFeel::layoutTooltipText (const juce::String& text) const
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (attributed, tooltipMaxWidth, tooltipMaxHeight);
    return layout;
}

juce::Rectangle<int> OrvaneLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText);
    // The padding is 10 pixels across and 6 down in total; the centred text splits it between
    // opposite sides.
    const auto w = static_cast<int> (layout.getWidth() + 10.0f);
    const auto h = static_cast<int> (layout.getHeight() + 6.0f);
    const auto cx = parentArea.getX() + parentArea.getWidth() / 2;
    const auto cy = parentArea.getY() + parentArea.getHeight() / 2;
    // The tip opens towards the middle of the parent. In a parent spanning 0..800, a tip 100 wide
    // goes to x = 110 for a pointer at 100 and to 590 for one at 700.
    const auto x = screenPos.x <= cx ? screenPos.x + 10 : screenPos.x - (w + 10);
    const auto y = screenPos.y <= cy ? screenPos.y + 6 : screenPos.y - (h + 6);
    const auto px = parentArea.getX(), py = parentArea.getY();
    const auto pw = parentArea.getWidth(), ph = parentArea.getHeight();
    // jmax keeps the upper limit from falling below the lower one when the tip is larger than the
    // parent. A tip 410 wide in a parent 300 wide then starts at the parent's left edge and is cut
    // to 300.
    return { juce::jlimit (px, px + juce::jmax (0, pw - w), x), juce::jlimit (py, py + juce::jmax (0, ph - h), y),
             juce::jmin (w, pw), juce::jmin (h, ph) };
}

void OrvaneLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height));
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (bounds, 1.0f);
    layoutTooltipText (text).draw (g, bounds);
}
