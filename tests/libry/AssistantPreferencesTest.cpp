/*
 * Writes the stored choices through one preferences object, closes it, and reads them back through
 * a second one on the same file. Both objects live on the message thread and need read() before
 * their values are looked at.
 */
#include "RyTestSupport.h"

#include <AssistantPreferences.h>

using namespace rytest;

namespace
{
using Stage = ry::AssistantPreferences::ModelStage;
} // namespace

TEST (AssistantPreferences, ChoicesSurviveInTheFileAndAbsentOnesKeepTheirDefaults)
{
    TempFolder folder;
    const auto file = folder.folder.getChildFile (".properties");

    onMessageThread ([&] {
        {
            // The inner scope ends this object, and with that saves the file, before the second
            // one opens it.
            ry::AssistantPreferences fresh (file);
            fresh.read();
            // Nothing stored: the service's models, the highest detail, the animation on, the tour to come.
            EXPECT_EQ (fresh.getVerbosity(), ry::Verbosity::high);
            EXPECT_FALSE (fresh.getModelChoices().orchestrator.has_value());
            EXPECT_TRUE (fresh.isAnimationEnabled());
            EXPECT_TRUE (fresh.shouldRunTutorial());

            fresh.setVerbosity (ry::Verbosity::low);
            // A value outside the known levels is ignored: low, set just before, is still there
            // afterwards.
            fresh.setVerbosity (static_cast<ry::Verbosity> (7));
            fresh.setModelChoice (Stage::orchestrator, 3);
            // Set and then cleared, the worker choice must come back as none, while description,
            // set to 0, must come back as model 0.
            fresh.setModelChoice (Stage::worker, 4);
            fresh.setModelChoice (Stage::worker, std::nullopt);
            fresh.setModelChoice (Stage::description, 0);
            fresh.setAnimationEnabled (false);
            fresh.markTutorialShown();
            EXPECT_EQ (fresh.getVerbosity(), ry::Verbosity::low);
        } // the file is saved as it closes

        ry::AssistantPreferences again (file);
        again.read();
        EXPECT_EQ (again.getVerbosity(), ry::Verbosity::low);
        EXPECT_EQ (again.getModelChoices().orchestrator, std::optional<int> (3));
        EXPECT_EQ (again.getModelChoices().worker, std::nullopt);
        EXPECT_EQ (again.getModelChoices().description, std::optional<int> (0));
        EXPECT_FALSE (again.isAnimationEnabled());
        EXPECT_FALSE (again.shouldRunTutorial());
    });
}
