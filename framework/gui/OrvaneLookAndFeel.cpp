/*
 * Spreads one of the stored colour schemes over JUCE's colour ids and hands out fonts by family
 * and style. The constructor completes each scheme with derived accents first, so
 * setColourScheme() only has to copy one and assign its entries, both here and on the nested
 * look-and-feel for value boxes. It sends no change message: widgets that copied colours keep the
 * old ones until their lookAndFeelChanged() runs.
 */
#include "gui/OrvaneLookAndFeel.h"
#include "gui/LChColour.h"
#include "gui/OrvaneFonts.h"
#include "gui/OrvaneLabel.h"
#include "gui/WidgetDrawing.h"

#include <algorithm>

OrvaneLookAndFeel::OrvaneLookAndFeel (OrvaneParameterFloat* uiScaleParameter)
    : uiScale (uiScaleParameter), valueLookAndFeel (uiScaleParameter)
{
    storedSchemes = makeStoredColourSchemes();

    // Must run before setColourScheme(), which copies the scheme: accents derived later would not
    // reach currentScheme.
    for (auto& scheme : storedSchemes)
        deriveAccentColours (scheme);

    setColourScheme (0);

    textRegular = OrvaneFonts::getTextRegular();
    textBold = OrvaneFonts::getTextBold();
    textHairline = OrvaneFonts::getTextHairline();
    // The result is dropped on purpose: the call fills the shared display slot now, which also
    // settles the choice of its build.
    OrvaneFonts::getDisplay();
}

OrvaneLookAndFeel::~OrvaneLookAndFeel() = default;

float OrvaneLookAndFeel::getUiScale() const noexcept
{
    return WidgetDrawing::scaleOf (uiScale);
}

void OrvaneLookAndFeel::deriveAccentColours (ColourScheme& scheme)
{
    std::vector<HueStop> stops;
    // Entries 2 to 4 are the scheme's own colours that the gradient is built from; the results go
    // to entries 28 to 30.
    for (int entry = 2; entry <= 4; ++entry)
    {
        const auto lch = colourToLCh (scheme[entry]);
        stops.push_back ({ lch.hueDegrees, lch.lightness, lch.chroma });
    }

    // Stable, so stops of equal hue keep the order of their entries.
    std::stable_sort (stops.begin(), stops.end(),
                      [] (const HueStop& a, const HueStop& b) { return a.hueDegrees < b.hueDegrees; });

    struct Target
    {
        // The position is the hue as a fraction of the full circle, so 140 degrees is sampled at
        // about 0.389.
        float position, hue;
        int entry;
    };
    constexpr Target targets[] = { { 140.0f / 360.0f, 140.0f, 28 },
                                   { 70.0f / 360.0f, 70.0f, 29 },
                                   { 40.0f / 360.0f, 40.0f, 30 } };

    for (const auto& target : targets)
    {
        const auto sample = colourToLCh (sampleHueGradient (stops, target.position));
        // The sample supplies only lightness and chroma, held to 35 to 62 and to at least 50; the
        // hue is the target's own. A sample of lightness 80 and chroma 30 for target 140 becomes
        // 62, 50 and 140.
        const auto lightness = juce::jlimit (35.0f, 62.0f, sample.lightness);
        const auto chroma = sample.chroma > 50.0f ? sample.chroma : 50.0f;
        scheme[target.entry] = colourFromLCh (lightness, chroma, target.hue);
    }
}

void OrvaneLookAndFeel::setColourScheme (int index)
{
    // An index other than 1 or 2 selects scheme 0, so -1 or 7 is accepted too.
    const auto chosen = (index == 1 || index == 2) ? index : 0;
    currentScheme = storedSchemes[static_cast<size_t> (chosen)];
    const auto& e = currentScheme;

    // Entries without a colour id return 0 and are skipped. This pass comes first, so the bindings
    // below win where both set the same id.
    for (int entry = 0; entry < ColourScheme::numEntries; ++entry)
        if (const auto id = colourIdForSchemeEntry (entry); id != 0)
            setColour (id, e[entry]);

    setColour (alternateTextColourId, e[1]);

    // A quarter of the way from entry 0 to entry 1: channel values 0 and 200 give 50.
    const auto mix = e[0].interpolatedWith (e[1], 0.25f);
    const auto transparentWhite = juce::Colours::transparentWhite;

    struct Binding
    {
        // With alsoOnValue false, onValue is ignored and the value look-and-feel keeps what it had
        // for that id. The two colours differ for tooltips, whose background is the mix here but
        // plain entry 0 there.
        int id;
        juce::Colour onLookAndFeel;
        bool alsoOnValue;
        juce::Colour onValue;
    };

    const Binding bindings[] = {
        { juce::ToggleButton::textColourId, e[5], false, {} },
        { juce::ToggleButton::tickColourId, e[2], false, {} },
        { juce::ToggleButton::tickDisabledColourId, e[0], false, {} },
        { juce::Slider::backgroundColourId, e[0], false, {} },
        { juce::Slider::thumbColourId, e[2], false, {} },
        { juce::Slider::trackColourId, e[2], false, {} },
        { juce::Slider::textBoxTextColourId, e[5], false, {} },
        { juce::Slider::textBoxBackgroundColourId, e[0], false, {} },
        { juce::Label::backgroundColourId, transparentWhite, true, transparentWhite },
        { juce::Label::textColourId, e[5], true, e[5] },
        { juce::Label::backgroundWhenEditingColourId, e[1], true, e[1] },
        { juce::Label::textWhenEditingColourId, e[0], true, e[0] },
        { juce::Label::outlineWhenEditingColourId, e[5], true, e[5] },
        { juce::TextEditor::backgroundColourId, e[23], true, e[23] },
        { juce::TextEditor::textColourId, e[1], true, e[1] },
        { juce::TextEditor::highlightColourId, e[1], true, e[1] },
        { juce::TextEditor::highlightedTextColourId, e[0], true, e[0] },
        { juce::TextEditor::outlineColourId, e[1], true, e[1] },
        { juce::TextEditor::focusedOutlineColourId, e[2], true, e[2] },
        { juce::CaretComponent::caretColourId, e[2], true, e[2] },
        { juce::PopupMenu::backgroundColourId, e[15], true, e[15] },
        { juce::PopupMenu::textColourId, e[5], true, e[5] },
        { juce::PopupMenu::headerTextColourId, e[5], true, e[5] },
        { juce::PopupMenu::highlightedBackgroundColourId, e[1], true, e[1] },
        { juce::PopupMenu::highlightedTextColourId, e[0], true, e[0] },
        { juce::TooltipWindow::backgroundColourId, mix, true, e[0] },
        { juce::TooltipWindow::textColourId, e[1], true, e[5] },
        { juce::TooltipWindow::outlineColourId, e[1], false, {} },
        { juce::ComboBox::backgroundColourId, e[0], true, e[0] },
        { juce::ComboBox::textColourId, e[5], true, e[5] },
        { juce::ComboBox::outlineColourId, e[2], true, e[2] },
        { juce::ComboBox::buttonColourId, e[1], true, e[1] },
        { juce::ComboBox::arrowColourId, e[1], true, e[1] },
        { OrvaneLabel::highlightedTextColourId, e[0], false, {} },
        { OrvaneLabel::highlightedBackgroundColourId, e[2], false, {} },
        { OrvaneLabel::highlightedOutlineColourId, e[3], false, {} },
    };

    for (const auto& binding : bindings)
    {
        setColour (binding.id, binding.onLookAndFeel);
        if (binding.alsoOnValue)
            valueLookAndFeel.setColour (binding.id, binding.onValue);
    }
}

juce::Font OrvaneLookAndFeel::getFontFor (const juce::String& family, const juce::String& style, float height) const
{
    // The display family ignores the style. Each return is a resized copy, so the shared fonts
    // keep their height.
    if (family == "Glyphora" || family == "Ruziveva")
        return OrvaneFonts::getDisplay().withHeight (height);

    if (style == "Bold")
        return textBold.withHeight (height);

    if (style == "Narrow")
        return textHairline.withHeight (height);

    // Families other than the display ones end up here unless the style is Bold or Narrow, which
    // have typefaces of their own; the style name is then set on the regular font.
    auto font = textRegular.withHeight (height);
    font.setTypefaceStyle (style);
    return font;
}
