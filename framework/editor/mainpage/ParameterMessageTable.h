#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Turns parameter changes into action messages: a row names a parameter and the
    message its change posts through the page's own broadcaster. Parameter listeners
    run on whichever thread sets the parameter, the audio thread included, so the
    table only looks the parameter up and posts; the page does the work when the
    message arrives on the message thread.

    The rows are fixed at construction, before the table starts listening, and never
    change, so the lookup needs no lock. The first row that names a parameter wins. */
class ParameterMessageTable : private juce::AudioProcessorListener
{
public:
    struct Row
    {
        const juce::AudioProcessorParameter* parameter = nullptr; // rows without one never match
        const char* message = nullptr;
    };

    /** Starts listening to processor; posts through target. Both outlive the table.
        Message thread. */
    ParameterMessageTable (juce::AudioProcessor& processor, juce::ActionBroadcaster& target, std::vector<Row> rows);
    /** Stops listening; no message is posted after it returns. Message thread. */
    ~ParameterMessageTable() override;

    /** The message of the first row naming the parameter with this host index, or null.
        Any thread. */
    const char* messageFor (int parameterIndex) const noexcept;

    /** One row per parameter, all posting message; null parameters are left out. */
    template <typename Parameters> static void addRows (std::vector<Row>& rows, const Parameters& parameters, const char* message)
    {
        for (const auto* parameter : parameters)
            if (parameter != nullptr)
                rows.push_back ({ parameter, message });
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::ActionBroadcaster& target;
    /** Host index of each row's parameter (-1 without one), taken once at construction. */
    std::vector<std::pair<int, const char*>> indexedRows;

    JUCE_DECLARE_NON_COPYABLE (ParameterMessageTable)
};
