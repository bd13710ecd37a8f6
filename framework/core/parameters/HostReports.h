#pragma once

#include "core/parameters/OffAudioThreadChanges.h"

#include <juce_core/juce_core.h>

/** Where a plug-in wrapper's parameter reports go when they are made on the message
    thread, so that none meets a host's thread taking the wrapper apart.

    JUCE reads the processor's listeners on the reporting thread while the host's thread
    may be removing and deleting the wrapper's own. A host stops processing before it
    takes a wrapper apart, so a report made from a block never meets that. LV2 hosts hear
    of changes only from blocks anyway: there every report off the audio thread waits for
    the next one. A VST3 host hears them on the message thread, also while it is not
    processing: there a report is made at once while the host keeps the processor
    prepared (the host releases it first when it takes the wrapper apart, and the release
    waits for a report under way), and otherwise waits for the next block. */
class HostReports
{
public:
    enum class Route
    {
        fromTheNextBlock,
        atOnceWhilePrepared
    };

    HostReports (OffAudioThreadChanges& changesToNote, Route howReportsGo) noexcept
        : changes (changesToNote), route (howReportsGo)
    {
    }

    /** Any thread: makes the report of the parameter at index now (report()), or notes it
        for the next block, which reports it again. */
    template <typename Report> void report (int index, Report&& reportNow)
    {
        if (route == Route::fromTheNextBlock)
        {
            if (! changes.noteChange (index))
                reportNow();
            return;
        }

        if (changes.isTheAudioThread())
        {
            reportNow();
            return;
        }

        const juce::ScopedLock lock (preparedLock);
        if (prepared)
            reportNow();
        else
            changes.noteChange (index);
    }

    /** The host's thread, once the processor is prepared. */
    void hostPrepared()
    {
        const juce::ScopedLock lock (preparedLock);
        prepared = true;
    }

    /** The host's thread, before the processor is released; waits for a report under way. */
    void hostReleases()
    {
        const juce::ScopedLock lock (preparedLock);
        prepared = false;
    }

private:
    OffAudioThreadChanges& changes;
    const Route route;
    juce::CriticalSection preparedLock;
    bool prepared = false;
};
