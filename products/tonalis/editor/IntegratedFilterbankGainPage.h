#pragma once

#include "IntegratedGainPageLayout.h"
#include "TonalisGainStrip.h"

#include <editor/displays/VerticalLine.h>
#include <editor/pages/FilterbankParameterPage.h>
#include <editor/pages/FaderStroke.h>
#include <gui/FilledButton.h>
#include <gui/FilledToggleButton.h>
#include <gui/MiniLabelKnob.h>
#include <gui/OrvaneLabelButton.h>
#include <gui/ParameterToggleButton.h>

class TonalisProcessor;

/** The equaliser's editing surface: the shared filter-bank page (band count, MEL and
    CUSTOM spacing, solo, insert and remove, the centre-frequency row) with the band-gain
    faders over the band meters, a band enable switch per band, RESET GAINS, DRAW CURVE,
    MATCH EQ with its amount, the gain range and the band meter switches.

    - Hovering a band shows its enable, insert and remove buttons in place of its number
      and dims the other bands; disabled bands stay dim.
    - Draw curve: with DRAW CURVE on a plain drag across the faders (off: a shift-drag)
      sets every band the pointer passes, the bands skipped between two recorded points
      following the straight line between them; option sets them to 0 %.
    - While Match EQ is on the match result owns the band gains: the faders take no
      clicks, nothing is highlighted and the faders are drawn in the match colour.

    Every gain the page writes is its own host gesture (begin, set, end), except the
    fader under the pointer, which writes inside the gesture it opened at the press.
    Message thread only. */
class IntegratedFilterbankGainPage : public FilterbankParameterPage
{
public:
    /** renderer: the editor's OpenGL renderer for the live page, null to draw in software. */
    IntegratedFilterbankGainPage (TonalisProcessor& processor, ManagedTimerSource& timers, ManagedOpenGLRenderer* renderer);
    ~IntegratedFilterbankGainPage() override;

    /** Redraws the gain range: the strip's range labels and every fader's value label. */
    void showGainRange();
    /** The faders drawn as processing on (true) or bypassed. */
    void showActive (bool active);
    /** Whether the band meters behind the faders are drawn. */
    void setBarsDrawn (bool drawn);

    /** The parts of the page the main page's tour points at. */
    enum class Part
    {
        faders,
        bandCount,
        drawCurve,
        range,
        matchEq,
        matchEqAmount,
        inputMeters,
        outputMeters,
        reset
    };
    juce::Component& getPart (Part part) noexcept;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void managedTimerCallback() override;
    void buttonClicked (juce::Button*) override;
    void setNumFilters (int n) override;
    void setHighlightedBand (int band) override;

    bool isLocked() const noexcept { return locked; }
    bool isDrawing() const noexcept { return stroke.isDrawing(); }
    /** The band column under the pointer, or -1 (locked, above the solo row, below the
        centre-frequency row). */
    int bandUnderPointer (const juce::MouseEvent&);

private:
    TonalisGainStrip gainStrip;
    FilledToggleButton matchEqButton;
    MiniLabelKnob matchEqAmountKnob;
    FilledToggleButton drawCurveButton;
    MiniLabelKnob rangeKnob;
    FilledButton resetButton;
    ParameterToggleButton inputMetersToggle, outputMetersToggle;
    VerticalLine separator1;
    OrvaneLabelButton inputMetersLabel, outputMetersLabel;
    VerticalLine separator2;
    std::array<std::unique_ptr<ParameterToggleButton>, maxBands> bandEnableButtons;
    std::array<std::unique_ptr<OrvaneLabel>, maxBands> bandNumberLabels;
    OrvaneLabel rangeLabel;
    VerticalLine separator3;

    /** Places every child from the layout of the current size and scale. */
    void layOut();
    bool isDrawingAllowed (const juce::MouseEvent&) const;
    /** The pointer in the fader field's coordinates. */
    juce::Point<int> fieldPoint (const juce::MouseEvent&) const;
    void showBandEnabled (int band, bool enabled);
    void applyLockedLook();

    TonalisProcessor& processor;
    FaderStroke stroke;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntegratedFilterbankGainPage)
};
