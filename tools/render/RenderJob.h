#pragma once

#include "RenderOptions.h"

/** The three things orvane-render does, each returning the process's exit status:
    0 done, 1 could not be done (unreadable input, failed write, plug-in trouble),
    2 refused as asked (a bad value, an output that would destroy something).
    Messages go to stderr, results to stdout. Main thread. */
namespace RenderJob
{
int render (RenderOptions options);
int listParameters (const RenderOptions& options);
int compare (const RenderOptions& options);
} // namespace RenderJob
