#pragma once

struct _XDisplay;

/** This binary's place in Xlib's one process-wide I/O error handler.

    Xlib keeps a single handler for the whole process; whoever installs one keeps the
    one it replaced and passes other connections' losses on to it, so the handlers of
    the host and of every plug-in loaded form a chain of pointers into each other's
    code. A plug-in binary is unloaded by its host (its code unmapped) while other
    binaries may still hold a pointer to its handler, so leaving the chain is done with
    care: when the guarded connection closes, the handler it replaced is put back if
    this binary's handler is still the installed one; if another binary has put its
    own in front since, it holds a pointer to ours, so this binary keeps itself loaded
    and its handler stays behind as a forwarder. Put back later (at unload) only if it
    is still the installed one.

    Needs no JUCE: the functions of the libX11 already loaded are looked up at run
    time, as JUCE loads it. */
namespace XIOErrorHandlerLink
{
/** Answers the loss of `display` here (one line, no exit, not passed on) and any
    other connection's loss with the handler installed before. False (nothing done)
    where libX11 is not loaded or lacks what is needed. Any thread but the audio one. */
bool guard (_XDisplay* display);

/** Whether `display` is the connection guarded now. */
bool isGuarded (_XDisplay* display) noexcept;

/** Whether a connection is guarded now. */
bool isGuarding() noexcept;

/** A function of the libX11 already loaded in the process, or null (none loaded, or
    too old to have it). JUCE loads libX11 at run time rather than linking it. */
void* findInLoadedX11 (const char* name);
} // namespace XIOErrorHandlerLink
