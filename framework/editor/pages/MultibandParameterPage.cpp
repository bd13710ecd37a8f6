#include "MultibandParameterPage.h"

#include "BandFaderWrite.h"
#include "ExclusiveSolo.h"

#include <core/midi/MidiMappings.h>
#include <core/parameters/OrvaneParameter.h>
#include <core/parameters/OrvaneParameterChoice.h>
#include <core/processor/FilterbankAudioProcessor.h>
#include <editor/ManagedOpenGLRenderer.h>
#include <gui/WidgetDrawing.h>
#include <gui/OrvaneFonts.h>
#include <gui/BandColumns.h>
#include <gui/ComponentIds.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>

namespace
{
OrvaneParameter& parameterOf (juce::AudioProcessor& processor, const juce::String& id)
{
    auto* parameter = findParameterById (processor.getParameters(), id);
    jassert (parameter != nullptr);
    return *parameter;
}

void describeMacro (HorizontalSliderMacroComponent& macro, const MultibandPageDescription::Macro& d)
{
    macro.describe (d.title, d.leftText, d.rightText, d.toggleTooltip, d.sliderTooltip, d.decimals);
}

std::unique_ptr<HorizontalSliderMacroComponent> optionalMacro (juce::AudioProcessor& processor,
                                                               const MultibandPageDescription::Macro& d,
                                                               ManagedTimerSource* timerSource, OrvaneParameterFloat* uiScale)
{
    if (d.sliderId.isEmpty())
        return {};
    auto& slider = parameterOf (processor, d.sliderId);
    auto macro =
        d.onOffId.isEmpty()
            ? std::make_unique<HorizontalSliderMacroComponent> (slider, timerSource, uiScale)
            : std::make_unique<HorizontalSliderMacroComponent> (slider, timerSource, parameterOf (processor, d.onOffId), uiScale);
    describeMacro (*macro, d);
    return macro;
}
} // namespace

MultibandParameterPage::MultibandParameterPage (FilterbankAudioProcessor& p, const MultibandPageDescription& d,
                                                ManagedTimerSource* timerSource, void* displayOwner,
                                                ManagedOpenGLRenderer* renderer)
    : firstMacro (parameterOf (p, d.firstMacro.sliderId), timerSource, parameterOf (p, d.firstMacro.onOffId), p.uiScaleParameter),
      secondMacro (parameterOf (p, d.secondMacro.sliderId), timerSource, parameterOf (p, d.secondMacro.onOffId),
                   p.uiScaleParameter),
      processor (p), description (d), bandControlsButton (parameterOf (p, d.bandControlsId), timerSource),
      freqLabels (p.uiScaleParameter), drawCurveButton (parameterOf (p, d.drawCurveId), timerSource, p.uiScaleParameter),
      resetButton (d.resetText, p.uiScaleParameter), titleLabel ({}, {}, p.uiScaleParameter),
      yAxis (d.axisColourMix, p.uiScaleParameter), unitLabel ({}, {}, p.uiScaleParameter), hzLabel ({}, {}, p.uiScaleParameter),
      drawCurveParameter (&parameterOf (p, d.drawCurveId))
{
    // The bars go through OpenGL only when the editor has a context and this page may use it.
    const auto openGL = renderer != nullptr;
    meterField = std::make_unique<MultibandMeterSliderField> (p, d, displayOwner, timerSource);
    meterField->setOpenGLMode (openGL);
    addAndMakeVisible (*meterField);
    meterField->setRenderer (renderer);

    addAndMakeVisible (yAxis);
    meterField->setRangeWithSkew (d.barMinimum, d.barMaximum, d.barSkew);
    for (const auto& mark : d.axisMarks)
        yAxis.addLabel (mark.tickLength, mark.text,
                        meterField->getScale().position (juce::jlimit (d.barMinimum, d.barMaximum, mark.value)));

    unitLabel.setText (d.unitText, juce::dontSendNotification);
    hzLabel.setText ("Hz", juce::dontSendNotification);
    addAndMakeVisible (unitLabel);
    addAndMakeVisible (hzLabel);

    bandControlsButton.setName (d.bandControlsName);
    bandControlsButton.setTooltip (d.bandControlsTooltip);
    bandControlsButton.addListener (meterField.get());
    addAndMakeVisible (bandControlsButton);

    describeMacro (firstMacro, d.firstMacro);
    describeMacro (secondMacro, d.secondMacro);
    addAndMakeVisible (firstMacro);
    addAndMakeVisible (secondMacro);
    thirdMacro = optionalMacro (p, d.thirdMacro, timerSource, p.uiScaleParameter);
    if (thirdMacro != nullptr)
    {
        fourthMacro = optionalMacro (p, d.fourthMacro, timerSource, p.uiScaleParameter);
        addAndMakeVisible (*thirdMacro);
        if (fourthMacro != nullptr)
            addAndMakeVisible (*fourthMacro);
    }

    for (int i = 0; i < maxBands; ++i)
    {
        auto& solo = soloButtons[static_cast<size_t> (i)];
        solo = std::make_unique<FilledToggleButton> (*p.soloParameters[static_cast<size_t> (i)], timerSource, p.uiScaleParameter);
        addAndMakeVisible (*solo);
        solo->setName ("Solo " + juce::String (i));
        solo->setComponentID ("soloButton" + juce::String (i));
        solo->setButtonText ("S");
        solo->font = OrvaneFonts::getTextRegular().withHeight (12.0f);
        solo->setTooltip ("Solo for Band " + juce::String (i + 1) + d.soloTooltipSuffix);
    }
    addAndMakeVisible (freqLabels);

    titleLabel.setText (d.title, juce::dontSendNotification);
    titleLabel.setFont (titleLabel.getFont().withTypefaceStyle ("Bold"));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setEditable (false);
    addAndMakeVisible (titleLabel);

    addAndMakeVisible (leftRule);
    addAndMakeVisible (rightRule);

    drawCurveButton.setName ("Draw Curve");
    drawCurveButton.setButtonText ("DRAW CURVE");
    drawCurveButton.setTooltip ("Toggles Draw EQ Curve With Mouse");
    addAndMakeVisible (drawCurveButton);

    resetButton.setName (d.resetTooltip);
    resetButton.setTooltip (d.resetTooltip);
    resetButton.setClickingTogglesState (false);
    resetButton.addListener (this);
    addAndMakeVisible (resetButton);

    if (d.maxText.isNotEmpty())
    {
        maxButton = std::make_unique<FilledButton> (d.maxText, p.uiScaleParameter);
        maxButton->setName (d.maxTooltip);
        maxButton->setTooltip (d.maxTooltip);
        maxButton->setClickingTogglesState (false);
        maxButton->addListener (this);
        addAndMakeVisible (*maxButton);
    }

    if (auto* count = dynamic_cast<OrvaneParameterChoice*> (findParameterById (p.getParameters(), d.bandCountId)))
    {
        bandCountBox = std::make_unique<OrvaneComboBox> (*count, timerSource);
        // Called after the box's own listener has written the parameter.
        bandCountBox->onChange = [this] {
            if (onBandCountChosen)
                onBandCountChosen();
        };
        addAndMakeVisible (*bandCountBox);
    }

    setComponentIds ({ { *meterField, "meterField" },
                       { yAxis, "yAxis" },
                       { unitLabel, "unitLabel" },
                       { hzLabel, "hzLabel" },
                       { bandControlsButton, "bandControlsButton" },
                       { firstMacro, "firstMacro" },
                       { secondMacro, "secondMacro" },
                       { freqLabels, "freqLabels" },
                       { titleLabel, "titleLabel" },
                       { drawCurveButton, "drawCurveButton" },
                       { resetButton, "resetButton" } });
    for (auto [macro, id] : { std::pair { thirdMacro.get(), "thirdMacro" }, std::pair { fourthMacro.get(), "fourthMacro" } })
        if (macro != nullptr)
            macro->setComponentID (id);
    if (maxButton != nullptr)
        maxButton->setComponentID ("maxButton");
    if (bandCountBox != nullptr)
        bandCountBox->setComponentID ("bandCountBox");

    // A stroke is drawn by the page: the pressed fader keeps still under it.
    for (auto& fader : meterField->faders)
        fader->ownerTakesDrag = [this] (const juce::MouseEvent& event) { return stroke.isDrawing() && isDrawingMode (event); };

    addMouseListener (this, true);
}

void MultibandParameterPage::setBarsDrawn (bool drawn)
{
    meterField->setBarsDrawn (drawn);
}

bool MultibandParameterPage::isFirstMacroControl (const juce::Component* c) const noexcept
{
    return c != nullptr && (c == &firstMacro.slider || c == &firstMacro.onOffButton);
}

juce::Component* MultibandParameterPage::getPart (Part part) noexcept
{
    switch (part)
    {
    case Part::firstMacro:
        return &firstMacro;
    case Part::secondMacro:
        return &secondMacro;
    case Part::thirdMacro:
        return thirdMacro.get();
    case Part::fourthMacro:
        return fourthMacro.get();
    case Part::faders:
        return meterField.get();
    case Part::drawCurve:
        return &drawCurveButton;
    }
    return nullptr;
}

MultibandParameterPage::~MultibandParameterPage()
{
    bandControlsButton.removeListener (meterField.get());
    // The row leaves the renderer's draw list before anything it draws goes.
    meterField.reset();
    removeMouseListener (this);
    resetButton.removeListener (this);
    if (maxButton != nullptr)
        maxButton->removeListener (this);
}

float MultibandParameterPage::uiScale() const noexcept
{
    return WidgetDrawing::scaleOf (processor.uiScaleParameter);
}

void MultibandParameterPage::setNumBands (int n)
{
    if (n < 1 || n > maxBands)
        return;
    numBands = n;
    secondMacro.setActive (n >= 2);
    if (fourthMacro != nullptr)
        fourthMacro->setActive (n >= 2);
    float centres[maxBands];
    for (int i = 0; i < n; ++i)
        centres[i] = processor.centreParameters[static_cast<size_t> (i)]->getPlainValue();
    freqLabels.setFrequencies (centres, n);
    meterField->setNumBands (n);
    resized();
}

void MultibandParameterPage::resized()
{
    const auto s = uiScale();
    titleLabel.setBounds (0, 0, 0, static_cast<int> (15.0f * s));
    const auto l = MultibandPageMaths::layout (getWidth(), getHeight(), s, numBands, getLabelTextWidth (titleLabel),
                                               description.scaledSideMargins, extras());
    firstMacro.setBounds (l.firstMacro);
    secondMacro.setBounds (l.secondMacro);
    if (thirdMacro != nullptr)
        thirdMacro->setBounds (l.thirdMacro);
    if (fourthMacro != nullptr)
        fourthMacro->setBounds (l.fourthMacro);
    if (bandCountBox != nullptr)
        bandCountBox->setBounds (l.bandCount);
    if (maxButton != nullptr)
        maxButton->setBounds (l.max);
    leftRule.setBounds (l.leftRule);
    bandControlsButton.setBounds (l.bandControls);
    titleLabel.setBounds (l.title);
    rightRule.setBounds (l.rightRule);
    resetButton.setBounds (l.reset);
    drawCurveButton.setBounds (l.drawCurve);
    meterField->setBounds (l.meterField);
    yAxis.setBounds (l.yAxis);
    unitLabel.setBounds (l.unitLabel);
    for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
        soloButtons[i]->setBounds (l.solo[i]);
    freqLabels.setBounds (l.freqLabels);
    hzLabel.setBounds (l.hzLabel);
}

void MultibandParameterPage::setHighlightedBand (int band)
{
    const auto controlsOn = meterField->areBandControlsActive();
    for (int i = 0; i < maxBands; ++i)
    {
        auto& solo = *soloButtons[static_cast<size_t> (i)];
        solo.setActive (band < 0 || band == i);
        solo.repaint();
        meterField->faders[static_cast<size_t> (i)]->setActive (band >= 0 ? (i == band && controlsOn) : controlsOn);
    }
    meterField->highlightBand (controlsOn ? band : -1);
}

void MultibandParameterPage::mouseMove (const juce::MouseEvent& event)
{
    setHighlightedBand (
        bandIndexForMouseEvent (event, *meterField, freqLabels, *meterField, numBands, ! event.mods.isShiftDown()));
}

void MultibandParameterPage::mouseEnter (const juce::MouseEvent& event)
{
    mouseMove (event);
}

void MultibandParameterPage::mouseExit (const juce::MouseEvent&)
{
    setHighlightedBand (-1);
}

void MultibandParameterPage::mouseUp (const juce::MouseEvent&)
{
    setHighlightedBand (-1);
    stroke.end();
}

bool MultibandParameterPage::isDrawingMode (const juce::MouseEvent& event) const
{
    return event.mods.isShiftDown() != (drawCurveParameter->getValue() >= 0.5f);
}

juce::Point<int> MultibandParameterPage::strokePoint (const juce::MouseEvent& event) const
{
    // x in the row (the pressed fader's x plus its place in the row), y in the fader.
    const auto* component = event.eventComponent;
    const auto x = event.x + (component != nullptr ? component->getX() : 0);
    return { x, event.y };
}

void MultibandParameterPage::mouseDown (const juce::MouseEvent& event)
{
    if (isDrawingMode (event) && stroke.press (meterField->getScreenBounds().contains (event.getScreenPosition()), processor))
    {
        const auto band = bandIndexForMouseEvent (event, *meterField, freqLabels, *meterField, numBands, true);
        if (band < 0 || band >= numBands)
            return;
        stroke.setPressedBand (*meterField, band, strokePoint (event), event);
    }

    switchOffOtherSolos (event, soloButtons, processor);
}

void MultibandParameterPage::mouseDrag (const juce::MouseEvent& event)
{
    if (! isDrawingMode (event) || ! stroke.isDrawing())
        return;
    setHighlightedBand (-1);
    const auto band = bandIndexForMouseEvent (event, *meterField, freqLabels, *meterField, numBands, true);
    if (band < 0 || band >= numBands)
        return;
    stroke.extend (*meterField, band, strokePoint (event), numBands, event);
}

MultibandPageMaths::Extras MultibandParameterPage::extras()
{
    MultibandPageMaths::Extras e;
    e.secondMacroRow = thirdMacro != nullptr;
    e.bandCount = bandCountBox != nullptr;
    e.max = maxButton != nullptr;
    // The texts keep a little air inside the corner brackets.
    const auto air = static_cast<int> (6.0f * uiScale());
    e.drawCurveTextWidth = drawCurveButton.getNaturalTextWidth() + air;
    e.resetTextWidth = resetButton.getNaturalTextWidth() + air;
    return e;
}

void MultibandParameterPage::buttonClicked (juce::Button* button)
{
    if (button == &resetButton)
        setEveryBand (description.resetPlainValue);
    else if (button != nullptr && button == maxButton.get())
        setEveryBand (description.maxPlainValue);
}

void MultibandParameterPage::setEveryBand (float plainValue)
{
    // Every band, also those beyond the current count: a later count shows them as set.
    const OrvaneAudioProcessor::UndoStepHold oneStep (processor);
    for (int i = 0; i < maxBands; ++i)
    {
        auto* parameter = dynamic_cast<OrvaneParameterFloat*> (findParameterById (
            processor.getParameters(), description.bandParameterPrefix + juce::String (i + description.firstBandNumber)));
        if (parameter != nullptr)
            BandFaderWrite::writeAsGesture (*parameter, parameter->convertTo0to1 (plainValue));
    }
}

void MultibandParameterPage::lookAndFeelChanged()
{
    for (auto& solo : soloButtons)
        solo->font = OrvaneFonts::getTextRegular().withHeight (12.0f);
    // Dimmer than the values they name, but no dimmer than a small text reads as drawn.
    const auto dim = WidgetDrawing::secondaryTextColour (findColour (OrvaneLookAndFeel::textColourId),
                                                         findColour (OrvaneLookAndFeel::backgroundColourId), 0.5f,
                                                         WidgetDrawing::minimumSetContrast);
    for (auto* label : { &unitLabel, &hzLabel })
    {
        label->setColour (juce::Label::textColourId, dim);
        // At the UI scale, as the page's other texts (a plain 12-pixel font stayed 12
        // pixels at every scale after a scheme change).
        label->setFontHeight (12.0f);
    }
    setHighlightedBand (-1);
}
