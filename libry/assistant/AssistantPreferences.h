#pragma once

#include "OwnerOnlyPropertiesFile.h"

#include <libry/Verbosity.h>

#include <optional>

namespace ry
{
/** The user's choices for the assistant on this machine, kept in its properties file:
    the detail of descriptions, the model of each stage of a round, the background
    animation and whether the tour has been shown. A change is written to the file at
    once (saved a few seconds later). Message thread, after read(). */
class AssistantPreferences
{
public:
    /** Which model the user chose for each stage of a round; none is the service's own choice. */
    struct ModelChoices
    {
        std::optional<int> orchestrator, worker, description;
    };

    enum class ModelStage
    {
        orchestrator,
        worker,
        description
    };

    /** The properties file at `location` (made owner-only). */
    explicit AssistantPreferences (const juce::File& location);

    /** Takes the choices from the file: what is absent keeps its default. */
    void read();

    Verbosity getVerbosity() const noexcept { return verbosity; }
    /** A level outside the three is ignored. */
    void setVerbosity (Verbosity newVerbosity);

    ModelChoices getModelChoices() const noexcept { return choices; }
    /** A choice of none leaves the stage's model to the service. */
    void setModelChoice (ModelStage stage, std::optional<int> modelId);

    bool isAnimationEnabled() const noexcept { return animationEnabled; }
    void setAnimationEnabled (bool enabled);

    /** False once the tour has been shown to this user on this machine. */
    bool shouldRunTutorial() const;
    void markTutorialShown();

    const juce::PropertiesFile& getProperties() const noexcept { return properties; }

private:
    OwnerOnlyPropertiesFile properties;
    Verbosity verbosity = Verbosity::medium;
    ModelChoices choices;
    bool animationEnabled = true;

    JUCE_DECLARE_NON_COPYABLE (AssistantPreferences)
};
} // namespace ry
