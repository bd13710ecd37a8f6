#pragma once

#include <editor/displays/HorizontalLine.h>
#include <editor/displays/SoftGainCurveOGL.h>
#include <gui/HorizontalSliderMacroComponent.h>
#include <gui/OrvaneLabel.h>

class AltivoProcessor;

/** The limiter's spectral-clipper sub-page: the SPECTRAL CLIPPER heading between two
    rules, the drive and shape groups, the detail-preservation group, and the clipper's
    transfer curve with the moving trail of input and output levels (display channels
    168 and 169).

    The curve is drawn through the editor's OpenGL context only on the live page of an
    editor that renders with OpenGL; otherwise it repaints in software on the editor's
    tick. Message thread. */
class ClipperParameterPage : public juce::Component
{
public:
    /** timerSource: the editor's shared tick. useOpenGL: the main page was built for
        OpenGL drawing (false for the preset pages' previews). */
    ClipperParameterPage (AltivoProcessor& processor, ManagedTimerSource* timerSource, bool useOpenGL);
    ~ClipperParameterPage() override;

    /** The curve and its moving point take the scheme's curve colour. */
    void lookAndFeelChanged() override;
    void resized() override;

    /** The display channels of the curve's input and output levels. */
    static constexpr int curveInputChannel = 168;
    static constexpr int curveOutputChannel = 169;

private:
    AltivoProcessor& processor;

public:
    SoftGainCurveOGL curveDisplay;
    HorizontalSliderMacroComponent clipperShapeGroup, driveGroup, detailGroup;
    OrvaneLabel clipperHeading;
    HorizontalLine leftRule, rightRule;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipperParameterPage)
};
