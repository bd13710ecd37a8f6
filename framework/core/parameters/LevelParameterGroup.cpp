/*
 * Creates a processor's level parameters, passes them to the value tree layout and reads them into
 * a snapshot. createLevelParameters must come before addLevelParameters. The raw pointers still
 * serve for reading after the handover, when the group no longer deletes them.
 */
#include "core/parameters/LevelParameterGroup.h"

#include "core/parameters/LevelParameterIds.h"
#include "core/parameters/ParameterHandOver.h"

LevelParameterGroup::~LevelParameterGroup()
{
    if (levelParametersHandedOver)
        return;

    // Deleting a null pointer does nothing, which covers a group without output control.
    delete inputLevelParameter;
    delete outputLevelParameter;
    delete outputCompensationParameter;
    delete outputControlParameter;
}

void LevelParameterGroup::createLevelParameters (const LevelParameterLayout& layout)
{
    // A second call would overwrite the pointers and leak the first set.
    jassert (inputLevelParameter == nullptr);

    const juce::String dB (" dB");
    inputLevelParameter = new OrvaneParameterFloat ({ layout.inputId, 1 }, "Input Level", -layout.rangeDb, layout.rangeDb, 0.0f,
                                                    dB, 1.0f, layout.flag);
    outputLevelParameter = new OrvaneParameterFloat ({ layout.outputId, 1 }, "Output Level", -layout.rangeDb, layout.rangeDb,
                                                     0.0f, dB, 1.0f, layout.flag);

    // A null outputControlParameter is how the other methods recognise a group without output
    // control.
    if (! layout.withOutputControl)
        return;

    outputCompensationParameter = new OrvaneParameterBool ({ OrvaneIds::outputLevelCompensation, 1 }, "Output Level Compensation",
                                                           layout.compensationDefault, layout.flag);
    outputControlParameter = new OrvaneParameterChoice ({ OrvaneIds::outputControlSelect, 1 }, "Output Level Control Select",
                                                        { "Manual", "Automatic" }, 1, layout.flag);
}

void LevelParameterGroup::addLevelParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    jassert (inputLevelParameter != nullptr && ! levelParametersHandedOver);
    levelParametersHandedOver = true;

    layout.add (handOver (inputLevelParameter), handOver (outputLevelParameter));
    // One test covers both pointers, because they are created together.
    if (outputControlParameter != nullptr)
        layout.add (handOver (outputCompensationParameter), handOver (outputControlParameter));
}

// Needs createLevelParameters to have run, as the two level pointers are read unchecked.
LevelSnapshot LevelParameterGroup::readLevels() const noexcept
{
    LevelSnapshot levels;
    levels.inputDb = inputLevelParameter->getPlainValue();
    levels.outputDb = outputLevelParameter->getPlainValue();
    // Otherwise compensation and control keep the values a fresh LevelSnapshot has.
    if (outputControlParameter != nullptr)
    {
        levels.compensation = outputCompensationParameter->isOn();
        levels.control = outputControlParameter->getIndex();
    }
    return levels;
}
