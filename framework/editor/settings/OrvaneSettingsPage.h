#pragma once

#include "SettingsGraphicsSection.h"
#include "SettingsLayout.h"
#include "SettingsInfoSection.h"
#include "SettingsNavComponent.h"
#include "SettingsPresetsSection.h"

#include <editor/OrvanePage.h>

class OrvaneAudioProcessor;
class ManagedTimerSource;

/** Every product's settings page: a column of the Info section, the product's own
    sections, the Graphics and the Presets section, with a "SETTINGS" strip and an
    exit button. The page carries out what the sections' buttons ask:

    - UPDATE opens the update check's follow-up address; RETRY runs the check again
      on the checker's own thread (the section follows its change messages);
    - SHOW opens the user guide, REVEAL the presets folder;
    - RUN asks the main page for the tutorial ("shouldRunTutorial") and goes back;
    - SAVE stores the current settings as the default preset.

    Addresses, documents and folders are opened through UrlLauncher only.
    Message thread. */
class OrvaneSettingsPage : public OrvanePage, private juce::Button::Listener
{
public:
    using InfoSection = SettingsInfoSection;
    using GraphicsSection = SettingsGraphicsSection;
    using PresetsSection = SettingsPresetsSection;
    using NavComponent = SettingsNavComponent;

    /** logoSvg/logoSize: the product's logo (see PluginInfoComponent). */
    OrvaneSettingsPage (OrvaneAudioProcessor& processor, ManagedTimerSource& timers, const void* logoSvg, size_t logoSize);
    ~OrvaneSettingsPage() override;

    /** Adds a product section below the Info section (in call order), baseHeight
        tall at UI scale 1. The section is not owned and must outlive the page's
        children list (a member of the derived page). */
    void addProductSection (juce::Component& section, float baseHeight);

    /** How the sections stack down the page (by default edge to edge); lays the page
        out again. */
    void setColumnSpacing (const SettingsLayout::ColumnSpacing& spacing);

    bool showsPresetBar() override { return false; }
    NavigationComponent* getNavigationComponent() override { return &navComponent; }
    /** Fills the page with the scheme's background. */
    void paint (juce::Graphics&) override;
    void resized() override;

    InfoSection infoSection;
    GraphicsSection graphicsSection;
    PresetsSection presetsSection;
    NavComponent navComponent;

    /** The in-memory flag RUN sets for the main page. */
    static constexpr const char* runTutorialKey = "shouldRunTutorial";

protected:
    void buttonClicked (juce::Button*) override;

private:
    void updateOrRetry();
    void saveDefaultPreset();

    OrvaneAudioProcessor& processor;
    struct Placed
    {
        juce::Component* section;
        float baseHeight;
    };
    std::vector<Placed> column;
    SettingsLayout::ColumnSpacing spacing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSettingsPage)
};
