#include "RyTestSupport.h"
#include "MarkdownBombs.h"
#include "WindowTestSupport.h"

#include <MarkdownMarkup.h>
#include <MessageComponent.h>
#include <RAIIJuceGUI.h>
#include <SharedLookAndFeel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <tuple>
#include <utility>

using namespace rytest;
namespace bombs = rytest::markdownBombs;

namespace
{
/** Seconds of this thread's own processor time that `fn` takes. Time the thread spends
    waiting for a processor on a busy machine is left out, as wall-clock time cannot. */
double threadTimeOf (const std::function<void()>& fn)
{
    const auto now = [] {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
    };
    const auto start = now();
    fn();
    return now() - start;
}

/** The shortest of seven runs of each, taken in turns so that both see the machine as
    it is at that moment: the least disturbed cost of each. */
std::pair<double, double> shortestRuns (const std::function<void()>& first, const std::function<void()>& second)
{
    double bestFirst = 1.0e9, bestSecond = 1.0e9;

    for (int i = 0; i < 7; ++i)
    {
        bestFirst = std::min (bestFirst, threadTimeOf (first));
        bestSecond = std::min (bestSecond, threadTimeOf (second));
    }

    return { bestFirst, bestSecond };
}

juce::String shownText (const juce::String& markdown)
{
    juce::StringArray texts;

    for (auto& run : ry::MarkdownMarkup::runsFromMarkup (ry::MarkdownMarkup::convertFromMarkdown (markdown)))
        texts.add (run.text);

    return texts.joinIntoString ({});
}

int occurrences (const juce::String& text, const char* part)
{
    int count = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (p.compareUpTo (juce::CharPointer_UTF8 (part), (int) strlen (part)) == 0)
            ++count;

    return count;
}

// Text handled in linear time costs sixteen times as much at sixteen times the size;
// quadratic handling costs 256 times as much. On a busy machine the larger text pays more
// than its share for fresh memory (a long line's buffers are mapped and faulted in anew
// each time, the smaller one's are reused), measured at up to five times: the bound
// leaves room for that and still refuses quadratic time.
constexpr double mostCostForSixteenTimesTheSize = 128.0;
} // namespace

TEST (MarkdownBombs, EachCostsInProportionToItsSize)
{
    for (auto& bomb : bombs::all())
    {
        SCOPED_TRACE (bomb.name);
        const auto small = bomb.make (16 * 1024), large = bomb.make (256 * 1024);
        int length = 0;
        const auto [smallTime, largeTime] =
            shortestRuns ([&] { length += shownText (small).length(); }, [&] { length += shownText (large).length(); });
        EXPECT_GT (length, 0);
        EXPECT_LT (largeTime, mostCostForSixteenTimesTheSize * smallTime) << smallTime << " s, then " << largeTime << " s";
    }
}

TEST (MarkdownBombs, TenThousandLinksAreTenThousandTokensAndTheNestingKeepsItsCore)
{
    const auto links = shownText (bombs::links (10000));
    EXPECT_EQ (occurrences (links, "[[https://x.test/p/"), 10000);
    EXPECT_TRUE (links.contains ("[[https://x.test/p/9999|link 9999]]"));

    const auto nested = shownText (bombs::deepNesting (60 * 1024));
    EXPECT_TRUE (nested.contains ("core"));
    EXPECT_EQ (occurrences (nested, "*") + occurrences (nested, "_"), 0);
}

/** Message views of the library's look-and-feel, on the library's message thread. */
struct LongMessageView : ::testing::Test
{
    juce::SharedResourcePointer<RAIIJuceGUI> gui;
    std::unique_ptr<juce::SharedResourcePointer<ry::SharedLookAndFeel>> lookAndFeel;
    std::unique_ptr<ry::MessageComponent> view;
    int heightChanges = 0;

    void SetUp() override
    {
        // The views measure and paint text: on the display the test run provides.
        if (! rytest::haveDisplay())
            GTEST_SKIP() << "no X display";
        onMessageThread ([&] { lookAndFeel = std::make_unique<juce::SharedResourcePointer<ry::SharedLookAndFeel>>(); });
    }

    void TearDown() override
    {
        onMessageThread ([&] {
            view.reset();
            lookAndFeel.reset();
        });
    }

    /** A view showing `markdown` at 480 pixels, as a conversation stacks it. */
    void show (const juce::String& markdown)
    {
        view = std::make_unique<ry::MessageComponent> (markdown, false);
        view->setLookAndFeel (&(*lookAndFeel)->lookAndFeel);
        view->onHeightChanged = [this] { ++heightChanges; };
        view->setBounds (0, 0, 480, 0);
        view->setSize (480, view->getIntrinsicHeight());
    }

    bool fullyLaidOut()
    {
        return eventually ([&] { return view->isFullyLaidOut(); }, 60000);
    }
};

TEST_F (LongMessageView, AMegabyteAnswerIsLaidOutInBoundedTurnsAndShownWhole)
{
    const auto answer = bombs::codeBlock (1024 * 1024);
    size_t blocksAtOnce = 0;
    int firstHeight = 0;

    onMessageThread ([&] {
        show (answer);
        blocksAtOnce = view->getNumBlocks();
        firstHeight = view->getIntrinsicHeight();
        EXPECT_FALSE (view->isFullyLaidOut());
    });
    // One turn builds and lays out a bounded share of the text; the rest follows.
    EXPECT_LE (blocksAtOnce,
               (size_t) (ry::MessageComponent::charactersPerLayoutTurn / ry::MessageComponent::blockCharacters + 1));
    ASSERT_TRUE (fullyLaidOut());

    onMessageThread ([&] {
        EXPECT_EQ (view->getDisplayedText(), shownText (answer));
        // Blocks hold about their share of the text each (cut at the first line end past it).
        EXPECT_GE (view->getNumBlocks(), (size_t) (shownText (answer).length() / (2 * ry::MessageComponent::blockCharacters)));
        EXPECT_GT (heightChanges, 0);
        // Each of the ~18,000 lines is at least a pixel high once all are laid out.
        const auto lines = occurrences (answer, "\n");
        EXPECT_GT (view->getIntrinsicHeight(), lines);
        EXPECT_GT (firstHeight, lines) << "the estimate before layout already spans the text";

        // Painting a view-sized window of the end of the text draws its last line.
        view->setSize (480, view->getIntrinsicHeight());
        juce::Image image (juce::Image::ARGB, 480, 200, true);
        juce::Graphics g (image);
        g.setOrigin (0, 200 - view->getHeight());
        view->paintEntireComponent (g, true);
        int inked = 0;

        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 480; ++x)
                inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        EXPECT_GT (inked, 100);
    });
}

TEST_F (LongMessageView, WhatOneCallHoldsTheThreadForGrowsWithTheTextNotWithItsLayout)
{
    // Conversion is linear in the text and the layout of one call is bounded: a text
    // sixteen times as long costs at most about sixteen times as much before the first paint.
    const auto small = bombs::codeBlock (64 * 1024), large = bombs::codeBlock (1024 * 1024);
    double smallTime = 0, largeTime = 0;
    int run = 0;
    // Each run shows a text of its own: views showing one text share its conversion.
    onMessageThread ([&] {
        std::tie (smallTime, largeTime) =
            shortestRuns ([&] { show (small + juce::String (++run)); }, [&] { show (large + juce::String (++run)); });
    });
    EXPECT_LT (largeTime, mostCostForSixteenTimesTheSize * smallTime) << smallTime << " s, then " << largeTime << " s";
}

TEST_F (LongMessageView, AViewDeletedWhileItsLayoutIsUnfinishedLeavesNothingBehind)
{
    onMessageThread ([&] {
        show (bombs::emphasis (512 * 1024));
        EXPECT_FALSE (view->isFullyLaidOut());
        view.reset();
    });
    // The turns that were due find nothing to run.
    onMessageThread ([] {});
    EXPECT_EQ (heightChanges, 0);
}

TEST_F (LongMessageView, AShortAnswerIsLaidOutAtOnceInOneBlock)
{
    onMessageThread ([&] {
        show ("## Brighter\n\nI raised **band_gain** by 2.5 dB.");
        EXPECT_TRUE (view->isFullyLaidOut());
        EXPECT_EQ (view->getNumBlocks(), 1u);
        EXPECT_EQ (view->getDisplayedText(), "Brighter\n\nI raised band_gain by 2.5 dB.");
    });
}

TEST_F (LongMessageView, AWordWiderThanTheViewWrapsOntoLinesOfItsOwn)
{
    const auto word = juce::String::repeatedString ("m", 400);
    onMessageThread ([&] {
        show ("before " + word + " after");
        const auto oneLine = view->getIntrinsicHeight();
        show ("before after");
        const auto lineHeight = view->getIntrinsicHeight() - 16;
        // 400 letters of about 7 pixels are well over five lines of 436 pixels.
        EXPECT_GT (oneLine - 16, 5 * lineHeight);
        EXPECT_EQ (view->getDisplayedText(), "before after");
    });
}
TEST_F (LongMessageView, AClickMakesALongAnswerOfManyFontChangesSelectableWhole)
{
    // Thousands of bold runs: the selectable text takes them in as one piece.
    const auto answer = bombs::codeBlock (256 * 1024);
    onMessageThread ([&] {
        show (answer);
        view->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                           0.0f, view.get(), view.get(), juce::Time(), {}, juce::Time(), 1, false));
        EXPECT_TRUE (view->isShowingEditor());
        EXPECT_EQ (view->getDisplayedText(), shownText (answer));
    });
}
