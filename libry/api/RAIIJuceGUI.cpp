#include "RAIIJuceGUI.h"

#include <condition_variable>
#include <mutex>
#include <thread>

std::atomic<int> RAIIJuceGUI::liveCount { 0 };

namespace
{
// The message thread this library runs when it had to create JUCE's message manager
// itself. Process-wide on purpose: there is one message manager per copy of JUCE, and
// this file alone starts and ends the thread that owns it.
struct OwnMessageThread
{
    // Destroyed when the process ends. A std::thread still joinable then would end the
    // process through std::terminate ("terminate called without an active exception"):
    // a host that exits right after its last release, while the thread is still
    // winding down, would crash on the way out. A thread that is ending is waited for
    // briefly; one that still serves a live API object, or does not end in time, is
    // left to the process's end.
    ~OwnMessageThread()
    {
        std::unique_lock<std::mutex> l (lock);

        if (RAIIJuceGUI::liveCount.load() == 0)
            changed.wait_for (l, std::chrono::seconds (2), [this] { return ! running; });

        const bool ended = ! running;
        l.unlock();

        if (! thread.joinable())
            return;

        if (ended && thread.get_id() != std::this_thread::get_id())
            thread.join();
        else
            thread.detach();
    }

    std::mutex lock;
    std::condition_variable changed;
    std::thread thread;
    bool running = false;
    bool ready = false;
};

OwnMessageThread& ownMessageThread()
{
    static OwnMessageThread t;
    return t;
}

void messageThreadBody()
{
    auto& t = ownMessageThread();
    juce::Thread::setCurrentThreadName ("ry::MessageThread");
    auto* mm = juce::MessageManager::getInstance();
    mm->setCurrentThreadAsMessageThread();

    {
        std::lock_guard<std::mutex> l (t.lock);
        t.ready = true;
    }
    t.changed.notify_all();

    mm->runDispatchLoop();

    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();

    {
        std::lock_guard<std::mutex> l (t.lock);
        t.running = false;
        t.ready = false;
    }
    t.changed.notify_all();
}
} // namespace

RAIIJuceGUI::RAIIJuceGUI()
{
    ++liveCount;
    auto& t = ownMessageThread();
    std::unique_lock<std::mutex> l (t.lock);

    // A previous thread that ended its loop from inside a callback finishes on its own.
    t.changed.wait_for (l, std::chrono::seconds (10), [&] { return ! t.running; });

    if (t.thread.joinable() && ! t.running)
        t.thread.join();

    if (t.running || juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        return;

    t.running = true;
    t.ready = false;
    t.thread = std::thread (messageThreadBody);
    t.changed.wait (l, [&] { return t.ready; });
}

RAIIJuceGUI::~RAIIJuceGUI()
{
    --liveCount;
    auto& t = ownMessageThread();
    std::unique_lock<std::mutex> l (t.lock);

    if (! t.running || liveCount.load() != 0)
        return;

    // The message thread deletes the message manager and its queue as soon as its loop
    // ends, so no other thread may still be inside them then: stopDispatchLoop writes
    // a flag after posting its quit message, and posting itself relocks the queue after
    // waking the thread. So the loop is stopped on the message thread, and only once
    // this thread is out of the queue.
    if (t.thread.get_id() == std::this_thread::get_id())
    {
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }
    else
    {
        auto posted = std::make_shared<juce::WaitableEvent>();
        juce::MessageManager::callAsync ([posted] {
            posted->wait (10000);
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
        posted->signal();
    }

    if (t.thread.get_id() == std::this_thread::get_id())
    {
        // Released from a callback on the message thread itself: the loop ends when the
        // callback returns, and the thread cleans up after itself.
        t.thread.detach();
        return;
    }

    l.unlock();
    t.thread.join();
}

bool RAIIJuceGUI::callOnMessageThreadAndWait (std::function<void()> fn, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        fn();
        return true;
    }

    auto done = std::make_shared<juce::WaitableEvent>();
    auto task = std::make_shared<std::function<void()>> (std::move (fn));

    if (! juce::MessageManager::callAsync ([task, done] {
            (*task)();
            done->signal();
        }))
    {
        // The queue is gone: nothing can run there any more.
        (*task)();
        return true;
    }

    return done->wait (timeoutMs);
}
