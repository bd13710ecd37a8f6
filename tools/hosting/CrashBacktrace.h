#pragma once

/** A crash of the stress run writes its stack to stderr before the process dies of
    the signal as it would have: a crash that is rare and does not come back under a
    debugger still leaves a stack in the run's log. */
namespace hosting
{
/** Installs the handler for the fatal signals that have none yet (a sanitizer's own
    handler is left in place, its report being the better one). Call once, early, on
    the main thread. */
void installCrashBacktrace();
} // namespace hosting
