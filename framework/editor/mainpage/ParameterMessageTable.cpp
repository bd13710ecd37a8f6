#include "ParameterMessageTable.h"

ParameterMessageTable::ParameterMessageTable (juce::AudioProcessor& p, juce::ActionBroadcaster& broadcaster,
                                              std::vector<Row> rows)
    : processor (p), target (broadcaster)
{
    indexedRows.reserve (rows.size());
    for (const auto& row : rows)
        indexedRows.emplace_back (row.parameter != nullptr ? row.parameter->getParameterIndex() : -1, row.message);
    processor.addListener (this);
}

ParameterMessageTable::~ParameterMessageTable()
{
    processor.removeListener (this);
}

const char* ParameterMessageTable::messageFor (int parameterIndex) const noexcept
{
    if (parameterIndex < 0)
        return nullptr;
    for (const auto& [index, message] : indexedRows)
        if (index == parameterIndex)
            return message;
    return nullptr;
}

void ParameterMessageTable::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    if (const auto* message = messageFor (parameterIndex))
        target.sendActionMessage (message);
}
