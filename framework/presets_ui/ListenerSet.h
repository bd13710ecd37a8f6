#pragma once

#include <juce_core/juce_core.h>

/** Listeners of a component, called in registration order; a listener may remove
    itself or another during a call (removed ones are skipped). Message thread.
    Used instead of juce::ListenerList, whose iterator bookkeeping GCC 12 reports as
    a dangling pointer. */
template <typename ListenerType> class ListenerSet
{
public:
    void add (ListenerType* l) { listeners.addIfNotAlreadyThere (l); }
    void remove (ListenerType* l) { listeners.removeFirstMatchingValue (l); }

    template <typename Callback> void call (Callback&& callback)
    {
        for (auto* l : juce::Array<ListenerType*> (listeners))
            if (listeners.contains (l))
                callback (*l);
    }

private:
    juce::Array<ListenerType*> listeners;
};
