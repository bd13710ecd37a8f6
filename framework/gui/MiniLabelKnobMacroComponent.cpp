/*
 * Lays out a knob under a title of one or more lines with a switch to its left, and matches their
 * look to the group's activity. The title is built from titleLines and titleText by
 * rebuildTitleLabels, which has to be called again after either field changes.
 */
#include "gui/MiniLabelKnobMacroComponent.h"
#include "gui/LabelTextWidth.h"
#include "gui/SliderMacroActivity.h"
#include "gui/WidgetDrawing.h"

MiniLabelKnobMacroComponent::MiniLabelKnobMacroComponent (OrvaneParameter& knobParameter, ManagedTimerSource* timers,
                                                          OrvaneParameter& onOff, OrvaneParameterFloat* scale)
    : onOffButton (onOff, timers), knob (knobParameter, timers, scale), onOffParameter (&onOff), timerSource (timers),
      uiScale (scale)
{
    addAndMakeVisible (onOffButton);
    onOffButton.addListener (this);
    addAndMakeVisible (knob);
    rebuildTitleLabels();
}

MiniLabelKnobMacroComponent::~MiniLabelKnobMacroComponent()
{
    onOffButton.removeListener (this);
}

void MiniLabelKnobMacroComponent::applyActivity()
{
    SliderMacroActivity::apply (*this, isActive(), &onOffButton, knob, title.getAllLabels(), {}, 0.75f);
}

void MiniLabelKnobMacroComponent::rebuildTitleLabels()
{
    title.rebuild (titleLines, titleText, onOffParameter, timerSource);
    // Applied again so that the rebuilt labels take on the group's current look.
    applyActivity();
}

void MiniLabelKnobMacroComponent::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    // The height of one title line, from which the knob's top and the switch's place follow.
    const auto c = 0.27f * h;
    const auto n = static_cast<float> (titleLines);
    const auto i = [] (float v) { return static_cast<int> (v); };

    // Measured first, because the switch and every title line are placed from this one width.
    const auto tw = title.measure (i (c));
    const auto twf = static_cast<float> (tw);

    knob.setBounds (getWidth() / 2 - i (25.0f * s), i (n * c + 2.0f * s), i (50.0f * s), i (h - n * c));
    // Three quarters of a title line (0.75 * 0.27), so with the 0.25 * c offset below the switch
    // ends level with its line's bottom.
    const auto side = 0.2025f * h;
    // The title alone is centred and the switch hangs to its left: with w = 100, a title 40 wide,
    // h = 100 and scale 1, x is 30 - 22.25, cut to 7.
    onOffButton.setBounds (i ((w - twf) * 0.5f - (2.0f * s + side)), i (0.25f * c + static_cast<float> (title.buttonLine) * c),
                           i (side), i (side));

    for (int line = 0; line < title.labels.size(); ++line)
    {
        const auto x = i (w * 0.5f - twf * 0.5f);
        title.labels[line]->setBounds (x, i (2.0f * s + static_cast<float> (line) * c), tw, i (c));
        title.buttons[line]->setBounds (x, i (static_cast<float> (line) * c), tw, i (c));
    }
    repaint();
}
