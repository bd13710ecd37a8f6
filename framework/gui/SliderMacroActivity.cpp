/*
 * Applies one activity state to a slider and its labels, and splits titles into lines. apply
 * combines the group's state with the switch, passes the result to the slider and recolours the
 * labels before one repaint of the owner. titleLinesFor builds on titleWords and fills its lines
 * from the last word backwards.
 */
#include "gui/SliderMacroActivity.h"

#include "core/parameters/OrvaneParameter.h"

namespace SliderMacroActivity
{
void apply (juce::Component& owner, bool active, const ParameterToggleButton* onOffButton, OrvaneSliderBase& slider,
            const juce::Array<OrvaneLabel*>& titleLabels, const juce::Array<OrvaneLabel*>& captions, float minMaxAlpha)
{
    // Without a switch the slider counts as on; otherwise any value other than 0 does.
    const auto on =
        onOffButton == nullptr || onOffButton->getParameter().getValue() > 0.0f || onOffButton->getParameter().getValue() < 0.0f;
    slider.setActive (active && on);

    const auto titleColour = owner.getLookAndFeel().findColour (juce::Label::textColourId).withAlpha (1.0f);
    for (auto* label : titleLabels)
        label->setColour (juce::Label::textColourId, titleColour);

    const auto f = active && on ? 1.0f : 0.5f;
    // With minMaxAlpha 0.8 an inactive group gives 0.4, which becomes an 8-bit alpha of 102.
    const auto alpha = juce::jlimit (0.0f, 1.0f, minMaxAlpha * f);
    const auto captionColour =
        owner.findColour (juce::Label::textColourId).withAlpha (static_cast<juce::uint8> (juce::roundToInt (alpha * 255.0f)));
    for (auto* label : captions)
        label->setColour (juce::Label::textColourId, captionColour);

    owner.repaint();
}

juce::StringArray titleWords (const juce::String& title)
{
    juce::StringArray words;
    // Two separators in a row produce an empty word, which titleLinesFor counts like any other.
    words.addTokens (title, " \n\r\t", "\"");
    return words;
}

juce::StringArray titleLinesFor (const juce::String& title, int numLines, int& topLine)
{
    juce::StringArray lines;
    topLine = numLines - 1;
    if (numLines <= 0)
        return lines;

    // Every line gets an entry up front, so callers can index all numLines of them even when there
    // are few words.
    for (int i = 0; i < numLines; ++i)
        lines.add ({});

    const auto words = titleWords (title);
    // Rounds up: three words "A B C" on two lines give 2 per line, so the bottom line takes "B C
    // ", the top one "A " and topLine is 0. Without words the loop is skipped and topLine stays at
    // the bottom line.
    const auto perLine = (words.size() + numLines - 1) / numLines;
    auto line = numLines - 1;
    auto inLine = 0;
    juce::String text;

    for (int i = words.size(); --i >= 0 && line >= 0;)
    {
        text = words[i] + " " + text;
        ++inLine;
        topLine = line;
        if (inLine == perLine || i == 0)
        {
            lines.set (line, text);
            text.clear();
            inLine = 0;
            --line;
        }
    }
    return lines;
}
} // namespace SliderMacroActivity
