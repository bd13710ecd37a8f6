#pragma once

#include <juce_events/juce_events.h>

#include <map>
#include <vector>

class OrvaneParameter;

/** Assigns to an armed parameter the MIDI controller the user moves.

    Movements are gathered between ticks; each tick (message thread) assigns the
    controller that travelled furthest to the armed parameter. When learning ends
    (armedParameter set back to null), the next tick removes the parameter's
    mappings unless keepOnDisarm asks to keep them. Everything here runs on the
    message thread. */
class MidiLearn : public juce::Timer
{
public:
    /** Most parameters one controller may drive. */
    static constexpr int maxParametersPerController = 16;

    /** A controller's travel collected since the last tick. */
    struct Movement
    {
        int controller;
        int lowest;
        int highest;
    };

    /** Learns into the owner's table of controller to parameter identifiers; a
        controller equal to excludedController is never assigned. Both outlive this. */
    MidiLearn (std::multimap<int, juce::String>& mappingTable, const int& excludedController)
        : mappings (mappingTable), excluded (excludedController)
    {
    }
    ~MidiLearn() override { stopTimer(); }

    /** Message thread: records a controller value for the next tick. */
    void addMovement (int controller, int value);

    /** Message thread: turns the gathered movements into an assignment, or ends a learn. */
    void timerCallback() override;

    /** The text a widget appends to its parameter's name: " [CC# n]" for an assigned
        controller, then "*" while the parameter is armed. */
    static juce::String getAssignmentSuffix (int controller, bool armed);

    std::multimap<int, juce::String>& mappings;
    const int& excluded;
    OrvaneParameter* armedParameter = nullptr;
    OrvaneParameter* lastArmed = nullptr;
    std::vector<Movement> movements;
    bool keepOnDisarm = false;

private:
    void assign (int controller);
    void endLearn();

    JUCE_DECLARE_NON_COPYABLE (MidiLearn)
};
