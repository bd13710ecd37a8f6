#pragma once

/** The exit statuses of orvane-render's jobs (see RenderJob.h): 1 for a job that could not
    be done, 2 for one refused. */
namespace RenderJob
{
inline constexpr int exitFailed = 1, exitRefused = 2;
} // namespace RenderJob
