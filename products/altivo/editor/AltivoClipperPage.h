#pragma once

#include <editor/displays/HorizontalLine.h>
#include <editor/displays/SoftGainCurveOGL.h>
#include <gui/HorizontalSliderMacroComponent.h>
#include <gui/OrvaneLabel.h>

class AltivoProcessor;
class ManagedOpenGLRenderer;

/** The limiter's spectral-clipper sub-page: the SPECTRAL CLIPPER heading between two
    rules, the drive and shape groups, the detail-preservation group, and the clipper's
    transfer curve with the moving trail of input and output levels (the curve's
    display channels).

    The curve is drawn through the editor's OpenGL context only on the live page of an
    editor that renders with OpenGL; otherwise it repaints in software on the editor's
    tick. Message thread. */
class AltivoClipperPage : public juce::Component
{
public:
    /** timerSource: the editor's shared tick. renderer: the editor's renderer the curve
        draws through, null to draw it in software (the preset pages' previews); it
        outlives the page. */
    AltivoClipperPage (AltivoProcessor& processor, ManagedTimerSource* timerSource, ManagedOpenGLRenderer* renderer);
    ~AltivoClipperPage() override;

    /** The curve and its moving point take the scheme's curve colour. */
    void lookAndFeelChanged() override;
    void resized() override;

    /** Whether c is the drive's slider or switch: the control whose gain a shift-edit
        takes back at the output. */
    bool isDriveControl (const juce::Component* c) const noexcept
    {
        return c != nullptr && (c == &driveGroup.slider || c == &driveGroup.onOffButton);
    }

private:
    AltivoProcessor& processor;

    SoftGainCurveOGL curveDisplay;
    HorizontalSliderMacroComponent clipperShapeGroup, driveGroup, detailGroup;
    OrvaneLabel clipperHeading;
    HorizontalLine leftRule, rightRule;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AltivoClipperPage)
};
