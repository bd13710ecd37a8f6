#pragma once

/** Keeps the process alive when the X display it is connected to goes away.

    JUCE's plug-in message thread opens the X display as soon as a plug-in loads, with
    no editor (DISPLAY, or ":0.0" when it is unset). When that server ends, Xlib's
    default answer to the lost connection is to exit the whole process: the host and
    every other plug-in in it. A plug-in must not end its host, so the connection
    JUCE opened is told to survive its loss (libX11 1.8's XSetIOErrorExitHandler) and
    stops being watched by the message thread: audio goes on, only windows stop.

    Safe to call any number of times, from any thread; does nothing where there is no
    display, or with a libX11 too old to offer the handler. */
namespace DisplayConnectionGuard
{
/** Guards the connection the process's JUCE window system holds, if any. */
void guardOpenConnection();

/** Whether guardOpenConnection() has guarded a connection in this binary. */
bool isGuarding() noexcept;
} // namespace DisplayConnectionGuard
