#include "presets/FactorySyncLock.h"

#include "presets/NamedMutexes.h"

std::timed_mutex& getFactorySyncMutex (const juce::String& folderName)
{
    // Deliberately process-wide: juce::InterProcessLock does not exclude the
    // threads of one process on Linux, and two plug-in instances created together
    // must not sync the same product folder at once.
    return NamedMutexes<std::timed_mutex>::get (folderName);
}

ProductSyncLock::ProductSyncLock (const juce::String& folderName, int timeoutMs)
    : mutex (getFactorySyncMutex (folderName)), processLock ("OV_FactorySync_" + folderName)
{
    const auto start = juce::Time::getMillisecondCounter();

    if (! mutex.try_lock_for (std::chrono::milliseconds (timeoutMs)))
        return;

    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);

    if (! processLock.enter (std::max (0, timeoutMs - elapsed)))
    {
        mutex.unlock();
        return;
    }

    held = true;
}

ProductSyncLock::~ProductSyncLock()
{
    if (held)
    {
        processLock.exit();
        mutex.unlock();
    }
}
