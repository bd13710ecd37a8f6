#pragma once

#include "CoalescedResize.h"
#include "MainPageSetup.h"
#include "ManagedOpenGLRenderer.h"
#include "OrvaneNavBar.h"
#include "OrvanePage.h"
#include "OrvaneResizableCornerComponent.h"
#include "PageNavigator.h"
#include "PageNotices.h"

#include <gui/ManagedTimer.h>
#include <gui/ManagedTimerSource.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class OrvaneAudioProcessor;
class OrvaneLookAndFeel;
class SyncErrorOverlay;

/** The editor every product returns from createEditor: one page at a time under a
    navigation bar, the whole interface scaled by "UI Scale" at a fixed aspect
    ratio, OpenGL or software drawing decided once per editor, and one 50 ms tick
    that drives every widget and display.

    The constructor builds no page: initialiseUI builds the live main page, the
    settings page, two preview main pages for the preset pages and the navigation
    bar once the rendering test has answered.

    Everything runs on the message thread. */
class ScalableMultiPageOpenGLEditor : public juce::AudioProcessorEditor,
                                      public ManagedOpenGLRenderer,
                                      public ManagedTimerSource,
                                      public ManagedTimer,
                                      public PageNavigator,
                                      public OrvaneNavBar::Listener,
                                      public juce::ActionBroadcaster
{
public:
    /** baseWidth, baseHeight: the design size in pixels at UI scale 1. */
    ScalableMultiPageOpenGLEditor (OrvaneAudioProcessor& processor, float baseWidth, float baseHeight);
    ~ScalableMultiPageOpenGLEditor() override;

    /** A new main page the caller owns; useOpenGL is true only for the live page when
        the editor draws through OpenGL; mainPageSetup (useOpenGL) gives what to build
        it with. */
    virtual std::unique_ptr<OrvanePage> createMainPage (bool useOpenGL) = 0;
    /** A new settings page the caller owns. */
    virtual std::unique_ptr<OrvanePage> createSettingsPage() = 0;
    /** Shows the page (null: nothing). The current page is detached first. */
    void showPage (OrvanePage* page) override;
    /** Shows the main page; nothing before initialiseUI. */
    void showMainPage() override;

    /** The preset bar the navigation bar hosts, owning the settings page and the two
        preview pages. The base returns a bar without buttons. */
    virtual std::unique_ptr<PresetBarSlot> createPresetBar (std::unique_ptr<OrvanePage> settingsPage,
                                                            std::unique_ptr<OrvanePage> libraryPreview,
                                                            std::unique_ptr<OrvanePage> savePreview);

    void paint (juce::Graphics&) override {}
    void resized() override;
    /** Records the host's highlight in the parameter and repaints the controls bound
        to it. Indices outside the list and parameters of other kinds are ignored. */
    void setControlHighlight (juce::AudioProcessorEditor::ParameterControlHighlightInfo info) override;
    /** The host index of the parameter a parameter control is bound to, else -1. */
    int getControlParameterIndex (juce::Component& control) override;

    void initialiseUI (bool openGL) override;
    /** Each tick first checks whether the editor's window can be seen: while it cannot,
        nothing that only draws ticks and OpenGL draws nothing; when it can again, the
        whole editor is repainted at once. Last, the frame the displays asked for during
        the tick is drawn (one at most). */
    void timerCallback() override;
    /** Applies the colour scheme and scale changes the processor's parameters flagged
        since the last tick. */
    void applyEditorNotices();
    /** The sync check keeps the editor's state current: it ticks while hidden. */
    bool ticksWhileHidden() const override { return true; }
    /** False while the editor's window is minimised or unmapped. */
    bool isShownOnScreen() const noexcept { return areTicksShown(); }
    /** Every tick: a resize the UI scale or a restored state asked for (once the value
        rests, and only while the editor can be seen), then the preset-install problem
        check. */
    void managedTimerCallback() override;

    void pageRequested (OrvaneNavBar*, OrvanePage* page) override { showPage (page); }
    void mainPageRequested (OrvaneNavBar*) override { showMainPage(); }

    OrvanePage* getMainPage() const noexcept { return mainPage.get(); }
    OrvanePage* getCurrentPage() const noexcept { return currentPage; }
    OrvaneNavBar* getNavBar() const noexcept { return navBar.get(); }
    OrvaneLookAndFeel& getOrvaneLookAndFeel() const noexcept { return *lookAndFeel; }
    SyncErrorOverlay* getSyncOverlay() const noexcept { return syncOverlay.get(); }
    juce::ComponentBoundsConstrainer& getSizeConstrainer() noexcept { return constrainer; }

    /** The display whose total area holds the point, else the one whose centre is
        nearest (the later one on a tie); null without displays. Pure. */
    static const juce::Displays::Display* findDisplayFor (const juce::Array<juce::Displays::Display>& displays,
                                                          juce::Point<int> point);

    /** The largest UI scale that fits a display: 85 % of its user-area height (whole pixels) and all
        of its width; 1 without a display (headless). Pure. */
    static float largestScaleFor (const juce::Displays::Display* display, float baseWidth, float baseHeight);

    /** The editor's size at a UI scale, limited to [lowest, highest], truncated to whole
        pixels. Pure. */
    static juce::Point<int> sizeForScale (float scale, float lowest, float highest, float baseWidth, float baseHeight);

    /** The resizes parameter changes ask for, applied on the tick. */
    const CoalescedResize& getParameterResize() const noexcept { return parameterResize; }

protected:
    /** What the main page being built gets: the editor's tick, whether it is the live
        page (the first one initialiseUI builds) or a preview, and this editor's
        renderer while its OpenGL context is attached. */
    MainPageSetup mainPageSetup (bool openGLPage);

    OrvaneAudioProcessor& orvaneProcessor;

private:
    void applyColourScheme();
    void applyScale();
    void applyRequestedSize();
    void updateShownState();
    /** The largest UI scale the editor takes: the parameter's, and at most what fits
        the usable area of the editor's display. */
    float maximumScale() const;
    /** The constrainer's size limits: the editor's sizes at the two scales. */
    void setSizeLimitsForScales (float lowest, float highest);
    void checkSyncResult();
    const juce::Displays::Display* findEditorDisplay() const;
    void repaintControlsOf (juce::Component& parent, int parameterIndex);

    const bool openGLRequested;
    const float baseWidth, baseHeight;
    /** Declared before every page: the pages leave it as they go. */
    PageNotices pageNotices;
    std::unique_ptr<OrvaneLookAndFeel> lookAndFeel;
    std::shared_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<OrvaneNavBar> navBar;
    std::unique_ptr<OrvanePage> mainPage;
    OrvanePage* currentPage = nullptr;
    MainPageRole roleOfNextMainPage = MainPageRole::live;
    bool constructing = true;
    juce::ComponentBoundsConstrainer constrainer;
    CoalescedResize parameterResize;
    bool resizingToScale = false;
    std::unique_ptr<OrvaneResizableCornerComponent> resizeCorner;
    std::unique_ptr<SyncErrorOverlay> syncOverlay;
    juce::String shownSyncKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableMultiPageOpenGLEditor)
};
