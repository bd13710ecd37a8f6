/*
 * Sets up the widgets of one level column and lets either the knob or the AUTO switch show. The
 * longer constructor sets the switch, the selector and the mode together, so elsewhere a non-null
 * autoButton stands for all three. addTo shows the widget that fits the current mode; after that
 * the timer callback compares the mode with autoShown and swaps on a difference.
 */
#include "LevelColumn.h"

#include <core/parameters/OrvaneParameterBool.h>
#include <core/parameters/OrvaneParameterChoice.h>

namespace
{
// Words are joined: a caption "Main Out" gives "mainout", and so the ID "mainoutKnob".
juce::String idPrefixOf (const LevelColumn::Texts& texts)
{
    return texts.captionText.toLowerCase().removeCharacters (" ");
}
} // namespace

LevelColumn::LevelColumn (TickMeter::ScaleSide scaleSide, OrvaneParameter& level, ManagedTimerSource& timers,
                          OrvaneParameterFloat* uiScale, const Texts& texts)
    : ManagedTimer (&timers), caption (texts.captionName, texts.captionText, uiScale), knob (level, &timers, uiScale),
      meter (scaleSide, &timers, uiScale)
{
    knob.numDecimals = 1;
    knob.setTooltip (texts.knobTooltip);
    caption.setJustificationType (juce::Justification::centred);
    caption.setBorderSize ({});
    caption.setInterceptsMouseClicks (false, false);
    caption.setEditable (false);
    caption.setFont (caption.getFont().withTypefaceStyle ("Bold"));
    rule.colourMix = 0.5f;

    const auto idPrefix = idPrefixOf (texts);
    caption.setComponentID (idPrefix + "Caption");
    knob.setComponentID (idPrefix + "Knob");
    meter.setComponentID (idPrefix + "Meter");
}

LevelColumn::LevelColumn (TickMeter::ScaleSide scaleSide, OrvaneParameter& level, ManagedTimerSource& timers,
                          OrvaneParameterFloat* uiScale, const Texts& texts, const AutoOutput& autoOutput)
    : LevelColumn (scaleSide, level, timers, uiScale, texts)
{
    autoButton = std::make_unique<FilledToggleButton> (autoOutput.compensation, &timers, uiScale);
    autoButton->setButtonText ("AUTO");
    autoButton->setTooltip (autoOutput.autoTooltip);
    modeSelector = std::make_unique<MiniComboBox> (autoOutput.mode, &timers);
    modeSelector->setWantsKeyboardFocus (false);
    mode = &autoOutput.mode;
    autoButton->setComponentID (idPrefixOf (texts) + "Auto");
    modeSelector->setComponentID (idPrefixOf (texts) + "Mode");
}

LevelColumn::~LevelColumn() = default;

void LevelColumn::addTo (juce::Component& page)
{
    page.addAndMakeVisible (rule);
    page.addAndMakeVisible (meter);
    if (autoButton == nullptr)
        page.addAndMakeVisible (knob);
    else
    {
        // Both go in hidden, so that showMode alone decides which one appears.
        page.addChildComponent (knob);
        page.addChildComponent (*autoButton);
        page.addAndMakeVisible (*modeSelector);
        showMode (modeIsAutomatic());
    }
    page.addAndMakeVisible (caption);
}

void LevelColumn::setBounds (const LevelColumnLayout::Bounds& bounds, juce::Rectangle<int> ruleBounds)
{
    caption.setBounds (bounds.caption);
    knob.setBounds (bounds.knob);
    meter.setBounds (bounds.meter);
    rule.setBounds (ruleBounds);
    // The switch is placed even while hidden, as the knob is, so a later swap needs no new layout.
    if (autoButton != nullptr)
    {
        modeSelector->setBounds (bounds.modeSelector);
        autoButton->setBounds (bounds.autoButton);
    }
}

void LevelColumn::addLevels (int meterColumn, DisplayChannelMutableBase* peak, DisplayChannelMutableBase* mean)
{
    meter.addChannel (peak, meterColumn, false, false, 0);
    meter.addChannel (mean, meterColumn, true, false, 0);
}

void LevelColumn::addReduction (DisplayChannelMutableBase* reduction)
{
    // Column 0 is fixed here, so levels on the same meter need a meterColumn of 1 or more to stay
    // beside the reduction.
    meter.addChannel (reduction, 0, false, true, 3);
}

void LevelColumn::resetPeaks()
{
    meter.resetPeaks();
}

bool LevelColumn::modeIsAutomatic() const noexcept
{
    // A column without a mode counts as manual.
    return mode != nullptr && mode->getIndex() != 0;
}

// Needs autoButton, which is dereferenced unchecked: both callers test it first.
void LevelColumn::showMode (bool automatic)
{
    autoShown = automatic;
    autoButton->setVisible (autoShown);
    knob.setVisible (! autoShown);
}

void LevelColumn::managedTimerCallback()
{
    // A mode going from 0 to 2 differs from autoShown and swaps; from 1 to 2 both sides are true
    // and nothing is touched.
    if (autoButton == nullptr || modeIsAutomatic() == autoShown)
        return;
    showMode (! autoShown);
}
