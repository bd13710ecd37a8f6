#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>

/** One mutex per name, for the whole process, that every caller of the same name
    shares. The table is created on first use (safe when threads first use it at
    once) and deliberately never destroyed: a plug-in's message thread or a
    preset thread may still take a mutex while the process exits and runs its
    static destructors. Entries are never removed, so references stay valid. */
template <typename Mutex> class NamedMutexes
{
public:
    /** The mutex of the name. Any thread. */
    static Mutex& get (const juce::String& name)
    {
        static auto* const table = new Table();

        const std::lock_guard<std::mutex> lock (table->mutex);
        auto& entry = table->mutexes[name];

        if (entry == nullptr)
            entry = std::make_unique<Mutex>();

        return *entry;
    }

private:
    struct Table
    {
        std::mutex mutex;
        std::map<juce::String, std::unique_ptr<Mutex>> mutexes;
    };
};
