#include "core/parameters/LevelParameterGroup.h"

#include "core/parameters/LevelParameterIds.h"
#include "core/parameters/ParameterHandOver.h"

LevelParameterGroup::~LevelParameterGroup()
{
    if (levelParametersHandedOver)
        return;

    delete inputLevelParameter;
    delete outputLevelParameter;
    delete outputCompensationParameter;
    delete outputControlParameter;
}

void LevelParameterGroup::createLevelParameters (const LevelParameterSpec& spec)
{
    jassert (inputLevelParameter == nullptr);

    const juce::String dB (" dB");
    inputLevelParameter =
        new OrvaneParameterFloat ({ spec.inputId, 1 }, "Input Level", -spec.rangeDb, spec.rangeDb, 0.0f, dB, 1.0f, spec.flag);
    outputLevelParameter =
        new OrvaneParameterFloat ({ spec.outputId, 1 }, "Output Level", -spec.rangeDb, spec.rangeDb, 0.0f, dB, 1.0f, spec.flag);

    if (! spec.withOutputControl)
        return;

    outputCompensationParameter = new OrvaneParameterBool ({ OrvaneIds::outputLevelCompensation, 1 }, "Output Level Compensation",
                                                           spec.compensationDefault, spec.flag);
    outputControlParameter = new OrvaneParameterChoice ({ OrvaneIds::outputControlSelect, 1 }, "Output Level Control Select",
                                                        { "Manual", "Automatic" }, 1, spec.flag);
}

void LevelParameterGroup::addLevelParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    jassert (inputLevelParameter != nullptr && ! levelParametersHandedOver);
    levelParametersHandedOver = true;

    layout.add (handOver (inputLevelParameter), handOver (outputLevelParameter));
    if (outputControlParameter != nullptr)
        layout.add (handOver (outputCompensationParameter), handOver (outputControlParameter));
}

LevelSnapshot LevelParameterGroup::readLevels() const noexcept
{
    LevelSnapshot levels;
    levels.inputDb = inputLevelParameter->getPlainValue();
    levels.outputDb = outputLevelParameter->getPlainValue();
    if (outputControlParameter != nullptr)
    {
        levels.compensation = outputCompensationParameter->isOn();
        levels.control = outputControlParameter->getIndex();
    }
    return levels;
}
