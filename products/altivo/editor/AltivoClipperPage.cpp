/*
 * Assembles the spectral-clipper page and ties its controls and its curve to the processor's
 * parameters. The same drive and shape parameters feed both the sliders and the curve display, so
 * an edit in a group needs no forwarding code here. The constructor also connects the curve to two
 * meter channels and to the renderer, which the destructor leaves again. Positions come from
 * AltivoClipperLayout on each resize.
 */
#include "AltivoClipperPage.h"

#include "AltivoClipperLayout.h"

#include "AltivoProcessor.h"

#include <gui/ComponentIds.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

namespace
{
// Copies pointers, not values, so the curve can follow later parameter changes. The processor must
// have created its parameters before the page is built.
SoftGainCurveOGL::Parameters curveParameters (AltivoProcessor& p)
{
    SoftGainCurveOGL::Parameters parameters;
    parameters.drive = p.clipperDriveParameter;
    parameters.driveOn = p.clipperDriveActiveParameter;
    parameters.shape = p.clipperShapeParameter;
    parameters.shapeOn = p.clipperShapeActiveParameter;
    return parameters;
}
} // namespace

AltivoClipperPage::AltivoClipperPage (AltivoProcessor& p, ManagedTimerSource* timers, ManagedOpenGLRenderer* renderer)
    : processor (p), curveDisplay (curveParameters (p), timers),
      clipperShapeGroup (*p.clipperShapeParameter, timers, *p.clipperShapeActiveParameter, p.uiScaleParameter),
      driveGroup (*p.clipperDriveParameter, timers, *p.clipperDriveActiveParameter, p.uiScaleParameter),
      detailGroup (*p.detailParameter, timers, *p.clipperDetailActiveParameter, p.uiScaleParameter),
      clipperHeading ({}, "SPECTRAL CLIPPER", p.uiScaleParameter)
{
    addAndMakeVisible (clipperShapeGroup);
    clipperShapeGroup.describe ("CLIPPER SHAPE", "Soft", "Hard", "Activates the Soft Clipping Algorithm",
                                "Morphs from Soft to Hard Clipping", 0);
    addAndMakeVisible (driveGroup);
    driveGroup.describe ("DRIVE", "0dB", "12dB", "Activates the Spectral Clipper Drive (shift-click to compensate output level)",
                         "Gain for Spectral Clipper (shift-drag to compensate output level)", 1);
    // Detail preservation changes the sound; this is the page where it can be reached.
    addAndMakeVisible (detailGroup);
    detailGroup.describe ("DETAIL PRESERVATION", "None", "All", "Activates the Spectral Detail Preservation",
                          "Preserves Spectral Detail Usually Lost During Clipping", 0);

    addAndMakeVisible (clipperHeading);
    clipperHeading.setFont (clipperHeading.getFont().withTypefaceStyle ("Bold"));
    clipperHeading.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (leftRule);
    addAndMakeVisible (rightRule);
    addAndMakeVisible (curveDisplay);
    setComponentIds ({ { curveDisplay, "curveDisplay" },
                       { clipperShapeGroup, "clipperShapeGroup" },
                       { driveGroup, "driveGroup" },
                       { detailGroup, "detailGroup" },
                       { clipperHeading, "clipperHeading" } });

    // The page has no parent yet, so this lookup cannot see a colour scheme set on the editor;
    // lookAndFeelChanged() fetches the colour again.
    const auto colour = findColour (OrvaneLookAndFeel::meterGradient2ColourId);
    curveDisplay.addSource (p.getDisplayChannel (AltivoDisplayChannel::curveInput), colour);
    curveDisplay.addSource (p.getDisplayChannel (AltivoDisplayChannel::curveOutput), colour);
    // Both calls derive from the same pointer, so a null renderer always goes with software mode.
    curveDisplay.setOpenGLMode (renderer != nullptr);
    curveDisplay.setRenderer (renderer);
}

AltivoClipperPage::~AltivoClipperPage()
{
    // Done in the destructor body, while curveDisplay is still whole: members are destroyed only
    // after the body ends.
    curveDisplay.leaveRenderer();
}

void AltivoClipperPage::lookAndFeelChanged()
{
    const auto colour = findColour (OrvaneLookAndFeel::meterGradient2ColourId);
    // Indices 0 and 1 are the input and output sources, in the order the constructor adds them.
    curveDisplay.setDisplayColour (0, colour);
    curveDisplay.setDisplayColour (1, colour);
}

void AltivoClipperPage::resized()
{
    const auto scale = WidgetDrawing::scaleOf (processor.uiScaleParameter);
    // The heading's font follows its height: measure it at the height it will have.
    clipperHeading.setSize (clipperHeading.getWidth(), static_cast<int> (15.0f * scale));
    // The heading must already have its new height here, because the measured width decides where
    // the rules end. At scale 1.5 both the height set above and the layout's heading row truncate
    // 22.5 to 22, so on a page tall enough setBounds below keeps the height that was measured.
    const auto layout = AltivoClipperLayout::compute (getWidth(), getHeight(), scale, getLabelTextWidth (clipperHeading));
    leftRule.setBounds (layout.leftRule);
    clipperHeading.setBounds (layout.heading);
    rightRule.setBounds (layout.rightRule);
    driveGroup.setBounds (layout.drive);
    clipperShapeGroup.setBounds (layout.clipperShape);
    detailGroup.setBounds (layout.detail);
    curveDisplay.setBounds (layout.curve);
}
