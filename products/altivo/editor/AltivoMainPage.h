#pragma once

#include "AltivoMainLayout.h"

#include <editor/displays/ArrowComponent.h>
#include <editor/displays/BarMeterDisplayOGL.h>
#include <editor/displays/FreqLabelComponent.h>
#include <editor/displays/HorizontalLine.h>
#include <editor/displays/TimeAxisLabelComponent.h>
#include <editor/displays/VerticalLine.h>
#include <editor/displays/WaveformDisplayOGL.h>
#include <editor/displays/YAxisLabelComponent.h>
#include <editor/mainpage/LevelColumn.h>
#include <editor/mainpage/MainPageTour.h>
#include <editor/mainpage/OrvaneMainPage.h>
#include <editor/mainpage/PageHeader.h>
#include <editor/mainpage/ParameterMessageTable.h>
#include <editor/pages/FilterbankParameterPage.h>
#include <editor/pages/MultibandParameterPage.h>
#include <gui/FilledRadioButton.h>
#include <gui/FilledToggleButton.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvaneLabelButton.h>

#include <array>
#include <memory>

class AltivoProcessor;
class AltivoClipperPage;
class MasterParameterPage;
class ManagedTimerSource;

/** The limiter's main page: the shared header (with the match-level switch) and level
    columns around the three meter views (level history, per-band gain-reduction
    history, per-band bars), the five sub-module pages chosen by "page" and the guided
    tour.

    The editor builds it three times: the live page and two inert previews for the
    preset pages. Only the live page starts the tour by itself.

    Parameter changes may arrive on any thread; the page's parameter table flags them and
    hands them to the page on the message thread. */
class AltivoMainPage : public OrvaneMainPage, private ParameterMessageTable::Receiver
{
public:
    /** The GAIN LOCK switch the page hands the editor's navigation bar. */
    class NavComponent : public OrvanePage::NavigationComponent
    {
    public:
        NavComponent (AltivoProcessor& processor, ManagedTimerSource& timers);
        void resized() override;
        /** 60 units, or what the switch's text needs. */
        int getPreferredWidth() override;

    private:
        int textWidth();

        FilledToggleButton gainLockButton;

        OrvaneParameterFloat* const uiScale;
    };

    AltivoMainPage (AltivoProcessor& processor, const MainPageSetup& setup);
    ~AltivoMainPage() override;

    NavigationComponent* getNavigationComponent() override { return &navComponent; }
    void pageNotice (EditorNotice notice) override;
    /** What its parameter table reports, on the message thread. */
    void parameterMessage (MainPageMessage message) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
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
    TutorialManager& getTutorial() noexcept { return tour.manager; }

    static constexpr const char* seenTutorialKey = "hasSeenAltivoTutorial";

private:
    void addTutorialSteps();
    void updateShowMeters();
    void showInputOutputView();
    void showReductionView (int numBands);
    void showFilterBankView (int numBands);
    juce::Rectangle<int> areaOf (std::initializer_list<const juce::Component*> components) const;
    AltivoMainLayout::Inputs measure();
    std::vector<ParameterMessageTable::Row> messageRows() const;

    AltivoProcessor& processor;
    OrvaneParameterFloat* const uiScale;
    juce::CriticalSection pageLock;

    NavComponent navComponent;
    PageHeader header;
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
    TimeAxisLabelComponent timeAxis;
    YAxisLabelComponent historyAxisLeft, historyAxisRight, barAxisLeft, barAxisRight;
    FreqLabelComponent frequencyRow;
    HorizontalLine displayRule;
    std::unique_ptr<MasterParameterPage> masterPage;
    FilterbankParameterPage filterBankPage;
    MultibandParameterPage gainPage, transientPage;
    std::unique_ptr<AltivoClipperPage> clipperPage;
    LevelColumn inputLevel, outputLevel;
    WaveformDisplayOGL historyDisplay;
    BarMeterDisplayOGL barDisplay;

    ParameterMessageTable messages;
    MainPageTour tour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AltivoMainPage)
};
