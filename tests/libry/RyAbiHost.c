/* A minimal host: loads libry at run time the way a program hosting the assistant
   does, checks the interface range and creates and releases API objects. */

#include <libry/RyApi.h>

#include <dlfcn.h>
#include <stdio.h>

typedef void (*RangeFn) (int*, int*);
typedef RyApiHandle* (*CreateFn) (const RyApiConfig*, int);
typedef void (*ReleaseFn) (RyApiHandle*);

static int failures = 0;

static void check (int condition, const char* what)
{
    if (! condition)
    {
        fprintf (stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s <path to libry.so.2>\n", argv[0]);
        return 2;
    }

    void* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);

    if (library == NULL)
    {
        fprintf (stderr, "dlopen failed: %s\n", dlerror());
        return 1;
    }

    RangeFn range = (RangeFn) dlsym (library, "GetRyAbiVersionRange");
    CreateFn create = (CreateFn) dlsym (library, "CreateApi");
    ReleaseFn release = (ReleaseFn) dlsym (library, "ReleaseApi");
    check (range != NULL && create != NULL && release != NULL, "the three C functions are exported");

    if (failures != 0)
        return 1;

    int lowest = 0, highest = 0;
    range (&lowest, &highest);
    check (lowest == 2 && highest == 4, "range is 2 to 4");
    highest = 0;
    range (NULL, &highest);
    check (highest == 4, "a null first pointer is skipped");

    /* Loopback addresses only: nothing here may reach the network. */
    RyApiConfig config = { "http://127.0.0.1:9/assistant", "http://127.0.0.1:9/account", "http://127.0.0.1:9", "testclient",
                           "abihost" };

    check (create (&config, 1) == NULL, "version 1 is refused");
    check (create (&config, 5) == NULL, "version 5 is refused");

    RyApiConfig badStage = config;
    badStage.stage = "../../escape";
    check (create (&badStage, 3) == NULL, "a stage name with a path is refused");

    for (int round = 0; round < 25; ++round)
    {
        for (int version = 2; version <= 4; ++version)
        {
            RyApiHandle* api = create (&config, version);
            check (api != NULL, "versions 2 to 4 create an object");
            release (api);
        }
    }

    /* Two objects alive at once share one message thread. */
    RyApiHandle* first = create (&config, 2);
    RyApiHandle* second = create (&config, 4);
    check (first != NULL && second != NULL, "two objects at once");
    release (first);
    release (second);

    /* Without a configuration the built-in settings apply; creating makes no request. */
    RyApiHandle* defaults = create (NULL, 3);
    check (defaults != NULL, "a null configuration uses the built-in settings");
    release (defaults);

    release (NULL);

    if (dlclose (library) != 0)
        check (0, "dlclose");

    if (failures == 0)
        printf ("all checks passed\n");

    return failures == 0 ? 0 : 1;
}
