#pragma once

#include <editor/MainPageSetup.h>
#include <editor/OrvaneGUIComponent.h>
#include <editor/PageNotices.h>

class MainPageTour;

/** Base of a product's main page built from the shared parts: it keeps what the
    editor handed it and owns the page background. Drawn in software, the page fills
    itself with the scheme's background; through OpenGL it paints none and each frame
    starts from the renderer's clear colour, which every scheme change sets.

    A main page shows the preset bar and, unless it lends the navigation bar a strip of
    its own, an empty one. What the processor tells the pages (an applied state, a
    processing switch) arrives through pageNotice on the editor's tick. When the page is
    given its tour, showing the page runs a tour the settings page asked for.

    Message thread only. */
class OrvaneMainPage : public OrvaneGUIComponent, private PageNotices::Receiver
{
public:
    /** tour, if given, is a member of the derived page (declared last) that is not yet
        built when this constructor runs; it is only used once the page is shown. */
    explicit OrvaneMainPage (const MainPageSetup& setup, MainPageTour* tour = nullptr);
    ~OrvaneMainPage() override;

    const MainPageSetup& getSetup() const noexcept { return handedSetup; }
    bool isLive() const noexcept { return handedSetup.isLive(); }
    bool drawsThroughOpenGL() const noexcept { return handedSetup.drawsThroughOpenGL; }

    bool showsPresetBar() override { return true; }
    NavigationComponent* getNavigationComponent() override { return &emptyStrip; }
    /** Also starts a tour asked for on the settings page. Overrides call the base. */
    void setNavigator (PageNavigator* editor) override;

    /** Overrides call the base. */
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;

    /** What the processor told the pages, on the editor's tick; the base ignores it. */
    void pageNotice (EditorNotice) override {}

private:
    /** The navigation bar's slot of a page that puts nothing there. */
    struct EmptyStrip : NavigationComponent
    {
        int getPreferredWidth() override { return 10; }
    };

    const MainPageSetup handedSetup;
    MainPageTour* const tour;
    EmptyStrip emptyStrip;
};
