/*
 * Keeps the assistant's choices in members that read() fills from a properties file and the
 * setters update together with it. The getters for those choices answer from memory, while the
 * tutorial mark is looked up in the properties each time. Keys and texts written by a setter must
 * match what read() looks for, or a saved choice is lost at the next start.
 */
#include "AssistantPreferences.h"

#include <iterator>

namespace ry
{
namespace
{
// Indexed by the numeric value of Verbosity, so the order must follow the enumerators; read()
// compares with the same texts.
const char* const verbosityPropertyNames[] = { "Verbosity_Low", "Verbosity_Medium", "Verbosity_High" };

juce::PropertiesFile::Options propertiesOptions()
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.ignoreCaseOfKeyNames = false;
    return options;
}

const char* modelKeyOf (AssistantPreferences::ModelStage stage)
{
    switch (stage)
    {
    case AssistantPreferences::ModelStage::orchestrator:
        return "orchestrator_model_id";
    case AssistantPreferences::ModelStage::worker:
        return "worker_model_id";
    case AssistantPreferences::ModelStage::description:
        break;
    }

    return "description_model_id";
}
} // namespace

AssistantPreferences::AssistantPreferences (const juce::File& location) : properties (location, propertiesOptions()) {}

void AssistantPreferences::read()
{
    const auto level = properties.getValue ("last_saved_verbosity_level");
    verbosity = level == "Verbosity_Low" ? Verbosity::low : level == "Verbosity_Medium" ? Verbosity::medium : Verbosity::high;

    // A missing key leaves the choice untouched, a stored -1 clears it, and a stored 7 selects
    // model 7.
    auto readChoice = [this] (ModelStage stage, std::optional<int>& choice) {
        const auto* key = modelKeyOf (stage);

        if (! properties.containsKey (key))
            return;

        // -1 stands for "the service's choice" in the stored file.
        const auto value = properties.getIntValue (key);
        choice = value == -1 ? std::nullopt : std::optional<int> (value);
    };

    readChoice (ModelStage::orchestrator, choices.orchestrator);
    readChoice (ModelStage::worker, choices.worker);
    readChoice (ModelStage::description, choices.description);
    // Stored inverted: only the text "true" switches the animation off, so a file without the key
    // leaves it on.
    animationEnabled = properties.getValue ("background_animation_disabled") != "true";
}

void AssistantPreferences::setVerbosity (Verbosity newVerbosity)
{
    const auto index = (int) newVerbosity;

    // Guards the array access below: a value cast from outside the enum, such as 3, changes
    // neither the member nor the file.
    if (index < 0 || index >= (int) std::size (verbosityPropertyNames))
        return;

    verbosity = newVerbosity;
    properties.setValue ("last_saved_verbosity_level", verbosityPropertyNames[index]);
}

void AssistantPreferences::setModelChoice (ModelStage stage, std::optional<int> modelId)
{
    switch (stage)
    {
    case ModelStage::orchestrator:
        choices.orchestrator = modelId;
        break;
    case ModelStage::worker:
        choices.worker = modelId;
        break;
    case ModelStage::description:
        choices.description = modelId;
        break;
    }

    // None goes into the file as -1, which read() turns back into none.
    properties.setValue (modelKeyOf (stage), modelId.value_or (-1));
}

void AssistantPreferences::setAnimationEnabled (bool enabled)
{
    animationEnabled = enabled;
    properties.setValue ("background_animation_disabled", enabled ? "" : "true");
}

bool AssistantPreferences::shouldRunTutorial() const
{
    return properties.getValue ("should_run_tutorial") != "false";
}

void AssistantPreferences::markTutorialShown()
{
    properties.setValue ("should_run_tutorial", "false");
}
} // namespace ry
