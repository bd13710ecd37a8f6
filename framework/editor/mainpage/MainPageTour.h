#pragma once

#include <editor/MainPageSetup.h>
#include <editor/tutorial/TutorialManager.h>

class OrvaneAudioProcessor;

/** The guided tour of a product's main page and when it runs: the live page starts it
    by itself until the user has finished it once (remembered in the settings file
    under seenKey), and whenever the settings page asks for a run. The previews never
    start one: a tour there would dim a thumbnail and mark the tour as seen without the
    user having read it.

    The page adds its steps to `manager`, calls start at the end of its constructor and
    shown from its setNavigator. Declare it as the page's last member: the tour's
    overlay is a child of the page and goes first. Message thread only. */
class MainPageTour
{
public:
    /** page and processor outlive the tour; seenKey is a settings-file key. */
    MainPageTour (juce::Component& page, OrvaneAudioProcessor& processor, const char* seenKey, MainPageRole role);
    ~MainPageTour();

    /** The first-use start on the live page (asks whether the tour was seen). */
    void start();
    /** The page is on show: runs the tour the settings page asked for, on the live page. */
    void shown();

    TutorialManager manager;

private:
    OrvaneAudioProcessor& processor;
    const MainPageRole role;

    JUCE_DECLARE_NON_COPYABLE (MainPageTour)
};
