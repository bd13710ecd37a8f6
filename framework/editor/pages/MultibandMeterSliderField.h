#pragma once

#include "MultibandPageDescription.h"

#include <editor/displays/BarMeterDisplayOGL.h>

#include <gui/VerticalOrvaneSlider.h>

#include <array>
#include <memory>

class FilterbankAudioProcessor;
class OrvaneParameter;

/** The fader row of a multiband band page: one fader per band, drawn in front of the
    band meter bars the row itself displays. Message thread; the bars are drawn by the
    OpenGL renderer in OpenGL mode. */
class MultibandMeterSliderField : public BarMeterDisplayOGL, public juce::Button::Listener
{
public:
    static constexpr int maxBands = 26;

    /** timers: the editor's tick, for the faders and the bars alike. The bars tick in
        both drawing modes: in OpenGL mode the tick is what tells the frames where the
        row is and whether it shows (a page shown after it was laid out while hidden). */
    MultibandMeterSliderField (FilterbankAudioProcessor& processor, const MultibandPageDescription& description,
                               void* displayOwner, ManagedTimerSource* timers);
    ~MultibandMeterSliderField() override;

    /** Shows n faders and their bars (1 ... 26; anything else changes nothing). */
    void setNumBands (int n);
    int getNumBands() const noexcept { return numBands; }
    bool areBandControlsActive() const noexcept { return bandControlsActive; }

    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    /** The band-controls switch reported a state change: the faders follow its value. */
    void buttonStateChanged (juce::Button*) override;

    std::array<std::unique_ptr<VerticalOrvaneSlider>, maxBands> faders;

private:
    FilterbankAudioProcessor& processor;
    const MultibandPageDescription& description;
    int numBands = 1;
    bool bandControlsActive = true;
    OrvaneParameter* bandControlsParameter;
};
