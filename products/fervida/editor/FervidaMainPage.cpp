/*
 * Builds the saturator's main page and joins its controls to the processor. The constructor binds
 * switches and level columns to parameters, feeds the meters from the processor's display
 * channels, then fills and starts the tour. resized() collects what depends on fonts and drawings,
 * lets FervidaMainLayout compute the rectangles, and hands them out.
 */
#include "FervidaMainPage.h"

#include "FervidaLogo.h"
#include "FervidaMainLayout.h"
#include "FervidaWideLogo.h"

#include "FervidaProcessor.h"

#include <gui/ComponentIds.h>
#include <gui/WidgetDrawing.h>

// The tour is declared last in the class, so the controls its steps point at exist before it and
// are destroyed after it.
FervidaMainPage::FervidaMainPage (FervidaProcessor& p, const MainPageSetup& setup)
    : OrvaneMainPage (setup, &tour), processor (p),
      header ({ FervidaWideLogo::svg, FervidaWideLogo::svgSize }, { FervidaLogo::svg, FervidaLogo::svgSize },
              PluginInfoComponent::tooltipFor ("Orvane Fervida", ORVANE_PRODUCT_VERSION), *p.activeParameter, *p.deltaParameter,
              setup.timers, p.uiScaleParameter),
      antiAliasingButton (*p.antiAliasingParameter, &setup.timers, p.uiScaleParameter),
      hardLimitButton (*p.hardLimitParameter, &setup.timers, p.uiScaleParameter),
      clipperPage (p, setup.timers, setup.displayRenderer()),
      inputLevel (TickMeter::scaleOnLeft, *p.inputLevelParameter, setup.timers, p.uiScaleParameter,
                  { "INPUT", "INPUT", "Overall Input Gain" }),
      outputLevel (
          TickMeter::scaleOnRight, *p.outputLevelParameter, setup.timers, p.uiScaleParameter,
          { "OUTPUT", "OUTPUT", "Overall Output Gain" },
          { *p.outputCompensationParameter, *p.outputControlParameter, "Automatically Compensate Output Level for Added Gain" }),
      tour (*this, p, seenTutorialKey, setup.role)
{
    antiAliasingButton.setName ("Anti-Aliasing");
    antiAliasingButton.setButtonText ("ANTI-ALIASING");
    antiAliasingButton.setTooltip ("Turns On Oversampling and Anti-aliasing");
    hardLimitButton.setName ("Hard Limit");
    hardLimitButton.setButtonText ("HARD LIMIT");
    hardLimitButton.setTooltip ("Hard Limits the Final Output to the Ceiling Level (only applicable when Anti-Aliasing is on)");

    header.addTo (*this);
    addAndMakeVisible (antiAliasingButton);
    addAndMakeVisible (hardLimitButton);
    addAndMakeVisible (clipperPage);
    setComponentIds (
        { { antiAliasingButton, "antiAliasing" }, { hardLimitButton, "hardLimit" }, { clipperPage, "clipperPage" } });

    using C = FervidaDisplayChannel;
    // The meters have one or two level columns per side: a bus without channels still gets one,
    // and one with six gets two.
    const auto inputs = std::clamp (p.getTotalNumInputChannels(), 1, 2);
    const auto outputs = std::clamp (p.getTotalNumOutputChannels(), 1, 2);
    for (int i = 0; i < inputs; ++i)
        inputLevel.addLevels (i, p.getDisplayChannel (C::inputPeak, i), p.getDisplayChannel (C::inputRms, i));
    // The output meter's first column is the clipper's gain reduction, hanging from the top.
    for (int i = 0; i < outputs; ++i)
        outputLevel.addLevels (i + 1, p.getDisplayChannel (C::outputPeak, i), p.getDisplayChannel (C::outputRms, i));
    // The reduction takes column 0, which is why the output channels above start at column 1.
    outputLevel.addReduction (p.getDisplayChannel (C::gainReduction));
    inputLevel.addTo (*this);
    outputLevel.addTo (*this);

    // The steps go in before start(), so that the tour has its content when it begins.
    addTutorialSteps();
    tour.start();
}

FervidaMainPage::~FervidaMainPage() = default;

void FervidaMainPage::resized()
{
    const auto scale = WidgetDrawing::scaleOf (processor.uiScaleParameter);
    // The logo's proportion is measured at a height of 1000 to keep rounding small: a 558 x 103
    // drawing gives about 5.417, while a whole-pixel width at a height of 15 would give 81 / 15 =
    // 5.4.
    constexpr int probeHeight = 1000;
    const auto aspect = static_cast<float> (header.getMakerLogoPreferredWidth (probeHeight)) / static_cast<float> (probeHeight);
    const auto layout = FervidaMainLayout::compute (
        { getWidth(), getHeight(), scale, inputLevel.getKnobMargin(), aspect, hardLimitButton.getNaturalTextWidth() });
    header.setBounds (layout.header);
    antiAliasingButton.setBounds (layout.antiAliasing);
    hardLimitButton.setBounds (layout.hardLimit);
    inputLevel.setBounds (layout.input, layout.inputRule);
    outputLevel.setBounds (layout.output, layout.outputRule);
    clipperPage.setBounds (layout.clipperPage);
    // Comes last because the tour's areas are taken from the children, which must have their new
    // bounds by then.
    tour.manager.updateLayout();
}
