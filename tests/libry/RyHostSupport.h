/* What the two run-time hosts of the library share: the stand-in services started as a
   child process with a seeded session, and a look into its request log. Plain C. */
#pragma once

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RyStandIn
{
    pid_t pid;
    char base[64]; /* "http://127.0.0.1:<port>" */
    char logFile[1024];
} RyStandIn;

/* Points the library's data folder into `workDir`, seeds a signed-in session for
   `stage` there and starts the stand-in. Returns 0 on success. */
int ryStartStandIn (RyStandIn* standIn, const char* python, const char* script, const char* workDir, const char* stage);

void ryStopStandIn (RyStandIn* standIn);

/* 1 when a logged request line contains every one of the (up to three, null-ended)
   texts, polled for up to `timeoutMs`. */
int ryLogHas (const RyStandIn* standIn, const char* a, const char* b, const char* c, int timeoutMs);

void rySleepMs (int ms);

/* Makes, on the display in DISPLAY, the atoms a desktop's window manager would have
   made, and holds them (and the connection) for the life of the process: a bare X
   server has no manager and frees its atoms when its last client goes. JUCE asks for
   them only if they exist and hands a missing one to the server, whose error ends a
   process without an X error handler of its own, like these hosts. Returns 0 when
   they are held. */
int ryHoldWindowManagerAtoms (void);

#ifdef __cplusplus
}
#endif
