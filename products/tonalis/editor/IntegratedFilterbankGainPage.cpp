/*
 * Wires the gain page's switches, knobs and faders to the processor's parameters and turns pointer
 * events into band highlighting or a drawn gain curve. Mouse events from the nested children reach
 * the page too, so the handlers first map the pointer to a band and then pass it to
 * setHighlightedBand or to the stroke. The managed timer follows the match parameter, and the
 * locked flag it keeps gates drawing, hit testing and the fader colours. Placement is computed
 * elsewhere: layOut measures the captions, asks the layout function for rectangles and applies
 * them. Many handlers extend the base page's, so the calls to the base are part of the behaviour.
 */
#include "IntegratedFilterbankGainPage.h"

#include "TonalisProcessor.h"

#include <editor/pages/BandFaderWrite.h>
#include <gui/BandColumns.h>
#include <gui/ComponentIds.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

namespace
{
// Opacity of a band's bars out of 255: 128 is about half.
constexpr juce::uint8 enabledAlpha = 255, disabledAlpha = 128;

// Adds the children in list order, which is also their stacking order; the pointers are borrowed,
// so the caller keeps ownership.
void addVisible (juce::Component& parent, std::initializer_list<juce::Component*> children)
{
    for (auto* child : children)
        parent.addAndMakeVisible (child);
}
} // namespace

// The controls hold on to parameters of p, so the processor must outlive the page. The body
// creates the per-band switches and labels before its final setNumFilters call, which walks
// through them.
IntegratedFilterbankGainPage::IntegratedFilterbankGainPage (TonalisProcessor& p, ManagedTimerSource& timers,
                                                            ManagedOpenGLRenderer* renderer)
    : FilterbankParameterPage (p, timers), gainStrip (p, timers, renderer),
      matchEqButton (*p.matchActiveParameter, &timers, p.uiScaleParameter),
      matchEqAmountKnob (*p.matchAmountParameter, &timers, p.uiScaleParameter),
      drawCurveButton (*p.drawCurveParameter, &timers, p.uiScaleParameter),
      rangeKnob (*p.gainRangeParameter, &timers, p.uiScaleParameter), resetButton ("RESET GAINS", p.uiScaleParameter),
      inputMetersToggle (*p.inputMeterEnableParameter, &timers), outputMetersToggle (*p.outputMeterEnableParameter, &timers),
      inputMetersLabel (*p.inputMeterEnableParameter, &timers, "InputMeters", "INPUT METERS", p.uiScaleParameter),
      outputMetersLabel (*p.outputMeterEnableParameter, &timers, "OutputMeters", "OUTPUT METERS", p.uiScaleParameter),
      rangeLabel ("gain range label", "RANGE", p.uiScaleParameter), processor (p)
{
    // Added ahead of this class's other controls, so it lies behind them and the band switches and
    // numbers stay on top.
    addAndMakeVisible (gainStrip);
    // A stroke is drawn by the page: the pressed fader keeps still under it.
    for (auto& fader : gainStrip.field.faders)
        fader->ownerTakesDrag = [this] (const juce::MouseEvent& event) { return stroke.isDrawing() && isDrawingAllowed (event); };

    resetButton.setName ("Reset Gain Sliders to 0 dB");
    resetButton.setTooltip ("Reset Gain Sliders to 0 dB");
    resetButton.setClickingTogglesState (false);
    resetButton.addListener (this);
    addAndMakeVisible (resetButton);

    matchEqButton.setName ("Match EQ");
    matchEqButton.setButtonText ("MATCH EQ");
    matchEqButton.setTooltip ("Turns on Match EQ Mode");
    addAndMakeVisible (matchEqButton);
    locked = p.matchActiveParameter->getValue() >= 0.5f;

    matchEqAmountKnob.setName ("Match EQ Amount");
    matchEqAmountKnob.setTooltip ("Amount of Match EQ Applied");
    addVisible (*this, { &matchEqAmountKnob, &separator2 });

    drawCurveButton.setName ("Draw Curve");
    drawCurveButton.setButtonText ("DRAW CURVE");
    drawCurveButton.setTooltip ("Toggles Draw EQ Curve With Mouse");
    // One point smaller than the other switches, so "DRAW CURVE" fits its 75-unit column.
    drawCurveButton.baseFontHeight = 11.0f;
    resetButton.baseFontHeight = 11.0f;
    addAndMakeVisible (drawCurveButton);

    const auto setUpMeterSwitch = [this] (OrvaneLabelButton& label, ParameterToggleButton& toggle, const juce::String& name,
                                          const juce::String& tooltip) {
        label.getFaceLabel().setJustificationType (juce::Justification::centredLeft);
        label.getFaceLabel().setBorderSize (juce::BorderSize<int> (2));
        label.setTooltip (tooltip);
        addAndMakeVisible (label);
        toggle.setName (name);
        toggle.setButtonText (name);
        toggle.setTooltip (tooltip);
        addAndMakeVisible (toggle);
    };
    setUpMeterSwitch (inputMetersLabel, inputMetersToggle, "Band Input Meters", "Show Input Meters for each Band");
    setUpMeterSwitch (outputMetersLabel, outputMetersToggle, "Band Output Meters", "Show Output Meters for each Band");
    addAndMakeVisible (separator1);

    for (int i = 0; i < maxBands; ++i)
    {
        const auto index = static_cast<size_t> (i);
        auto& enable = bandEnableButtons[index];
        // The array owns the switch, while the component tree only refers to it; p must have an
        // enable parameter for each index below maxBands.
        enable = std::make_unique<ParameterToggleButton> (*p.enableBandParameters[index], &timers);
        enable->setName ("Enable " + juce::String (i));
        enable->setComponentID ("bandEnableButton" + juce::String (i));
        enable->setTooltip ("Enable/Disable Band " + juce::String (i + 1));
        enable->addListener (this);
        // Until its next tick the switch shows on; it then follows its parameter.
        enable->setToggleState (true, juce::dontSendNotification);
        enable->setClickingTogglesState (true);
        // Added without being shown: setHighlightedBand alone decides when an enable switch is
        // visible.
        addChildComponent (*enable);

        auto& number = bandNumberLabels[index];
        number = std::make_unique<OrvaneLabel> (juce::String(), juce::String(), p.uiScaleParameter);
        number->setJustificationType (juce::Justification::centred);
        // Lets presses and hovers pass through the number to whatever lies beneath it.
        number->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*number);
        number->setText (juce::String (i + 1), juce::dontSendNotification);
        number->setComponentID ("bandNumberLabel" + juce::String (i));
    }

    addVisible (*this, { &rangeLabel, &rangeKnob, &separator3 });
    rangeLabel.setJustificationType (juce::Justification::centred);
    rangeKnob.numDecimals = 1;
    // Rewrites the value text, so that it uses the decimal count just set.
    rangeKnob.updateValueLabel();

    setComponentIds ({ { gainStrip, "gainStrip" },
                       { matchEqButton, "matchEqButton" },
                       { matchEqAmountKnob, "matchEqAmountKnob" },
                       { drawCurveButton, "drawCurveButton" },
                       { rangeKnob, "rangeKnob" },
                       { resetButton, "resetButton" },
                       { inputMetersToggle, "inputMetersToggle" },
                       { outputMetersToggle, "outputMetersToggle" },
                       { inputMetersLabel, "inputMetersLabel" },
                       { outputMetersLabel, "outputMetersLabel" },
                       { rangeLabel, "rangeLabel" } });

    // With true the page also hears events from nested children. Without it, hovering a fader or a
    // switch would not highlight its band, and a press on a fader could not start a stroke here.
    addMouseListener (this, true);
    // The parameter's index counts from zero, so index 0 means one band. This comes last because
    // it ends in setHighlightedBand, which dereferences every enable switch and number label.
    setNumFilters (p.numFiltersParameter->getIndex() + 1);
}

IntegratedFilterbankGainPage::~IntegratedFilterbankGainPage()
{
    removeMouseListener (this);
    // This can call lookAndFeelChanged, which touches the labels, switches and faders, so it has
    // to run in the body, while those members still exist.
    setLookAndFeel (nullptr);
    resetButton.removeListener (this);
    for (auto& enable : bandEnableButtons)
        enable->removeListener (this);
}

void IntegratedFilterbankGainPage::showGainRange()
{
    gainStrip.updateRangeLabels();
    for (auto& fader : gainStrip.field.faders)
    {
        fader->updateValueLabel();
        fader->repaint();
    }
}

void IntegratedFilterbankGainPage::showActive (bool active)
{
    gainStrip.field.setActive (active);
    gainStrip.field.repaint();
}

void IntegratedFilterbankGainPage::setBarsDrawn (bool drawn)
{
    gainStrip.field.setBarsDrawn (drawn);
}

juce::Component& IntegratedFilterbankGainPage::getPart (Part part) noexcept
{
    switch (part)
    {
    case Part::faders:
        return gainStrip.field;
    case Part::bandCount:
        return numFiltersBox;
    case Part::drawCurve:
        return drawCurveButton;
    case Part::range:
        return rangeKnob;
    case Part::matchEq:
        return matchEqButton;
    case Part::matchEqAmount:
        return matchEqAmountKnob;
    case Part::inputMeters:
        return inputMetersToggle;
    case Part::outputMeters:
        return outputMetersToggle;
    case Part::reset:
        return resetButton;
    }
    // Reached only with a value outside the enumeration: debug builds assert, and others fall back
    // to the fader field, so the caller still gets a valid reference.
    jassertfalse;
    return gainStrip.field;
}

void IntegratedFilterbankGainPage::resized()
{
    // The captions' widths come from their fonts, which follow the scale only once the
    // captions are resized: the first pass places them at the new scale, the second
    // measures them there (one pass left them as wide as at the scale before).
    layOut();
    layOut();
}

void IntegratedFilterbankGainPage::layOut()
{
    // Gives the title its height at the current scale before its text is measured below; the zero
    // width is temporary and l.title replaces it.
    titleLabel.setBounds (0, 0, 0, static_cast<int> (18.0f * uiScale()));
    IntegratedGainPageLayout::Inputs in;
    in.width = getWidth();
    in.height = getHeight();
    in.scale = uiScale();
    in.numBands = getNumBands();
    in.titleTextWidth = getLabelTextWidth (titleLabel);
    in.inputMetersTextWidth = getLabelWidthForText (inputMetersLabel.getFaceLabel());
    in.outputMetersTextWidth = getLabelWidthForText (outputMetersLabel.getFaceLabel());
    in.resetTextWidth = resetButton.getNaturalTextWidth();
    in.drawCurveTextWidth = drawCurveButton.getNaturalTextWidth();
    in.matchKnobMargin = matchEqAmountKnob.margin;
    in.rangeKnobMargin = rangeKnob.margin;
    // Passed unscaled, since the layout multiplies both axis widths by the scale itself.
    in.leftAxisWidth = TonalisGainStrip::leftAxisWidth;
    in.rightAxisWidth = TonalisGainStrip::rightAxisWidth;
    const auto l = IntegratedGainPageLayout::layout (in);

    titleLabel.setBounds (l.title);
    numFiltersBox.setBounds (l.countBox);
    melButton.setBounds (l.melButton);
    customButton.setBounds (l.customButton);
    separator1.setBounds (l.separator1);
    inputMetersToggle.setBounds (l.inputMetersToggle);
    inputMetersLabel.setBounds (l.inputMetersLabel);
    outputMetersToggle.setBounds (l.outputMetersToggle);
    outputMetersLabel.setBounds (l.outputMetersLabel);
    resetButton.setBounds (l.resetButton);
    drawCurveButton.setBounds (l.drawCurveButton);
    separator2.setBounds (l.separator2);
    matchEqButton.setBounds (l.matchEqButton);
    matchEqAmountKnob.setBounds (l.matchEqAmountKnob);
    separator3.setBounds (l.separator3);
    rangeLabel.setBounds (l.rangeLabel);
    rangeKnob.setBounds (l.rangeKnob);
    // Runs over every band, not just those in use: the layout leaves the rectangles past numBands
    // empty, which collapses the controls of unused bands to nothing. The layout's arrays must
    // hold at least maxBands entries.
    for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
    {
        soloButtons[i]->setBounds (l.solo[i]);
        bandNumberLabels[i]->setBounds (l.bandNumber[i]);
        removeButtons[i]->setBounds (l.remove[i]);
        insertButtons[i]->setBounds (l.insert[i]);
        bandEnableButtons[i]->setBounds (l.enable[i]);
    }
    gainStrip.setBounds (l.gainStrip);
    unitLabel.setBounds (l.hzLabel);
    display.setBounds (l.display);
}

// Colours the thumb and track of every fader with the secondary accent while locked, and with the
// normal accent otherwise. It has to run again when either the lock or the colour scheme changes.
void IntegratedFilterbankGainPage::applyLockedLook()
{
    const auto colour = findColour (locked ? OrvaneLookAndFeel::secondaryAccentColourId : OrvaneLookAndFeel::accentColourId);
    for (auto& fader : gainStrip.field.faders)
    {
        fader->setColour (juce::Slider::thumbColourId, colour);
        fader->setColour (juce::Slider::trackColourId, colour);
    }
}

void IntegratedFilterbankGainPage::managedTimerCallback()
{
    // The switch parameter is read as a normalised value, so 0.5 and above counts as on.
    const auto nowLocked = processor.matchActiveParameter->getValue() >= 0.5f;
    // Works on the change rather than on the state, so the faders are not recoloured at every
    // tick.
    if (nowLocked != locked)
    {
        locked = nowLocked;
        // The second argument covers the strip's children, so the faders themselves also ignore
        // the mouse while locked.
        gainStrip.setInterceptsMouseClicks (! locked, ! locked);
        applyLockedLook();
        if (locked)
            setHighlightedBand (-1);
    }
    FilterbankParameterPage::managedTimerCallback();
}

void IntegratedFilterbankGainPage::setNumFilters (int n)
{
    // The base gets the count before it is checked here; the check only guards this page's own
    // faders.
    FilterbankParameterPage::setNumFilters (n);
    if (n < 1 || n > maxBands)
        return;
    gainStrip.field.setNumBands (n);
    // Called directly because a new band count changes the column widths but not the strip's
    // bounds, and setBounds with an unchanged size would not trigger it.
    gainStrip.resized();
    setHighlightedBand (-1);
}

// Changes how a band looks and leaves its enable parameter alone, so hovering can dim a band
// without switching it off.
void IntegratedFilterbankGainPage::showBandEnabled (int band, bool enabled)
{
    const auto index = static_cast<size_t> (band);
    gainStrip.field.faders[index]->setActive (enabled);
    gainStrip.field.setBandAlpha (band, enabled ? enabledAlpha : disabledAlpha);
}

// Shows one band as picked out, or none with -1. With band 3, fader 3 stays lit if its switch is
// on, the others are dimmed, and switch 3 takes the place of number 3. With -1 each band returns
// to the look its own switch gives it, the switches hide and the numbers come back.
void IntegratedFilterbankGainPage::setHighlightedBand (int band)
{
    FilterbankParameterPage::setHighlightedBand (band);
    for (int i = 0; i < maxBands; ++i)
    {
        const auto index = static_cast<size_t> (i);
        // Read from the switch, so a disabled band stays dim even while it is hovered.
        const auto enabled = bandEnableButtons[index]->getToggleState();
        showBandEnabled (i, (band < 0 || band == i) && enabled);
        bandEnableButtons[index]->setVisible (band == i);
        bandNumberLabels[index]->setVisible (band != i);
    }
    gainStrip.field.repaint();
    showDisplayBand (band);
}

int IntegratedFilterbankGainPage::bandUnderPointer (const juce::MouseEvent& event)
{
    return bandIndexForMouseEvent (event, *soloButtons[0], display.getSlider (0), gainStrip.field, getNumBands(), ! locked);
}

void IntegratedFilterbankGainPage::mouseMove (const juce::MouseEvent& event)
{
    setHighlightedBand (bandUnderPointer (event));
}

void IntegratedFilterbankGainPage::mouseEnter (const juce::MouseEvent& event)
{
    setHighlightedBand (bandUnderPointer (event));
}

void IntegratedFilterbankGainPage::mouseExit (const juce::MouseEvent&)
{
    // Moving from one child to another also lands here; the mouseEnter that follows works out the
    // highlight again.
    setHighlightedBand (-1);
}

void IntegratedFilterbankGainPage::mouseUp (const juce::MouseEvent&)
{
    // The highlight stays off until the next move or enter event finds a band.
    setHighlightedBand (-1);
    stroke.end();
}

// True when exactly one of DRAW CURVE and shift is on. With the switch off its value is 0, the
// comparison gives true and shift must be down; with it on, shift must be up.
bool IntegratedFilterbankGainPage::isDrawingAllowed (const juce::MouseEvent& event) const
{
    // Shift inverts DRAW CURVE.
    return ! locked && event.mods.isShiftDown() == (processor.drawCurveParameter->getValue() < 0.5f);
}

// Event positions are relative to the component that was hit, which may be any nested child, so
// the point is converted from that component and not from the page.
juce::Point<int> IntegratedFilterbankGainPage::fieldPoint (const juce::MouseEvent& event) const
{
    const auto* source = event.eventComponent != nullptr ? event.eventComponent : this;
    return gainStrip.field.getLocalPoint (source, event.getPosition());
}

void IntegratedFilterbankGainPage::mouseDown (const juce::MouseEvent& event)
{
    // The order matters: press is called only when drawing is allowed, so an ordinary click never
    // reaches the stroke. Screen coordinates are compared because the event may come from any
    // child.
    if (isDrawingAllowed (event)
        && stroke.press (gainStrip.field.getScreenBounds().contains (event.getScreenPosition()), processor))
    {
        const auto band = bandUnderPointer (event);
        // A press that maps to no band in use ends here, without the base page's handling.
        if (band < 0 || band >= getNumBands())
            return;
        stroke.setPressedBand (gainStrip.field, band, fieldPoint (event), event);
    }
    // Reached by ordinary presses and also by those that have just set the stroke's pressed band.
    FilterbankParameterPage::mouseDown (event);
}

void IntegratedFilterbankGainPage::mouseDrag (const juce::MouseEvent& event)
{
    // The modifiers are tested on every drag event, so changing shift halfway pauses the curve;
    // the stroke itself is ended by mouseUp.
    if (! isDrawingAllowed (event) || ! stroke.isDrawing())
        return;
    // Keeps the bands from being dimmed around the pointer while a curve is drawn across them.
    setHighlightedBand (-1);
    const auto band = bandUnderPointer (event);
    if (band < 0 || band >= getNumBands())
        return;
    stroke.extend (gainStrip.field, band, fieldPoint (event), getNumBands(), event);
}

void IntegratedFilterbankGainPage::buttonClicked (juce::Button* button)
{
    if (button == &resetButton)
    {
        // Lives until the return below, so the enable and gain writes in between fall within its
        // scope.
        const OrvaneAudioProcessor::UndoStepHold oneStep (processor);
        // Covers all maxBands bands, including those beyond the current count.
        for (int i = 0; i < maxBands; ++i)
        {
            const auto index = static_cast<size_t> (i);
            // A band that was off writes "enableBand" through its own click, as one gesture.
            bandEnableButtons[index]->setToggleState (true, juce::sendNotification);
            // A band that was already on sends no click, so its look has to be set here as well.
            showBandEnabled (i, true);
        }
        for (auto* gain : processor.bandGainParameters)
            BandFaderWrite::writeAsGesture (*gain, gain->convertTo0to1 (0.0f));
        return;
    }
    for (int u = 0; u < maxBands; ++u)
    {
        auto& enable = *bandEnableButtons[static_cast<size_t> (u)];
        if (button != &enable)
            continue;
        // The switch has already flipped when its listeners are called, so this is the new state,
        // and the tooltip names the next action: switching on index 2 gives "Disable band 3".
        const auto on = enable.getToggleState();
        enable.setTooltip ((on ? "Disable band " : "Enable band ") + juce::String (u + 1));
        showBandEnabled (u, on);
        gainStrip.field.repaint();
        return;
    }
    // Buttons that are neither RESET GAINS nor a band enable switch belong to the base page.
    FilterbankParameterPage::buttonClicked (button);
}

void IntegratedFilterbankGainPage::lookAndFeelChanged()
{
    // The base goes first, so the colours set below have the last word.
    FilterbankParameterPage::lookAndFeelChanged();
    for (auto* toggle : { &inputMetersToggle, &outputMetersToggle })
    {
        const auto id = toggle == &inputMetersToggle ? OrvaneLookAndFeel::trace1ColourId : OrvaneLookAndFeel::trace2ColourId;
        toggle->setColour (juce::ToggleButton::tickColourId, findColour (id));
        toggle->setColour (juce::ToggleButton::textColourId, findColour (id));
    }
    matchEqButton.setColour (juce::ToggleButton::tickColourId, findColour (OrvaneLookAndFeel::secondaryAccentColourId));
    matchEqAmountKnob.setColour (juce::Slider::trackColourId, findColour (OrvaneLookAndFeel::secondaryAccentColourId));
    // The faders hold explicit colours, which would otherwise stay those of the previous scheme.
    applyLockedLook();
    // Dimmed behind the faders, but never below the contrast small text needs to be read
    // as drawn: the unit's colour at half alpha gave about 1.6:1 in every scheme.
    const auto numberColour = WidgetDrawing::secondaryTextColour (findColour (OrvaneLookAndFeel::textColourId),
                                                                  findColour (OrvaneLookAndFeel::backgroundColourId), 0.75f,
                                                                  WidgetDrawing::minimumSetContrast);
    for (auto& number : bandNumberLabels)
    {
        number->setColour (juce::Label::textColourId, numberColour);
        number->setFontHeight (20.0f);
    }
    setHighlightedBand (-1);
}
