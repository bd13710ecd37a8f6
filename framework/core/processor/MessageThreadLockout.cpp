#include "core/processor/MessageThreadLockout.h"

#include <condition_variable>
#include <mutex>
#include <thread>

MessageThreadLockout::MessageThreadLockout (int timeoutMs)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        return;

    // JUCE's lock waits without limit; a watchdog gives up on a message thread
    // that never answers, by aborting the wait.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    std::thread watchdog ([&] {
        std::unique_lock<std::mutex> guard (mutex);

        if (! finished.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] { return done; }))
            lock.abort();
    });

    holding = lock.tryEnter();

    {
        const std::lock_guard<std::mutex> guard (mutex);
        done = true;
    }

    finished.notify_one();
    watchdog.join();
}

MessageThreadLockout::~MessageThreadLockout()
{
    if (holding)
        lock.exit();
}
