/*
 * Ties registration with the timer source to the object's lifetime; with a null source neither end
 * does anything.
 */
#include "gui/ManagedTimer.h"
#include "gui/ManagedTimerSource.h"

ManagedTimer::ManagedTimer (ManagedTimerSource* timerSource) : managedSource (timerSource)
{
    if (managedSource != nullptr)
        managedSource->registerTimer (this);
}

ManagedTimer::~ManagedTimer()
{
    if (managedSource != nullptr)
        managedSource->unregisterTimer (this);
}
