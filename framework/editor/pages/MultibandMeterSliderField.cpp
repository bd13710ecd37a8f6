/*
 * Puts one fader per band in front of the meter bars drawn by the display it derives from. All 26
 * faders are made and bound to their parameters at construction; setNumBands then shows the first
 * n of them and rebuilds the bars' sources. A look-and-feel change goes through setNumBands again,
 * and buttonStateChanged makes the faders active or inactive from the band-controls parameter.
 */
#include "MultibandMeterSliderField.h"

#include "MultibandPageMaths.h"

#include <core/midi/MidiMappings.h>
#include <core/parameters/OrvaneParameter.h>
#include <core/processor/FilterbankAudioProcessor.h>
#include <gui/OrvaneLookAndFeel.h>

// The processor and the description are kept by reference, so both must outlive the row.
MultibandMeterSliderField::MultibandMeterSliderField (FilterbankAudioProcessor& p, const MultibandPageDescription& d,
                                                      void* displayOwner, ManagedTimerSource* timers)
    : BarMeterDisplayOGL (displayOwner, timers), processor (p), description (d),
      bandControlsParameter (findParameterById (p.getParameters(), d.bandControlsId))
{
    for (int i = 0; i < maxBands; ++i)
    {
        // Three counts meet here: with firstBandNumber 1, i = 4 binds the parameter ending in 5,
        // is named "Band 4" and has a tooltip ending in 5. Each band's parameter must exist, as
        // the fader takes it by reference.
        auto* parameter = findParameterById (p.getParameters(), d.bandParameterPrefix + juce::String (i + d.firstBandNumber));
        jassert (parameter != nullptr);
        auto& fader = faders[static_cast<size_t> (i)];
        fader = std::make_unique<VerticalOrvaneSlider> (*parameter, timers, p.uiScaleParameter);
        addAndMakeVisible (*fader);
        fader->setName ("Band " + juce::String (i) + d.faderNameSuffix);
        if (d.faderTooltipPrefix.isNotEmpty())
            fader->setTooltip (d.faderTooltipPrefix + juce::String (i + 1));
        fader->numDecimals = d.faderDecimals;
        fader->showUnit = false;
        fader->showDefaultMarker = d.faderDefaultMarker;
        fader->defaultValue = d.faderDefaultMarkerValue;
        fader->updateDefaultValuePosition();
        fader->updateValueLabel();
    }
}

MultibandMeterSliderField::~MultibandMeterSliderField() = default;

void MultibandMeterSliderField::setNumBands (int n)
{
    if (n < 1 || n > maxBands)
        return;
    numBands = n;
    // The sources are added afresh below; without clearing, the bars of the former count would
    // remain beside the new ones.
    clearSources();

    auto* orvane = dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel());
    for (int i = 0; i < n; ++i)
    {
        // The band's position runs from 0 to just under 1: four bands give 0, 0.25, 0.5 and 0.75.
        // It sets how far each bar's shade departs from the base colour.
        const auto p = static_cast<float> (i) / static_cast<float> (n);
        for (const auto& bar : description.bars)
        {
            const auto colour = orvane != nullptr ? MultibandPageMaths::shadeForBand (orvane->findColour (bar.colourId), p,
                                                                                      bar.upPerBand * p, bar.down)
                                                  : MultibandPageMaths::lightenForBand (bar.fallback, p);
            addBandSource (processor.getDisplayChannel (bar.firstChannel + i), colour, bar.style, i, bar.useMean, bar.width,
                           bar.offset);
        }
    }

    for (int i = 0; i < maxBands; ++i)
    {
        auto& fader = *faders[static_cast<size_t> (i)];
        if (i < n)
        {
            fader.showUnit = description.faderUnitWhenShown;
            fader.updateValueLabel();
        }
        fader.setVisible (i < n);
    }
    // Column widths depend on the count, so the faders have to be placed again although the row
    // keeps its size.
    resized();
}

void MultibandMeterSliderField::resized()
{
    BarMeterDisplayOGL::resized();
    const auto bounds = MultibandPageMaths::faderBounds (getWidth(), getHeight(), numBands, description.roundedFaderColumns);
    for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
        faders[i]->setBounds (bounds[i]);
}

void MultibandMeterSliderField::lookAndFeelChanged()
{
    BarMeterDisplayOGL::lookAndFeelChanged();
    // The bar colours were fixed when the sources were added, so a new scheme shows only once the
    // sources are rebuilt.
    setNumBands (numBands);
}

void MultibandMeterSliderField::buttonStateChanged (juce::Button*)
{
    // The value is read from the parameter, so it does not matter which button reported or why.
    // Without such a parameter the band controls count as on.
    bandControlsActive = bandControlsParameter == nullptr || bandControlsParameter->getValue() >= 0.5f;
    for (auto& fader : faders)
        fader->setActive (bandControlsActive);
    repaint();
}
