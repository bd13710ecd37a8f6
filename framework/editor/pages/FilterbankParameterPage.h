#pragma once

#include "FilterbankPageMaths.h"

#include <editor/displays/FilterbankDisplay.h>

#include <gui/FilledButton.h>
#include <gui/FilledToggleButton.h>
#include <gui/ManagedTimer.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>
#include <gui/ValueLookAndFeel.h>

#include <array>
#include <memory>

class FilterbankAudioProcessor;

/** The sub-page on which the user sets up a filter-bank product's bank: the band
    count, Mel or custom spacing, each band's centre (on the display's slider row) and
    solo, and where a band is inserted or removed. It holds no audio state: every
    choice is a parameter or a band operation of the processor, and the page follows
    the processor by polling on the editor's tick.

    A plain click on a solo button leaves only that band soloed; with shift or command
    held it toggles that band alone. Only the band under the pointer shows its insert
    and remove buttons; with shift held no band is highlighted.

    Message thread only. */
class FilterbankParameterPage : public juce::Component,
                                public juce::Button::Listener,
                                public juce::ComboBox::Listener,
                                public ManagedTimer
{
public:
    static constexpr int maxBands = FilterbankPageMaths::maxBands;

    FilterbankParameterPage (FilterbankAudioProcessor& processor, ManagedTimerSource& timers);
    ~FilterbankParameterPage() override;

    /** Every tick: follows the band count, and re-tests the spacing when a centre moved. */
    void managedTimerCallback() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    /** Lays the page out for n bands (1 ... 26; others and the current count are
        ignored). When the user picked n in the combo box the bands are first spaced
        on the Mel scale between the old first and last centre, their values carried
        over, and the custom set replaced by the geometric spacing. */
    virtual void setNumFilters (int n);
    /** Band whose column is highlighted (-1: none): its insert and remove buttons show,
        the other solo buttons dim. */
    virtual void setHighlightedBand (int band);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    int getNumBands() const noexcept { return numBands; }
    bool isMelSpacing() const noexcept { return isMelSpaced; }

protected:
    OrvaneLabel titleLabel;
    OrvaneComboBox numFiltersBox;
    FilledButton melButton, customButton;
    std::array<std::unique_ptr<FilledButton>, maxBands> insertButtons, removeButtons;
    std::array<std::unique_ptr<FilledToggleButton>, maxBands> soloButtons;
    FilterbankDisplay display;
    OrvaneLabel unitLabel;

    /** The display's highlighted band and its frequency sliders: the band's at full
        strength, the others dimmed (all full for -1 or a band the display lacks). */
    void showDisplayBand (int band);
    /** The processor's UI scale, 1 without one. */
    float uiScale() const noexcept;

    FilterbankAudioProcessor& processor;

private:
    void updateMelReference();
    void hover (const juce::MouseEvent&);
    std::vector<float> currentCentres (int count) const;

    int numBands = 1;
    ValueLookAndFeel valueLookAndFeel;
    FilterbankPageMaths::Centres melReference {};
    FilterbankPageMaths::Centres cachedCentres {};
    bool isMelSpaced = false;
    bool spacingKnown = false;
    float rangeLowHz = 0.0f, rangeHighHz = 20000.0f;
    bool countChangedByUser = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterbankParameterPage)
};
