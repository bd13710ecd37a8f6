#pragma once

#include "IntegratedFilterbankGainPage.h"

#include <editor/mainpage/LevelColumn.h>
#include <editor/mainpage/MainPageTour.h>
#include <editor/mainpage/OrvaneMainPage.h>
#include <editor/mainpage/PageHeader.h>
#include <editor/mainpage/ParameterMessageTable.h>

class TonalisProcessor;

/** The equaliser's main page: the shared header (word mark, ACTIVE, delta, maker mark),
    the input column (caption, level knob, tick meter) on the left, the output column
    (caption, level knob or AUTO with the mode selector, tick meter) on the right, the
    integrated gain page between them, and the guided tour.

    The editor builds it three times: the live page and two inert previews for the
    preset pages. Only the live page draws through OpenGL and runs the tour.

    Parameter changes may arrive on any thread; they only post a message to the page,
    which does its work on the message thread. */
class TonalisMainPage : public OrvaneMainPage,
                        public juce::ActionListener,
                        public juce::ActionBroadcaster,
                        private ParameterMessageTable::Receiver
{
public:
    /** An empty strip: the equaliser puts nothing in the navigation bar. */
    class NavComponent : public OrvanePage::NavigationComponent
    {
    public:
        void resized() override {}
        int getPreferredWidth() override { return 10; }
    };

    TonalisMainPage (TonalisProcessor& processor, const MainPageSetup& setup);
    ~TonalisMainPage() override;

    void resized() override;
    bool showsPresetBar() override { return true; }
    NavigationComponent* getNavigationComponent() override { return &navComponent; }
    /** Also starts a tour asked for on the settings page. */
    void setNavigator (PageNavigator* editor) override;
    void actionListenerCallback (const juce::String& message) override;
    /** What its parameter table reports, on the message thread. */
    void parameterMessage (MainPageMessage message) override;

    TutorialManager& getTutorial() noexcept { return tour.manager; }

    /** The settings-file flag of a finished tour; the spelling is what users' files hold. */
    static constexpr const char* seenTutorialKey = "hasSeenTonalysTutorial";

private:
    void addTutorialSteps();
    void showBypass();
    void showMeters();
    void resetMeterPeaks();
    void showGainRange();
    juce::Rectangle<int> areaOf (const juce::Component& a, const juce::Component& b) const;

    TonalisProcessor& processor;

    IntegratedFilterbankGainPage gainPage;
    NavComponent navComponent;
    PageHeader header;
    LevelColumn inputLevel, outputLevel;

    ParameterMessageTable messages;
    MainPageTour tour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalisMainPage)
};
