#include "RyHostSupport.h"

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
    unlink (portFile);
    unlink (s->logFile);
    unlink (session);
    setenv ("XDG_CONFIG_HOME", config, 1);

    s->pid = fork();

    if (s->pid < 0)
        return 1;

    if (s->pid == 0)
    {
        execl (python, python, script, "--port-file", portFile, "--log-file", s->logFile, "--seed-session", session, "--lifetime",
               "120", (char*) NULL);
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
