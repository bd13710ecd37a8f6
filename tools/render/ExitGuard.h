#pragma once

/** Turns an end of the process that the tool did not decide on into a failure with one
    clear line. A hosted plug-in may call exit() (with status 0) while it loads or runs,
    or crash or abort (a fatal signal); the process would then end with success, or die
    with a bare signal number, and nothing rendered. Once armed, either removes the
    pending temporary output, says which plug-in ended the process, how and at which
    stage, and ends with status 1; the tool disarms it once it has its own status to
    return. The message goes to the standard error the tool started with, even while
    the plug-in's own lines are being held back. Main thread. */
namespace ExitGuard
{
/** Registers the guard (once): the exit hook and the fatal-signal handlers. */
void arm();

/** What the tool is doing with which plug-in, for the message: `stage` reads after
    "while", e.g. "loading it". Copies both; no allocation. */
void setStage (const char* pluginPath, const char* stage);

/** From here on an exit is the tool's own. */
void disarm();

/** The descriptor the guard's message goes to (the original standard error). */
int messageDescriptor();
} // namespace ExitGuard
