/*
 * Builds the clipper page: slider groups and switches bound to the processor's parameters, above
 * one display area shared by the gain curve and the waveform history. The constructor wires the
 * controls, meter sources and parameter listeners, and the destructor detaches the listeners and
 * the renderer again. Sizes come from FervidaClipperLayout::compute, called in resized with text
 * widths measured there. updateMeterView decides which display is visible from the meter type and
 * the meter switch, and refills the decibel axes through fillAxes whenever the waveform is chosen.
 */
#include "FervidaClipperPage.h"

#include "FervidaClipperLayout.h"

#include "FervidaProcessor.h"

#include <gui/ComponentIds.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

namespace
{
// Hands over the parameters themselves, not their current values. Only drive, shape and symmetry
// are included; detail, ceiling and the input and output levels are not passed to the curve.
SoftGainCurveOGL::Parameters curveParameters (FervidaProcessor& p)
{
    SoftGainCurveOGL::Parameters parameters;
    parameters.drive = p.clipperDriveParameter;
    parameters.driveOn = p.clipperDriveActiveParameter;
    parameters.shape = p.clipperShapeParameter;
    parameters.shapeOn = p.clipperShapeActiveParameter;
    parameters.symmetry = p.symmetryParameter;
    parameters.symmetryOn = p.symmetryActiveParameter;
    return parameters;
}

// An empty result is meaningful: fillAxes draws a short tick for it and a long one otherwise. A
// tick at -24 gets "-24", one at -18 gets no text. Exact comparison works because these whole
// numbers are exact as floats, and a new labelled tick has to be listed here.
juce::String tickLabel (float db)
{
    if (db == 3.0f)
        return "+3";
    if (db == 0.0f)
        return "0dB";
    // The cast drops the decimals, giving "-6" and not "-6.0".
    if (db == -6.0f || db == -12.0f || db == -24.0f || db == -40.0f)
        return juce::String (static_cast<int> (db));
    return {};
}
} // namespace

FervidaClipperPage::FervidaClipperPage (FervidaProcessor& p, ManagedTimerSource& timers, ManagedOpenGLRenderer* renderer)
    : processor (p), curveDisplay (curveParameters (p), &timers),
      waveformDisplay (&timers, p.showMetersParameter, p.meterBrightnessParameter, p.uiScaleParameter),
      driveGroup (*p.clipperDriveParameter, &timers, *p.clipperDriveActiveParameter, p.uiScaleParameter),
      shapeGroup (*p.clipperShapeParameter, &timers, *p.clipperShapeActiveParameter, p.uiScaleParameter),
      detailGroup (*p.detailParameter, &timers, *p.clipperDetailActiveParameter, p.uiScaleParameter),
      symmetryGroup (*p.symmetryParameter, &timers, *p.symmetryActiveParameter, p.uiScaleParameter),
      ceilingGroup (*p.ceilingParameter, &timers, *p.ceilingActiveParameter, p.uiScaleParameter),
      hardLimitButton (*p.hardLimitParameter, &timers, p.uiScaleParameter),
      meterTypeCaption ("METER TYPE", "METER TYPE", p.uiScaleParameter),
      gainCurveChoice (*p.meterTypeParameter, 3, 0, 2, &timers, p.uiScaleParameter),
      waveformChoice (*p.meterTypeParameter, 3, 1, 2, &timers, p.uiScaleParameter),
      clipperCaption ("SPECTRAL CLIPPER", "SPECTRAL CLIPPER", p.uiScaleParameter), timeAxis (p.uiScaleParameter),
      leftAxis (0.25f, p.uiScaleParameter), rightAxis (0.25f, p.uiScaleParameter)
{
    // The end labels here and below are fixed texts, not read from the parameters. A range changed
    // in createParameters, such as the drive's 24 dB, has to be changed here too.
    driveGroup.describe ("DRIVE", "0dB", "24dB", "Activates the Spectral Clipper Drive (shift-click to compensate output level)",
                         "Gain for Spectral Clipper (shift-drag to compensate output level)", 1);
    shapeGroup.describe ("CLIPPER SHAPE", "Soft", "Hard", "Activates the Soft Clipping Algorithm",
                         "Morphs from Soft to Hard Clipping", 0);
    detailGroup.describe ("DETAIL PRESERVATION", "None", "All", "Activates the Spectral Detail Preservation",
                          "Preserves Spectral Detail Usually Lost During Clipping", 0);
    symmetryGroup.describe ("SYMMETRY", "-100", "100%", "Activates the Symmetry Control",
                            "Asymmetrically Clips the Top and Bottom of the Input Signal", 0);
    ceilingGroup.describe ("CEILING", "-12 dB", "0 dB", "Activates the Ceiling Control",
                           "Sets the Maximum Value that the Clipper will Pass", 1);
    hardLimitButton.setName ("Hard Limit");
    hardLimitButton.setButtonText ("HARD LIMIT");
    hardLimitButton.setTooltip ("Hard Limits the Final Output to the Ceiling Level (only applicable when Anti-Aliasing is on)");
    gainCurveChoice.setButtonText ("GAIN CURVE");
    waveformChoice.setButtonText ("WAVEFORM");
    // Set before the first layout, because resized measures the caption's text to place the rules
    // beside it.
    clipperCaption.setFont (clipperCaption.getFont().withTypefaceStyle ("Bold"));
    clipperCaption.setJustificationType (juce::Justification::centred);

    for (auto* c : std::initializer_list<juce::Component*> {
             &driveGroup, &detailGroup, &shapeGroup, &symmetryGroup, &ceilingGroup, &hardLimitButton, &meterTypeCaption,
             &gainCurveChoice, &waveformChoice, &clipperCaption, &leftRule, &rightRule, &curveDisplay })
        addAndMakeVisible (c);

    const auto colour = findColour (OrvaneLookAndFeel::meterGradient2ColourId);
    // The order matters: lookAndFeelChanged recolours these sources by index, 0 for the curve
    // input and 1 for the curve output.
    curveDisplay.addSource (p.getDisplayChannel (FervidaDisplayChannel::curveInput), colour);
    curveDisplay.addSource (p.getDisplayChannel (FervidaDisplayChannel::curveOutput), colour);
    // Without a renderer both displays have their OpenGL mode turned off.
    curveDisplay.setOpenGLMode (renderer != nullptr);
    curveDisplay.setRenderer (renderer);
    waveformDisplay.setOpenGLMode (renderer != nullptr);
    waveformDisplay.setRenderer (renderer);

    // The waveform and its axes are added hidden; updateMeterView shows them when the meter type
    // asks for them.
    addChildComponent (waveformDisplay);
    timeAxis.tickLength = 3;
    timeAxis.margin = 5;
    timeAxis.addSecondLabels();
    addChildComponent (timeAxis);
    for (auto* axis : { &leftAxis, &rightAxis })
        addChildComponent (axis);
    rightAxis.labelsLeft = true;
    // The axes overlap in the corners, since the side axes reach 5 pixels below the display and
    // the time axis starts 5 pixels outside it. The last one raised lies on top, so the side axes
    // cover the time axis there. Passing false leaves the keyboard focus alone.
    timeAxis.toFront (false);
    leftAxis.toFront (false);
    rightAxis.toFront (false);

    setComponentIds ({ { curveDisplay, "curveDisplay" },
                       { waveformDisplay, "waveformDisplay" },
                       { driveGroup, "driveGroup" },
                       { shapeGroup, "shapeGroup" },
                       { detailGroup, "detailGroup" },
                       { symmetryGroup, "symmetryGroup" },
                       { ceilingGroup, "ceilingGroup" },
                       { hardLimitButton, "hardLimitButton" },
                       { gainCurveChoice, "gainCurveChoice" },
                       { waveformChoice, "waveformChoice" },
                       { timeAxis, "timeAxis" },
                       { leftAxis, "leftAxis" },
                       { rightAxis, "rightAxis" } });

    // Only parameters that exist are registered, and listenedTo records exactly those, so the
    // destructor removes what was added and nothing else.
    for (auto* parameter : std::initializer_list<juce::AudioProcessorParameter*> { p.uiScaleParameter, p.meterTypeParameter,
                                                                                   p.showMetersParameter })
        if (parameter != nullptr)
        {
            parameter->addListener (this);
            listenedTo.push_back (parameter);
        }
    // The first call has to rebuild: it gives the waveform its sources and its decibel range,
    // which fillAxes needs for placing ticks.
    updateMeterView (true);
}

FervidaClipperPage::~FervidaClipperPage()
{
    // The parameters belong to the processor and can outlive this page, so a listener left behind
    // would be called after its destruction.
    for (auto* parameter : listenedTo)
        parameter->removeListener (this);
    // Both displays leave the renderer while they are still whole, before the members are
    // destroyed.
    curveDisplay.leaveRenderer();
    waveformDisplay.leaveRenderer();
}

const juce::Component& FervidaClipperPage::getGroup (Group group) const noexcept
{
    switch (group)
    {
    case Group::drive:
        return driveGroup;
    case Group::detail:
        return detailGroup;
    case Group::shape:
        return shapeGroup;
    case Group::symmetry:
        return symmetryGroup;
    }
    // A value outside the cases stops a debug build; in a release build the drive group is
    // returned, so the reference stays valid.
    jassertfalse;
    return driveGroup;
}

float FervidaClipperPage::uiScale() const noexcept
{
    return WidgetDrawing::scaleOf (processor.uiScaleParameter);
}

void FervidaClipperPage::lookAndFeelChanged()
{
    const auto colour = findColour (OrvaneLookAndFeel::meterGradient2ColourId);
    // The curve's sources are recoloured in place, while the waveform's are removed and added
    // again by the rebuild, which looks up their colours afresh.
    curveDisplay.setDisplayColour (0, colour);
    curveDisplay.setDisplayColour (1, colour);
    updateMeterView (true);
}

void FervidaClipperPage::resized()
{
    const auto scale = uiScale();
    // The caption's font follows its height: measure it at the height it will have.
    clipperCaption.setSize (clipperCaption.getWidth(), static_cast<int> (15.0f * scale));
    // The ceiling title is measured at the same truncated height as the caption: 15 units at scale
    // 1.5 give 22 pixels. For a page 400 wide and a caption text of 100, compute puts the left
    // rule at 100 to 145, the caption at 150 to 250 and the right rule at 255 to 300.
    const auto layout = FervidaClipperLayout::compute (
        getWidth(), getHeight(), scale, getLabelTextWidth (clipperCaption), hardLimitButton.getNaturalTextWidth(),
        getLabelWidthForTextAtHeight (ceilingGroup.titleButton.getFaceLabel(), static_cast<int> (15.0f * scale)));
    leftRule.setBounds (layout.leftRule);
    clipperCaption.setBounds (layout.caption);
    rightRule.setBounds (layout.rightRule);
    driveGroup.setBounds (layout.drive);
    detailGroup.setBounds (layout.detail);
    shapeGroup.setBounds (layout.shape);
    symmetryGroup.setBounds (layout.symmetry);
    ceilingGroup.setBounds (layout.ceiling);
    hardLimitButton.setBounds (layout.hardLimit);
    meterTypeCaption.setBounds (layout.meterTypeCaption);
    gainCurveChoice.setBounds (layout.gainCurveChoice);
    waveformChoice.setBounds (layout.waveformChoice);
    // Curve and waveform get the same rectangle, which works because updateMeterView never shows
    // both.
    curveDisplay.setBounds (layout.display);
    waveformDisplay.setBounds (layout.display);
    leftAxis.setBounds (layout.leftAxis);
    rightAxis.setBounds (layout.rightAxis);
    timeAxis.setBounds (layout.timeAxis);
    // Follows setBounds, so the ticks are placed for the new width.
    timeAxis.updateTickPositions();
    // A new size leaves the sources valid, so they are kept; in the waveform view this call still
    // refills the side axes.
    updateMeterView (false);
}

void FervidaClipperPage::fillAxes()
{
    const auto scale = uiScale();
    // Lengths are truncated to whole pixels: at scale 1.5 the long tick is 7 and the short one 4.
    const auto longTick = static_cast<int> (5.0f * scale), shortTick = static_cast<int> (3.0f * scale);
    // Ticks are placed with the waveform's own scale, so they line up with its traces. The range
    // must therefore be set before this method runs.
    const auto& levels = waveformDisplay.getScale();
    for (auto* axis : { &leftAxis, &rightAxis })
    {
        // The axes are refilled on every resize in the waveform view; without clearing, labels
        // would pile up.
        axis->clearLabels();
        for (const auto db : waveformTicksDb)
        {
            const auto label = tickLabel (db);
            const auto isLong = label.isNotEmpty();
            // A tick outside the waveform's range is clamped to its nearest end.
            axis->addLabel (isLong ? longTick : shortTick, label,
                            levels.position (juce::jlimit (waveformMinimumDb, waveformMaximumDb, db)),
                            db == 0.0f ? juce::String ("0") : juce::String());
        }
        // Called directly because JUCE calls resized only when the size changes, and here just the
        // labels did.
        axis->resized();
        axis->repaint();
    }
}

void FervidaClipperPage::updateMeterView (bool rebuildSources)
{
    if (rebuildSources)
    {
        // Each history entry shows its loudest moment, filled up from the bottom with the
        // display's faint wash, and traced along its top in the legend's own colour, thick
        // enough to keep that colour on screen: the wash alone is too faint to read.
        const auto inputColour = findColour (OrvaneLookAndFeel::trace2ColourId);
        const auto outputColour = findColour (OrvaneLookAndFeel::trace1ColourId);
        auto* input = processor.getDisplayChannel (FervidaDisplayChannel::inputPeakWave);
        auto* output = processor.getDisplayChannel (FervidaDisplayChannel::outputPeakWave);
        // Makes the rebuild repeatable: adding to the old sources would draw each level twice.
        waveformDisplay.clearSources();
        waveformDisplay.addLabelledSource (input, inputColour, "Input Peak Level", WaveformTrace::fillFromBottom,
                                           WaveformTrace::maximum);
        waveformDisplay.addLabelledSource (output, outputColour, "Output Peak Level", WaveformTrace::fillFromBottom,
                                           WaveformTrace::maximum);
        const auto scale = WidgetDrawing::scaleOf (processor.uiScaleParameter);
        // The edge is 2 pixels at scale 1 or below and 3 at scale 1.5. It is worked out only in a
        // rebuild, so a new scale reaches the lines only that way.
        const auto edge = 2.0f * juce::jmax (1.0f, scale);
        // The lines reuse the channels of the fills and carry no label, as the fills already name
        // both levels.
        waveformDisplay.addLabelledSource (input, inputColour, {}, WaveformTrace::line, WaveformTrace::maximum, edge);
        waveformDisplay.addLabelledSource (output, outputColour, {}, WaveformTrace::line, WaveformTrace::maximum, edge);
        waveformDisplay.setRangeWithSkew (waveformMinimumDb, waveformMaximumDb, waveformSkew);
    }

    // With meters off the curve's area shows only the page behind it (the waveform
    // follows "showmeters" itself); its sources stay as they are.
    const auto metersShown = processor.showMetersParameter == nullptr || processor.showMetersParameter->isOn();
    // The index follows the choice order in createParameters.
    switch (processor.meterTypeParameter->getIndex())
    {
    case 0:
        for (juce::Component* c : std::initializer_list<juce::Component*> { &waveformDisplay, &leftAxis, &rightAxis, &timeAxis })
            c->setVisible (false);
        curveDisplay.setVisible (metersShown);
        break;
    case 1:
        // The axes are filled before they are shown, with the range left by the latest rebuild.
        fillAxes();
        curveDisplay.setVisible (false);
        for (juce::Component* c : std::initializer_list<juce::Component*> { &waveformDisplay, &leftAxis, &rightAxis, &timeAxis })
            c->setVisible (true);
        break;
    // Another index leaves the current view as it is.
    default:
        break;
    }
}
