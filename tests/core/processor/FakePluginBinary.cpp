// A stand-in for a plug-in binary: like every product, it carries its own copy of the
// framework's link into Xlib's I/O error handler, and guards a connection of its own.
#include <core/processor/XIOErrorHandlerLink.h>

extern "C" __attribute__ ((visibility ("default"))) int fakePluginGuard (_XDisplay* display)
{
    return XIOErrorHandlerLink::guard (display) ? 1 : 0;
}

extern "C" __attribute__ ((visibility ("default"))) int fakePluginIsGuarding()
{
    return XIOErrorHandlerLink::isGuarding() ? 1 : 0;
}
