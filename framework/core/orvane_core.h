#pragma once

/** The processor core: processor bases and the shared processing entry, parameter
    classes, host state, MIDI learn, meter display channels, the engine manager and
    the update check. Link orvane::core.

    Depends on JUCE's audio modules (orvane::juce_audio_headers), xxHash and the
    libry host interfaces in include/libry; the preset engine is reached through the
    processor. The allocation guard (core/allocation) is a library of its own, and
    engines that need only the engine interface and the meter channels link
    orvane::core_engine, which needs no JUCE. */

#include "core/algorithm/BandLayoutExchange.h"
#include "core/algorithm/BandLayoutHandOver.h"
#include "core/algorithm/LatchedValue.h"
#include "core/algorithm/OrvaneAlgorithm.h"
#include "core/algorithm/OrvaneAlgorithmManager.h"
#include "core/io/SafeFileAccess.h"
#include "core/io/SafeText.h"
#include "core/meters/DisplayChannel.h"
#include "core/midi/MidiControl.h"
#include "core/midi/MidiLearn.h"
#include "core/midi/MidiMappings.h"
#include "core/parameters/LevelParameterGroup.h"
#include "core/parameters/OrvaneParameter.h"
#include "core/parameters/OrvaneParameterBool.h"
#include "core/parameters/OrvaneParameterChoice.h"
#include "core/parameters/OrvaneParameterFloat.h"
#include "core/parameters/OrvaneParameterOrderedListFloat.h"
#include "core/parameters/ParameterHandOver.h"
#include "core/processor/FilterbankAudioProcessor.h"
#include "core/processor/ManagedOpenGLProcessor.h"
#include "core/processor/OrvaneAudioProcessor.h"
#include "core/processor/OrvaneIdentifiers.h"
#include "core/processor/OrvaneProcessingEntry.h"
#include "core/processor/ProductInfo.h"
#include "core/state/OrvaneHostStateText.h"
#include "core/units/Decibels.h"
#include "core/update/OrvaneVersionChecker.h"
