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
        onMessageThread ([&] {
            view.reset();
            conversation.reset();
            round.reset();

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
        view->setLookAndFeel (&(*lookAndFeel)->lookAndFeel);
        view->setBounds (0, 0, 400, 0);
        view->setSize (400, view->getIntrinsicHeight());
    }

    Strip& strip() { return view->descriptionComponent.modelInfoComponent; }
};

TEST_F (RoundViewTest, TheStripShowsTheModelNamesInTheBottomRowLeftOfTheIcons)
{
    onMessageThread ([&] {
        auto& description = view->descriptionComponent;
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
        EXPECT_EQ (strip().tooltipAt (Strip::glyphWidth), plan);
        EXPECT_EQ (strip().tooltipAt (Strip::glyphWidth + 1), "");

        // Without the planning model's name there is no tooltip; a user round has no plan.
        round->modelInfo = { "", "Worker", "Writer" };
        round->sendChanged();
        EXPECT_EQ (strip().tooltipAt (4), "");
        round->role = ry::ClientRound::Role::user;
        EXPECT_EQ (Strip::planTextOf (*round), "");
    });
}

TEST_F (RoundViewTest, AClickOnTheFirstGlyphCopiesThePlanAndSaysSoForAMoment)
{
    onMessageThread ([&] {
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
