#pragma once

#include <editor/displays/HorizontalLine.h>
#include <editor/displays/SoftGainCurveOGL.h>
#include <editor/displays/TimeAxisLabelComponent.h>
#include <editor/displays/WaveformDisplayOGL.h>
#include <editor/displays/YAxisLabelComponent.h>
#include <gui/FilledRadioButton.h>
#include <gui/FilledToggleButton.h>
#include <gui/HorizontalSliderMacroComponent.h>
#include <gui/MessageThreadFlag.h>
#include <gui/OrvaneLabel.h>

class FervidaProcessor;
class ManagedOpenGLRenderer;
class ManagedTimerSource;

/** The centre of the saturator's main page: the SPECTRAL CLIPPER controls (drive,
    detail preservation, shape, symmetry, ceiling, hard limit) above one display that
    shows either the clipper's transfer curve with the trail of live input and output
    levels (GAIN CURVE) or the recent input and output peaks on a decibel scale
    (WAVEFORM), as "metertypeselect" chooses.

    Changes of the view, "showmeters" and the UI scale may arrive on any thread; they
    only raise a flag, and the views switch on the message thread. */
class FervidaClipperPage : public juce::Component, private juce::AudioProcessorParameter::Listener
{
public:
    /** renderer: the editor's renderer the displays draw through, null to draw in
        software (the previews); it outlives the page. */
    FervidaClipperPage (FervidaProcessor& processor, ManagedTimerSource& timers, ManagedOpenGLRenderer* renderer);
    ~FervidaClipperPage() override;

    /** The curve takes the scheme's curve colour; the waveform's sources and scale are rebuilt. */
    void lookAndFeelChanged() override;
    void resized() override;

    /** Shows the view "metertypeselect" chooses; rebuildSources also sets the
        waveform's sources and level range again. Message thread. */
    void updateMeterView (bool rebuildSources);

    /** The control groups the main page's tour points at. */
    enum class Group
    {
        drive,
        detail,
        shape,
        symmetry
    };
    const juce::Component& getGroup (Group group) const noexcept;

    /** Decibel levels of the waveform's axis ticks, top down. */
    static constexpr float waveformTicksDb[] = { 3, 2, 1, 0, -2, -4, -6, -9, -12, -18, -24, -40 };
    static constexpr float waveformMinimumDb = -40.0f, waveformMaximumDb = 3.0f;
    /** Skews the waveform's decibel scale toward its top (curve constant 40.96 dB). */
    static constexpr float waveformSkew = 0.96f;

private:
    void parameterValueChanged (int, float) override { viewChanged.raise(); }
    void parameterGestureChanged (int, bool) override {}
    float uiScale() const noexcept;
    void fillAxes();

    FervidaProcessor& processor;
    std::vector<juce::AudioProcessorParameter*> listenedTo;

    SoftGainCurveOGL curveDisplay;
    WaveformDisplayOGL waveformDisplay;
    HorizontalSliderMacroComponent driveGroup, shapeGroup, detailGroup, symmetryGroup, ceilingGroup;
    FilledToggleButton hardLimitButton;
    OrvaneLabel meterTypeCaption;
    FilledRadioButton gainCurveChoice, waveformChoice;
    OrvaneLabel clipperCaption;
    HorizontalLine leftRule, rightRule;
    TimeAxisLabelComponent timeAxis;
    YAxisLabelComponent leftAxis, rightAxis;

    // Last: it goes first, so no view update runs on a page being taken down.
    MessageThreadFlag viewChanged { [this] { updateMeterView (false); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FervidaClipperPage)
};
