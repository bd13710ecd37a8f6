/*
 * Stacks title lines, a vertical slider and two range captions in one column, with an optional
 * on/off button beside the title. The constructor builds the children and ends in
 * rebuildTitleLabels, which fills the title and then hands the parts to applyActivity. resized
 * measures the texts first and places the children from those widths, in units multiplied by the
 * UI scale.
 */
#include "gui/VerticalSliderMacroComponent.h"
#include "gui/LabelTextWidth.h"
#include "gui/SliderMacroActivity.h"
#include "gui/WidgetDrawing.h"

VerticalSliderMacroComponent::VerticalSliderMacroComponent (OrvaneParameter& sliderParameter, ManagedTimerSource* timers,
                                                            bool withOnOff, OrvaneParameter* onOff, bool reversed,
                                                            OrvaneParameterFloat* scale)
    : bottomLabel ({}, {}, scale), topLabel ({}, {}, scale), onOffParameter (onOff), hasOnOff (withOnOff && onOff != nullptr),
      timerSource (timers), uiScale (scale)
{
    // hasOnOff is true only with a parameter behind it, so the dereference holds even when
    // withOnOff comes with a null onOff.
    if (hasOnOff)
    {
        onOffButton = std::make_unique<ParameterToggleButton> (*onOffParameter, timerSource);
        addAndMakeVisible (*onOffButton);
        onOffButton->addListener (this);
    }

    if (reversed)
        slider = std::make_unique<ReversedVerticalOrvaneSlider> (sliderParameter, timers, scale);
    else
        slider = std::make_unique<VerticalOrvaneSlider> (sliderParameter, timers, scale);
    addAndMakeVisible (*slider);

    for (auto* caption : { &bottomLabel, &topLabel })
    {
        addAndMakeVisible (*caption);
        caption->setJustificationType (juce::Justification::centredLeft);
    }

    // Comes last because applyActivity dereferences the slider, which must exist by then.
    rebuildTitleLabels();
}

VerticalSliderMacroComponent::~VerticalSliderMacroComponent()
{
    // The listener is removed while the button still exists; slider and button then go before the
    // labels and other members.
    if (onOffButton != nullptr)
        onOffButton->removeListener (this);
    slider.reset();
    onOffButton.reset();
}

void VerticalSliderMacroComponent::applyActivity()
{
    SliderMacroActivity::apply (*this, isActive(), onOffButton.get(), *slider, title.getAllLabels(), { &bottomLabel, &topLabel },
                                minMaxAlpha);
}

void VerticalSliderMacroComponent::rebuildTitleLabels()
{
    title.rebuild (titleLines, titleText, hasOnOff ? onOffParameter : nullptr, timerSource);
    applyActivity();
}

void VerticalSliderMacroComponent::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto b = 15.0f * s;
    const auto n = static_cast<float> (titleLines);
    const auto i = [] (float v) { return static_cast<int> (v); };

    const auto tw = title.measure (i (b));
    // Only the height counts here: the captions get it before their text is measured, and their
    // real place at the end.
    bottomLabel.setBounds (0, 0, 0, i (12.0f * s));
    topLabel.setBounds (0, 0, 0, i (12.0f * s));
    const auto bw = getLabelTextWidth (bottomLabel);
    const auto tpw = getLabelTextWidth (topLabel);
    const auto twf = static_cast<float> (tw);

    // At scale 1, height 200 and one title line, the slider runs from 27 to 188: below the top
    // caption (15 to 27) and down to where the bottom one starts.
    slider->setBounds (0, i (n * b + 12.0f * s), getWidth(), i (h - 24.0f * s - n * b));
    // The button ends 2 units left of the title text, and its lower edge meets the bottom of its
    // title line (3.75 + 11.25 = 15).
    if (onOffButton != nullptr)
        onOffButton->setBounds (i ((w - twf) * 0.5f - 13.25f * s), i (0.25f * b + static_cast<float> (title.buttonLine) * b),
                                i (11.25f * s), i (11.25f * s));

    for (int line = 0; line < title.labels.size(); ++line)
    {
        const auto r = juce::Rectangle<int> (i (w * 0.5f - twf * 0.5f), i (static_cast<float> (line) * b), tw, i (b));
        title.labels[line]->setBounds (r);
        if (auto* button = title.buttons[line])
            button->setBounds (r);
    }

    const auto cx = getWidth() / 2;
    // The range texts start 5 units right of the centre line and end at the component's
    // edge at the latest: a long one ("Emphasized") starts closer to the line, down to the
    // pixel beside it, and takes a smaller font where that is not enough.
    const auto preferredX = i (static_cast<float> (cx) + 5.0f * s);
    const auto labelBounds = [&] (int textWidth, int y) {
        // For width 60 at scale 1, the line is at 30 and the preferred start at 35. Text 20 wide
        // starts at 35, text 27 wide at 33, and text 40 wide at 31, cut to the 29 pixels left.
        const auto x = juce::jmax (juce::jmin (preferredX, getWidth() - textWidth), juce::jmin (preferredX, cx + 1));
        return juce::Rectangle<int> (x, y, juce::jmin (textWidth, juce::jmax (0, getWidth() - x)), i (12.0f * s));
    };
    bottomLabel.setBounds (labelBounds (bw, i (h - 12.0f * s)));
    topLabel.setBounds (labelBounds (tpw, i (n * b)));
}
