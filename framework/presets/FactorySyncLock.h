#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/** The lock that lets one sync run at a time per product: the process-wide
    mutex of the product's folder name, then the cross-process lock
    "OV_FactorySync_<folder>", both within one time limit. Held from
    construction, when isHeld(), until destruction. */
class ProductSyncLock
{
public:
    ProductSyncLock (const juce::String& folderName, int timeoutMs);
    ~ProductSyncLock();

    bool isHeld() const noexcept { return held; }

private:
    std::timed_mutex& mutex;
    juce::InterProcessLock processLock;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (ProductSyncLock)
};

/** The mutex that keeps two managers of this process from syncing the same
    product at once. */
std::timed_mutex& getFactorySyncMutex (const juce::String& folderName);
