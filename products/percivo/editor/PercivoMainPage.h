#pragma once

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
#include <editor/pages/BandCountFollower.h>
#include <editor/pages/FilterbankParameterPage.h>
#include <editor/pages/MultibandParameterPage.h>
#include <gui/FilledRadioButton.h>
#include <gui/MiniLabelKnob.h>
#include <gui/OrvaneLabel.h>
#include <gui/ParameterRadioButton.h>

class PercivoProcessor;

/** The transient shaper's main page: the shared header (maker's logo, ACTIVE, delta and
    Mix, the product logo), the input and output columns, the TRANSIENT METER (each
    band's applied transient gain scrolling by, stacked or spread) and the PARAMETER
    PAGES selector over the filter-bank page and the per-band transient page.

    The editor builds it three times: the live page and two inert previews for the
    preset pages. Only the live page draws through OpenGL, runs the tour and, when the
    user picks a band count in the per-band page's box, spreads the band centres again
    (the previews follow the count but never write parameters for it).

    Parameter changes may arrive on any thread; the page's parameter table flags them and
    hands them to the page on the message thread. */
class PercivoMainPage : public OrvaneMainPage, private ParameterMessageTable::Receiver
{
public:
    PercivoMainPage (PercivoProcessor& processor, const MainPageSetup& setup);
    ~PercivoMainPage() override;

    void resized() override;
    void lookAndFeelChanged() override;
    void pageNotice (EditorNotice notice) override;
    /** What its parameter table reports, on the message thread. */
    void parameterMessage (MainPageMessage message) override;

    /** The band count and centres reach the per-band page, its labels and bars. */
    void updateBandLayout();
    /** The transient meter's traces, range and axes for the band count and the view. */
    void updateWaveformDisplay();

    TutorialManager& getTutorial() noexcept { return tour.manager; }

    static constexpr const char* seenTutorialKey = "hasSeenPercivoTutorial";

private:
    void addTutorialSteps();
    void showParameterPage();
    void showBypass();
    void showMeters();
    void resetMeterPeaks();
    int bandCount() const;
    juce::Rectangle<int> areaOf (std::initializer_list<const juce::Component*> components) const;
    std::vector<ParameterMessageTable::Row> messageRows() const;

    PercivoProcessor& processor;
    OrvaneParameterFloat* const uiScale;
    const bool livePage;
    juce::CriticalSection displayLock;

    PageHeader header;
    MiniLabelKnob mixKnob;
    OrvaneLabel meterTitle, pagesTitle;
    HorizontalLine meterTitleLeft, meterTitleRight, pagesTitleLeft, pagesTitleRight;
    FilledRadioButton filterBankPageButton, transientPageButton;
    VerticalLine pageButtonDivider;
    ParameterRadioButton stackButton, spreadButton;
    OrvaneLabel stackLabel, spreadLabel;
    TimeAxisLabelComponent timeAxis;
    YAxisLabelComponent leftValueAxis, rightValueAxis;
    FilterbankParameterPage filterBankPage;
    MultibandParameterPage transientPage;
    LevelColumn inputLevel, outputLevel;
    WaveformDisplayOGL transientWaveform;

    BandCountFollower bandCountFollower;
    ParameterMessageTable messages;
    MainPageTour tour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PercivoMainPage)
};
