#pragma once

#include "AltivoMainLayout.h"

#include <editor/OrvaneGUIComponent.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <editor/displays/ArrowComponent.h>
#include <editor/displays/BarMeterDisplayOGL.h>
#include <editor/displays/FreqLabelComponent.h>
#include <editor/displays/HorizontalLine.h>
#include <editor/displays/TickMeter.h>
#include <editor/displays/TimeAxisLabelComponent.h>
#include <editor/displays/VerticalLine.h>
#include <editor/displays/WaveformDisplayOGL.h>
#include <editor/displays/YAxisLabelComponent.h>
#include <editor/pages/FilterbankParameterPage.h>
#include <editor/pages/MultibandParameterPage.h>
#include <editor/settings/PluginInfoComponent.h>
#include <editor/tutorial/TutorialManager.h>
#include <gui/FilledRadioButton.h>
#include <gui/FilledToggleButton.h>
#include <gui/ManagedTimer.h>
#include <gui/MiniLabelKnob.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvaneLabelButton.h>

#include <array>
#include <memory>

class AltivoProcessor;
class ClipperParameterPage;
class MasterParameterPage;
class ManagedTimerSource;

/** The limiter's main page: input and output meters with their knobs, the three meter
    views (level history, per-band gain-reduction history, per-band bars), the five
    sub-module pages chosen by "page", the bypass, delta and match-level switches, the
    logos and the guided tour.

    The editor builds it three times: the live page and two inert previews for the
    preset pages. Only the live page starts the tour by itself.

    Parameter changes may arrive on any thread; they only post a message to the page,
    which does its work on the message thread. */
class AltivoMainPage : public OrvaneGUIComponent,
                       public juce::AudioProcessorListener,
                       public juce::ActionListener,
                       public juce::ActionBroadcaster,
                       public ManagedTimer
{
public:
    enum class Role
    {
        live,
        preview
    };

    /** The GAIN LOCK switch the page hands the editor's navigation bar. */
    class NavComponent : public OrvanePage::NavigationComponent
    {
    public:
        NavComponent (AltivoProcessor& processor, ManagedTimerSource& timers);
        void resized() override;
        int getPreferredWidth() override { return 60; }

        FilledToggleButton gainLockButton;

    private:
        OrvaneParameterFloat* const uiScale;
    };

    /** useOpenGL: true only for the live page when the editor draws through OpenGL. */
    AltivoMainPage (AltivoProcessor& processor, ManagedTimerSource& timers, bool useOpenGL, Role role = Role::live);
    ~AltivoMainPage() override;

    bool showsPresetBar() override { return true; }
    NavigationComponent* getNavigationComponent() override { return &navComponent; }
    /** Also starts a tour asked for on the settings page. */
    void setNavigator (ScalableMultiPageOpenGLEditor* editor) override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void actionListenerCallback (const juce::String& message) override;
    void managedTimerCallback() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Hands the band count and centres to the pages and rows that show bands. */
    void updateBandCount();
    /** Rebuilds the displays, colours, scales and axes of the chosen meter view. */
    void updateMeterView();
    /** Shows the sub-module page the "page" parameter chooses. */
    void updateParameterPage();
    /** Shift on the limiter gain or drive controls: the output level takes back the gain added. */
    void compensateOutputLevel (const juce::ModifierKeys& modifiers, juce::Component* eventComponent);

    int currentBandCount() const;
    TutorialManager& getTutorial() noexcept { return tutorial; }

    // Messages the page posts to itself.
    static constexpr const char* meterSelectionChange = "meterSelectionChange";
    static constexpr const char* parameterPageChange = "parameterPageChange";
    static constexpr const char* numFiltersChanged = "numFiltersChanged";
    static constexpr const char* showMetersChange = "showMetersChange";
    static constexpr const char* filterBankChange = "filterBankChange";
    static constexpr const char* seenTutorialKey = "hasSeenAltivoTutorial";

private:
    void addTutorialSteps();
    void startTutorialIfWanted();
    void updateShowMeters();
    void showInputOutputView();
    void showReductionView (int numBands);
    void showFilterBankView (int numBands);
    juce::Rectangle<int> areaOf (std::initializer_list<const juce::Component*> components) const;
    AltivoMainLayout::Inputs measure();

    AltivoProcessor& processor;
    ManagedTimerSource& timerSource;
    OrvaneParameterFloat* const uiScale;
    const bool useOpenGL;
    const Role role;
    juce::CriticalSection pageLock;
    bool autoOutputShown = false;

public:
    NavComponent navComponent;
    FilledToggleButton activeButton, deltaButton;
    ParameterToggleButton matchLevelButton;
    OrvaneLabelButton matchLevelCaption;
    std::array<std::unique_ptr<FilledRadioButton>, 5> subModuleButtons;
    VerticalLine separator;
    std::array<ArrowComponent, 3> arrows;
    std::array<std::unique_ptr<FilledRadioButton>, 3> meterButtons;
    std::array<std::unique_ptr<ParameterToggleButton>, 3> bandMeterSwitches;
    std::array<std::unique_ptr<OrvaneLabelButton>, 3> bandMeterCaptions;
    ParameterRadioButton stackChoice, spreadChoice;
    OrvaneLabel stackCaption, spreadCaption, subModuleTitle;
    HorizontalLine titleRuleLeft, titleRuleRight;
    PluginInfoComponent wideLogo, smallLogo;
    HorizontalLine headerRule;
    TimeAxisLabelComponent timeAxis;
    YAxisLabelComponent historyAxisLeft, historyAxisRight, barAxisLeft, barAxisRight;
    FreqLabelComponent frequencyRow;
    HorizontalLine displayRule;
    std::unique_ptr<MasterParameterPage> masterPage;
    FilterbankParameterPage filterBankPage;
    MultibandParameterPage gainPage, transientPage;
    std::unique_ptr<ClipperParameterPage> clipperPage;
    VerticalLine leftColumnRule, rightColumnRule;
    TickMeter inputMeter, outputMeter;
    MiniLabelKnob inputKnob, outputKnob;
    FilledToggleButton autoButton;
    MiniComboBox outputModeSelector;
    OrvaneLabel inputCaption, outputCaption;
    WaveformDisplayOGL historyDisplay;
    BarMeterDisplayOGL barDisplay;
    TutorialManager tutorial;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AltivoMainPage)
};
