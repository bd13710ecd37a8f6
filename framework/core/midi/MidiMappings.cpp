/*
 * Keeps the controller table that learn edits, and converts it to and from a var. Each parameter's
 * midiCC mirrors the table, so a restore clears the numbers of the old table before writing those
 * of the new one. A restore also consumes pendingController.
 */
#include "core/midi/MidiMappings.h"

#include "core/parameters/OrvaneParameter.h"

#include <algorithm>
#include <climits>

// learn keeps references to mappings and excludedController, which therefore must stay declared
// before it.
MidiMappings::MidiMappings (juce::AudioProcessor& owner, int learnIntervalMs, int controlIntervalMs)
    : learn (mappings, excludedController), control (owner), processor (&owner)
{
    learn.startTimer (learnIntervalMs);
    control.startTimer (controlIntervalMs);
}

MidiMappings::~MidiMappings()
{
    learn.stopTimer();
    control.stopTimer();
}

juce::var MidiMappings::toVar() const
{
    auto* object = new juce::DynamicObject();
    // The var takes a reference at once and so owns the object; the raw pointer only fills it.
    const juce::var result (object);

    for (auto it = mappings.begin(); it != mappings.end();)
    {
        const auto range = mappings.equal_range (it->first);
        juce::Array<juce::var> identifiers;

        for (auto entry = range.first; entry != range.second; ++entry)
            identifiers.add (entry->second);

        object->setProperty (juce::String (it->first), identifiers);
        // Jumping past the range visits each controller once: 7:a, 7:b, 9:c becomes 7 with [a, b],
        // then 9 with [c].
        it = range.second;
    }

    return result;
}

void MidiMappings::restoreFromVar (const juce::var& value)
{
    auto* object = value.getDynamicObject();

    if (object == nullptr)
        return;

    std::multimap<int, juce::String> restored;

    for (const auto& member : object->getProperties())
        if (const auto* identifiers = member.value.getArray())
            for (const auto& identifier : *identifiers)
                restored.insert ({ parseControllerNumber (member.name.toString()), identifier.toString() });

    const auto& parameters = processor->getParameters();

    // This must precede the replacement, since afterwards nothing here tells which parameters the
    // old table had numbered.
    for (const auto& entry : mappings)
    {
        if (auto* parameter = findParameterById (parameters, entry.second))
        {
            parameter->midiCC = -1;
            parameter->midiLearnArmed = false;
        }
    }

    mappings = std::move (restored);

    for (const auto& entry : mappings)
        if (auto* parameter = findParameterById (parameters, entry.second))
            parameter->midiCC = entry.first;

    // With nothing pending this stores -1, which lifts an earlier exclusion.
    excludedController = pendingController;

    if (pendingController != -1)
    {
        const auto range = mappings.equal_range (pendingController);

        for (auto entry = range.first; entry != range.second; ++entry)
            identifierList.push_back (entry->second);

        for (const auto& identifier : identifierList)
            if (auto* parameter = findParameterById (parameters, identifier))
                parameter->midiLearnArmed = false;

        identifierList.clear();
        pendingController = -1;
    }
}

int MidiMappings::parseControllerNumber (const juce::String& text) noexcept
{
    auto* p = text.toRawUTF8();

    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;

    const bool negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    long long magnitude = 0;

    // Capping at INT_MAX + 1 on each digit keeps the product within long long yet still lets
    // INT_MIN through: 99999999999 ends as 2147483647, and -2147483648 stays exact.
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = std::min (magnitude * 10 + (*p - '0'), static_cast<long long> (INT_MAX) + 1);

    const auto signedValue = negative ? -magnitude : magnitude;
    return static_cast<int> (std::clamp (signedValue, static_cast<long long> (INT_MIN), static_cast<long long> (INT_MAX)));
}
