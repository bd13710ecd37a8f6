#pragma once

#include <editor/displays/Bracket.h>
#include <editor/displays/VerticalLine.h>
#include <editor/pages/BandCountFollower.h>
#include <gui/FilledToggleButton.h>
#include <gui/ManagedTimer.h>
#include <gui/MiniLabelKnobMacroComponent.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>
#include <gui/ValueLookAndFeel.h>
#include <gui/VerticalSliderMacroComponent.h>

#include <array>
#include <memory>

class AltivoProcessor;

/** The limiter's everyday controls, the first sub-page of the main page, in three
    framed columns: LIMITER (true peak, number of filters, limiter gain, speed,
    ceiling, adaptive gain and speed), TRANSIENT EMPHASIS (amount, adaptive
    transient) and SPECTRAL CLIPPER (drive, shape). Each heading is joined by a
    stepped line to the bracket under the main page's selector button of the sub-page
    that edits the same stage in detail.

    Every control is bound to one processor parameter and follows it on the editor's
    tick. When the user picks a new number of filters in the page's box, the bands are
    spread again (BandCountFollower); a count from the host or a preset is only
    followed. Message thread. */
class MasterParameterPage : public juce::Component, public juce::ComboBox::Listener, public ManagedTimer
{
public:
    /** timerSource: the editor's shared tick (may be null: the page then never
        follows its parameters). */
    MasterParameterPage (AltivoProcessor& processor, ManagedTimerSource* timerSource);
    ~MasterParameterPage() override;

    /** Left and right x, in the main page's coordinates, of its LIMITER/EQ, TRANSIENT
        and CLIPPER selector buttons; set by the main page just before it lays this page
        out. */
    void setSelectorEdges (const std::array<int, 6>& edges) noexcept { selectorEdges = edges; }

    /** The control groups the main page's tour points at. */
    enum class Group
    {
        limiterGain,
        speed,
        transientEmphasis,
        ceiling,
        adaptiveGain,
        adaptiveSpeed,
        adaptiveTransient,
        drive,
        clipperShape
    };
    const juce::Component& getGroup (Group group) const noexcept;

    /** Whether c is the slider or the switch of the limiter gain or of the drive: the
        controls whose gain a shift-edit takes back at the output. */
    bool isGainOrDriveControl (const juce::Component* c) noexcept;

    /** Takes over a band count of n (1 ... 26; others are ignored): re-spaces the bands
        when the user picked it here, and the three adaptive groups work only with two
        or more bands. */
    void updateBandCount (int n);

    int getShownBandCount() const noexcept { return bandCount.getShownBandCount(); }

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void managedTimerCallback() override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    AltivoProcessor& processor;
    BandCountFollower bandCount;
    ValueLookAndFeel ownValueLookAndFeel;
    std::array<int, 6> selectorEdges {};

    OrvaneComboBox bandCountBox;
    FilledToggleButton truePeakButton;
    VerticalSliderMacroComponent limiterGainGroup, speedGroup, transientEmphasisGroup, ceilingGroup;
    MiniLabelKnobMacroComponent adaptiveGainGroup, adaptiveSpeedGroup, adaptiveTransientGroup;
    VerticalSliderMacroComponent driveGroup;
    MiniLabelKnobMacroComponent clipperShapeGroup;
    OrvaneLabel limiterHeading, transientHeading, clipperHeading;

    /** The frame and connector lines of one column. */
    struct ColumnDecorations
    {
        Bracket selectorBracket, connector;
        VerticalLine headingLine;
        Bracket frameTop, frameBottom;
    };
    /** LIMITER, TRANSIENT EMPHASIS, SPECTRAL CLIPPER. */
    std::array<ColumnDecorations, 3> decorations;

    float uiScale() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterParameterPage)
};
