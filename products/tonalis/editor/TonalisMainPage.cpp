#include "TonalisMainPage.h"

#include "TonalisLogo.h"
#include "TonalisMainLayout.h"
#include "TonalisProcessor.h"

#include <core/processor/OrvaneIdentifiers.h>
#include <editor/ManagedOpenGLRenderer.h>
#include <editor/settings/OrvaneSettingsPage.h>
#include <gui/OrvaneLookAndFeel.h>

namespace
{
juce::String productTooltip()
{
    return PluginInfoComponent::tooltipFor (ORVANE_PRODUCT_DISPLAY_NAME, ORVANE_PRODUCT_VERSION);
}

void styleCaption (OrvaneLabel& label, const juce::String& text)
{
    label.setBorderSize ({});
    label.setEditable (false);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (label.getFont().withTypefaceStyle ("Bold"));
    label.setText (text, juce::dontSendNotification);
}
} // namespace

TonalisMainPage::TonalisMainPage (TonalisProcessor& p, ManagedTimerSource& timers, bool openGL, Role pageRole)
    : ManagedTimer (&timers), processor (p), uiScale (p.uiScaleParameter), useOpenGL (openGL), role (pageRole),
      wordmark (TonalisLogo::wordmarkSvg, TonalisLogo::wordmarkSvgSize, juce::Colour (0xff000000), productTooltip()),
      makerLogo (TonalisLogo::svg, TonalisLogo::svgSize, juce::Colour (0xff000000), productTooltip()),
      activeButton (*p.activeParameter, &timers, uiScale), deltaButton (*p.deltaParameter, &timers, uiScale),
      inputMeter (TickMeter::scaleOnLeft, &timers, uiScale), outputMeter (TickMeter::scaleOnRight, &timers, uiScale),
      inputKnob (*p.inputLevelParameter, &timers, uiScale), outputKnob (*p.outputLevelParameter, &timers, uiScale),
      autoButton (*p.outputCompensationParameter, &timers, uiScale), outputModeSelector (*p.outputControlParameter, &timers),
      inputLabel ({}, {}, uiScale), outputLabel ({}, {}, uiScale), gainPage (p, timers, openGL ? p.activeRenderer : nullptr),
      tutorial (*this)
{
    headerRule.colourMix = 0.5f;
    leftRule.colourMix = 0.5f;
    rightRule.colourMix = 0.5f;

    p.addActionListener (this);
    addActionListener (this);
    p.addListener (this);

    addAndMakeVisible (wordmark);
    addAndMakeVisible (makerLogo);
    addAndMakeVisible (marker);
    addAndMakeVisible (headerRule);
    addAndMakeVisible (activeButton);
    activeButton.setName ("Active");
    activeButton.setButtonText ("ACTIVE");
    activeButton.setTooltip ("Switches all processing on or off");
    addAndMakeVisible (deltaButton);
    deltaButton.setName ("Delta");
    deltaButton.setButtonText (juce::String::charToString (static_cast<juce::juce_wchar> (0x2206)));
    deltaButton.setTooltip ("Plays only the difference between the input and the output: what the equaliser changes.");
    addAndMakeVisible (leftRule);
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (inputLabel);
    addAndMakeVisible (inputKnob);
    inputKnob.setTooltip ("Level into the equaliser");
    addAndMakeVisible (rightRule);
    addAndMakeVisible (outputMeter);
    addAndMakeVisible (outputLabel);
    addAndMakeVisible (outputKnob);
    outputKnob.setTooltip ("Level out of the equaliser");
    addChildComponent (autoButton);
    autoButton.setButtonText ("AUTO");
    autoButton.setTooltip ("Takes back at the output the level the band gains add, so louder never passes for better");
    addAndMakeVisible (outputModeSelector);
    addAndMakeVisible (gainPage);

    // Peak (maximum of each tick) and RMS (mean) per channel; a second column for a stereo bus.
    const auto stereoIn = p.getChannelCountOfBus (true, 0) >= 2;
    const auto stereoOut = p.getChannelCountOfBus (false, 0) >= 2;
    inputMeter.addChannel (p.getDisplayChannel (0), 0, false, false, 0);
    if (stereoIn)
        inputMeter.addChannel (p.getDisplayChannel (1), 1, false, false, 0);
    inputMeter.addChannel (p.getDisplayChannel (4), 0, true, false, 0);
    if (stereoIn)
        inputMeter.addChannel (p.getDisplayChannel (5), 1, true, false, 0);
    outputMeter.addChannel (p.getDisplayChannel (2), 0, false, false, 0);
    if (stereoOut)
        outputMeter.addChannel (p.getDisplayChannel (3), 1, false, false, 0);
    outputMeter.addChannel (p.getDisplayChannel (6), 0, true, false, 0);
    if (stereoOut)
        outputMeter.addChannel (p.getDisplayChannel (7), 1, true, false, 0);

    styleCaption (inputLabel, "INPUT");
    styleCaption (outputLabel, "OUTPUT");
    inputKnob.numDecimals = 1;
    inputKnob.updateValueLabel();
    outputKnob.numDecimals = 1;
    outputKnob.updateValueLabel();

    showOutputMode (p.outputControlParameter->getIndex() != 0);

    addTutorialSteps();
}

TonalisMainPage::~TonalisMainPage()
{
    processor.removeActionListener (this);
    removeActionListener (this);
    processor.removeListener (this);
    tutorial.endTutorial (false);
}

void TonalisMainPage::showOutputMode (bool automatic)
{
    automaticOutput = automatic;
    autoButton.setVisible (automatic);
    outputKnob.setVisible (! automatic);
}

void TonalisMainPage::managedTimerCallback()
{
    const auto automatic = processor.outputControlParameter->getIndex() != 0;
    if (automatic != automaticOutput)
        showOutputMode (automatic);
}

void TonalisMainPage::setNavigator (ScalableMultiPageOpenGLEditor* editor)
{
    OrvaneGUIComponent::setNavigator (editor);
    auto& runtime = processor.runtimeProperties;
    if (role == Role::live && runtime.getBoolValue (OrvaneSettingsPage::runTutorialKey, false))
    {
        runtime.setValue (OrvaneSettingsPage::runTutorialKey, false);
        tutorial.requestStart (false);
    }
}

void TonalisMainPage::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    const auto is = [index] (const juce::AudioProcessorParameter* parameter) {
        return parameter != nullptr && parameter->getParameterIndex() == index;
    };
    if (is (processor.showMetersParameter))
        sendActionMessage (showMetersChange);
    else if (is (processor.gainRangeParameter))
        sendActionMessage (gainRangeChange);
}

void TonalisMainPage::showBypass()
{
    gainPage.gainStrip.field.setActive (processor.activeParameter->getValue() >= 0.5f);
    gainPage.gainStrip.field.repaint();
}

void TonalisMainPage::showMeters()
{
    gainPage.gainStrip.field.setBarsDrawn (processor.showMetersParameter->getValue() >= 0.5f);
}

void TonalisMainPage::resetMeterPeaks()
{
    inputMeter.resetPeaks();
    outputMeter.resetPeaks();
}

void TonalisMainPage::showGainRange()
{
    gainPage.updateRangeLabels();
    for (auto& fader : gainPage.gainStrip.field.faders)
    {
        fader->updateValueLabel();
        fader->repaint();
    }
}

void TonalisMainPage::actionListenerCallback (const juce::String& message)
{
    if (message == OrvaneIds::resetActiveMessage)
        showBypass();
    else if (message == OrvaneIds::resetMetersMessage)
        resetMeterPeaks();
    else if (message == showMetersChange)
        showMeters();
    else if (message == gainRangeChange)
        showGainRange();
    else if (message == OrvaneIds::processorStateRestored)
    {
        showBypass();
        showMeters();
        resetMeterPeaks();
        showGainRange();
    }
}

void TonalisMainPage::lookAndFeelChanged()
{
    if (useOpenGL && processor.activeRenderer != nullptr)
        processor.activeRenderer->setClearColour (findColour (OrvaneLookAndFeel::backgroundColourId));
}

void TonalisMainPage::paint (juce::Graphics& g)
{
    // Through OpenGL the renderer's clear colour is the background.
    if (! useOpenGL)
        g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId));
}

void TonalisMainPage::resized()
{
    const auto s = uiScale != nullptr ? uiScale->getPlainValue() : 1.0f;
    const auto l = TonalisMainLayout::layout (getWidth(), getHeight(), s, inputKnob.margin);
    wordmark.setBounds (l.wordmark);
    marker.setBounds (l.marker);
    makerLogo.setBounds (l.makerLogo);
    activeButton.setBounds (l.activeButton);
    deltaButton.setBounds (l.deltaButton);
    headerRule.setBounds (l.headerRule);
    inputLabel.setBounds (l.inputLabel);
    inputKnob.setBounds (l.inputKnob);
    inputMeter.setBounds (l.inputMeter);
    leftRule.setBounds (l.leftRule);
    outputLabel.setBounds (l.outputLabel);
    outputModeSelector.setBounds (l.outputModeSelector);
    outputKnob.setBounds (l.outputKnob);
    autoButton.setBounds (l.autoButton);
    outputMeter.setBounds (l.outputMeter);
    rightRule.setBounds (l.rightRule);
    gainPage.setBounds (l.gainPage);
    showMeters();

    if (tutorial.getCurrentStep() >= 0)
    {
        tutorial.updateLayout();
        tutorial.showStep (tutorial.getCurrentStep());
    }
}

juce::Rectangle<int> TonalisMainPage::areaOf (const juce::Component& a, const juce::Component& b) const
{
    const auto first = getLocalArea (&a, a.getLocalBounds());
    const auto second = getLocalArea (&b, b.getLocalBounds());
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first.getUnion (second);
}
