#pragma once

#include <pthread.h>

/** The lock of one OpenGL display: recursive, and with priority inheritance, so that
    the OpenGL thread holding it for a frame is lifted to the priority of a message
    thread waiting to change the display's sources. The audio thread never takes it.
    BasicLockable, for std::lock_guard. */
class DisplayLock
{
public:
    DisplayLock() noexcept;
    ~DisplayLock();

    void lock() noexcept { pthread_mutex_lock (&mutex); }
    void unlock() noexcept { pthread_mutex_unlock (&mutex); }
    bool try_lock() noexcept { return pthread_mutex_trylock (&mutex) == 0; }

    DisplayLock (const DisplayLock&) = delete;
    DisplayLock& operator= (const DisplayLock&) = delete;

private:
    pthread_mutex_t mutex;
};
