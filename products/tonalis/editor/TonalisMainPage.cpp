/*
 * Assembles the main page and routes outside events to its parts. Changes reach it by two paths:
 * notices from the editor through pageNotice(), and the meter and gain range parameters through
 * the message table and parameterMessage(). Both end in the same small show functions, which read
 * the current parameter value instead of carrying one along, so calling them again does no harm.
 * resized() applies the computed layout and then brings a running tour back in line with it.
 */
#include "TonalisMainPage.h"

#include "TonalisLogo.h"
#include "TonalisMainLayout.h"
#include "TonalisProcessor.h"

#include <editor/mainpage/MainPageMessages.h>
#include <editor/mainpage/MakerMark.h>
#include <gui/WidgetDrawing.h>

// The base class is given the tour's address before the tour is constructed, so it can't use the
// tour yet at that point. Members are built in the order the class declares them and destroyed in
// reverse: the tour and the message table go before the components they refer to, so keep those
// two last.
TonalisMainPage::TonalisMainPage (TonalisProcessor& p, const MainPageSetup& pageSetup)
    : OrvaneMainPage (pageSetup, &tour), processor (p), gainPage (p, pageSetup.timers, pageSetup.displayRenderer()),
      header ({ TonalisLogo::wordmarkSvg, TonalisLogo::wordmarkSvgSize }, { MakerMark::compactSvg, MakerMark::compactSvgSize },
              PluginInfoComponent::tooltipFor (ORVANE_PRODUCT_DISPLAY_NAME, ORVANE_PRODUCT_VERSION), *p.activeParameter,
              *p.deltaParameter, pageSetup.timers, p.uiScaleParameter),
      inputLevel (TickMeter::scaleOnLeft, *p.inputLevelParameter, pageSetup.timers, p.uiScaleParameter,
                  { {}, "INPUT", "Level into the equaliser" }),
      outputLevel (TickMeter::scaleOnRight, *p.outputLevelParameter, pageSetup.timers, p.uiScaleParameter,
                   { {}, "OUTPUT", "Level out of the equaliser" },
                   { *p.outputCompensationParameter, *p.outputControlParameter,
                     "Takes back at the output the level the band gains add, so louder never passes for better" }),
      messages (p, *this,
                { { p.showMetersParameter, MainPageMessage::showMetersChange },
                  { p.gainRangeParameter, MainPageMessage::gainRangeChange } }),
      tour (*this, p, seenTutorialKey, pageSetup.role)
{
    header.addTo (*this);
    // Peak (maximum of each tick) and RMS (mean) per audio channel; a second column for a stereo bus.
    using C = TonalisDisplayChannel;
    // One or two columns, whatever the bus holds: a bus with six channels shows its first two, and
    // one with none still gets a single column.
    const int inputChannels = p.getChannelCountOfBus (true, 0) >= 2 ? 2 : 1;
    const int outputChannels = p.getChannelCountOfBus (false, 0) >= 2 ? 2 : 1;
    for (int c = 0; c < inputChannels; ++c)
        inputLevel.addLevels (c, p.getDisplayChannel (C::inputPeak, c), p.getDisplayChannel (C::inputRms, c));
    for (int c = 0; c < outputChannels; ++c)
        outputLevel.addLevels (c, p.getDisplayChannel (C::outputPeak, c), p.getDisplayChannel (C::outputRms, c));
    inputLevel.addTo (*this);
    outputLevel.addTo (*this);
    addAndMakeVisible (gainPage);
    gainPage.setComponentID ("gainPage");
    // An editor opened on a bypassed or meterless instance shows so at once.
    showBypass();
    showMeters();

    // The steps have to be in place before the tour starts.
    addTutorialSteps();
    tour.start();
}

TonalisMainPage::~TonalisMainPage() = default;

void TonalisMainPage::showBypass()
{
    // The parameter's value is normalised, so 0.5 divides off from on.
    gainPage.showActive (processor.activeParameter->getValue() >= 0.5f);
}

void TonalisMainPage::showMeters()
{
    gainPage.setBarsDrawn (processor.showMetersParameter->getValue() >= 0.5f);
}

void TonalisMainPage::resetMeterPeaks()
{
    inputLevel.resetPeaks();
    outputLevel.resetPeaks();
}

void TonalisMainPage::showGainRange()
{
    gainPage.showGainRange();
}

void TonalisMainPage::pageNotice (EditorNotice notice)
{
    switch (notice)
    {
    case EditorNotice::activityChanged:
        showBypass();
        break;
    case EditorNotice::meterPeaksReset:
        resetMeterPeaks();
        break;
    // A restored state may have changed anything shown here, so all four are refreshed, the held
    // peaks of the earlier state included.
    case EditorNotice::stateRestored:
        showBypass();
        showMeters();
        resetMeterPeaks();
        showGainRange();
        break;
    default:
        break;
    }
}

void TonalisMainPage::parameterMessage (MainPageMessage message)
{
    if (message == MainPageMessage::showMetersChange)
        showMeters();
    else if (message == MainPageMessage::gainRangeChange)
        showGainRange();
}

void TonalisMainPage::resized()
{
    const auto s = WidgetDrawing::scaleOf (processor.uiScaleParameter);
    const auto l = TonalisMainLayout::compute (getWidth(), getHeight(), s, inputLevel.getKnobMargin());
    header.setBounds (l.header);
    inputLevel.setBounds (l.input, l.leftRule);
    outputLevel.setBounds (l.output, l.rightRule);
    gainPage.setBounds (l.gainPage);
    showMeters();

    auto& manager = tour.manager;
    // A step of 0 or more means that the tour is under way. Its current step is shown again
    // because the parts it points at have just moved.
    if (manager.getCurrentStep() >= 0)
    {
        manager.updateLayout();
        manager.showStep (manager.getCurrentStep());
    }
}

juce::Rectangle<int> TonalisMainPage::areaOf (const juce::Component& a, const juce::Component& b) const
{
    // The two components may have different parents, so both are converted to the page's
    // coordinates before they are joined.
    const auto first = getLocalArea (&a, a.getLocalBounds());
    const auto second = getLocalArea (&b, b.getLocalBounds());
    // A part without area is left out, so the other is outlined alone; if both are empty, the
    // result is empty too. Otherwise (10, 10, 20, 20) and (50, 10, 20, 20) join to (10, 10, 60,
    // 20).
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first.getUnion (second);
}
