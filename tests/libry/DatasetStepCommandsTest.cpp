/*
 * Checks the details model, with its length limits and notices, and the generation model, which
 * works through presets one call at a time. Both are constructed on a Steps object whose
 * navigation does nothing, so a model can ask for a step change without effect. The details test
 * measures notices as differences of a running count. The generation test runs on the message
 * thread, where the model also posts its follow-up work.
 */
#include "RyTestSupport.h"

#include <DatasetGenerateModel.h>
#include <DatasetInfoModel.h>

#include <gtest/gtest.h>

using namespace rytest;

namespace
{
struct Steps : ry::DatasetSteps
{
    void next() override {}
    void back() override {}
    void exit() override {}
    void setGeneratingExamples (bool) override {}
};

struct Counting : ry::DatasetInfoModel::Listener, ry::DatasetGenerateModel::Listener
{
    int details = 0, generate = 0;
    void datasetDetailsChanged() override { ++details; }
    void datasetGenerateChanged() override { ++generate; }
};
} // namespace

TEST (DatasetStepCommands, TheDetailsKeepTheirLimitsAndTellTheListenersOfEachChange)
{
    Steps steps;
    ry::DatasetInfoModel info (steps);
    Counting listener;
    info.addListener (&listener);

    struct Case
    {
        // True sends text to the name, false to the description. kept is what the getter returns
        // afterwards, and notifications is what this one call adds to the count.
        bool name;
        juce::String text, kept;
        int notifications;
    };

    // Both exceed their limits, 40 against 32 characters and 600 against 512, so the cut is
    // visible.
    const auto longName = juce::String::repeatedString ("n", 40), longDescription = juce::String::repeatedString ("d", 600);
    // The cases run in order on one model and build on each other. The fourth expects no notice
    // because its 44 characters are cut to the same 32 the third case left behind; reordering
    // would change the counts.
    const Case cases[] = {
        { true, "Warm masters", "Warm masters", 1 },
        { true, "Warm masters", "Warm masters", 0 }, // the same again changes nothing
        { true, longName, longName.substring (0, 32), 1 },
        { true, longName + "more", longName.substring (0, 32), 0 }, // beyond the limit: the kept start is unchanged
        { false, longDescription, longDescription.substring (0, 512), 1 },
        { false, "", "", 1 },
    };

    for (const auto& c : cases)
    {
        const auto before = listener.details;
        c.name ? info.setName (c.text) : info.setDescription (c.text);
        EXPECT_EQ (c.name ? info.getName() : info.getDescription(), c.kept) << c.text.substring (0, 20);
        EXPECT_EQ (listener.details - before, c.notifications) << c.text.substring (0, 20);
    }

    // The last case emptied the description while the name still holds 32 characters, so going on
    // does not depend on a description. After reset() the name is empty too and the step is
    // blocked.
    EXPECT_TRUE (info.isNextAllowed());
    info.reset();
    EXPECT_EQ (info.getName(), "");
    EXPECT_FALSE (info.isNextAllowed());
    // listener is declared after info and therefore destroyed first, so it is unregistered while
    // both still exist.
    info.removeListener (&listener);
}

TEST (DatasetStepCommands, AStopEndsARunningGenerationBeforeItsNextPresetAndIsIgnoredWhenIdle)
{
    onMessageThread ([] {
        Steps steps;
        juce::StringArray loaded;
        auto generate = std::make_shared<ry::DatasetGenerateModel> (
            steps, [&] (const juce::String& id) { loaded.add (id); }, [] { return juce::JSON::parse (R"({"gain": 1})"); });

        // Nothing runs: a stop asks for nothing, and a later generation runs whole.
        generate->stop();
        // A request remembered while idle would cancel the next generation before its first
        // preset.
        EXPECT_FALSE (generate->isStopRequested());

        std::vector<std::shared_ptr<ry::Preset>> presets;

        for (auto id : { "a", "b", "c" })
        {
            auto preset = std::make_shared<ry::Preset>();
            preset->id = id;
            preset->name = juce::String ("Preset ") + id;
            presets.push_back (preset);
        }

        generate->start (presets);
        // This call loads a. The stop that follows is only a request; the next call finds it, adds
        // a cancelled entry and clears running before b is loaded. That makes two results for
        // three presets.
        generate->generateNextExample();
        generate->stop();
        EXPECT_TRUE (generate->isStopRequested());
        generate->generateNextExample();
        EXPECT_FALSE (generate->running);
        ASSERT_EQ (generate->results.size(), 2u);
        EXPECT_EQ (generate->results.back().first, ry::DatasetGenerateModel::Result::cancelled);
        EXPECT_EQ (loaded, juce::StringArray ("a"));
    });
    // The turn the first preset posted finds the generation over.
    onMessageThread ([] {});
}
