/*
 * Stacks the settings sections in one column and turns their button clicks into actions on the
 * processor. The constructor fills the column list with section pointers and unscaled heights;
 * addProductSection and setColumnSpacing edit that list and then call resized, which has
 * SettingsLayout::column work out the bounds and applies them. Clicks arrive in buttonClicked,
 * which tells the buttons apart by address and leaves the longer jobs to updateOrRetry and
 * saveDefaultPreset.
 */
#include "OrvaneSettingsPage.h"

#include "SettingsLayout.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <core/state/ProcessorStateSnapshot.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/UrlLauncher.h>
#include <gui/WidgetDrawing.h>
#include <presets/OrvanePresetManager.h>

OrvaneSettingsPage::OrvaneSettingsPage (OrvaneAudioProcessor& p, ManagedTimerSource& timers, const void* logoSvg, size_t logoSize)
    : infoSection (p, logoSvg, logoSize), graphicsSection (p, timers), presetsSection (p.uiScaleParameter),
      navComponent (p.uiScaleParameter), processor (p)
{
    // The entries point at members of this page, so the list owns nothing, and its order is the
    // order down the page. The spacing still holds its defaults here; a derived page that wants
    // other heights calls setColumnSpacing afterwards.
    column = { { &infoSection, spacing.infoBaseHeight },
               { &graphicsSection, spacing.graphicsBaseHeight },
               { &presetsSection, spacing.presetsBaseHeight } };
    for (auto& placed : column)
        addAndMakeVisible (placed.section);
    for (juce::Button* button : std::initializer_list<juce::Button*> { &infoSection.statusButton, &infoSection.showButton,
                                                                       &infoSection.runButton, &presetsSection.revealButton,
                                                                       &presetsSection.saveButton, &navComponent.exitButton })
        button->addListener (this);
}

OrvaneSettingsPage::~OrvaneSettingsPage()
{
    // These must stay the same six buttons the constructor registered with. The sections are
    // members, so they are still alive while this body runs.
    for (juce::Button* button : std::initializer_list<juce::Button*> { &infoSection.statusButton, &infoSection.showButton,
                                                                       &infoSection.runButton, &presetsSection.revealButton,
                                                                       &presetsSection.saveButton, &navComponent.exitButton })
        button->removeListener (this);
}

void OrvaneSettingsPage::addProductSection (juce::Component& section, float baseHeight)
{
    // Product sections follow the Info section and whatever was added before them.
    auto at = column.begin() + 1;
    // Stopping at the Graphics entry keeps call order: with Info, A, Graphics, Presets in the
    // list, a new B gives Info, A, B, Graphics, Presets.
    while (at != column.end() && at->section != &graphicsSection)
        ++at;
    column.insert (at, { &section, baseHeight });
    addAndMakeVisible (section);
    resized();
}

void OrvaneSettingsPage::setColumnSpacing (const SettingsLayout::ColumnSpacing& newSpacing)
{
    spacing = newSpacing;
    for (auto& placed : column)
    {
        // Product sections match none of these branches and so keep the height they were added
        // with.
        if (placed.section == &infoSection)
            placed.baseHeight = spacing.infoBaseHeight;
        else if (placed.section == &graphicsSection)
            placed.baseHeight = spacing.graphicsBaseHeight;
        else if (placed.section == &presetsSection)
            placed.baseHeight = spacing.presetsBaseHeight;
    }
    resized();
}

void OrvaneSettingsPage::paint (juce::Graphics& g)
{
    g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId));
}

void OrvaneSettingsPage::resized()
{
    const auto scale = WidgetDrawing::scaleOf (processor.uiScaleParameter);
    std::vector<float> heights;
    for (const auto& placed : column)
        heights.push_back (placed.baseHeight);
    const auto bounds = SettingsLayout::column (getWidth(), getHeight(), scale, heights, spacing);
    // The loop runs over the bounds, not the column, because the result may be empty. Entry i of
    // both belongs together, as the heights were collected in column order.
    for (size_t i = 0; i < bounds.size(); ++i)
        column[i].section->setBounds (bounds[i]);
}

void OrvaneSettingsPage::buttonClicked (juce::Button* button)
{
    if (button == &navComponent.exitButton)
        goBack();
    else if (button == &infoSection.statusButton)
        updateOrRetry();
    else if (button == &infoSection.showButton)
        UrlLauncher::openFile (processor.getUserGuideFile());
    else if (button == &infoSection.runButton)
    {
        // Set before going back, so the flag is already in place when the page is left.
        processor.runtimeProperties.setValue (runTutorialKey, true);
        goBack();
    }
    else if (button == &presetsSection.revealButton)
    {
        // The manager may be null; REVEAL then does nothing, just as SAVE does in
        // saveDefaultPreset.
        if (processor.presetManager != nullptr)
            UrlLauncher::openFile (processor.presetManager->getPresetRoot());
    }
    else if (button == &presetsSection.saveButton)
        saveDefaultPreset();
}

void OrvaneSettingsPage::updateOrRetry()
{
    auto& checker = processor.versionChecker;
    // One button serves both UPDATE and RETRY, so the checker's status decides, not the button's
    // text. Only a failed check is run again; in every other state the click goes on to the
    // follow-up address.
    if (checker.getStatus() == OrvaneVersionChecker::failed)
    {
        // The check waits up to two requests' time-outs: it runs on the checker's own
        // thread so the host's interface never freezes, and the Info section follows
        // its change messages.
        if (! checker.isThreadRunning())
            checker.startThread();
        return;
    }
    // The address is taken with its query parameters. If the report holds none, the click has no
    // effect.
    const auto address = checker.getReport().followupURL.toString (true);
    if (address.isNotEmpty())
        UrlLauncher::openUrl (address);
}

void OrvaneSettingsPage::saveDefaultPreset()
{
    if (processor.presetManager == nullptr)
        return;
    const auto snapshot = ProcessorStateSnapshot::take (processor);
    processor.presetManager->saveAsDefaultPreset (snapshot.state, snapshot.midiMappings);
}
