#pragma once

#include "core/parameters/LevelParameterIds.h"
#include "core/parameters/OrvaneParameterBool.h"
#include "core/parameters/OrvaneParameterChoice.h"
#include "core/parameters/OrvaneParameterFloat.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** How a product's input and output level controls look: both levels span
    -rangeDb ... +rangeDb around a default of 0 dB ("Input Level", "Output Level",
    unit " dB"); with withOutputControl the output level also has its automatic mode,
    "Output Level Control Select" ("Manual", "Automatic"; automatic by default), and the
    switch that compensates the product's own gain in that mode ("Output Level
    Compensation"). */
struct LevelParameterLayout
{
    const char* inputId = OrvaneIds::inputLevel;
    const char* outputId = OrvaneIds::outputLevel;
    float rangeDb = 24.0f;
    bool withOutputControl = true;
    bool compensationDefault = false;
    /** The parameter classes' last flag, passed on as it is. */
    bool flag = false;
};

/** The level controls as one block reads them, in the parameters' own units. */
struct LevelSnapshot
{
    /** The output control's index for the manual level. */
    static constexpr int manualControl = 0;

    float inputDb = 0.0f;
    float outputDb = 0.0f;
    bool compensation = false;
    int control = manualControl;

    /** The output level to apply (dB): the manual level, or in automatic mode the
        product's compensating level when compensation is on, else 0 dB. */
    float appliedOutputDb (float compensatingDb) const noexcept
    {
        if (control == manualControl)
            return outputDb;
        return compensation ? compensatingDb : 0.0f;
    }

    bool operator== (const LevelSnapshot& other) const noexcept
    {
        return inputDb == other.inputDb && outputDb == other.outputDb && compensation == other.compensation
               && control == other.control;
    }
    bool operator!= (const LevelSnapshot& other) const noexcept { return ! operator== (other); }
};

/** The input/output level parameters every product has. A processor creates them once
    (createLevelParameters, at their place in its creation order), hands them to its
    layout at their place in the host order (addLevelParameters) and reads them once per
    block (readLevels). Until handed over the group owns them.

    The pointers are valid for the processor's life once created; the compensation and
    control pointers stay null without withOutputControl. */
class LevelParameterGroup
{
public:
    LevelParameterGroup() = default;
    ~LevelParameterGroup();

    /** Creates the parameters the layout describes. Once; message thread. */
    void createLevelParameters (const LevelParameterLayout& layout);

    /** Adds input, output, then compensation and control (when there are) to the layout. */
    void addLevelParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    /** The current values; without an output control, compensation off and the manual
        level. Any thread (the audio thread's per-block read). */
    LevelSnapshot readLevels() const noexcept;

    OrvaneParameterFloat* inputLevelParameter = nullptr;
    OrvaneParameterFloat* outputLevelParameter = nullptr;
    OrvaneParameterBool* outputCompensationParameter = nullptr;
    OrvaneParameterChoice* outputControlParameter = nullptr;

private:
    bool levelParametersHandedOver = false;

    JUCE_DECLARE_NON_COPYABLE (LevelParameterGroup)
};
