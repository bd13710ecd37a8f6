/*
 * Turns controller travel into mappings. addMovement widens one range per controller, and a tick
 * with an armed parameter spends the gathered ranges on one assignment attempt. lastArmed carries
 * the armed parameter over to later ticks, so the first tick after disarming can still finish that
 * learn in endLearn.
 */
#include "core/midi/MidiLearn.h"

#include "core/parameters/OrvaneParameter.h"

#include <algorithm>

void MidiLearn::addMovement (int controller, int value)
{
    for (auto& movement : movements)
    {
        if (movement.controller == controller)
        {
            movement.lowest = std::min (movement.lowest, value);
            movement.highest = std::max (movement.highest, value);
            return;
        }
    }

    movements.push_back ({ controller, value, value });
}

void MidiLearn::timerCallback()
{
    if (armedParameter != nullptr)
    {
        if (movements.empty())
        {
            lastArmed = armedParameter;
            return;
        }

        // The largest travel wins; among equal travels the later one.
        auto chosen = movements.front();

        // Ranges 10 to 90 and 60 to 70 travel 80 and 10, so the first wins.
        for (const auto& movement : movements)
            if (movement.highest - movement.lowest >= chosen.highest - chosen.lowest)
                chosen = movement;

        movements.clear();
        assign (chosen.controller);
        lastArmed = armedParameter;
        return;
    }

    if (lastArmed != nullptr)
        endLearn();
}

void MidiLearn::assign (int controller)
{
    // This refusal and the next come before the erase below, so a refused controller leaves the
    // parameter's existing mapping in place.
    if (static_cast<int> (mappings.count (controller)) >= maxParametersPerController)
        return;

    if (excluded != -1 && excluded == controller)
        return;

    const auto identifier = armedParameter->getParameterID();

    for (auto it = mappings.begin(); it != mappings.end(); ++it)
    {
        if (it->second.equalsIgnoreCase (identifier))
        {
            if (it->first == controller)
                return;

            // Erasing invalidates the iterator, so the loop must stop here.
            mappings.erase (it);
            break;
        }
    }

    // multimap::insert places the entry after the existing ones of its key.
    mappings.insert ({ controller, identifier });
    armedParameter->midiCC = controller;
}

void MidiLearn::endLearn()
{
    // The flag spares one disarm only; mapping, controller number and armed state then stay as
    // they are.
    if (keepOnDisarm)
    {
        keepOnDisarm = false;
    }
    else
    {
        const auto identifier = lastArmed->getParameterID();
        for (auto it = mappings.begin(); it != mappings.end();)
            it = it->second == identifier ? mappings.erase (it) : std::next (it);

        lastArmed->midiCC = -1;
        lastArmed->midiLearnArmed = false;
        keepOnDisarm = false;
    }

    // Without this, later idle ticks would end the same learn again.
    lastArmed = nullptr;
}

juce::String MidiLearn::getAssignmentSuffix (int controller, bool armed)
{
    juce::String suffix;

    if (controller != -1)
        suffix << " [CC# " << controller << "]";

    if (armed)
        suffix << "*";

    return suffix;
}
