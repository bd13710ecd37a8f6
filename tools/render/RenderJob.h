#pragma once

#include "ExitStatus.h"
#include "RenderOptions.h"

/** The three things orvane-render does, each returning the process's exit status:
    0 done, 1 could not be done (unreadable or truncated input or sidechain file,
    failed write, plug-in trouble), 2 refused (a bad option or value, an output that
    would destroy something, an input or sidechain the plug-in cannot take).
    Messages go to stderr, results to stdout. Main thread. */
namespace RenderJob
{
/** The update address the tool gives the plug-ins it hosts: one no request can reach. */
inline constexpr const char* updateCheckOff = "offline://update-check-is-off";

int render (RenderOptions options);
int listParameters (const RenderOptions& options);
int compare (const RenderOptions& options);
} // namespace RenderJob
