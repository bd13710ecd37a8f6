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

    Parameter changes may arrive on any thread; the page's parameter table flags them and
    hands them to the page on the message thread. */
class TonalisMainPage : public OrvaneMainPage, private ParameterMessageTable::Receiver
{
public:
    TonalisMainPage (TonalisProcessor& processor, const MainPageSetup& setup);
    ~TonalisMainPage() override;

    void resized() override;
    void pageNotice (EditorNotice notice) override;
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
    PageHeader header;
    LevelColumn inputLevel, outputLevel;

    ParameterMessageTable messages;
    MainPageTour tour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalisMainPage)
};
