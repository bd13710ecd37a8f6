/*
 * Builds the limiter's main page and keeps it in step with the processor's parameters. Controls
 * are bound to their parameters on construction; for changes that affect the page as a whole,
 * messageRows() pairs parameters with messages, and parameterMessage() answers these with the
 * update methods that pageNotice() also uses after a state restore. Layout and visibility are
 * separate: resized() gives bounds to all sub-pages and both displays, shown or not, while
 * updateParameterPage() picks the one sub-page to show. The page also listens to the mouse events
 * of its nested children, so that a Shift gesture on a gain or drive control can set the output
 * level. The nested NavComponent places the gain lock switch in its strip.
 */
#include "AltivoMainPage.h"

#include "AltivoBandPages.h"
#include "AltivoIds.h"
#include "AltivoLogo.h"
#include "AltivoProcessor.h"
#include "AltivoWideLogo.h"
#include "AltivoClipperPage.h"
#include "MasterParameterPage.h"

#include <editor/mainpage/ControlText.h>
#include <editor/mainpage/MainPageMessages.h>
#include <editor/pages/FilterbankMessageRows.h>
#include <gui/ComponentIds.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

namespace
{
// The three sets of radio buttons are children of the same page, so their group numbers must stay
// different.
constexpr int subModuleGroup = 1;
constexpr int meterViewGroup = 2;
constexpr int spreadGroup = 10;

// Indexed like subModuleButtons, so entry i describes the sub-page that value i of the page
// parameter selects. The order must match the pages array in updateParameterPage().
const ControlText subModuleTexts[] = {
    { "Master Parameters", "MAIN PARAMETERS", "The main controls of the limiter" },
    { "Filterbank Parameters", "FILTER BANK", "Number and spacing of the frequency bands" },
    { "LIMITER and EQ Parameters", "LIMITER/EQ", "Gain of each band" },
    { "Band Transient Parameters", "TRANSIENT", "Transient emphasis of each band" },
    { "Clipper Parameters", "CLIPPER", "The final clipping stage" },
};

const ControlText matchLevelText { "Match Level", "MATCH LEVEL",
                                   "While processing is off, raises the dry signal to the processed level" };
const ControlText stackText { "Stack Gain Reduction Waveforms", "", "Draws the band traces on top of each other" };
const ControlText spreadText { "Spread Gain Reduction Waveforms", "", "Draws each band's trace in a row of its own" };
const ControlText gainLockText { "Gain Lock", "GAIN LOCK", "Keeps the gain settings as they are when a preset loads" };

// Entry i belongs to the button that stands for value i of the meter selection parameter.
const ControlText meterViewTexts[] = {
    { "Meter 1", "INPUT/OUTPUT", "Input and output levels over time" },
    { "Meter 2", "GAIN REDUCTION", "Gain reduction of each band over time (lower bands are darker)" },
    { "Meter 3", "FILTER BANK", "Input, output and gain reduction of each band" },
};

// Texts for one band meter switch and the caption beside it. switchName serves as both the name
// and the button text of the switch, captionName is handed to the caption as its name and caption
// as its text, and both controls show the same tooltip.
struct BandMeterText
{
    const char* switchName;
    const char* captionName;
    const char* caption;
    const char* tooltip;
};

// The order input, output, gain reduction is shared with bandMeterParameters in the constructor,
// the trace colours in lookAndFeelChanged() and the caption widths in the layout inputs. A
// reordering has to be made in all of them.
const BandMeterText bandMeterTexts[] = {
    { "Band Input Meters", "InputMeters", "Input Meters", "Shows the input level of each band" },
    { "Band Output Meters", "OutputMeters", "Output Meters", "Shows the output level of each band" },
    { "Band Gain Reduction Meters", "GRMeters", "Gain Reduction Meters", "Shows the gain reduction of each band" },
};

using Messages = MainPageMessage;
} // namespace

// The base class is constructed before the members, so the address of tour reaches it while the
// tour does not exist yet; it may be stored there but not used. messageRows() also runs inside the
// initialiser list, so it must not touch more than the processor reference. The body then creates
// the buttons that depend on an index, adds the children, connects the meters, and finally brings
// the page in line with the current parameter values.
AltivoMainPage::AltivoMainPage (AltivoProcessor& p, const MainPageSetup& pageSetup)
    : OrvaneMainPage (pageSetup, &tour), processor (p), uiScale (p.uiScaleParameter), navComponent (p, pageSetup.timers),
      header ({ AltivoWideLogo::svg, AltivoWideLogo::svgSize }, { AltivoLogo::svg, AltivoLogo::svgSize },
              PluginInfoComponent::tooltipFor ("Altivo", JucePlugin_VersionString), *p.activeParameter, *p.deltaParameter,
              pageSetup.timers, uiScale),
      matchLevelButton (*p.matchLevelParameter, &pageSetup.timers),
      matchLevelCaption (*p.matchLevelParameter, &pageSetup.timers, "MatchLevel", "Match Level", uiScale),
      stackChoice (*p.reductionSpreadParameter, spreadGroup, 0, 2, &pageSetup.timers),
      spreadChoice (*p.reductionSpreadParameter, spreadGroup, 1, 2, &pageSetup.timers),
      stackCaption ("StackGRWaves", "Stack Waveforms", uiScale), spreadCaption ("SpreadGRWaves", "Spread Waveforms", uiScale),
      subModuleTitle ("SubModules", "ALTIVO SUB-MODULES", uiScale), timeAxis (uiScale), historyAxisLeft (0.25f, uiScale),
      historyAxisRight (0.25f, uiScale), barAxisLeft (0.25f, uiScale), barAxisRight (0.25f, uiScale), frequencyRow (uiScale),
      masterPage (std::make_unique<MasterParameterPage> (p, &pageSetup.timers)), filterBankPage (p, pageSetup.timers),
      gainPage (p, AltivoBandPages::gainPage(), &pageSetup.timers, &pageLock, pageSetup.displayRenderer()),
      transientPage (p, AltivoBandPages::transientPage(), &pageSetup.timers, &pageLock, pageSetup.displayRenderer()),
      clipperPage (std::make_unique<AltivoClipperPage> (p, &pageSetup.timers, pageSetup.displayRenderer())),
      inputLevel (TickMeter::scaleOnLeft, *p.inputLevelParameter, pageSetup.timers, uiScale,
                  { "Input", "INPUT", "Gain before the limiter" }),
      outputLevel (TickMeter::scaleOnRight, *p.outputLevelParameter, pageSetup.timers, uiScale,
                   { "Output", "OUTPUT", "Gain after the limiter" },
                   { *p.outputCompensationParameter, *p.outputControlParameter,
                     "Takes back at the output the gain the limiter and clipper add" }),
      historyDisplay (&pageSetup.timers, p.showMetersParameter, p.meterBrightnessParameter, uiScale),
      barDisplay (&pageLock, &pageSetup.timers), messages (p, *this, messageRows()),
      tour (*this, p, seenTutorialKey, pageSetup.role)
{
    auto& timers = pageSetup.timers;
    // The index is the parameter value a button stands for: button 0 is the master page, button 4
    // the clipper page. The button count is passed along as the number of choices.
    for (size_t i = 0; i < subModuleButtons.size(); ++i)
        subModuleButtons[i] = std::make_unique<FilledRadioButton> (*p.pageParameter, subModuleGroup, static_cast<int> (i),
                                                                   static_cast<int> (subModuleButtons.size()), &timers, uiScale);
    for (size_t i = 0; i < meterButtons.size(); ++i)
        meterButtons[i] = std::make_unique<FilledRadioButton> (*p.meterSelectParameter, meterViewGroup, static_cast<int> (i),
                                                               static_cast<int> (meterButtons.size()), &timers, uiScale);
    OrvaneParameterBool* bandMeterParameters[] = { p.inputBandMeterParameter, p.outputBandMeterParameter,
                                                   p.reductionBandMeterParameter };
    // Switch and caption are bound to the same parameter, so both reflect one state.
    for (size_t i = 0; i < 3; ++i)
    {
        bandMeterSwitches[i] = std::make_unique<ParameterToggleButton> (*bandMeterParameters[i], &timers);
        bandMeterCaptions[i] = std::make_unique<OrvaneLabelButton> (
            *bandMeterParameters[i], &timers, bandMeterTexts[i].captionName, bandMeterTexts[i].caption, uiScale);
    }

    header.addTo (*this);
    addAndMakeVisible (matchLevelButton);
    matchLevelText.applyTo (matchLevelButton);
    addAndMakeVisible (matchLevelCaption);
    matchLevelCaption.getFaceLabel().setJustificationType (juce::Justification (17));
    matchLevelCaption.getFaceLabel().setBorderSize (juce::BorderSize<int> (2));

    for (size_t i = 0; i < subModuleButtons.size(); ++i)
    {
        addAndMakeVisible (*subModuleButtons[i]);
        subModuleTexts[i].applyTo (*subModuleButtons[i]);
    }
    addAndMakeVisible (separator);
    for (auto& arrow : arrows)
        addAndMakeVisible (arrow);
    for (size_t i = 0; i < meterButtons.size(); ++i)
    {
        addAndMakeVisible (*meterButtons[i]);
        meterViewTexts[i].applyTo (*meterButtons[i]);
    }
    for (size_t i = 0; i < 3; ++i)
    {
        addAndMakeVisible (*bandMeterSwitches[i]);
        bandMeterSwitches[i]->setName (bandMeterTexts[i].switchName);
        bandMeterSwitches[i]->setButtonText (bandMeterTexts[i].switchName);
        bandMeterSwitches[i]->setTooltip (bandMeterTexts[i].tooltip);
        addAndMakeVisible (*bandMeterCaptions[i]);
        bandMeterCaptions[i]->setTooltip (bandMeterTexts[i].tooltip);
        bandMeterCaptions[i]->getFaceLabel().setJustificationType (juce::Justification::centredLeft);
        bandMeterCaptions[i]->getFaceLabel().setBorderSize (juce::BorderSize<int> (2));
    }
    addAndMakeVisible (stackChoice);
    stackText.applyTo (stackChoice);
    addAndMakeVisible (stackCaption);
    // These two captions are not bound to a parameter. They repeat the tooltip of their choice
    // button, so that hovering over the text explains the choice too.
    stackCaption.setTooltip (stackText.tooltip);
    addAndMakeVisible (spreadChoice);
    spreadText.applyTo (spreadChoice);
    addAndMakeVisible (spreadCaption);
    spreadCaption.setTooltip (spreadText.tooltip);
    for (auto* caption : { &stackCaption, &spreadCaption })
    {
        caption->setJustificationType (juce::Justification::centredLeft);
        caption->setBorderSize (juce::BorderSize<int> (2));
    }
    updateMeterView();

    addAndMakeVisible (subModuleTitle);
    subModuleTitle.setFont (subModuleTitle.getFont().withTypefaceStyle ("Bold"));
    subModuleTitle.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleRuleLeft);
    addAndMakeVisible (titleRuleRight);

    // measure() passes this margin to the layout as the axis overhang. The 5 pixels therefore
    // widen the time axis on both sides and also lengthen the value axes at top and bottom.
    timeAxis.margin = 5;
    timeAxis.addSecondLabels();
    addAndMakeVisible (timeAxis);
    // addChildComponent() leaves the visible flag as it is, whereas addAndMakeVisible() would turn
    // on the axes of both views at once, and these share the same rectangles.
    for (auto* axis : { &historyAxisLeft, &historyAxisRight, &barAxisLeft, &barAxisRight })
        addChildComponent (axis);
    historyAxisRight.labelsLeft = true;
    barAxisRight.labelsLeft = true;
    addChildComponent (frequencyRow);
    displayRule.colourMix = 0.5f;
    addAndMakeVisible (displayRule);

    // All five are added without being shown, since four of them occupy the same rectangle and the
    // fifth overlaps it. updateParameterPage() makes the chosen one visible further down.
    for (auto* page : std::initializer_list<juce::Component*> { masterPage.get(), &filterBankPage, &gainPage, &transientPage,
                                                                clipperPage.get() })
        addChildComponent (page);

    using Channel = AltivoDisplayChannel;
    inputLevel.addLevels (0, p.getDisplayChannel (Channel::inputPeak, 0), p.getDisplayChannel (Channel::inputRms, 0));
    // The second channel is connected only when the processor has one, so a mono input gets a
    // single pair of peak and RMS levels.
    if (p.getTotalNumInputChannels() >= 2)
        inputLevel.addLevels (1, p.getDisplayChannel (Channel::inputPeak, 1), p.getDisplayChannel (Channel::inputRms, 1));
    // On the output meter the levels start at index 1, one above their channel number, whereas the
    // input meter starts at 0. Channel 0 goes to index 1 and channel 1 to index 2.
    outputLevel.addReduction (p.getDisplayChannel (Channel::gainReduction));
    outputLevel.addLevels (1, p.getDisplayChannel (Channel::outputPeak, 0), p.getDisplayChannel (Channel::outputRms, 0));
    if (p.getTotalNumOutputChannels() >= 2)
        outputLevel.addLevels (2, p.getDisplayChannel (Channel::outputPeak, 1), p.getDisplayChannel (Channel::outputRms, 1));
    inputLevel.addTo (*this);
    outputLevel.addTo (*this);

    addChildComponent (historyDisplay);
    addChildComponent (barDisplay);
    // The renderer can be null. Both displays are then told that OpenGL mode is off, and the mode
    // is set before the renderer is handed over.
    auto* renderer = pageSetup.displayRenderer();
    historyDisplay.setOpenGLMode (renderer != nullptr);
    barDisplay.setOpenGLMode (renderer != nullptr);
    historyDisplay.setRenderer (renderer);
    barDisplay.setRenderer (renderer);

    // The axes and the frequency row overlap the displays' shaded frames.
    timeAxis.toFront (false);
    // This has to follow the adding of the displays, because a child added later is placed above
    // the earlier ones. The false argument keeps the axes from taking the keyboard focus.
    for (auto* axis : { &historyAxisLeft, &historyAxisRight, &barAxisLeft, &barAxisRight })
        axis->toFront (false);
    frequencyRow.toFront (false);

    setComponentIds ({ { matchLevelButton, "matchLevel" },
                       { stackChoice, "stack" },
                       { spreadChoice, "spread" },
                       { timeAxis, "timeAxis" },
                       { historyAxisLeft, "historyAxisLeft" },
                       { historyAxisRight, "historyAxisRight" },
                       { barAxisLeft, "barAxisLeft" },
                       { barAxisRight, "barAxisRight" },
                       { frequencyRow, "frequencyRow" },
                       { *masterPage, "masterPage" },
                       { filterBankPage, "filterBankPage" },
                       { gainPage, "gainPage" },
                       { transientPage, "transientPage" },
                       { *clipperPage, "clipperPage" },
                       { historyDisplay, "historyDisplay" },
                       { barDisplay, "barDisplay" } });
    // The numbers in the ids start at 0 and follow the page parameter, so "subModule0" is MAIN
    // PARAMETERS and "subModule1" is FILTER BANK.
    for (size_t i = 0; i < subModuleButtons.size(); ++i)
        subModuleButtons[i]->setComponentID ("subModule" + juce::String (i));
    for (size_t i = 0; i < meterButtons.size(); ++i)
        meterButtons[i]->setComponentID ("meterView" + juce::String (i));
    for (size_t i = 0; i < bandMeterSwitches.size(); ++i)
        bandMeterSwitches[i]->setComponentID ("bandMeterSwitch" + juce::String (i));

    // Messages report changes, so the state at opening has to be read once here.
    updateBandCount();
    updateParameterPage();

    // The true argument includes all nested children, which is how presses and drags on knobs deep
    // inside the sub-pages reach mouseDown(), mouseDrag() and mouseUp(). Without it
    // compensateOutputLevel() would not see them.
    addMouseListener (this, true);
    updateShowMeters();

    // The steps have to be in place before the tour starts.
    addTutorialSteps();
    tour.start();
}

AltivoMainPage::~AltivoMainPage()
{
    removeMouseListener (this);
}

// Two parameters share meterSelectionChange: the selected view and the stack or spread choice both
// end in updateMeterView(). The rows for the filter bank's own parameters are appended by the
// helper, with one message for the number of bands and another for other changes to the bank.
// Called during construction, so it may read nothing but processor.
std::vector<ParameterMessageTable::Row> AltivoMainPage::messageRows() const
{
    std::vector<ParameterMessageTable::Row> rows { { processor.meterSelectParameter, Messages::meterSelectionChange },
                                                   { processor.reductionSpreadParameter, Messages::meterSelectionChange },
                                                   { processor.pageParameter, Messages::parameterPageChange },
                                                   { processor.showMetersParameter, Messages::showMetersChange } };
    addFilterbankMessageRows (rows, processor, Messages::numFiltersChanged, Messages::filterBankChange);
    return rows;
}

//==============================================================================
void AltivoMainPage::pageNotice (EditorNotice notice)
{
    const auto active = processor.activeParameter->isOn();
    switch (notice)
    {
    // A restored state can change any parameter at once, so this case runs all the refreshes that
    // the separate messages would ask for. It also sets the displays' activity and repaints them,
    // since the new values may leave their bounds and visibility unchanged.
    case EditorNotice::stateRestored:
        updateBandCount();
        updateMeterView();
        updateParameterPage();
        barDisplay.setActive (active);
        historyDisplay.setActive (active);
        barDisplay.repaint();
        historyDisplay.repaint();
        updateShowMeters();
        break;
    case EditorNotice::meterPeaksReset:
        inputLevel.resetPeaks();
        outputLevel.resetPeaks();
        break;
    case EditorNotice::activityChanged:
        barDisplay.setActive (active);
        historyDisplay.setActive (active);
        break;
    default:
        break;
    }
}

void AltivoMainPage::parameterMessage (MainPageMessage message)
{
    switch (message)
    {
    case Messages::numFiltersChanged:
        updateBandCount();
        updateMeterView();
        break;
    // The number of bands is the same here, but updateBandCount() also reads the centre
    // frequencies again, which the frequency row needs.
    case Messages::filterBankChange:
        updateBandCount();
        break;
    case Messages::parameterPageChange:
        updateParameterPage();
        break;
    case Messages::meterSelectionChange:
        updateMeterView();
        break;
    case Messages::showMetersChange:
        updateShowMeters();
        break;
    default:
        break;
    }
}

void AltivoMainPage::updateShowMeters()
{
    // The history display reads "showmeters" itself; the bar views are told.
    const auto shown = processor.showMetersParameter->isOn();
    // Three receivers have to be told: the bar display and the two band pages. A further view with
    // bars must be added here, or it would keep its bars when the meters are switched off.
    barDisplay.setBarsDrawn (shown);
    for (auto* page : { &gainPage, &transientPage })
        page->setBarsDrawn (shown);
    historyDisplay.repaint();
}

//==============================================================================
int AltivoMainPage::currentBandCount() const
{
    // The parameter's index starts at 0, so index 5 means 6 bands.
    return processor.numFiltersParameter->getIndex() + 1;
}

// Passes the band count and the centre frequencies on to the views that show bands. The loop limit
// keeps reads and writes within maxBands even if the index is out of range. In that case the band
// pages and the frequency row keep what they had, and only the master page is given the new
// number.
void AltivoMainPage::updateBandCount()
{
    const auto index = processor.numFiltersParameter->getIndex();
    const auto n = index + 1;
    std::array<float, FilterbankAudioProcessor::maxBands> centres {};
    for (size_t b = 0; b < static_cast<size_t> (juce::jlimit (0, FilterbankAudioProcessor::maxBands, n)); ++b)
        centres[b] = processor.centreParameters[b]->getPlainValue();

    masterPage->updateBandCount (n);
    if (juce::isPositiveAndBelow (index, FilterbankAudioProcessor::maxBands))
        for (auto* page : { &gainPage, &transientPage })
        {
            // A new band count does not change the page's bounds, so JUCE would not call resized()
            // by itself. The direct call lays the page out for the new number of bands, and must
            // come after setNumBands().
            page->setNumBands (n);
            page->resized();
        }
    // The array lives only until this method returns, so the row must have taken what it needs by
    // then. Entries from n upwards are still 0, and n tells the row where to stop.
    if (juce::isPositiveAndBelow (index, FilterbankAudioProcessor::maxBands))
        frequencyRow.setFrequencies (centres.data(), n);
}

// Hides every sub-page first and then shows the chosen one, so two are never left visible
// together. An index outside the array shows none. The array's order is the meaning of the page
// parameter's values and must match subModuleTexts and the selector buttons.
void AltivoMainPage::updateParameterPage()
{
    juce::Component* pages[] = { masterPage.get(), &filterBankPage, &gainPage, &transientPage, clipperPage.get() };
    for (auto* page : pages)
        page->setVisible (false);
    const auto chosen = processor.pageParameter->getIndex();
    if (juce::isPositiveAndBelow (chosen, static_cast<int> (std::size (pages))))
        pages[chosen]->setVisible (true);
}

//==============================================================================
void AltivoMainPage::mouseDown (const juce::MouseEvent& e)
{
    compensateOutputLevel (e.mods, e.eventComponent);
}

// JUCE calls a component's own handler before its listeners, so a control has already dealt with
// the movement when this runs. The output level follows throughout the drag, and pressing or
// releasing Shift midway takes effect at the next event.
void AltivoMainPage::mouseDrag (const juce::MouseEvent& e)
{
    compensateOutputLevel (e.mods, e.eventComponent);
}

void AltivoMainPage::mouseUp (const juce::MouseEvent& e)
{
    compensateOutputLevel (e.mods, e.eventComponent);
}

// Sets the output level to the negative sum of limiter gain and clipper drive, whichever of the
// two is being moved. Events without Shift, or from any other component, leave the output level
// alone. The value is set outright, so an output level chosen earlier is overwritten.
void AltivoMainPage::compensateOutputLevel (const juce::ModifierKeys& modifiers, juce::Component* eventComponent)
{
    if (! modifiers.isShiftDown() || eventComponent == nullptr)
        return;
    // The gain page's first macro is the limiter gain again.
    if (! (masterPage->isGainOrDriveControl (eventComponent) || gainPage.isFirstMacroControl (eventComponent)
           || clipperPage->isDriveControl (eventComponent)))
        return;
    // A stage that is switched off counts as 0. Gain 6 and drive 2.5 give an output level of -8.5;
    // with the gain switched off the result is -2.5.
    const auto gain = processor.gainActiveParameter->isOn() ? processor.gainParameter->getPlainValue() : 0.0f;
    const auto drive = processor.clipperDriveActiveParameter->isOn() ? processor.clipperDriveParameter->getPlainValue() : 0.0f;
    processor.outputLevelParameter->setPlainValueNotifyingHost (-(gain + drive));
}

//==============================================================================
void AltivoMainPage::lookAndFeelChanged()
{
    // A colour set on a component takes precedence over its look and feel, so the switches would
    // keep the old scheme's colours unless they are set again at each change. Stack and spread use
    // the gain reduction switch's colour, as they arrange those same traces.
    const std::pair<juce::Component*, int> switchColours[] = {
        { bandMeterSwitches[0].get(), OrvaneLookAndFeel::trace1ColourId },
        { bandMeterSwitches[1].get(), OrvaneLookAndFeel::trace2ColourId },
        { bandMeterSwitches[2].get(), OrvaneLookAndFeel::trace3ColourId },
        { &stackChoice, OrvaneLookAndFeel::trace3ColourId },
        { &spreadChoice, OrvaneLookAndFeel::trace3ColourId },
    };
    for (const auto& [component, id] : switchColours)
    {
        const auto colour = findColour (id);
        component->setColour (juce::ToggleButton::tickColourId, colour);
        component->setColour (juce::ToggleButton::tickDisabledColourId, colour);
    }
    updateMeterView();
    OrvaneMainPage::lookAndFeelChanged();
}

// Collects what the layout cannot work out itself. The heights 19, 13 and 16.8 must equal the row
// heights in AltivoMainLayout::compute(), and are truncated the same way: at scale 1.5 they become
// 28, 19 and 25 pixels. A height changed in one place only would give captions widths that do not
// fit their text.
AltivoMainLayout::Inputs AltivoMainPage::measure()
{
    AltivoMainLayout::Inputs in;
    in.width = getWidth();
    in.height = getHeight();
    in.scale = WidgetDrawing::scaleOf (uiScale);
    in.knobMargin = inputLevel.getKnobMargin();
    const auto k = [&in] (float length) { return static_cast<int> (length * in.scale); };
    const auto measured = [] (juce::Label& label, int height) { return getLabelWidthForTextAtHeight (label, height); };
    in.matchLevelTextWidth = measured (matchLevelCaption.getFaceLabel(), k (19));
    for (size_t i = 0; i < 3; ++i)
        in.bandMeterTextWidths[i] = measured (bandMeterCaptions[i]->getFaceLabel(), k (13));
    in.stackSpreadTextWidths = { measured (stackCaption, k (13)), measured (spreadCaption, k (13)) };
    in.titleTextWidth = measured (subModuleTitle, k (16.8f));
    in.axisOverhang = timeAxis.margin;
    return in;
}

// Measures, computes and then only hands out rectangles; positions are decided in
// AltivoMainLayout. Hidden children get their bounds as well, so changing the view or the sub-page
// needs no new layout.
void AltivoMainPage::resized()
{
    const auto l = AltivoMainLayout::compute (measure());
    header.setBounds (l.header);
    matchLevelButton.setBounds (l.matchLevelSwitch);
    matchLevelCaption.setBounds (l.matchLevelCaption);
    inputLevel.setBounds (l.inputColumn, l.leftColumnRule);
    outputLevel.setBounds (l.outputColumn, l.rightColumnRule);

    for (size_t i = 0; i < 3; ++i)
    {
        meterButtons[i]->setBounds (l.meterButtons[i]);
        bandMeterSwitches[i]->setBounds (l.bandMeterSwitches[i]);
        bandMeterCaptions[i]->setBounds (l.bandMeterCaptions[i]);
    }
    historyDisplay.setBounds (l.displays);
    barDisplay.setBounds (l.displays);
    stackChoice.setBounds (l.stackSpreadChoices[0]);
    stackCaption.setBounds (l.stackSpreadCaptions[0]);
    spreadChoice.setBounds (l.stackSpreadChoices[1]);
    spreadCaption.setBounds (l.stackSpreadCaptions[1]);
    historyAxisLeft.setBounds (l.historyAxisLeft);
    historyAxisRight.setBounds (l.historyAxisRight);
    barAxisLeft.setBounds (l.barAxisLeft);
    barAxisRight.setBounds (l.barAxisRight);
    timeAxis.setBounds (l.timeAxis);
    frequencyRow.setBounds (l.frequencyRow);
    displayRule.setBounds (l.displayRule);

    subModuleButtons[0]->setBounds (l.mainParametersButton);
    separator.setBounds (l.separator);
    subModuleTitle.setBounds (l.title);
    titleRuleLeft.setBounds (l.titleRuleLeft);
    titleRuleRight.setBounds (l.titleRuleRight);
    // The layout keeps MAIN PARAMETERS apart, so its array starts at FILTER BANK and is one behind
    // the page's: its entry 0 belongs to button 1, its entry 3 to button 4.
    for (size_t i = 0; i < 4; ++i)
        subModuleButtons[i + 1]->setBounds (l.subModuleButtons[i]);
    for (size_t i = 0; i < 3; ++i)
        arrows[i].setBounds (l.arrows[i]);

    // The master page marks the spans of three selector buttons above it.
    masterPage->setSelectorEdges (l.selectorEdges);
    // The edges are handed over first, so they are up to date if setBounds() makes the master page
    // lay itself out. They are x positions in this page's coordinates, not relative to the master
    // page's left edge.
    masterPage->setBounds (l.subPage);
    gainPage.setBounds (l.subPage);
    transientPage.setBounds (l.subPage);
    clipperPage->setBounds (l.subPage);
    filterBankPage.setBounds (l.filterBankPage);

    // A running tour follows the layout: the dimming covers the page again and the
    // bubble points at where its target is now.
    if (auto& tutorial = tour.manager; tutorial.getCurrentStep() >= 0)
    {
        tutorial.updateLayout();
        tutorial.showStep (tutorial.getCurrentStep());
    }
}

//==============================================================================
AltivoMainPage::NavComponent::NavComponent (AltivoProcessor& p, ManagedTimerSource& timers)
    : gainLockButton (*p.gainLockParameter, &timers, p.uiScaleParameter), uiScale (p.uiScaleParameter)
{
    gainLockText.applyTo (gainLockButton);
    gainLockButton.setComponentID ("gainLock");
    addAndMakeVisible (gainLockButton);
}

// Returns units at scale 1, whereas textWidth() is in pixels. Rounding up keeps the text from
// being cut once the width is scaled again: 95 pixels at scale 1.5 give 64 units, which make 96
// pixels, while 63 would make only 94. The minimum of 60 is the switch's normal width in
// gainLockBounds().
int AltivoMainPage::NavComponent::getPreferredWidth()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    return std::max (60, static_cast<int> (std::ceil (static_cast<float> (textWidth()) / s)));
}

int AltivoMainPage::NavComponent::textWidth()
{
    // The text keeps a little air inside the corner brackets.
    const auto s = WidgetDrawing::scaleOf (uiScale);
    // The result is in pixels: a text of 86 at scale 1.5 gives 86 + 9 = 95.
    return gainLockButton.getNaturalTextWidth() + static_cast<int> (6.0f * s);
}

void AltivoMainPage::NavComponent::resized()
{
    // Passing the text width lets the switch grow beyond 60 units. If the strip is narrower than
    // that, the bounds reach past both of its sides.
    gainLockButton.setBounds (
        AltivoMainLayout::gainLockBounds (getWidth(), getHeight(), WidgetDrawing::scaleOf (uiScale), textWidth()));
}
