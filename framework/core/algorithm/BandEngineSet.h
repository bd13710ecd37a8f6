#pragma once

#include "core/algorithm/BandEngines.h"

#include <array>

/** The seven band engines of a filter-bank product, one per bank size (4, 8, ... 28
    bands), all built up front so that a change of band count never allocates, and the
    manager that runs and switches them.

    EngineFor<N> is the product's engine for banks of N bands, built from the product's
    shared state; Modules names the state's list of the engines' filter-bank modules
    (each with applyParameterChanges()), which the engines fill as they are built. The
    engines are built in ascending size, so the list holds them in that order.

    Threads: construction on the message thread; selectEngineForBandCount on the audio
    thread; designAhead and applyPendingRedesigns as the engines' own calls allow (the
    message thread, or the audio thread while rendering offline). */
template <template <int> class EngineFor, typename SharedState, auto Modules> class BandEngineSet final : public BandEngines
{
public:
    static constexpr int numEngines = 7;
    static constexpr int bandsPerEngineStep = 4;

    /** Starts with the engine that serves initialBandCount bands. */
    BandEngineSet (SharedState& sharedState, int initialBandCount)
        : state (sharedState), engine4 (sharedState), engine8 (sharedState), engine12 (sharedState), engine16 (sharedState),
          engine20 (sharedState), engine24 (sharedState), engine28 (sharedState),
          manager ({ table.begin(), table.end() }, engineForBandCount (initialBandCount))
    {
    }

    OrvaneAlgorithmManager& getManager() noexcept override { return manager; }

    OrvaneAlgorithm* getEngine (int index) noexcept override
    {
        return index >= 0 && index < numEngines ? table[(size_t) index] : nullptr;
    }

    /** The engine whose bank serves numBands bands (1 ... 28); null for other counts. */
    OrvaneAlgorithm* engineForBandCount (int numBands) const noexcept
    {
        if (numBands < 1 || numBands > numEngines * bandsPerEngineStep)
            return nullptr;
        return table[(size_t) ((numBands - 1) / bandsPerEngineStep)];
    }

    /** Audio thread (the per-block update): asks the manager for the engine that serves
        numBands, at once when immediate, else with its cross-fade. A count no engine
        serves keeps the current engine. */
    void selectEngineForBandCount (int numBands, bool immediate) noexcept
    {
        if (auto* engine = engineForBandCount (numBands))
            manager.setAlgorithm (engine, immediate);
    }

    /** Has every engine design its banks ahead for the layout (count bands, centres in
        Hz), so that whichever engine the next switch brings in starts from kernels made
        off the audio thread. For engines that offer designAhead. */
    void designAhead (int count, const float* centres) noexcept
    {
        forEachEngine ([count, centres] (auto& engine) { engine.designAhead (count, centres); });
    }

    void applyPendingRedesigns() override
    {
        for (auto* module : state.*Modules)
            module->applyParameterChanges();
    }

    /** Calls visit with each engine, as its own type, in ascending size. */
    template <typename Visitor> void forEachEngine (Visitor&& visit)
    {
        visit (engine4);
        visit (engine8);
        visit (engine12);
        visit (engine16);
        visit (engine20);
        visit (engine24);
        visit (engine28);
    }

private:
    SharedState& state;
    EngineFor<4> engine4;
    EngineFor<8> engine8;
    EngineFor<12> engine12;
    EngineFor<16> engine16;
    EngineFor<20> engine20;
    EngineFor<24> engine24;
    EngineFor<28> engine28;
    const std::array<OrvaneAlgorithm*, numEngines> table { &engine4,  &engine8,  &engine12, &engine16,
                                                           &engine20, &engine24, &engine28 };
    OrvaneAlgorithmManager manager;
};
