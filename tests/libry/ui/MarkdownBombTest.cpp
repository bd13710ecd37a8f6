#include "RyTestSupport.h"
#include "MarkdownBombs.h"
#include "WindowTestSupport.h"

#include <BaseLookAndFeel.h>
#include <MarkdownMarkup.h>
#include <MessageBlockBuilder.h>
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

    /** A press of the left button at `position`, as the mouse delivers it. */
    void click (juce::Point<int> position)
    {
        view->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), {}, 0.0f, 0.0f,
                                           0.0f, 0.0f, 0.0f, view.get(), view.get(), juce::Time(), position.toFloat(),
                                           juce::Time(), 1, false));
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
    // Thousands of bold runs: all of them are selected and copied as the text shown.
    const auto answer = bombs::codeBlock (256 * 1024);
    onMessageThread ([&] {
        show (answer);
        click ({ 20, 12 });
        EXPECT_TRUE (view->isSelectable());
        EXPECT_TRUE (view->keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ (view->getSelectedText(), shownText (answer));
        EXPECT_TRUE (view->keyPressed (juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), shownText (answer));
    });
}

namespace
{
/** A paragraph of ordinary words, `characters` long. */
juce::String paragraph (int characters)
{
    const char* const words[] = { "the",     "low",   "shelf", "and",   "the",   "kick", "share",  "a",
                                  "band,",   "so",    "I",     "eased", "it",    "by",   "half",   "a",
                                  "decibel", "while", "the",   "bass",  "keeps", "its",  "weight." };
    juce::String text;

    for (size_t i = 0; text.length() < characters; ++i)
        text << words[i % std::size (words)] << " ";

    return text.substring (0, characters).trimEnd() + ".";
}

/** A code line of statements, `characters` long. */
juce::String codeLine (int characters)
{
    return "```\n" + bombs::repeated ("x = band_gain * 2; ", characters) + "\n```";
}
} // namespace

/** What one layout of a whole text draws at a width: the oracle for the blocks. */
struct WholeTextLayout
{
    juce::TextLayout layout;

    WholeTextLayout (const juce::String& markdown, ry::MessageComponent& view, juce::LookAndFeel& lookAndFeel)
    {
        auto& base = dynamic_cast<ry::BaseLookAndFeel&> (lookAndFeel);
        ry::MessageBlockBuilder builder (ry::sharedRunsOf (markdown), base.getFont().withPointHeight (11.0f),
                                         base.getBoldFont().withPointHeight (11.0f),
                                         view.findColour (ry::BaseLookAndFeel::messageTextColourId, true), 1 << 30);
        ry::MessageBlockBuilder::Block whole;
        EXPECT_TRUE (builder.next (whole));
        const auto width = (float) (view.getWidth() - 44);
        auto wrapped = ry::wrappedToWidth (whole.text, width);
        layout.createLayout (wrapped.has_value() ? *wrapped : whole.text, width);
    }
};

TEST_F (LongMessageView, ParagraphsAndCodeLinesLongerThanABlockAreDrawnAsOneLayoutDrawsThem)
{
    const struct
    {
        const char* name;
        juce::String markdown;
    } texts[] = { { "paragraph", "## Low end\n\n" + paragraph (3522) + "\n\nThat is all." },
                  { "code line", "Here:\n\n" + codeLine (3200) + "\n\nDone." } };

    for (const auto& text : texts)
        for (const auto width : { 700, 1300 })
        {
            SCOPED_TRACE (juce::String (text.name) + " at " + juce::String (width));
            onMessageThread ([&] {
                show (text.markdown);
                view->setBounds (0, 0, width, 0);
                view->setSize (width, view->getIntrinsicHeight());
            });
            ASSERT_TRUE (fullyLaidOut());
            onMessageThread ([&] {
                view->setSize (width, view->getIntrinsicHeight());
                ASSERT_GE (view->getNumBlocks(), 2u) << "the line is longer than a block";
                const WholeTextLayout whole (text.markdown, *view, (*lookAndFeel)->lookAndFeel);
                EXPECT_NEAR (view->getIntrinsicHeight() - 16, whole.layout.getHeight(), 1.0f);

                const auto height = view->getHeight();
                juce::Image drawn (juce::Image::ARGB, width, height, true), expected (juce::Image::ARGB, width, height, true);
                {
                    juce::Graphics g (drawn);
                    view->paintEntireComponent (g, true);
                    juce::Graphics h (expected);
                    whole.layout.draw (h, { 8.0f, 10.0f, (float) (width - 44), (float) (height - 16) });
                }
                int inked = 0, different = 0;

                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        const auto a = drawn.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                        inked += b.getAlpha() > 0 ? 1 : 0;
                        different += std::abs ((int) a.getAlpha() - (int) b.getAlpha()) > 24 ? 1 : 0;
                    }

                EXPECT_GT (inked, 1000);
                EXPECT_EQ (different, 0) << "of " << inked << " inked pixels";

                // Every row starts where the whole layout starts it, in the blocks carrying
                // a row over too: a press on a row's first letter finds that letter.
                for (int k = 0; k < whole.layout.getNumLines(); ++k)
                {
                    const auto& line = whole.layout.getLine (k);
                    const auto y = 10 + (int) line.getLineBoundsY().getStart() + 3;
                    EXPECT_EQ (view->characterIndexAt ({ 9, y }), line.stringRange.getStart()) << "row " << k;
                }
            });
        }
}

TEST_F (LongMessageView, ADragSelectsAcrossBlocksAndCopiesTheTextBetween)
{
    const auto markdown = paragraph (9000);
    onMessageThread ([&] { show (markdown); });
    ASSERT_TRUE (fullyLaidOut());
    onMessageThread ([&] {
        view->setSize (480, view->getIntrinsicHeight());
        ASSERT_GE (view->getNumBlocks(), 4u);
        const auto text = shownText (markdown);
        const auto from = juce::Point<int> (9, 13), to = juce::Point<int> (200, view->getHeight() - 12);
        const auto start = view->characterIndexAt (from), end = view->characterIndexAt (to);
        EXPECT_EQ (start, 0);
        EXPECT_GT (end, text.length() - 200) << "the last row";
        rytest::drag (*view, from, to);
        EXPECT_EQ (view->getSelection(), juce::Range<int> (start, end));
        EXPECT_EQ (view->getSelectedText(), text.substring (start, end));

        // A double-click takes the word under it.
        const auto word = text.indexOf (3000, "decibel");
        int y = 12;

        while (y < view->getHeight() && view->characterIndexAt ({ 470, y }) < word + 2)
            y += 3;

        juce::Point<int> onWord;

        for (int x = 9; x < 470 && onWord.isOrigin(); ++x)
            if (view->characterIndexAt ({ x, y }) == word + 2)
                onWord = { x, y };

        ASSERT_FALSE (onWord.isOrigin());
        view->mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), onWord.toFloat(), {}, 0.0f,
                                                  0.0f, 0.0f, 0.0f, 0.0f, view.get(), view.get(), juce::Time(), onWord.toFloat(),
                                                  juce::Time(), 2, false));
        EXPECT_EQ (view->getSelectedText(), "decibel");
    });
}

TEST_F (LongMessageView, TheFirstClickOnAMegabyteAnswerCostsAboutWhatItCostsOnAShortOne)
{
    // The click makes the text selectable and the view paints its first screen; neither
    // depends on the text's length. A view that took the whole text into an editor paid
    // for all of it, 500 times as much here.
    const auto shortAnswer = bombs::codeBlock (2 * 1024), longAnswer = bombs::codeBlock (1024 * 1024);
    double shortest[2] = { 1.0e9, 1.0e9 };

    for (int i = 0; i < 5; ++i)
        for (int which = 0; which < 2; ++which)
            onMessageThread ([&] {
                show ((which == 0 ? shortAnswer : longAnswer) + juce::String (i));
                juce::Image screen (juce::Image::ARGB, 480, 460, true);
                shortest[which] = std::min (shortest[which], threadTimeOf ([&] {
                                                click ({ 20, 12 });
                                                juce::Graphics g (screen);
                                                view->paintEntireComponent (g, true);
                                            }));
                EXPECT_TRUE (view->isSelectable());
            });

    EXPECT_LT (shortest[1], 16.0 * shortest[0]) << shortest[0] << " s, then " << shortest[1] << " s";
}
