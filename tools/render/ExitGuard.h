#pragma once

/** Turns an exit that the tool did not decide on into a failure. A hosted plug-in
    may call exit() (with status 0) while it loads or runs; the process would then
    end with success and nothing rendered. Once armed, such an exit removes the
    pending temporary output, says what happened and ends with status 1; the tool
    disarms it once it has its own status to return. Main thread. */
namespace ExitGuard
{
/** Registers the guard (once). */
void arm();

/** From here on an exit is the tool's own. */
void disarm();
} // namespace ExitGuard
