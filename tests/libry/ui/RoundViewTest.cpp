/*
 * Checks the strip in a round's description that shows model names: its place and text, the plan
 * behind its first glyph, and how its glyphs are painted. The fixture builds a server, a round,
 * its conversation and a view on the message thread, and takes them down there in dependency
 * order. The tests change the round and call sendChanged, or set the strip's own fields, then read
 * back text, tooltips, clipboard or pixels. For the pixels, text drawn alone on small images
 * serves as the measure of what the strip paints.
 */
#include "RyTestSupport.h"
#include "WindowTestSupport.h"

#include <RoundComponent.h>
#include <RyAssistantServer.h>
#include <SharedLookAndFeel.h>

#include <gtest/gtest.h>

using namespace rytest;
using Strip = ry::RoundComponent::DescriptionComponent::ModelInfoComponent;

/** One round view of an assistant round with settings, model names and a plan, over a
    signed-out server. */
struct RoundViewTest : ApiFixture
{
    std::shared_ptr<ry::RyAssistantServer> server;
    std::shared_ptr<ry::ClientConversation> conversation;
    std::shared_ptr<ry::ClientRound> round;
    std::unique_ptr<juce::SharedResourcePointer<ry::SharedLookAndFeel>> lookAndFeel;
    std::unique_ptr<ry::RoundComponent> view;

    void SetUp() override
    {
        // The skip returns before anything is built, yet GoogleTest still runs TearDown, which
        // must therefore cope with empty pointers.
        if (! haveDisplay())
            GTEST_SKIP() << "no X display";

        ApiFixture::SetUp();
        createApi (false);
        onMessageThread ([&] {
            server = ry::RyAssistantServer::create (
                *api, "fvd8", "", "{}", "", "{}", [] (void*) {}, nullptr);
            round = ry::ClientRound::local (*server, ry::ClientRound::Role::assistant, "", juce::JSON::parse ("{\"gain\": 1}"),
                                            "Brighter now.");
            round->modelInfo = { "Planner", "Worker", "Writer" };
            // The null entry and the bare "Calm" are edge cases for the plan's text: the null one
            // is passed over without using up a number, so "Calm" becomes 2, and it gets neither
            // brackets nor a second line.
            round->plan = ry::ClientRound::Plan (std::vector<std::shared_ptr<ry::PlanEntry>> {
                std::make_shared<ry::PlanEntry> (ry::PlanEntry { "Brighten", "raise the shelf", { "gain", "mode" } }), nullptr,
                std::make_shared<ry::PlanEntry> (ry::PlanEntry { "Calm", "", {} }) });
            conversation = std::make_shared<ry::ClientConversation> (
                *server, "c1", "take", ry::ClientConversation::UserIntent::modify, std::vector<juce::String>(),
                std::vector<std::shared_ptr<ry::ClientRound>> { round }, juce::Time::getCurrentTime());
            lookAndFeel = std::make_unique<juce::SharedResourcePointer<ry::SharedLookAndFeel>>();
            makeView();
        });
    }

    void TearDown() override
    {
        // The view goes first, as it was built on the conversation, round and server and points at
        // the look and feel, which goes last.
        onMessageThread ([&] {
            view.reset();
            conversation.reset();
            round.reset();

            // Null when SetUp skipped before the server was made.
            if (server != nullptr)
                server->releaseFromHost();

            server.reset();
            lookAndFeel.reset();
        });
        ApiFixture::TearDown();
    }

    void makeView()
    {
        view = std::make_unique<ry::RoundComponent> ([] {}, *server, conversation, round);
        // A component does not own its look and feel, so the shared one is held by the fixture for
        // as long as the view lives.
        view->setLookAndFeel (&(*lookAndFeel)->lookAndFeel);
        // The width is set first, so that the view is already 400 wide when asked for its height.
        view->setBounds (0, 0, 400, 0);
        view->setSize (400, view->getIntrinsicHeight());
    }

    Strip& strip() { return view->descriptionComponent.modelInfoComponent; }
};

TEST_F (RoundViewTest, TheStripShowsTheModelNamesInTheBottomRowLeftOfTheIcons)
{
    onMessageThread ([&] {
        auto& description = view->descriptionComponent;
        // A failed ASSERT returns from this lambda alone; the second block below would still run.
        ASSERT_TRUE (description.selectButton.isVisible());
        EXPECT_TRUE (strip().isVisible());
        EXPECT_EQ (strip().getParentComponent(), &description);
        // From x 8 up to the select icon's slot at the right.
        EXPECT_EQ (strip().getBounds(),
                   juce::Rectangle<int> (8, description.getIntrinsicHeight() - 22, description.selectButton.getX() - 8, 16));
        EXPECT_EQ (strip().getShownText().getText(),
                   juce::String::fromUTF8 ("\xf0\x9f\xa7\xa0 Planner   \xf0\x9f\x8f\x8b\xef\xb8\x8f Worker   "
                                           "\xe2\x9c\x8d\xef\xb8\x8f Writer"));
    });

    // A model the round does not name is left out, the gaps with it.
    onMessageThread ([&] {
        round->modelInfo = { "", "Worker", "" };
        // The new names are plain assignments until this call. The strip is read in the same
        // callback, so it has to update during the call and not through a posted message.
        round->sendChanged();
        EXPECT_EQ (strip().getShownText().getText(), juce::String::fromUTF8 ("\xf0\x9f\x8f\x8b\xef\xb8\x8f Worker"));
    });
}

TEST_F (RoundViewTest, ThePlanIsTheTooltipOverTheFirstGlyphOnly)
{
    const auto plan = juce::String ("1. Brighten [gain, mode]\nraise the shelf\n\n2. Calm");
    onMessageThread ([&] {
        EXPECT_EQ (strip().planText, plan);
        EXPECT_EQ (strip().tooltipAt (0), plan);
        // The glyph's right limit is inclusive: x equal to glyphWidth still gives the plan, one
        // pixel further gives nothing.
        EXPECT_EQ (strip().tooltipAt (Strip::glyphWidth), plan);
        EXPECT_EQ (strip().tooltipAt (Strip::glyphWidth + 1), "");

        // Without the planning model's name there is no tooltip; a user round has no plan.
        round->modelInfo = { "", "Worker", "Writer" };
        round->sendChanged();
        EXPECT_EQ (strip().tooltipAt (4), "");
        round->role = ry::ClientRound::Role::user;
        // planTextOf is handed the round itself, so the change of role needs no sendChanged; the
        // plan's entries are still in place.
        EXPECT_EQ (Strip::planTextOf (*round), "");
    });
}

TEST_F (RoundViewTest, AClickOnTheFirstGlyphCopiesThePlanAndSaysSoForAMoment)
{
    onMessageThread ([&] {
        // A known text, so that a click that copies nothing can be told from one that copies an
        // empty plan.
        juce::SystemClipboard::copyTextToClipboard ("before");
        // A drag, or a click past the first glyph, copies nothing.
        drag (strip(), { 4, 8 }, { 40, 8 });
        click (strip(), { Strip::glyphWidth + 4, 8 });
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before");

        click (strip(), { 6, 8 });
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), strip().planText);
        EXPECT_TRUE (juce::SharedResourcePointer<juce::TooltipWindow>()->isVisible());
    });
    // The tip goes after a second and a half.
    EXPECT_TRUE (eventually ([] { return ! juce::SharedResourcePointer<juce::TooltipWindow>()->isVisible(); }, 10000));
}

namespace
{
/** `text` in `font` on the baseline 24 of an image of 48 x 36. */
juce::Image drawnAlone (const juce::String& text, const juce::Font& font)
{
    // Cleared to transparent, so a pixel's alpha alone tells how much ink it holds.
    juce::Image image (juce::Image::ARGB, 48, 36, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    juce::GlyphArrangement glyphs;
    // The y given here is the baseline itself, which lets callers subtract 24 from an ink row to
    // get its distance from the baseline.
    glyphs.addLineOfText (font, text, 4.0f, 24.0f);
    glyphs.draw (g);
    return image;
}

// Compares alpha and ignores colour. A pixel counts when the alphas differ by more than 64, so 100
// against 30 counts and 94 against 30 does not, which passes over slight differences in smoothing.
// The loops run over the size of `a`, so `b` should have the same size.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += std::abs ((int) a.getPixelAt (x, y).getAlpha() - (int) b.getPixelAt (x, y).getAlpha()) > 64 ? 1 : 0;

    return count;
}

/** The lowest row with ink in the columns [left, right), or -1. */
int lowestInk (const juce::Image& image, int left, int right)
{
    // Scans upwards from the bottom, so the first hit is the answer. Alpha of 96 or less, such as
    // a faint smoothed edge, is not ink.
    for (int y = image.getHeight(); --y >= 0;)
        for (int x = juce::jmax (0, left); x < juce::jmin (right, image.getWidth()); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 96)
                return y;

    return -1;
}
} // namespace

TEST_F (RoundViewTest, TheStripsGlyphsAreDrawnAsPicturesStandingOnTheNamesBaseline)
{
    // Where the colour emoji family exists the strip draws it, and nothing here applies.
    bool systemHasEmoji = false;
    onMessageThread ([&] { systemHasEmoji = juce::Font::findAllTypefaceNames().contains ("Apple Color Emoji"); });

    // Asked outside the lambda because GTEST_SKIP returns from the function it stands in, and
    // inside it would leave just the lambda.
    if (systemHasEmoji)
        GTEST_SKIP() << "the system has the colour emoji family";

    onMessageThread ([&] {
        const auto glyphFont = Strip::glyphFontOf (strip().getLookAndFeel());
        const auto selector = juce::String::fromUTF8 ("\xef\xb8\x8f");
        // What the strip asked for before: a family this system lacks, so boxes.
        const juce::Font missingFamily ("Apple Color Emoji", 12.0f, juce::Font::plain);

        for (auto glyph : { "\xf0\x9f\xa7\xa0", "\xf0\x9f\x8f\x8b", "\xe2\x9c\x8d" })
        {
            const auto picture = juce::String::fromUTF8 (glyph);
            SCOPED_TRACE (picture);
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            glyphFont.getGlyphPositions (picture, glyphs, offsets);
            ASSERT_EQ (glyphs.size(), 1);
            // Glyph 0 is the one a font shows for characters it lacks, so a count of one glyph is
            // not enough.
            EXPECT_NE (glyphs[0], 0) << "the face has the picture, not its box";

            const auto drawn = drawnAlone (picture, glyphFont);
            // Against a blank image the difference is the ink itself, so a face that maps the
            // character but draws nothing fails here.
            EXPECT_GT (differingPixels (drawn, juce::Image (juce::Image::ARGB, 48, 36, true)), 20) << "drawn";
            EXPECT_GT (differingPixels (drawn, drawnAlone (picture, missingFamily)), 20) << "not the box";
            EXPECT_EQ (differingPixels (drawnAlone (picture + selector, glyphFont), drawn), 0)
                << "the variation selector draws nothing";
        }

        // One glyph and its name: both stand on one baseline.
        strip().orchestratorModelName = "Planner";
        strip().workerModelName = {};
        strip().descriptionModelName = {};
        strip().setSize (200, 18);
        juce::Image shown (juce::Image::ARGB, 200, 18, true);
        {
            // The Graphics ends with this block, before the image's pixels are read.
            juce::Graphics g (shown);
            strip().paint (g);
        }
        const auto shownText = strip().getShownText();
        // The second attribute is the run after the glyph, whose font is the name's.
        const auto textFont = shownText.getAttribute (1).font;
        const auto brain = juce::String::fromUTF8 ("\xf0\x9f\xa7\xa0");
        const auto glyphRight = (int) glyphFont.getStringWidthFloat (brain);
        // The added 1 makes up for the fraction the cast cuts off, so the search for the name's
        // ink starts past the glyph and the blank.
        const auto nameLeft = glyphRight + (int) textFont.getStringWidthFloat (" ") + 1;
        // How far the ink reaches below the baseline when drawn alone. If the lowest ink is on row
        // 26 the drop is 2, and lowest ink on row 13 of the strip then puts the baseline at 11.
        // This lets two shapes of different depth be compared.
        const auto glyphDrop = lowestInk (drawnAlone (brain, glyphFont), 0, 48) - 24;
        const auto nameDrop = lowestInk (drawnAlone ("Planner", textFont), 0, 48) - 24;
        const auto glyphBaseline = lowestInk (shown, 0, glyphRight) - glyphDrop;
        const auto nameBaseline = lowestInk (shown, nameLeft, 200) - nameDrop;
        // Ink rows are whole pixels, so rounding may set the two apart by one.
        EXPECT_NEAR (glyphBaseline, nameBaseline, 1);
    });
}
