#pragma once

#include "core/algorithm/BandLayoutExchange.h"

/** What a product's band engines do with a new band layout before the audio thread may
    take it over. */
enum class BandDesignAhead
{
    /** Nothing: the audio thread hands the layout to the running engine's banks and the
        redesign (the processor's timer, or the next block while rendering offline)
        designs their kernels, with the banks' own cross-fade. */
    never,
    /** When the layout's band count is served by another engine than the last layout
        handed over: that engine designs its kernels first, so the switch to it never
        waits for a design (on a loaded machine the timer's design can come many blocks
        late). Within one engine the redesign works as with never. */
    whenEngineChanges,
    /** Every time: the engine that serves the count designs its kernels first, so a new
        layout sounds as soon as the audio thread takes it, whichever engine runs it. */
    always
};

/** The hand-over of a band layout (count and centres in Hz) from the thread that accepts
    it to the audio thread that takes it into the engines' block values: the engines
    design ahead as `designAhead` says, then the layout is published whole through a
    BandLayoutExchange, and the per-block update takes the last complete one.

    Nothing here blocks the audio thread or allocates: tryTake gives up at once when it
    meets a publication under way and the update keeps its last layout for that block.
    The design ahead takes the banks' own design lock, off the audio thread (or on it
    while the host renders offline, where nothing else designs). */
template <int MaxBands, BandDesignAhead designAhead> class BandLayoutHandOver
{
public:
    using Layout = typename BandLayoutExchange<MaxBands>::Layout;

    /** Hands layout over (a layout of an exchange of any size: its count and every
        centre it holds, up to MaxBands). A layout without bands is dropped (the engines
        keep the last one). Unless mayDesignAhead is false, the engines (a BandEngineSet,
        or anything with its engineForBandCount and designAhead) first design ahead as
        designAhead says; then the layout is published. Message thread, the audio thread
        while rendering offline, or the preparing thread with audio stopped; a
        publication waits only for another one under way. */
    template <typename SourceLayout, typename Engines>
    void handOver (const SourceLayout& layout, Engines& engines, bool mayDesignAhead) noexcept
    {
        if (layout.count < 1)
            return;

        if constexpr (designAhead == BandDesignAhead::always)
        {
            if (mayDesignAhead)
                engines.designAhead (layout.count, layout.centres.data());
        }
        else if constexpr (designAhead == BandDesignAhead::whenEngineChanges)
        {
            if (mayDesignAhead && engines.engineForBandCount (layout.count) != engines.engineForBandCount (peekCount()))
                engines.designAhead (layout.count, layout.centres.data());
        }

        publish (layout.count, layout.centres.data(), (int) layout.centres.size());
    }

    /** Publishes count and the first numCentres centres as they are, with no design
        ahead; false without writing while another publication is under way. Never
        blocks. */
    bool tryPublish (int count, const float* centres, int numCentres) noexcept
    {
        return exchange.tryPublish (count, centres, numCentres);
    }

    /** As tryPublish, retrying until the layout is published. Not for the audio thread. */
    void publish (int count, const float* centres, int numCentres) noexcept { exchange.publish (count, centres, numCentres); }

    /** Copies the last complete layout into out; false, leaving out untouched, while a
        publication is under way. Audio thread (the per-block update); never blocks. */
    bool tryTake (Layout& out) const noexcept { return exchange.tryRead (out); }

    /** The band count of the last publication, or of one under way. Any thread. */
    int peekCount() const noexcept { return exchange.peekCount(); }

private:
    BandLayoutExchange<MaxBands> exchange;
};
