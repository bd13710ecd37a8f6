/*
 * Starts a Python script as a child process, learns its port from a file the child writes, and
 * polls its request log for texts. ryStartStandIn fills the RyStandIn that ryLogHas and
 * ryStopStandIn work from, so it has to come first. The atom holder at the end shares no state
 * with the rest.
 */
#include "RyHostSupport.h"

#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

void rySleepMs (int ms)
{
    /* tv_nsec must stay below one second, so the time is split: 1500 ms becomes 1 s and 500000000
       ns. */
    struct timespec t = { ms / 1000, (long) (ms % 1000) * 1000000L };
    nanosleep (&t, NULL);
}

int ryStartStandIn (RyStandIn* s, const char* python, const char* script, const char* workDir, const char* stage)
{
    char config[1024], portFile[1024], session[1024];
    snprintf (config, sizeof config, "%s/config", workDir);
    snprintf (portFile, sizeof portFile, "%s/ports", workDir);
    snprintf (session, sizeof session, "%s/RY/.%s.session", config, stage);
    snprintf (s->logFile, sizeof s->logFile, "%s/requests.log", workDir);
    mkdir (workDir, 0700);
    /* Left over from an earlier run in the same folder, an old port file would be taken for the
       new child's, and old log lines would satisfy ryLogHas. */
    unlink (portFile);
    unlink (s->logFile);
    unlink (session);
    /* Set before the fork, so that the child inherits it and a library loaded into this process
       later sees the same folder. */
    setenv ("XDG_CONFIG_HOME", config, 1);

    s->pid = fork();

    if (s->pid < 0)
        return 1;

    if (s->pid == 0)
    {
        execl (python, python, script, "--port-file", portFile, "--log-file", s->logFile, "--seed-session", session, "--lifetime",
               "120", (char*) NULL);
        /* Reached only when execl fails. _exit skips the exit handlers and the stdio buffers
           copied from the parent, which exit would run and flush a second time. */
        _exit (127);
    }

    for (int i = 0; i < 500; ++i)
    {
        FILE* f = fopen (portFile, "r");

        if (f != NULL)
        {
            int port = 0, other = 0;
            const int n = fscanf (f, "%d %d", &port, &other);
            fclose (f);

            /* A file opened before both numbers are in it gives n below 2 and is read again 20 ms
               later. Only the first number is used. */
            if (n == 2)
            {
                snprintf (s->base, sizeof s->base, "http://127.0.0.1:%d", port);
                return 0;
            }
        }

        rySleepMs (20);
    }

    return 1;
}

void ryStopStandIn (RyStandIn* s)
{
    if (s->pid > 0)
    {
        kill (s->pid, SIGTERM);
        waitpid (s->pid, NULL, 0);
        s->pid = 0;
    }
}

int ryLogHas (const RyStandIn* s, const char* a, const char* b, const char* c, int timeoutMs)
{
    /* The log is read from its start in each round, and a timeout of 0 still gets one look. */
    for (int waited = 0; waited <= timeoutMs; waited += 50)
    {
        FILE* f = fopen (s->logFile, "r");

        if (f != NULL)
        {
            char line[65536];

            while (fgets (line, sizeof line, f) != NULL)
            {
                if (strstr (line, a) != NULL && (b == NULL || strstr (line, b) != NULL)
                    && (c == NULL || strstr (line, c) != NULL))
                {
                    fclose (f);
                    return 1;
                }
            }

            fclose (f);
        }

        rySleepMs (50);
    }

    return 0;
}

int ryHoldWindowManagerAtoms (void)
{
    static void* display = NULL;
    static const char* const names[] = { "WM_PROTOCOLS",
                                         "WM_TAKE_FOCUS",
                                         "WM_DELETE_WINDOW",
                                         "WM_CHANGE_STATE",
                                         "WM_STATE",
                                         "_NET_WM_PING",
                                         "_NET_WM_WINDOW_TYPE",
                                         "_NET_WM_WINDOW_TYPE_NORMAL",
                                         "_NET_WM_WINDOW_TYPE_COMBO",
                                         "_NET_WM_STATE",
                                         "_NET_WM_STATE_HIDDEN",
                                         "_NET_WM_STATE_ABOVE",
                                         "_NET_WM_STATE_FULLSCREEN",
                                         "_NET_WM_STATE_SKIP_TASKBAR",
                                         "_NET_WM_STATE_MAXIMIZED_HORZ",
                                         "_NET_WM_STATE_MAXIMIZED_VERT",
                                         "_NET_WM_ALLOWED_ACTIONS",
                                         "_NET_WM_ACTION_CLOSE",
                                         "_NET_WM_ACTION_FULLSCREEN",
                                         "_NET_WM_ACTION_MINIMIZE",
                                         "_NET_WM_ACTION_RESIZE",
                                         "_NET_FRAME_EXTENTS",
                                         "_NET_WORKAREA",
                                         "_MOTIF_WM_HINTS",
                                         "_WIN_HINTS",
                                         "KWM_WIN_DECORATION",
                                         "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                         NULL };
    typedef void* (*OpenDisplay) (const char*);
    typedef unsigned long (*InternAtom) (void*, const char*, int);
    void* x11;
    OpenDisplay openDisplay;
    InternAtom internAtom;
    int i;

    if (display != NULL)
        return 0;

    x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

    if (x11 == NULL)
        return 1;

    openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
    internAtom = (InternAtom) dlsym (x11, "XInternAtom");

    /* display is assigned last, so a failed attempt leaves it NULL and a later call tries again. */
    if (openDisplay == NULL || internAtom == NULL || (display = openDisplay (NULL)) == NULL)
        return 1;

    /* The 0 asks the server to create a missing atom. XInternAtom waits for the reply, so no flush
       is needed afterwards. */
    for (i = 0; names[i] != NULL; ++i)
        internAtom (display, names[i], 0);

    return 0;
}
