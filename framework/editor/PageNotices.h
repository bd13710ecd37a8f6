#pragma once

#include <core/processor/EditorNotices.h>

#include <juce_core/juce_core.h>

/** Hands the notices the editor takes from its processor on each tick to the main pages
    it built, the live page and the previews alike, so a page acts on what the processor
    tells it without listening to the processor itself. Message thread only. */
class PageNotices
{
public:
    struct Receiver
    {
        virtual ~Receiver() = default;
        /** One notice the page acts on, on the editor's tick. */
        virtual void pageNotice (EditorNotice notice) = 0;
    };

    void add (Receiver& receiver) { receivers.add (&receiver); }
    void remove (Receiver& receiver) { receivers.remove (&receiver); }

    /** Hands every receiver, in turn, each of the taken notices pages act on, in the
        order the processor's switches imply: an applied state, then a meter restart,
        then the activity shown. */
    void deliver (EditorNotices::Taken taken)
    {
        for (const auto notice : { EditorNotice::stateRestored, EditorNotice::meterPeaksReset, EditorNotice::activityChanged })
            if (taken.contains (notice))
                receivers.call ([notice] (Receiver& r) { r.pageNotice (notice); });
    }

private:
    juce::ListenerList<Receiver> receivers;
};
