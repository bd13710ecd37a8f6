/*
 * Builds the dataset's examples one preset at a time: start() takes the list and sets the
 * generating mark, and generateNextExample() loads a preset, reads the settings back and posts the
 * call for the next one. The number of examples made so far doubles as the index of the next
 * preset. A run ends when the presets run out, a stop is seen or the settings are no object, and
 * each of these endings clears the mark.
 */
#include "DatasetGenerateModel.h"

namespace ry
{
DatasetGenerateModel::DatasetGenerateModel (DatasetSteps& owner, std::function<void (const juce::String&)> presetLoader,
                                            std::function<juce::var()> settingsReader)
    : DatasetBuilderStepModel (owner), loadPreset (std::move (presetLoader)), getSettings (std::move (settingsReader))
{
}

void DatasetGenerateModel::reset()
{
    presets.clear();
    results.clear();
    examples.clear();
    running = false;
    stopRequested = false;
    errorMessage = {};
    sendChanged();
}

void DatasetGenerateModel::start (std::vector<std::shared_ptr<Preset>> selected)
{
    presets = std::move (selected);
    results.clear();
    examples.clear();
    running = true;
    stopRequested = false;
    builder.setGeneratingExamples (true);
}

void DatasetGenerateModel::stop()
{
    if (running)
        stopRequested = true;
}

void DatasetGenerateModel::generateNextExample()
{
    const auto i = static_cast<size_t> (examples.size());

    // Tested before the stop request, so a stop asked for after the last example still ends as
    // finished: with 12 presets and 12 examples nothing is left to cancel.
    if (i >= presets.size())
    {
        results.emplace_back (Result::finished, "ALL EXAMPLES GENERATED SUCCESSFULLY");
        endGeneration();
        return;
    }

    if (stopRequested)
    {
        results.emplace_back (Result::cancelled, "CANCELLED");
        endGeneration();
        return;
    }

    auto& preset = *presets[i];
    loadPreset (preset.id);
    const auto settings = getSettings();

    // Settings must be a JSON object of named values: an array (which juce::var also
    // calls an object) cannot be applied as a preset's settings, so it fails like text
    // that is not JSON.
    if (settings.getDynamicObject() != nullptr)
    {
        auto* example = new juce::DynamicObject();
        example->setProperty ("name", preset.name);
        example->setProperty ("category", preset.category);
        juce::Array<juce::var> tags;

        for (auto& tag : preset.tags)
            tags.add (tag);

        example->setProperty ("tags", tags);
        example->setProperty ("settings", settings);
        examples.add (juce::var (example));
        results.emplace_back (Result::generated, preset.name);

        // Posting instead of looping lets the message thread handle a stop between presets; the
        // weak pointer turns the posted call into nothing once the model is gone.
        std::weak_ptr<DatasetGenerateModel> weak = weak_from_this();
        juce::MessageManager::callAsync ([weak] {
            if (auto model = weak.lock())
                model->generateNextExample();
        });

        sendChanged();
        return;
    }

    // No example is added and no further call is posted: a failure on the third of 12 presets
    // leaves 2 examples, so isNextAllowed() stays false.
    results.emplace_back (Result::failed, preset.name);
    running = false;
    errorMessage = "NOT A VALID JSON";
    builder.setGeneratingExamples (false);
    sendChanged();
}

void DatasetGenerateModel::endGeneration()
{
    running = false;
    sendChanged();
    builder.setGeneratingExamples (false);
}
} // namespace ry
