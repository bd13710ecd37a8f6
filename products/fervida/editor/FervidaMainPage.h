#pragma once

#include "FervidaClipperPage.h"

#include <editor/mainpage/LevelColumn.h>
#include <editor/mainpage/MainPageTour.h>
#include <editor/mainpage/OrvaneMainPage.h>
#include <editor/mainpage/PageHeader.h>
#include <gui/FilledToggleButton.h>

class FervidaProcessor;

/** The saturator's main page: the shared header with the ANTI-ALIASING and HARD LIMIT
    switches, the input column, the clipper page and the output column with its
    gain-reduction bar, and the guided tour.

    The editor builds it three times: the live page and two inert previews for the
    preset pages. Only the live page starts the tour by itself. Message thread. */
class FervidaMainPage : public OrvaneMainPage
{
public:
    FervidaMainPage (FervidaProcessor& processor, const MainPageSetup& setup);
    ~FervidaMainPage() override;

    void resized() override;

    TutorialManager& getTutorial() noexcept { return tour.manager; }

    static constexpr const char* seenTutorialKey = "hasSeenFervidaTutorial";

private:
    void addTutorialSteps();

    FervidaProcessor& processor;

    PageHeader header;
    FilledToggleButton antiAliasingButton, hardLimitButton;
    FervidaClipperPage clipperPage;
    LevelColumn inputLevel, outputLevel;

    MainPageTour tour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FervidaMainPage)
};
