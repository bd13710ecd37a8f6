/*
 * Sets up the mutex through a temporary attribute object, which can go at once because an
 * initialised mutex no longer depends on it.
 */
#include "DisplayLock.h"

DisplayLock::DisplayLock() noexcept
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init (&attributes);
    pthread_mutexattr_settype (&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setprotocol (&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init (&mutex, &attributes);
    pthread_mutexattr_destroy (&attributes);
}

DisplayLock::~DisplayLock()
{
    pthread_mutex_destroy (&mutex);
}
