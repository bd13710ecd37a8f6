/*
 * Assembles the main page and keeps it in step with the processor's parameters. The constructor
 * builds the children and runs the refresh functions once. Later, parameter changes reach
 * parameterMessage() through the table made from messageRows(), and editor notices reach
 * pageNotice(); both lead back to the same refresh functions. The band count goes through
 * bandCountFollower before the transient page sees it, while the waveform display reads the
 * parameter directly. resized() measures the captions, lets PercivoMainLayout compute the
 * rectangles and passes them on to the children.
 */
#include "PercivoMainPage.h"

#include "PercivoBandPage.h"
#include "PercivoLogo.h"
#include "PercivoMainLayout.h"
#include "PercivoProcessor.h"

#include <editor/mainpage/MainPageMessages.h>
#include <editor/mainpage/MakerMark.h>
#include <editor/pages/FilterbankMessageRows.h>
#include <editor/pages/MultibandPageMaths.h>
#include <gui/ComponentIds.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

namespace
{
using Messages = MainPageMessage;
using Channel = PercivoDisplayChannel;

// The page buttons and the view buttons are children of the same component, so the two pairs need
// different group numbers to switch independently.
constexpr int pageButtonGroup = 1;
constexpr int viewGroup = 10;

/** Four-character band names for the spread view's right axis. */
juce::String shortBandName (int band)
{
    // Band 0 gives "Bnd1" and band 9 gives "Bd10": dropping a letter makes room for the second
    // digit.
    const auto number = band + 1;
    return number < 10 ? "Bnd" + juce::String (number) : "Bd" + juce::String (number);
}

/** The stack view's ticks: every 2 dB from +12 to -12, the multiples of 6 longer and labelled. */
void fillStackAxis (YAxisLabelComponent& axis, float lo, float hi)
{
    for (int v = 12; v >= -12; v -= 2)
    {
        const auto major = v % 6 == 0;
        const auto text = ! major  ? juce::String()
                          : v > 0  ? "+" + juce::String (v)
                          : v == 0 ? juce::String ("0dB")
                                   : juce::String (v);
        // Ticks outside the range are pinned to its ends. The position is a fraction of the range:
        // from -12 to 12, the tick at 6 sits at 18 / 24 = 0.75.
        const auto value = juce::jlimit (lo, hi, static_cast<float> (v));
        axis.addLabel (major ? 5 : 3, text, (value - lo) / (hi - lo), v == 0 ? juce::String ("0") : juce::String());
    }
}

// The width holds for the given height only, so callers must pass the height that the layout will
// give the label.
int measured (OrvaneLabel& label, int height)
{
    return getLabelWidthForTextAtHeight (label, height);
}
} // namespace

// The base class receives the address of tour before tour is constructed, so it may keep the
// pointer but must not use it in its own constructor. messageRows() reads processor while the
// members are still being initialised, so processor has to be declared ahead of messages.
PercivoMainPage::PercivoMainPage (PercivoProcessor& p, const MainPageSetup& pageSetup)
    : OrvaneMainPage (pageSetup, &tour), processor (p), uiScale (p.uiScaleParameter), livePage (pageSetup.isLive()),
      header ({ MakerMark::wideSvg, MakerMark::wideSvgSize }, { PercivoLogo::svg, PercivoLogo::svgSize },
              PluginInfoComponent::tooltipFor ("Orvane Percivo", JucePlugin_VersionString), *p.activeParameter, *p.deltaParameter,
              pageSetup.timers, uiScale),
      mixKnob (*p.mixParameter, &pageSetup.timers, uiScale, true), meterTitle ({}, {}, uiScale), pagesTitle ({}, {}, uiScale),
      filterBankPageButton (*p.pageParameter, pageButtonGroup, 0, 2, &pageSetup.timers, uiScale),
      transientPageButton (*p.pageParameter, pageButtonGroup, 1, 2, &pageSetup.timers, uiScale),
      stackButton (*p.spreadMetersParameter, viewGroup, 0, 2, &pageSetup.timers),
      spreadButton (*p.spreadMetersParameter, viewGroup, 1, 2, &pageSetup.timers),
      stackLabel ("StackGRWaves", "Stack Waveforms", uiScale), spreadLabel ("SpreadGRWaves", "Spread Waveforms", uiScale),
      timeAxis (uiScale), leftValueAxis (0.25f, uiScale), rightValueAxis (0.25f, uiScale), filterBankPage (p, pageSetup.timers),
      transientPage (p, PercivoBandPage::description(), &pageSetup.timers, &displayLock, pageSetup.displayRenderer()),
      inputLevel (TickMeter::scaleOnLeft, *p.inputLevelParameter, pageSetup.timers, uiScale,
                  { {}, "INPUT", "Overall Input Gain" }),
      outputLevel (TickMeter::scaleOnRight, *p.outputLevelParameter, pageSetup.timers, uiScale,
                   { {}, "OUTPUT", "Overall Output Gain" }),
      transientWaveform (&pageSetup.timers, p.showMetersParameter, p.meterBrightnessParameter, uiScale), bandCountFollower (p),
      messages (p, *this, messageRows()), tour (*this, p, seenTutorialKey, pageSetup.role)
{
    header.addTo (*this);
    addAndMakeVisible (mixKnob);
    mixKnob.setTooltip ("Mix");
    mixKnob.numDecimals = 0;

    // One or two level bars per side: a bus with more than two channels shows its first two.
    const int inputChannels = p.getChannelCountOfBus (true, 0) >= 2 ? 2 : 1;
    const int outputChannels = p.getChannelCountOfBus (false, 0) >= 2 ? 2 : 1;
    for (int c = 0; c < inputChannels; ++c)
        inputLevel.addLevels (c, p.getDisplayChannel (Channel::inputPeak, c), p.getDisplayChannel (Channel::inputRms, c));
    for (int c = 0; c < outputChannels; ++c)
        outputLevel.addLevels (c, p.getDisplayChannel (Channel::outputPeak, c), p.getDisplayChannel (Channel::outputRms, c));
    inputLevel.addTo (*this);
    outputLevel.addTo (*this);

    // The renderer may be null, and the waveform is then set to draw without OpenGL.
    auto* renderer = pageSetup.displayRenderer();
    // Added hidden; updateWaveformDisplay() makes it visible once its sources and range are set.
    addChildComponent (transientWaveform);
    transientWaveform.setOpenGLMode (renderer != nullptr);
    transientWaveform.setRenderer (renderer);

    // The layout widens the time axis by this margin on both sides, so resized() reads it back
    // from here.
    timeAxis.margin = 5;
    timeAxis.addSecondLabels();
    timeAxis.updateTickPositions();
    addAndMakeVisible (timeAxis);
    rightValueAxis.labelsLeft = true;
    for (auto* axis : { &leftValueAxis, &rightValueAxis })
        addAndMakeVisible (*axis);

    const std::pair<ParameterRadioButton*, const char*> views[] = { { &stackButton, "Stack Gain Reduction Waveforms" },
                                                                    { &spreadButton, "Spread Gain Reduction Waveforms" } };
    for (const auto& [button, name] : views)
    {
        button->setName (name);
        button->setButtonText (name);
        addAndMakeVisible (*button);
    }
    stackButton.setTooltip ("Stack Gain Reduction Meters for each Waveforms");
    spreadButton.setTooltip ("Spread Gain Reduction Meters for each Waveforms");
    stackLabel.setTooltip ("Stack Gain Reduction Waveforms for each Band");
    spreadLabel.setTooltip ("Spread Gain Reduction Waveforms for each Band");
    for (auto* label : { &stackLabel, &spreadLabel })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        label->setBorderSize (juce::BorderSize<int> (2));
        addAndMakeVisible (*label);
    }

    meterTitle.setText ("TRANSIENT METER", juce::dontSendNotification);
    pagesTitle.setText ("PARAMETER PAGES", juce::dontSendNotification);
    for (auto* title : { &meterTitle, &pagesTitle })
    {
        title->setFont (title->getFont().withTypefaceStyle ("Bold"));
        title->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*title);
    }
    for (auto* rule : { &meterTitleLeft, &meterTitleRight, &pagesTitleLeft, &pagesTitleRight })
        addAndMakeVisible (*rule);

    filterBankPageButton.setName ("Filterbank Parameters");
    filterBankPageButton.setButtonText ("FILTER BANK");
    filterBankPageButton.setTooltip ("Parameters to tweak the filterbank");
    transientPageButton.setName ("Band Transient Parameters");
    transientPageButton.setButtonText ("TRANSIENT");
    transientPageButton.setTooltip ("Transient Parameters for The Individual Bands");
    addAndMakeVisible (filterBankPageButton);
    addAndMakeVisible (pageButtonDivider);
    addAndMakeVisible (transientPageButton);

    // Both sub-pages start hidden, and showParameterPage() reveals the one that the page parameter
    // selects.
    addChildComponent (filterBankPage);
    addChildComponent (transientPage);
    setComponentIds ({ { filterBankPageButton, "filterBankPageButton" },
                       { transientPageButton, "transientPageButton" },
                       { filterBankPage, "filterBankPage" },
                       { transientPage, "transientPage" },
                       { transientWaveform, "transientWaveform" } });
    // Only the live page respaces the bands for a count picked in its box: the previews
    // follow the count like any other change and never write parameters for it.
    if (livePage)
        transientPage.onBandCountChosen = [this] { bandCountFollower.markChosenByUser(); };

    // The axes overlap the display's shaded frame.
    timeAxis.toFront (false);
    leftValueAxis.toFront (false);
    rightValueAxis.toFront (false);

    // Brings the page to the current parameter values, since the message handlers only act on
    // later events. A restored state runs the same five functions again and also resets the peaks.
    updateBandLayout();
    updateWaveformDisplay();
    showParameterPage();
    showBypass();
    showMeters();

    // Comes last, when the components that the steps can point at exist and have their first
    // state.
    addTutorialSteps();
    tour.start();
}

PercivoMainPage::~PercivoMainPage() = default;

// Pairs each watched parameter with the message that parameterMessage() switches on. A new
// parameter needs a row here and a case there; without the case its message falls through to the
// default and does nothing.
std::vector<ParameterMessageTable::Row> PercivoMainPage::messageRows() const
{
    std::vector<ParameterMessageTable::Row> rows { { processor.spreadMetersParameter, Messages::meterSelectionChange },
                                                   { processor.pageParameter, Messages::parameterPageChange },
                                                   { processor.showMetersParameter, Messages::showMetersChange } };
    addFilterbankMessageRows (rows, processor, Messages::numFiltersChanged, Messages::filterBankChange);
    return rows;
}

int PercivoMainPage::bandCount() const
{
    // The choice index counts from 0, so index 7 means 8 bands.
    return processor.numFiltersParameter->getIndex() + 1;
}

void PercivoMainPage::updateBandLayout()
{
    // The follower decides whether the page has to change. The page then gets the follower's shown
    // count, the same source that the filterBankChange message uses.
    if (! bandCountFollower.update (bandCount()))
        return;
    transientPage.setNumBands (bandCountFollower.getShownBandCount());
}

// Rebuilds sources, range and axis labels from scratch, because colours, captions and positions
// all depend on the band count or the view. Sources and labels are cleared first, or repeated
// calls would pile them up.
void PercivoMainPage::updateWaveformDisplay()
{
    const auto n = bandCount();
    const auto spread = processor.spreadMetersParameter->getIndex() == 1;
    transientWaveform.clearSources();
    transientWaveform.setSpread (spread);

    // Many overlapping traces fade so that none hides the others.
    const auto alpha = std::min ((spread ? 13.0f : 7.0f) / static_cast<float> (n), 1.0f);
    // Stacked traces stay opaque up to 7 bands and spread ones up to 13. With 14 stacked bands
    // alpha is 7 / 14 = 0.5, which becomes 128.
    const auto alphaByte = alpha >= 1.0f ? juce::uint8 (255) : static_cast<juce::uint8> (juce::roundToInt (255.0f * alpha));
    // The trace colour belongs to this look-and-feel. Under another one the display gets no
    // sources, and lookAndFeelChanged() calls this function again when the look changes.
    if (dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel()) != nullptr)
    {
        const auto base = findColour (OrvaneLookAndFeel::trace3ColourId);
        for (int b = 0; b < n; ++b)
        {
            const auto x = static_cast<float> (b) / static_cast<float> (n);
            const auto colour = MultibandPageMaths::shadeForBand (base, x, 0.5f * x, 0.25f).withAlpha (alphaByte);
            // The low end is tested first, so a single band is labelled as the low one.
            const auto label =
                b == 0 ? juce::String ("Low Band") : (b == n - 1 ? juce::String ("High Band") : juce::String ("-"));
            transientWaveform.addLabelledSource (processor.getDisplayChannel (Channel::bandAppliedGain, b), colour, label, 0);
        }
    }

    leftValueAxis.clearLabels();
    rightValueAxis.clearLabels();
    if (spread)
    {
        transientWaveform.setRangeWithSkew (0.0f, 48.0f, 0.0f);
        for (int i = 0; i <= 48; ++i)
        {
            // A tick at each of the 49 positions, every sixth one longer. Only the middle one, 24
            // / 48 = 0.5, carries text.
            const auto plusMinus = juce::String (juce::CharPointer_UTF8 ("\xc2\xb1"));
            leftValueAxis.addLabel (i % 6 == 0 ? 5 : 3, i == 24 ? plusMinus + "1dB" : juce::String(),
                                    static_cast<float> (i) / 48.0f, i == 24 ? plusMinus + "1" : juce::String());
        }
        // From 13 bands on, only every second band is named, which keeps the labels apart: Bnd1,
        // Bnd3, Bnd5 and so on.
        const auto step = n < 13 ? 1 : 2;
        // Dividing by n + 1 leaves equal gaps at both ends: three bands sit at 0.25, 0.5 and 0.75.
        for (int b = 0; b < n; b += step)
            rightValueAxis.addLabel (3, shortBandName (b), static_cast<float> (b + 1) / static_cast<float> (n + 1),
                                     juce::String (b + 1));
    }
    else
    {
        // All bands share one range here, and both axes show the same scale.
        transientWaveform.setRangeWithSkew (-12.0f, 12.0f, 0.0f);
        fillStackAxis (leftValueAxis, -12.0f, 12.0f);
        fillStackAxis (rightValueAxis, -12.0f, 12.0f);
    }
    for (auto* axis : { &leftValueAxis, &rightValueAxis })
    {
        // Called directly because the axis keeps its size when only its labels change, so JUCE
        // would not call resized() by itself.
        axis->resized();
        axis->repaint();
        axis->setVisible (true);
    }
    transientWaveform.setVisible (true);
    timeAxis.setVisible (true);
}

void PercivoMainPage::showParameterPage()
{
    // The indices match the values given to the two page buttons: 0 for the filter bank, 1 for the
    // transient page. Any other index would hide both.
    const auto index = processor.pageParameter->getIndex();
    filterBankPage.setVisible (index == 0);
    transientPage.setVisible (index == 1);
}

void PercivoMainPage::showBypass()
{
    // The waveform and the Mix knob are repainted at once, so their look follows the switch.
    const auto active = processor.activeParameter->getValue() >= 0.5f;
    transientWaveform.setActive (active);
    transientWaveform.repaint();
    mixKnob.setActive (active);
    mixKnob.repaint();
}

void PercivoMainPage::showMeters()
{
    // The waveform reads "showmeters" itself; the per-band bars are told.
    transientPage.setBarsDrawn (processor.showMetersParameter->getValue() >= 0.5f);
}

void PercivoMainPage::resetMeterPeaks()
{
    inputLevel.resetPeaks();
    outputLevel.resetPeaks();
}

void PercivoMainPage::pageNotice (EditorNotice notice)
{
    switch (notice)
    {
    case EditorNotice::meterPeaksReset:
        resetMeterPeaks();
        break;
    case EditorNotice::activityChanged:
        showBypass();
        break;
    // A restore can change any of the parameters shown here, so everything is read again. The
    // peaks are cleared because they were measured under the previous settings.
    case EditorNotice::stateRestored:
        updateBandLayout();
        updateWaveformDisplay();
        showParameterPage();
        resetMeterPeaks();
        showBypass();
        showMeters();
        break;
    default:
        break;
    }
}

// Several parameters can share a refresh: a new band count and a change of view both rebuild the
// waveform display, but only the count touches the band layout.
void PercivoMainPage::parameterMessage (MainPageMessage message)
{
    switch (message)
    {
    case Messages::numFiltersChanged:
        updateBandLayout();
        updateWaveformDisplay();
        break;
    case Messages::filterBankChange:
        // Goes to the page without asking the follower for an update, so it also runs when the
        // count has stayed the same.
        transientPage.setNumBands (bandCountFollower.getShownBandCount());
        break;
    case Messages::parameterPageChange:
        showParameterPage();
        break;
    case Messages::meterSelectionChange:
        updateWaveformDisplay();
        break;
    case Messages::showMetersChange:
        showMeters();
        break;
    default:
        break;
    }
}

// The buttons and the waveform sources hold copies of the trace colour, so a new look has to be
// written into them again.
void PercivoMainPage::lookAndFeelChanged()
{
    const auto tick = findColour (OrvaneLookAndFeel::trace3ColourId);
    for (auto* button : { &stackButton, &spreadButton })
    {
        button->setColour (juce::ToggleButton::tickColourId, tick);
        button->setColour (juce::ToggleButton::textColourId, tick);
    }
    updateWaveformDisplay();
    OrvaneMainPage::lookAndFeelChanged();
}

// Runs on each size change. The text widths are measured anew because they depend on the UI scale.
void PercivoMainPage::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const PageLayout::Scaled k { s };
    PercivoMainLayout::Inputs in;
    in.width = getWidth();
    in.height = getHeight();
    in.scale = s;
    in.knobMargin = mixKnob.margin;
    // The heights here must stay equal to those PercivoMainLayout::compute() uses, 16.8 for the
    // titles and 13 for the view captions, or the measured widths would not fit the drawn text.
    in.meterTitleWidth = measured (meterTitle, k (16.8000011f));
    in.pagesTitleWidth = measured (pagesTitle, k (16.8000011f));
    in.stackTextWidth = measured (stackLabel, k (13));
    in.spreadTextWidth = measured (spreadLabel, k (13));
    // The layout takes one pair of overhangs for both value axes, so the left axis's margins stand
    // for the right one too.
    in.axisTopMargin = leftValueAxis.topMargin;
    in.axisBottomMargin = leftValueAxis.bottomMargin;
    in.timeAxisMargin = timeAxis.margin;
    const auto l = PercivoMainLayout::compute (in);

    // The product's logo takes the header's small-logo slot, where this layout puts it.
    auto headerBounds = l.header;
    headerBounds.makerLogo = l.productLogo;
    header.setBounds (headerBounds);
    mixKnob.setBounds (l.mixKnob);
    inputLevel.setBounds (l.input, l.leftRule);
    outputLevel.setBounds (l.output, l.rightRule);
    meterTitleLeft.setBounds (l.meterTitle.leftRule);
    meterTitle.setBounds (l.meterTitle.title);
    meterTitleRight.setBounds (l.meterTitle.rightRule);
    pagesTitleLeft.setBounds (l.pagesTitle.leftRule);
    pagesTitle.setBounds (l.pagesTitle.title);
    pagesTitleRight.setBounds (l.pagesTitle.rightRule);
    stackButton.setBounds (l.stackButton);
    stackLabel.setBounds (l.stackLabel);
    spreadButton.setBounds (l.spreadButton);
    spreadLabel.setBounds (l.spreadLabel);
    transientWaveform.setBounds (l.waveform);
    leftValueAxis.setBounds (l.leftAxis);
    rightValueAxis.setBounds (l.rightAxis);
    timeAxis.setBounds (l.timeAxis);
    filterBankPageButton.setBounds (l.filterBankButton);
    pageButtonDivider.setBounds (l.divider);
    transientPageButton.setBounds (l.transientButton);
    filterBankPage.setBounds (l.filterBankPage);
    transientPage.setBounds (l.transientPage);

    auto& manager = tour.manager;
    // A negative step means that no tutorial step is showing. Otherwise the step is laid out and
    // shown again, because the components it points at have just moved.
    if (manager.getCurrentStep() >= 0)
    {
        manager.updateLayout();
        manager.showStep (manager.getCurrentStep());
    }
}

// Returns the smallest rectangle, in this page's coordinates, that encloses the given components.
// Null pointers and components without an area are skipped; if nothing is left, the result is
// empty. Visibility is not checked, so a hidden component with bounds still counts.
juce::Rectangle<int> PercivoMainPage::areaOf (std::initializer_list<const juce::Component*> components) const
{
    juce::Rectangle<int> area;
    for (const auto* c : components)
    {
        if (c == nullptr)
            continue;
        // Converts from the component's own coordinates, so components nested deeper than direct
        // children work as well.
        const auto r = getLocalArea (c, c->getLocalBounds());
        if (r.isEmpty())
            continue;
        // The first usable rectangle is taken as it is and later ones extend it: x 10 to 30 and x
        // 40 to 50 give 10 to 50, gap included.
        area = area.isEmpty() ? r : area.getUnion (r);
    }
    return area;
}
