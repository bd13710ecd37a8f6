#pragma once

#include "IntegratedFilterbankGainPage.h"

#include <editor/OrvaneGUIComponent.h>
#include <editor/displays/ArmDot.h>
#include <editor/displays/HorizontalLine.h>
#include <editor/displays/TickMeter.h>
#include <editor/displays/VerticalLine.h>
#include <editor/settings/PluginInfoComponent.h>
#include <editor/tutorial/TutorialManager.h>
#include <gui/FilledToggleButton.h>
#include <gui/ManagedTimer.h>
#include <gui/MiniLabelKnob.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>

#include <juce_audio_processors/juce_audio_processors.h>

class TonalisProcessor;

/** The equaliser's main page: the header (word mark, ACTIVE, delta, maker mark), the
    input column (caption, level knob, tick meter) on the left, the output column
    (caption, level knob or AUTO with the mode selector, tick meter) on the right and
    the integrated gain page between them, with the guided tour.

    The editor builds it three times: the live page and two inert previews for the
    preset pages. Only the live page draws through OpenGL and runs the tour.

    Parameter changes may arrive on any thread; they only post a message to the page,
    which does its work on the message thread. */
class TonalisMainPage : public OrvaneGUIComponent,
                        public ManagedTimer,
                        public juce::ActionBroadcaster,
                        public juce::ActionListener,
                        public juce::AudioProcessorListener
{
public:
    enum class Role
    {
        live,
        preview
    };

    /** An empty strip: the equaliser puts nothing in the navigation bar. */
    class NavComponent : public OrvanePage::NavigationComponent
    {
    public:
        void resized() override {}
        int getPreferredWidth() override { return 10; }
    };

    /** useOpenGL: true only for the live page when the editor draws through OpenGL. */
    TonalisMainPage (TonalisProcessor& processor, ManagedTimerSource& timers, bool useOpenGL, Role role = Role::live);
    ~TonalisMainPage() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool showsPresetBar() override { return true; }
    NavigationComponent* getNavigationComponent() override { return &navComponent; }
    /** Also starts a tour asked for on the settings page. */
    void setNavigator (ScalableMultiPageOpenGLEditor* editor) override;
    /** Swaps the output knob and AUTO when the output mode changed. */
    void managedTimerCallback() override;
    void actionListenerCallback (const juce::String& message) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    TutorialManager& getTutorial() noexcept { return tutorial; }
    bool isAutomaticOutputShown() const noexcept { return automaticOutput; }

    // Messages the page posts to itself.
    static constexpr const char* showMetersChange = "showMetersChange";
    static constexpr const char* gainRangeChange = "gainRangeChange";
    /** The settings-file flag of a finished tour; the spelling is what users' files hold. */
    static constexpr const char* seenTutorialKey = "hasSeenTonalysTutorial";

private:
    void addTutorialSteps();
    void showBypass();
    void showMeters();
    void resetMeterPeaks();
    void showGainRange();
    void showOutputMode (bool automatic);
    juce::Rectangle<int> areaOf (const juce::Component& a, const juce::Component& b) const;

    TonalisProcessor& processor;
    OrvaneParameterFloat* const uiScale;
    const bool useOpenGL;
    const Role role;
    bool automaticOutput = false;

public:
    PluginInfoComponent wordmark, makerLogo;
    ArmDot marker;
    HorizontalLine headerRule;
    FilledToggleButton activeButton, deltaButton;
    VerticalLine leftRule, rightRule;
    TickMeter inputMeter, outputMeter;
    MiniLabelKnob inputKnob, outputKnob;
    FilledToggleButton autoButton;
    MiniComboBox outputModeSelector;
    OrvaneLabel inputLabel, outputLabel;
    IntegratedFilterbankGainPage gainPage;
    NavComponent navComponent;
    TutorialManager tutorial;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalisMainPage)
};
