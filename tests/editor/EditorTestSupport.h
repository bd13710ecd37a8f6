#pragma once

#include "core/MessagePump.h"
#include "core/TestProcessors.h"

#include <editor/ManagedOpenGLComponent.h>
#include <editor/OrvaneAudioProcessorEditor.h>
#include <editor/OrvaneGUIComponent.h>
#include <gui/FilledToggleButton.h>
#include <gui/OrvaneComboBox.h>

#include <atomic>

/** A processor like a product's: the base and band parameters, an editor of the shell. */
class EditorTestProcessor : public TestFilterbankProcessor
{
public:
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    /** Audio thread: reads what a product's engine reads every block. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const auto gain = showMetersParameter->isOn() ? 1.0f : 0.5f;
        buffer.applyGain (gain);
        blocks.fetch_add (1, std::memory_order_relaxed);
    }

    // Band edits as a product makes them (the core tests' stand-in leaves them out).
    void insertBand (int index) override { FilterbankAudioProcessor::insertBand (index); }
    void removeBand (int index) override { FilterbankAudioProcessor::removeBand (index); }
    void remapBandParameters (std::vector<float>& oldCentres, std::vector<float>& newCentres) override
    {
        FilterbankAudioProcessor::remapBandParameters (oldCentres, newCentres);
    }

    std::atomic<int> blocks { 0 };
};

/** A page's navigation strip of a chosen preferred width. */
struct TestNavigationStrip : OrvanePage::NavigationComponent
{
    explicit TestNavigationStrip (int width) : preferredWidth (width) {}
    int getPreferredWidth() override { return preferredWidth; }
    int preferredWidth;
};

/** A display drawn through OpenGL that counts its frames. */
struct CountingDisplay : juce::Component, ManagedOpenGLComponent
{
    void renderOpenGL() override { frames.fetch_add (1); }
    std::atomic<int> frames { 0 };
};

/** A page that records how it was shown and hidden. */
class RecordingPage : public OrvaneGUIComponent
{
public:
    RecordingPage (bool presetBar, int navigationWidth) : presetBarShown (presetBar), strip (navigationWidth) {}

    bool showsPresetBar() override { return presetBarShown; }
    NavigationComponent* getNavigationComponent() override { return &strip; }
    void setNavigator (PageNavigator* editor) override
    {
        OrvanePage::setNavigator (editor);
        events.add ("set");
    }
    void clearNavigator() override
    {
        OrvanePage::clearNavigator();
        events.add ("clear");
    }

    juce::StringArray events;
    bool presetBarShown;
    TestNavigationStrip strip;
};

/** The main page: parameter controls, a control no host sees, and, when built for
    OpenGL, a display in the renderer's draw list. */
class TestMainPage : public RecordingPage
{
public:
    TestMainPage (EditorTestProcessor& p, const MainPageSetup& setup)
        : RecordingPage (true, 60), builtForOpenGL (setup.drawsThroughOpenGL), drawingTicks (&setup.timers),
          meters (*p.showMetersParameter, &setup.timers, p.uiScaleParameter), scheme (*p.colourSchemeParameter, &setup.timers),
          mini (*p.colourSchemeParameter, &setup.timers)
    {
        addAndMakeVisible (meters);
        addAndMakeVisible (scheme);
        addAndMakeVisible (mini);
        addAndMakeVisible (display);
        display.setRenderer (setup.displayRenderer());
    }

    void paint (juce::Graphics& g) override
    {
        RecordingPage::paint (g);
        paints.fetch_add (1);
    }

    void resized() override
    {
        meters.setBounds (20, 20, 120, 20);
        scheme.setBounds (20, 60, 160, 20);
        mini.setBounds (20, 100, 80, 20);
        display.setBounds (200, 20, 300, 200);
    }

    /** A participant of the tick that only draws, counting its ticks. */
    struct TickCounter : ManagedTimer
    {
        using ManagedTimer::ManagedTimer;
        void managedTimerCallback() override { ticks.fetch_add (1); }
        std::atomic<int> ticks { 0 };
    };

    const bool builtForOpenGL;
    std::atomic<int> paints { 0 };
    TickCounter drawingTicks;
    FilledToggleButton meters;
    OrvaneComboBox scheme;
    MiniComboBox mini;
    CountingDisplay display;
};

class TestEditor : public OrvaneAudioProcessorEditor<EditorTestProcessor>
{
public:
    explicit TestEditor (EditorTestProcessor& p) : OrvaneAudioProcessorEditor<EditorTestProcessor> (p, 1000.0f, 752.0f) {}

    std::unique_ptr<OrvanePage> createMainPage (bool openGL) override
    {
        return std::make_unique<TestMainPage> (productProcessor, mainPageSetup (openGL));
    }
    std::unique_ptr<OrvanePage> createSettingsPage() override { return std::make_unique<RecordingPage> (false, -1); }

    TestMainPage& main() const { return *dynamic_cast<TestMainPage*> (getMainPage()); }
};

inline juce::AudioProcessorEditor* EditorTestProcessor::createEditor()
{
    return new TestEditor (*this);
}

/** Sets a parameter as a host does: normalised value, listeners told. */
inline void setPlain (juce::RangedAudioParameter& parameter, float plain)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}
