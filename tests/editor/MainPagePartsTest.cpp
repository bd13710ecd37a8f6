// The parts every product's main page is built from: their layouts as pure functions of
// the page size and the UI scale, and the table that turns parameter changes into
// messages delivered on the message thread.
#include "ChildWithId.h"
#include "LayoutBoxes.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "support/AllocationWatch.h"
#include "support/WithoutAudio.h"

#include <editor/mainpage/LevelColumn.h>
#include <editor/mainpage/MainPageMessages.h>
#include <editor/mainpage/MainPageTour.h>
#include <editor/mainpage/OrvaneMainPage.h>
#include <editor/mainpage/PageHeader.h>
#include <editor/mainpage/ParameterMessageTable.h>
#include <editor/pages/FilterbankMessageRows.h>
#include <editor/settings/OrvaneSettingsPage.h>
#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

using Rect = juce::Rectangle<int>;

namespace
{
/** The header of a product that cuts its switch band 8 units from the header's top and
    bottom and keeps 100 units of rule inset on both sides. */
PageHeaderLayout::Style insetSwitchStyle()
{
    PageHeaderLayout::Style style;
    style.makerLogoWidth = 130.0f;
    return style;
}

bool anyNegative (const Rect& r)
{
    return r.getWidth() < 0 || r.getHeight() < 0;
}
} // namespace

TEST (PageLayoutPieces, RowsAndCutsNeverHandOutMoreThanIsLeft)
{
    struct Case
    {
        int start, end, request;
        int pieceLength, leftAfter;
    };
    const Case cases[] = {
        { 0, 100, 30, 30, 70 },  // room enough
        { 0, 100, 130, 100, 0 }, // more than is left: all of it
        { 0, 100, -5, 0, 100 },  // a negative request takes nothing
        { 50, 40, 10, 0, 0 },    // a span already used up
        { 10, 10, 1, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + ".." + juce::String (c.end) + " take " + juce::String (c.request));
        PageLayout::Row row { c.start, c.end, 7, 9 };
        EXPECT_EQ (row.take (c.request), Rect (c.start, 7, c.pieceLength, 9));
        EXPECT_EQ (row.x, c.start + c.pieceLength);

        PageLayout::Cut cut { c.start, c.end };
        EXPECT_EQ (cut.piece (c.request), juce::Range<int> (c.start, c.start + c.pieceLength));
        EXPECT_EQ (cut.left(), c.leftAfter);
    }

    PageLayout::Row flat { 0, 10, 0, -4 };
    EXPECT_EQ (flat.take (5).getHeight(), 0);
    PageLayout::Cut cut { 0, 100 };
    EXPECT_EQ (cut.pieceTo (40), juce::Range<int> (0, 40));
    EXPECT_EQ (cut.pieceTo (20), juce::Range<int> (40, 40)); // never backwards
    EXPECT_EQ (PageLayout::Scaled { 1.5f }(35.0f), 52);      // truncated, not rounded
    EXPECT_EQ (PageLayout::nonNegative (3, 4, -1, -2), Rect (3, 4, 0, 0));
}

TEST (MainPageHeader, PlacesLogosSwitchesAndRuleAtEveryScale)
{
    struct Case
    {
        int width, height;
        float scale;
        layout_boxes::HeaderBoxes boxes;
        int bodyTop;
    };
    const Case cases[] = {
        { 1000,
          720,
          1.0f,
          { { 5, 5, 208, 35 },
            { 994, 5, 1, 35 },
            { 864, 5, 130, 35 },
            { 238, 13, 50, 19 },
            { 293, 13, 20, 19 },
            { 105, 45, 790, 1 } },
          46 },
        // The one-pixel marker and rule do not double with the scale.
        { 2000,
          1440,
          2.0f,
          { { 10, 10, 416, 70 },
            { 1989, 10, 1, 70 },
            { 1729, 10, 260, 70 },
            { 476, 26, 100, 38 },
            { 586, 26, 40, 38 },
            { 210, 90, 1580, 1 } },
          91 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        const auto h = PageHeaderLayout::compute (c.width, c.height, c.scale, insetSwitchStyle());
        layout_boxes::expectHeader (h, c.boxes);
        EXPECT_EQ (h.bodyTop, c.bodyTop);
    }
}

TEST (MainPageLevelColumns, StackCaptionKnobAndMeterAndSplitTheOutputKnobRow)
{
    // A 60-unit column below the header of a 1000 × 720 page, and the same page at scale 2.
    const auto in = LevelColumnLayout::compute ({ { 5, 46, 60, 674 }, 1.0f, 1 });
    EXPECT_EQ (in.caption, Rect (5, 46, 60, 14));
    EXPECT_EQ (in.knob, Rect (4, 63, 62, 21)); // grown by the one-pixel outline margin
    EXPECT_EQ (in.meter, Rect (5, 89, 60, 631));
    EXPECT_TRUE (in.modeSelector.isEmpty());

    const auto out = LevelColumnLayout::compute ({ { 935, 46, 60, 674 }, 1.0f, 1, 0.0f, true });
    EXPECT_EQ (out.modeSelector, Rect (980, 64, 15, 19));
    EXPECT_EQ (out.knob, Rect (934, 63, 47, 21));
    EXPECT_EQ (out.autoButton, Rect (935, 64, 45, 19));
    EXPECT_EQ (out.meter, Rect (935, 89, 60, 631));

    const auto inset = LevelColumnLayout::compute ({ { 915, 56, 80, 696 }, 1.0f, 1, 15.0f, true });
    EXPECT_EQ (inset.autoButton, Rect (930, 74, 50, 19));

    const auto big = LevelColumnLayout::compute ({ { 10, 91, 120, 1349 }, 2.0f, 1 });
    EXPECT_EQ (big.caption, Rect (10, 91, 120, 28));
    EXPECT_EQ (big.knob, Rect (9, 126, 122, 40));
    EXPECT_EQ (big.meter, Rect (10, 177, 120, 1263));

    EXPECT_EQ (LevelColumnLayout::rule (75, 10, 46, 720, 1.0f), Rect (75, 85, 10, 630));
}

TEST (MainPageLevelColumns, TinyPagesGiveEmptyPiecesNeverNegativeOnes)
{
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 3), juce::Point<int> (40, 20) })
        for (const auto scale : { 0.5f, 1.0f, 4.0f })
        {
            SCOPED_TRACE (size.toString() + " at " + juce::String (scale));
            const auto h = PageHeaderLayout::compute (size.x, size.y, scale, insetSwitchStyle());
            for (const auto& r : { h.wordmark, h.marker, h.makerLogo, h.activeButton, h.deltaButton, h.rule })
                EXPECT_FALSE (anyNegative (r)) << r.toString();
            EXPECT_LE (h.bodyTop, size.y);
            const auto c = LevelColumnLayout::compute (
                { PageLayout::nonNegative (h.contentLeft, h.bodyTop, size.x - 10, size.y - h.bodyTop), scale, 1, 15.0f, true });
            for (const auto& r : { c.caption, c.knob, c.autoButton, c.modeSelector, c.meter })
                EXPECT_FALSE (anyNegative (r)) << r.toString();
            EXPECT_FALSE (anyNegative (LevelColumnLayout::rule (0, 4, h.bodyTop, size.y, scale)));
        }
}

namespace
{
/** Records each message with whether it arrived on the message thread. */
struct ThreadRecorder : ParameterMessageTable::Receiver
{
    void parameterMessage (MainPageMessage message) override
    {
        messages.push_back (message);
        allOnMessageThread = allOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }
    std::vector<MainPageMessage> messages;
    bool allOnMessageThread = true;
};

struct MessageTableStage : ::testing::Test
{
    ScopedTestHome home;
    TestFilterbankProcessor processor;
    ThreadRecorder recorder;

    std::vector<ParameterMessageTable::Row> rows()
    {
        std::vector<ParameterMessageTable::Row> r { { nullptr, MainPageMessage::gainRangeChange },
                                                    { processor.showMetersParameter, MainPageMessage::showMetersChange },
                                                    { processor.colourSchemeParameter, MainPageMessage::colorSchemeChanged },
                                                    { processor.showMetersParameter, MainPageMessage::parameterPageChange } };
        addFilterbankMessageRows (r, processor, MainPageMessage::numFiltersChanged, MainPageMessage::filterBankChange);
        return r;
    }

    /** Changes the parameter from another thread, as host automation does, counting what
        the change allocates there. */
    static int changeOffTheMessageThread (juce::RangedAudioParameter& parameter)
    {
        const auto to = parameter.getValue() < 0.5f ? 1.0f : 0.0f;
        int allocations = 0;
        std::thread ([&parameter, to, &allocations] {
            AllocationWatch watch;
            allocations = watch.run ([&] { parameter.setValueNotifyingHost (to); });
        }).join();
        return allocations;
    }
};
} // namespace

TEST_F (MessageTableStage, EachParameterChangeDeliversItsMessageOnceOnTheMessageThread)
{
    ParameterMessageTable table (processor, recorder, rows());
    struct Case
    {
        juce::RangedAudioParameter* parameter;
        std::optional<MainPageMessage> message; // none: the change sets off nothing
    };
    const Case cases[] = {
        { processor.showMetersParameter, MainPageMessage::showMetersChange },
        { processor.colourSchemeParameter, MainPageMessage::colorSchemeChanged },
        { processor.numFiltersParameter, MainPageMessage::numFiltersChanged },
        { processor.centreParameters[3], MainPageMessage::filterBankChange },
        { processor.soloParameters[25], MainPageMessage::filterBankChange },
        { processor.uiScaleParameter, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter->getParameterID());
        recorder.messages.clear();
        // The listener runs on the changing thread: it must not allocate there.
        EXPECT_EQ (changeOffTheMessageThread (*c.parameter), 0);
        // A change that sets off nothing is followed by one that does: the delivery that
        // brings the second brings whatever the first set off, however late it comes.
        if (! c.message.has_value())
            changeOffTheMessageThread (*processor.showMetersParameter);
        pumpMessagesUntil ([&] { return ! recorder.messages.empty(); }, 2000);
        // A band centre keeps its neighbours in order, so moving one may move others:
        // however many changes, the page hears the message once per delivery.
        pumpMessages (5 * ParameterMessageTable::deliveryIntervalMs);
        EXPECT_EQ (recorder.messages, std::vector<MainPageMessage> { c.message.value_or (MainPageMessage::showMetersChange) });
        EXPECT_EQ (table.messageFor (c.parameter->getParameterIndex()), c.message);
    }
    EXPECT_TRUE (recorder.allOnMessageThread);
    EXPECT_EQ (table.messageFor (-1), std::nullopt);
}

TEST_F (MessageTableStage, AGoneTableDeliversNothing)
{
    {
        ParameterMessageTable table (processor, recorder, rows());
        changeOffTheMessageThread (*processor.showMetersParameter);
    }
    changeOffTheMessageThread (*processor.showMetersParameter);
    pumpMessages (100);
    EXPECT_TRUE (recorder.messages.empty());
}

namespace
{
/** A processor without a filter bank, as Fervida's is: the six base parameters and the
    level, delta and output-mode parameters a main page binds. */
class PlainProcessor : public WithoutAudio<OrvaneAudioProcessor>
{
public:
    PlainProcessor()
        : WithoutAudio<OrvaneAudioProcessor> (ProductInfo { "Plainprod", "Orvane Plainprod", "pln8", "1.15.6" },
                                              BusesProperties()
                                                  .withInput ("Input", juce::AudioChannelSet::stereo())
                                                  .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        addParameters (layout);
        auto levelOwner =
            std::make_unique<OrvaneParameterFloat> (juce::ParameterID { "outputlevel", 1 }, "Output Level", -24.0f, 24.0f, 0.0f);
        auto deltaOwner = std::make_unique<OrvaneParameterBool> (juce::ParameterID { "delta", 1 }, "Delta", false);
        auto autoOwner = std::make_unique<OrvaneParameterBool> (juce::ParameterID { "outlevelcomp", 1 }, "Auto", true);
        auto modeOwner = std::make_unique<OrvaneParameterChoice> (juce::ParameterID { "outcontrolselector", 1 }, "Output Mode",
                                                                  juce::StringArray { "Manual", "Automatic" }, 0);
        level = levelOwner.get();
        delta = deltaOwner.get();
        compensation = autoOwner.get();
        mode = modeOwner.get();
        layout.add (std::move (levelOwner), std::move (deltaOwner), std::move (autoOwner), std::move (modeOwner));
        parameters = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "PARAMETERS", std::move (layout));
    }

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
    OrvaneParameterFloat* level = nullptr;
    OrvaneParameterBool* delta = nullptr;
    OrvaneParameterBool* compensation = nullptr;
    OrvaneParameterChoice* mode = nullptr;
};

/** A main page made of the parts alone. */
class PartsPage : public OrvaneMainPage, private ParameterMessageTable::Receiver
{
public:
    PartsPage (PlainProcessor& p, const MainPageSetup& setup)
        : OrvaneMainPage (setup), header ({}, {}, "Orvane Plainprod version 1.15.6 Intel", *p.activeParameter, *p.delta,
                                          setup.timers, p.uiScaleParameter),
          output (TickMeter::scaleOnRight, *p.level, setup.timers, p.uiScaleParameter, { "Output", "OUTPUT", "Output level" },
                  { *p.compensation, *p.mode, "Takes back the gain added" }),
          messages (p, *this, { { p.colourSchemeParameter, MainPageMessage::colorSchemeChanged } }),
          tour (*this, p, "hasSeenPlainTutorial", setup.role)
    {
        header.addTo (*this);
        output.addTo (*this);
        tour.manager.addStep ("The only step.");
        tour.start();
    }
    bool showsPresetBar() override { return true; }
    NavigationComponent* getNavigationComponent() override { return nullptr; }
    void setNavigator (PageNavigator* editor) override
    {
        OrvaneMainPage::setNavigator (editor);
        tour.shown();
    }
    void parameterMessage (MainPageMessage message) override { received.push_back (message); }
    void resized() override
    {
        const auto h = PageHeaderLayout::compute (getWidth(), getHeight(), 1.0f, {});
        header.setBounds (h);
        const auto column = PageLayout::nonNegative (h.contentRight - 60, h.bodyTop, 60, getHeight() - h.bodyTop);
        output.setBounds (LevelColumnLayout::compute ({ column, 1.0f, output.getKnobMargin(), 0.0f, true }),
                          LevelColumnLayout::rule (column.getX() - 20, 10, h.bodyTop, getHeight(), 1.0f));
    }

    PageHeader header;
    LevelColumn output;
    std::vector<MainPageMessage> received;

private:
    ParameterMessageTable messages;

public:
    MainPageTour tour;
};
} // namespace

TEST (MainPageParts, BuildAPageOfAProcessorWithoutAFilterBank)
{
    ScopedTestHome home;
    PlainProcessor processor;
    ManagedTimerSource timers;
    OrvaneLookAndFeel lookAndFeel { nullptr };
    lookAndFeel.setColourScheme (1);

    PartsPage live (processor, { timers, MainPageRole::live });
    PartsPage preview (processor, { timers, MainPageRole::preview });
    for (auto* page : { &live, &preview })
    {
        page->setLookAndFeel (&lookAndFeel);
        page->setBounds (0, 0, 1000, 720);
    }
    EXPECT_EQ (childWithId<juce::Button> (live, "active").getBounds(), Rect (238, 13, 50, 19));
    // The switches every product shares say the same in every product.
    EXPECT_EQ (childWithId<juce::Button> (live, "active").getTooltip(), "Bypasses All Plug-in Processing");
    EXPECT_EQ (childWithId<juce::Button> (live, "delta").getTooltip(),
               "Subtracts the output from the input to play only the changes introduced by these settings.");
    EXPECT_EQ (childWithId (live, "outputAuto").getBounds(), Rect (935, 64, 45, 19));

    // The output mode swaps the knob and the AUTO switch on the next tick.
    EXPECT_TRUE (childWithId (live, "outputKnob").isVisible());
    EXPECT_FALSE (childWithId (live, "outputAuto").isVisible());
    processor.mode->setValueNotifyingHost (1.0f);
    timers.timerCallback();
    EXPECT_FALSE (childWithId (live, "outputKnob").isVisible());
    EXPECT_TRUE (childWithId (live, "outputAuto").isVisible());
    EXPECT_TRUE (live.output.showsAuto());

    // Its table posts to the page itself; its background is the scheme's in software.
    processor.colourSchemeParameter->setValueNotifyingHost (1.0f);
    pumpMessagesUntil ([&] { return ! live.received.empty() && ! preview.received.empty(); });
    EXPECT_EQ (live.received, std::vector<MainPageMessage> { MainPageMessage::colorSchemeChanged });
    const auto image = live.createComponentSnapshot ({ 400, 600, 10, 10 }, false);
    EXPECT_EQ (image.getPixelAt (5, 5), lookAndFeel.findColour (OrvaneLookAndFeel::backgroundColourId));

    // Only the live page starts its tour, and only it runs one the settings page asks for.
    EXPECT_TRUE (live.tour.manager.isStartPending());
    EXPECT_FALSE (preview.tour.manager.isStartPending());
    processor.runtimeProperties.setValue (OrvaneSettingsPage::runTutorialKey, true);
    preview.setNavigator (nullptr);
    EXPECT_TRUE (processor.runtimeProperties.getBoolValue (OrvaneSettingsPage::runTutorialKey, false));
    live.setNavigator (nullptr);
    EXPECT_FALSE (processor.runtimeProperties.getBoolValue (OrvaneSettingsPage::runTutorialKey, true));

    for (auto* page : { &live, &preview })
        page->setLookAndFeel (nullptr);
}
