#pragma once

#include "FaderStroke.h"
#include "MultibandMeterSliderField.h"
#include "MultibandPageMaths.h"

#include <editor/displays/FreqLabelComponent.h>
#include <editor/displays/HorizontalLine.h>
#include <editor/displays/YAxisLabelComponent.h>

#include <gui/FilledButton.h>
#include <gui/FilledToggleButton.h>
#include <gui/HorizontalSliderMacroComponent.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>
#include <gui/ParameterToggleButton.h>

class FilterbankAudioProcessor;
class ManagedOpenGLRenderer;

/** A filter-bank product's per-band page: a row of faders (one per band, bound to the
    description's band parameters) in front of band meter bars, with a solo button and
    the centre frequency under each band, two macro sliders, the band-controls switch,
    DRAW CURVE and a reset button above. The per-band gain and per-band transient pages
    are this class with different descriptions.

    - Draw curve: with DRAW CURVE on a plain drag across the row (off: a shift-drag)
      sets every band the pointer passes, bands between recorded points following the
      straight line between them; with option held they take their default.
    - Hover highlights the band under the pointer (not with shift held).
    - A plain click on a solo button leaves only that band soloed.
    - Every band the curve or the reset changes is one host gesture (BandFaderWrite).

    The owning page keeps the band count in step with setNumBands. Message thread. */
class MultibandParameterPage : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int maxBands = 26;

    /** description: must outlive the page. displayOwner: handed to the bar display.
        renderer: the editor's renderer the bars draw through, null to draw them in
        software (preview pages, software editors); it outlives the page. */
    MultibandParameterPage (FilterbankAudioProcessor& processor, const MultibandPageDescription& description,
                            ManagedTimerSource* timerSource, void* displayOwner, ManagedOpenGLRenderer* renderer);
    ~MultibandParameterPage() override;

    /** The band-count update of the owning page: n bands (1 ... 26, else nothing), the
        second macro active only with two or more, frequencies and faders follow. */
    void setNumBands (int n);
    /** Band shown at full strength (-1: none); the others dim. */
    void setHighlightedBand (int band);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override;

    int getNumBands() const noexcept { return numBands; }

    /** Runs when the user picks a count in the page's band-count box (after the box has
        written it); the owning page decides what follows. */
    std::function<void()> onBandCountChosen;
    bool isDrawing() const noexcept { return stroke.isDrawing(); }

    /** Whether the band meter bars behind the faders are drawn. */
    void setBarsDrawn (bool drawn);
    /** Whether c is the first macro's slider or switch. */
    bool isFirstMacroControl (const juce::Component* c) const noexcept;

    /** The parts of the page an owning page's tour points at. */
    enum class Part
    {
        firstMacro,
        secondMacro,
        thirdMacro,
        fourthMacro,
        faders,
        drawCurve
    };
    /** The part, or null for an optional macro the description leaves out. */
    juce::Component* getPart (Part part) noexcept;

private:
    HorizontalSliderMacroComponent firstMacro, secondMacro;
    /** The description's optional parts; null when it has none. */
    std::unique_ptr<HorizontalSliderMacroComponent> thirdMacro, fourthMacro;

    FilterbankAudioProcessor& processor;
    const MultibandPageDescription& description;
    ParameterToggleButton bandControlsButton;
    std::array<std::unique_ptr<FilledToggleButton>, maxBands> soloButtons;
    FreqLabelComponent freqLabels;
    FilledToggleButton drawCurveButton;
    FilledButton resetButton;
    std::unique_ptr<FilledButton> maxButton;
    std::unique_ptr<OrvaneComboBox> bandCountBox;
    OrvaneLabel titleLabel;
    HorizontalLine leftRule, rightRule;
    std::unique_ptr<MultibandMeterSliderField> meterField;
    YAxisLabelComponent yAxis;
    OrvaneLabel unitLabel, hzLabel;

    void setEveryBand (float plainValue);
    MultibandPageMaths::Extras extras();
    bool isDrawingMode (const juce::MouseEvent&) const;
    juce::Point<int> strokePoint (const juce::MouseEvent&) const;
    float uiScale() const noexcept;

    FaderStroke stroke;
    int numBands = 1;
    OrvaneParameter* drawCurveParameter;
};
