#pragma once

#include "core/algorithm/OrvaneAlgorithmManager.h"

/** What the filter-bank processor layer needs of a product's band engines, whatever
    their type: the manager that runs and switches them, each engine by index (the
    engine for 4 bands first) and the redesign of filter banks whose layout has been
    handed to them. BandEngineSet is the one implementation. */
class BandEngines
{
public:
    virtual ~BandEngines() = default;

    virtual OrvaneAlgorithmManager& getManager() noexcept = 0;

    /** The engine at index (0 ... count - 1, ascending band counts); null outside. */
    virtual OrvaneAlgorithm* getEngine (int index) noexcept = 0;

    /** Lets every filter bank of every engine redesign a layout handed to it since its
        last redesign. Message thread, or the audio thread while the host renders offline
        (or prepares with audio stopped); the banks lock their own kernels. */
    virtual void applyPendingRedesigns() = 0;
};
