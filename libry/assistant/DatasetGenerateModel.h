#pragma once

#include "DatasetBuilderStepModel.h"
#include "Preset.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ry
{
/** Step 2 of the dataset wizard: loads each selected preset into the host, one per turn
    of the message loop, and records its name, category, tags and the host's settings
    right after loading as one example. Message thread only. */
class DatasetGenerateModel : public DatasetBuilderStepModel, public std::enable_shared_from_this<DatasetGenerateModel>
{
public:
    enum class Result
    {
        generated = 0,
        failed = 1,
        cancelled = 2,
        finished = 3
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void datasetGenerateChanged() = 0;
    };

    DatasetGenerateModel (DatasetSteps& owner, std::function<void (const juce::String&)> presetLoader,
                          std::function<juce::var()> settingsReader);

    void reset() override;
    bool isNextAllowed() const override { return examples.size() == static_cast<int> (presets.size()); }

    /** Starts over with these presets (the step advance from step 1). */
    void start (std::vector<std::shared_ptr<Preset>> selected);

    /** Handles the next preset and posts the one after it. */
    void generateNextExample();
    /** Asks a running generation to end before its next preset, which it records as
        cancelled; does nothing when none runs. */
    void stop();
    bool isStopRequested() const noexcept { return stopRequested; }

    void sendChanged()
    {
        listeners.call ([] (Listener& l) { l.datasetGenerateChanged(); });
    }
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    std::function<void (const juce::String&)> loadPreset;
    std::function<juce::var()> getSettings;
    std::vector<std::shared_ptr<Preset>> presets;
    bool running = false;
    std::vector<std::pair<Result, juce::String>> results;
    juce::Array<juce::var> examples;
    juce::String errorMessage;
    juce::ListenerList<Listener> listeners;

private:
    void endGeneration();

    bool stopRequested = false;
};
} // namespace ry
