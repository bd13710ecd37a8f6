/*
 * Builds the filter-bank page's controls and keeps them in step with the processor, which owns the
 * band count, the centres and the solos. Clicks write to the processor; managedTimerCallback then
 * notices a changed count or moved centres and updates the layout, the Mel reference and the
 * button lights. comboBoxChanged leaves a flag that setNumFilters consumes, which separates a
 * count picked in the box from one that came from elsewhere. Mouse events of the children reach
 * the page too, and hover turns them into one highlighted band for the display and the columns.
 */
#include "FilterbankParameterPage.h"

#include "ExclusiveSolo.h"

#include <core/processor/FilterbankAudioProcessor.h>
#include <gui/WidgetDrawing.h>
#include <gui/OrvaneFonts.h>
#include <gui/ComponentIds.h>
#include <gui/BandColumns.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>

namespace
{
const juce::String countTooltip ("Number of Filters (using fewer filters reduces processing)");
}

FilterbankParameterPage::FilterbankParameterPage (FilterbankAudioProcessor& p, ManagedTimerSource& timers)
    : ManagedTimer (&timers), titleLabel ({}, {}, p.uiScaleParameter), numFiltersBox (*p.numFiltersParameter, &timers),
      melButton ("MEL", p.uiScaleParameter), customButton ("CUSTOM", p.uiScaleParameter), display (p, timers),
      unitLabel ("Hz", "Hz", p.uiScaleParameter), processor (p)
{
    // The index is one less than the band count, so it is also the index of the last band's
    // centre: index 3 means four bands and a range from centre 0 to centre 3. One band gives no
    // range, so the defaults of 0 and 20000 Hz stay.
    const auto k = p.numFiltersParameter->getIndex();
    if (k >= 1)
    {
        rangeLowHz = p.centreParameters[0]->getPlainValue();
        rangeHighHz = p.centreParameters[static_cast<size_t> (juce::jmin (k, maxBands - 1))]->getPlainValue();
    }

    addAndMakeVisible (numFiltersBox);
    numFiltersBox.setLookAndFeel (&valueLookAndFeel);
    numFiltersBox.addListener (this);
    numFiltersBox.setTooltip (countTooltip);

    melButton.setName ("Mel Spaced Filter Bank");
    melButton.setTooltip ("Sets Filters using a Mel Spacing");
    customButton.setName ("Custom Spaced Filter Bank");
    customButton.setTooltip ("Sets Filters using a Custom Spacing");
    for (auto* button : { &melButton, &customButton })
    {
        addAndMakeVisible (*button);
        // A click must not flip the light: MEL and CUSTOM show the spacing the poll has found, and
        // the poll sets them through setSelected.
        button->setClickingTogglesState (false);
        button->addListener (this);
    }

    // All 26 columns are made once, whatever the band count; later changes enable, show and place
    // them. Names and tooltips count from 1 but component IDs from 0: i = 4 gives "Solo 5" and
    // "soloButton4".
    for (int i = 0; i < maxBands; ++i)
    {
        const auto n = juce::String (i + 1);
        auto& solo = soloButtons[static_cast<size_t> (i)];
        solo = std::make_unique<FilledToggleButton> (*p.soloParameters[static_cast<size_t> (i)], &timers, p.uiScaleParameter);
        addAndMakeVisible (*solo);
        solo->setName ("Solo " + n);
        solo->setComponentID ("soloButton" + juce::String (i));
        solo->setButtonText ("S");
        solo->font = OrvaneFonts::getTextRegular().withHeight (12.0f);
        solo->setTooltip ("Solo for Band " + n + " (shift+click for multiple)");
        solo->addListener (this);

        auto& insert = insertButtons[static_cast<size_t> (i)];
        insert = std::make_unique<FilledButton> ("+", p.uiScaleParameter);
        addAndMakeVisible (*insert);
        insert->setName ("Insert Filter After Filter " + n);
        insert->setComponentID ("insertButton" + juce::String (i));
        insert->setTooltip ("Insert Filter After Filter " + n);
        insert->addListener (this);

        auto& remove = removeButtons[static_cast<size_t> (i)];
        remove = std::make_unique<FilledButton> ("-", p.uiScaleParameter);
        addChildComponent (*remove);
        remove->setName ("Remove Filter " + n);
        remove->setComponentID ("removeButton" + juce::String (i));
        remove->setTooltip ("Remove Filter " + n);
        remove->addListener (this);
    }

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("AUDITORY FILTER BANK", juce::dontSendNotification);
    titleLabel.setEditable (false);
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setFont (titleLabel.getFont().withTypefaceStyle ("Bold"));
    titleLabel.setTooltip (countTooltip);

    addAndMakeVisible (display);
    addAndMakeVisible (unitLabel);
    setComponentIds ({ { numFiltersBox, "numFiltersBox" },
                       { melButton, "melButton" },
                       { customButton, "customButton" },
                       { titleLabel, "titleLabel" },
                       { display, "display" } });

    // One band until the first poll: nothing to remove, room to insert.
    for (int i = 0; i < maxBands; ++i)
    {
        insertButtons[static_cast<size_t> (i)]->setEnabled (true);
        removeButtons[static_cast<size_t> (i)]->setEnabled (false);
    }

    updateMelReference();
    setHighlightedBand (-1);
    // The second argument asks for the events of nested children as well. Without it, moves and
    // presses over the buttons and the display would not reach the page's mouse handlers.
    addMouseListener (this, true);
}

FilterbankParameterPage::~FilterbankParameterPage()
{
    removeMouseListener (this);
    melButton.removeListener (this);
    customButton.removeListener (this);
    for (int i = 0; i < maxBands; ++i)
    {
        insertButtons[static_cast<size_t> (i)]->removeListener (this);
        removeButtons[static_cast<size_t> (i)]->removeListener (this);
        soloButtons[static_cast<size_t> (i)]->removeListener (this);
    }
    numFiltersBox.removeListener (this);
    // valueLookAndFeel is declared after the box and is therefore destroyed before it, so the box
    // has to let go of it here.
    numFiltersBox.setLookAndFeel (nullptr);
}

float FilterbankParameterPage::uiScale() const noexcept
{
    return WidgetDrawing::scaleOf (processor.uiScaleParameter);
}

// Returns a copy, so the values outlast a later change of the parameters. The count is not checked
// here: it must not exceed the number of centre parameters.
std::vector<float> FilterbankParameterPage::currentCentres (int count) const
{
    std::vector<float> centres;
    for (int i = 0; i < count; ++i)
        centres.push_back (processor.centreParameters[static_cast<size_t> (i)]->getPlainValue());
    return centres;
}

void FilterbankParameterPage::resized()
{
    // The title gets its height first, because the layout needs the text's width at the header's
    // height; its final bounds follow from that width.
    titleLabel.setBounds (0, 0, 0, static_cast<int> (15.0f * uiScale()));
    const auto l = FilterbankPageMaths::layout (getWidth(), getHeight(), uiScale(), numBands, getLabelTextWidth (titleLabel));
    titleLabel.setBounds (l.title);
    numFiltersBox.setBounds (l.countBox);
    melButton.setBounds (l.melButton);
    customButton.setBounds (l.customButton);
    for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
    {
        soloButtons[i]->setBounds (l.solo[i]);
        removeButtons[i]->setBounds (l.remove[i]);
        insertButtons[i]->setBounds (l.insert[i]);
    }
    display.setBounds (l.display);
    unitLabel.setBounds (l.unitLabel);
}

void FilterbankParameterPage::managedTimerCallback()
{
    // The count is adopted before the centres are compared, so centres that setNumFilters moves
    // are picked up in this same tick, with numBands already up to date.
    const auto n = processor.numFiltersParameter->getIndex() + 1;
    if (n != numBands)
        setNumFilters (n);

    // Starting from spacingKnown makes the first poll run to the end even if the centres happen to
    // equal the zeroed cache. Afterwards exact equality is enough, since the cache holds plain
    // copies of the same values.
    bool same = spacingKnown;
    for (size_t i = 0; i < static_cast<size_t> (maxBands) && same; ++i)
        same = processor.centreParameters[i]->getPlainValue() == cachedCentres[i];
    if (same)
        return;

    for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
        cachedCentres[i] = processor.centreParameters[i]->getPlainValue();
    // With one band the range stays where it was, so MEL keeps the band at its midpoint.
    if (numBands != 1)
    {
        rangeLowHz = cachedCentres[0];
        rangeHighHz = cachedCentres[static_cast<size_t> (numBands - 1)];
    }
    // The range has to be updated first: the reference is spaced between its ends, and the test
    // below compares the centres with that reference.
    updateMelReference();

    const auto mel = FilterbankPageMaths::isMelSpaced (melReference, cachedCentres, numBands);
    // Dragging a centre gets here on many ticks, but the buttons need touching only when the
    // verdict changes or is reached for the first time.
    if (spacingKnown && mel == isMelSpaced)
        return;
    isMelSpaced = mel;
    spacingKnown = true;
    melButton.setSelected (mel);
    customButton.setSelected (! mel);
    repaint();
}

void FilterbankParameterPage::updateMelReference()
{
    // The old reference goes in as the previous set, so the entries from numBands on keep their
    // values.
    melReference = FilterbankPageMaths::melReference (numBands, rangeLowHz, rangeHighHz, melReference);
}

void FilterbankParameterPage::setNumFilters (int n)
{
    if (n < 1 || n > maxBands || n == numBands)
        return;
    // The old count is needed below to read the centres as they were, while resized() at the end
    // relies on numBands already being the new one.
    const auto oldCount = numBands;
    numBands = n;

    if (countChangedByUser)
    {
        // The order matters: the old centres must be copied before the new spacing overwrites
        // them, since the remapping needs both sets to carry band values from the old positions to
        // the new ones.
        auto oldCentres = currentCentres (oldCount);
        processor.setMelSpacedFrequencies (n, isMelSpaced, rangeLowHz, rangeHighHz);
        auto newCentres = currentCentres (n);
        processor.remapBandParameters (oldCentres, newCentres);
        // A single band has no geometric set: the custom store keeps what it had.
        FilterbankPageMaths::writeGeometricSpacing (n, processor.customCentres);
        // The flag covers one change. Left set, it would make a later count change from outside
        // the combo box respace the bands too.
        countChangedByUser = false;
    }

    // At 26 bands nothing can be inserted and at one band nothing removed; from 2 to 25 both are
    // enabled.
    for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
    {
        insertButtons[i]->setEnabled (n < maxBands);
        removeButtons[i]->setEnabled (n > 1);
    }
    // The page's size has not changed, so JUCE would not call this by itself, yet the columns
    // depend on the new count.
    resized();
}

void FilterbankParameterPage::setHighlightedBand (int band)
{
    // With -1 no index matches, so the insert and remove buttons are hidden in every column while
    // all solo buttons stay active.
    for (int i = 0; i < maxBands; ++i)
    {
        auto& solo = *soloButtons[static_cast<size_t> (i)];
        solo.setActive (band < 0 || band == i);
        solo.repaint();
        insertButtons[static_cast<size_t> (i)]->setVisible (band == i);
        removeButtons[static_cast<size_t> (i)]->setVisible (band == i);
    }
}

void FilterbankParameterPage::comboBoxChanged (juce::ComboBox* box)
{
    // Nothing is respaced yet: the next poll that finds the new count calls setNumFilters, which
    // acts on the flag.
    if (box == &numFiltersBox)
        countChangedByUser = true;
}

void FilterbankParameterPage::buttonClicked (juce::Button* button)
{
    if (button == &melButton)
    {
        processor.setMelSpacedFrequencies (numBands, isMelSpaced, rangeLowHz, rangeHighHz);
        return;
    }
    if (button == &customButton)
    {
        // All 26 centres are written, not just the shown ones, so bands beyond the current count
        // take their custom values too.
        for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
            processor.centreParameters[i]->setPlainValueNotifyingHost (processor.customCentres[i]);
        return;
    }
    for (int i = 0; i < maxBands; ++i)
    {
        if (button == insertButtons[static_cast<size_t> (i)].get())
        {
            // An insertion changes the count as well. Clearing the flag keeps the next poll from
            // answering it with a Mel respacing, which would undo the centres the processor chose.
            // On the third column, i = 2, the new band gets index 3 and becomes the hovered one.
            countChangedByUser = false;
            processor.insertBand (i + 1);
            display.setHoveredBand (i + 1);
        }
        else if (button == removeButtons[static_cast<size_t> (i)].get())
        {
            // The flag is cleared for the same reason as on insertion. The hovered index stays i,
            // where the band that followed the removed one now sits.
            countChangedByUser = false;
            processor.removeBand (i);
            display.setHoveredBand (i);
        }
        else if (button == soloButtons[static_cast<size_t> (i)].get())
            display.setHoveredBand (i);
        else
            continue;
        display.repaint();
        return;
    }
}

void FilterbankParameterPage::showDisplayBand (int band)
{
    // The band is checked against the display's own slider count, and an index outside it is
    // treated like -1, which leaves all sliders active.
    const auto hovered = band >= 0 && band < display.getNumSliders() ? band : -1;
    display.setHoveredBand (hovered);
    for (int i = 0; i < display.getNumSliders(); ++i)
        display.getSlider (i).setActive (hovered < 0 || hovered == i);
    display.repaint();
}

void FilterbankParameterPage::hover (const juce::MouseEvent& event)
{
    // Shift turns the last argument off, and then no band is highlighted. The one resulting index
    // drives the display and the button columns, which keeps the two in agreement.
    const auto band =
        bandIndexForMouseEvent (event, *soloButtons[0], display.getSlider (0), display, numBands, ! event.mods.isShiftDown());
    showDisplayBand (band);
    setHighlightedBand (band);
}

void FilterbankParameterPage::mouseMove (const juce::MouseEvent& event)
{
    hover (event);
}

void FilterbankParameterPage::mouseEnter (const juce::MouseEvent& event)
{
    hover (event);
}

// Passing from one child to another arrives as an exit followed by an enter, so the highlight is
// cleared and set again by hover. When the pointer leaves the page, no enter follows and the page
// stays without a highlight.
void FilterbankParameterPage::mouseExit (const juce::MouseEvent&)
{
    showDisplayBand (-1);
    setHighlightedBand (-1);
}

void FilterbankParameterPage::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the solo buttons get here through the listener registered in the constructor. The
    // event is passed on because its modifier keys decide between an exclusive solo and a single
    // toggle.
    switchOffOtherSolos (event, soloButtons, processor);
}

void FilterbankParameterPage::lookAndFeelChanged()
{
    // The box has a look-and-feel of its own and so does not inherit the page's; it must be handed
    // the matching one at each change.
    if (auto* orvane = dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel()))
        numFiltersBox.setLookAndFeel (&orvane->getValueLookAndFeel());
    else
    {
        numFiltersBox.setLookAndFeel (&valueLookAndFeel);
        // The fallback look-and-feel does not know the page's colours, so they are looked up from
        // the page and set on the box itself, for its face here and for its popup menu below.
        for (auto id : { juce::ComboBox::arrowColourId, juce::ComboBox::backgroundColourId, juce::ComboBox::buttonColourId,
                         juce::ComboBox::outlineColourId, juce::ComboBox::textColourId })
            numFiltersBox.setColour (id, findColour (id));
        for (auto id : { juce::PopupMenu::textColourId, juce::PopupMenu::backgroundColourId, juce::PopupMenu::headerTextColourId,
                         juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::highlightedBackgroundColourId })
            numFiltersBox.setColour (id, findColour (id));
    }
    for (auto& solo : soloButtons)
        solo->font = OrvaneFonts::getTextRegular().withHeight (12.0f);
    // Dimmer than the values it names, but no dimmer than a small text reads as drawn.
    unitLabel.setColour (juce::Label::textColourId,
                         WidgetDrawing::secondaryTextColour (findColour (OrvaneLookAndFeel::textColourId),
                                                             findColour (OrvaneLookAndFeel::backgroundColourId), 0.5f,
                                                             WidgetDrawing::minimumSetContrast));
    // 12 units at the UI scale: a plain 12-pixel font would stay 12 pixels at every
    // scale once a scheme change passes through here.
    unitLabel.setFontHeight (12.0f);
    setHighlightedBand (-1);
}
