/* A plain C host of the assistant: loads libry at run time, implements the client
   interface with a function table laid out as the C++ ABI lays out
   ry::AssistantClient's virtual functions, calls the server through its table, and
   checks against the stand-in services that the whole interface works end to end. */

#include "RyHostSupport.h"

#include <libry/RyAssistant.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* These types must match the exported functions exactly: dlsym returns a plain pointer, so the
   compiler cannot notice a difference. */
typedef void (*RangeFn) (int*, int*);
typedef RyApiHandle* (*CreateApiFn) (const RyApiConfig*, int);
typedef void (*ReleaseApiFn) (RyApiHandle*);
/* The function pointer before the client is how the library gives back each text that the client
   handed out. */
typedef RyAssistantServerHandle* (*CreateServerFn) (RyApiHandle*, const char*, const char*, const char*, const char*, const char*,
                                                    void (*) (void*), RyAssistantClientHandle*);
typedef void (*ReleaseServerFn) (RyAssistantServerHandle*);

/* ry::AssistantServer's table: the two destructor entries, then the operations in
   their declared order. */
typedef struct ServerTable
{
    /* Entries are found by position alone. One added, removed or moved here would shift all those
       after it, and calls would land in the wrong function. */
    void (*destroy) (void*);
    void (*destroyAndFree) (void*);
    void (*startNewConversation) (void*, const char*);
    void (*settingsChanged) (void*, const char*);
    bool (*isVisible) (const void*);
    void (*setVisible) (void*, bool);
    void (*setBounds) (void*, int, int, int, int);
} ServerTable;

/* ry::AssistantClient's table, preceded by the offset-to-top and type-info words. */
typedef struct ClientTable
{
    /* Zero because the client is a complete object and not a base inside a larger one. */
    long offsetToTop;
    const void* typeInfo;
    void (*destroy) (void*);
    void (*destroyAndFree) (void*);
    const char* (*getSettings) (void*);
    void (*setSettings) (void*, const char*, bool);
    const char* (*getPresets) (void*);
    void (*loadPreset) (void*, const char*);
    void (*assistantVisibilityChanged) (void*);
} ClientTable;

/* The table pointer has to stay the first member, since C++ code looks for it at the start of the
   object. The counters are atomic because the library may call from its own threads while main
   reads them. */
typedef struct Client
{
    const void* table; /* points at ClientTable.destroy, as a C++ object's table pointer does */
    atomic_int calls;
    atomic_int setSettingsCalls;
    /* Counts only the calls that both start a new conversation and carry the truepeak setting. */
    atomic_int newConversationSettings;
    atomic_int visibilityCalls;
    atomic_int presetListReads;
} Client;

/* Texts handed out minus texts given back. It has to be zero once the server is released. */
static atomic_int textsOut;
static pthread_t mainThread;
static atomic_int settingsReadsOnMainThread;
static int failures = 0;

static void check (int condition, const char* what)
{
    if (! condition)
    {
        fprintf (stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* Each call gives out a fresh heap copy, because the receiver returns it through freeText and a
   string literal must not be passed to free. */
static const char* handOut (const char* text)
{
    atomic_fetch_add (&textsOut, 1);
    return strdup (text);
}

static void freeText (void* text)
{
    atomic_fetch_sub (&textsOut, 1);
    free (text);
}

/* The client lives on main's stack, so the destructor entries must be callable without freeing
   anything. */
static void noDestroy (void* self)
{
    (void) self;
}

/* Reads on the main thread are counted separately, which lets main prove that startNewConversation
   reads the settings before it returns and not later on another thread. */
static const char* clientGetSettings (void* self)
{
    atomic_fetch_add (&((Client*) self)->calls, 1);

    if (pthread_equal (pthread_self(), mainThread))
        atomic_fetch_add (&settingsReadsOnMainThread, 1);

    return handOut ("{\"truepeak\": -2.0, \"active\": true, \"mode\": \"hard\"}");
}

static void clientSetSettings (void* self, const char* json, bool isNewConversation)
{
    Client* c = (Client*) self;
    atomic_fetch_add (&c->calls, 1);
    atomic_fetch_add (&c->setSettingsCalls, 1);

    if (isNewConversation && strstr (json, "\"truepeak\"") != NULL)
        atomic_fetch_add (&c->newConversationSettings, 1);
}

static const char* clientGetPresets (void* self)
{
    Client* c = (Client*) self;
    atomic_fetch_add (&c->calls, 1);
    atomic_fetch_add (&c->presetListReads, 1);
    return handOut ("[{\"id\": 0, \"name\": \"Init\", \"author\": \"Ann\", \"category\": \"Master\", \"tags\": [\"a\"]}]");
}

static void clientLoadPreset (void* self, const char* id)
{
    (void) id;
    atomic_fetch_add (&((Client*) self)->calls, 1);
}

static void clientVisibilityChanged (void* self)
{
    Client* c = (Client*) self;
    atomic_fetch_add (&c->calls, 1);
    atomic_fetch_add (&c->visibilityCalls, 1);
}

static const ClientTable clientTable = { 0,
                                         NULL,
                                         noDestroy,
                                         noDestroy,
                                         clientGetSettings,
                                         clientSetSettings,
                                         clientGetPresets,
                                         clientLoadPreset,
                                         clientVisibilityChanged };

/* The handle points at a C++ object whose first word is the address of its table, hence the double
   indirection. */
static const ServerTable* tableOf (RyAssistantServerHandle* server)
{
    return *(const ServerTable* const*) server;
}

static void* reportChanges (void* server)
{
    char text[64];

    for (int i = 0; i < 2000; ++i)
    {
        /* The same buffer is overwritten on the next turn, so the test relies on the server not
           keeping the pointer after the call. The number runs from 0 to 99 and repeats 20 times
           over the 2000 calls. */
        snprintf (text, sizeof text, "knob %d moved", i % 100);
        tableOf (server)->settingsChanged (server, text);
    }

    return NULL;
}

/* Looks every 20 ms, the first time without waiting; a limit of 10000 allows 501 looks. It accepts
   a counter that has already gone past the wanted value. */
static int waitFor (atomic_int* counter, int atLeast, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 20)
    {
        if (atomic_load (counter) >= atLeast)
            return 1;

        rySleepMs (20);
    }

    return 0;
}

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        fprintf (stderr, "usage: %s <libry.so.2> <python3> <stand-in script> <work folder>\n", argv[0]);
        return 2;
    }

    RyStandIn service;
    /* Set before the library is loaded, because clientGetSettings compares against it. */
    mainThread = pthread_self();

    if (ryStartStandIn (&service, argv[2], argv[3], argv[4], "chost") != 0)
    {
        fprintf (stderr, "the stand-in service did not start\n");
        return 1;
    }

    /* RTLD_NOW resolves all functions here, so a missing one fails at loading and not in the
       middle of a later call. */
    void* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);

    if (library == NULL)
    {
        fprintf (stderr, "dlopen failed: %s\n", dlerror());
        ryStopStandIn (&service);
        return 1;
    }

    CreateApiFn createApi = (CreateApiFn) dlsym (library, "CreateApi");
    ReleaseApiFn releaseApi = (ReleaseApiFn) dlsym (library, "ReleaseApi");
    CreateServerFn createServer = (CreateServerFn) dlsym (library, "CreateAssistantServer");
    ReleaseServerFn releaseServer = (ReleaseServerFn) dlsym (library, "ReleaseAssistantServer");
    check (createApi && releaseApi && createServer && releaseServer, "the C functions are exported");

    /* Going on would mean calling through a null pointer. */
    if (failures != 0)
        return 1;

    /* The configuration only points at these buffers, so they are kept in main's own scope. */
    char assistantUrl[128], accountUrl[128];
    snprintf (assistantUrl, sizeof assistantUrl, "%s/assistant", service.base);
    snprintf (accountUrl, sizeof accountUrl, "%s/account", service.base);
    RyApiConfig config = { assistantUrl, accountUrl, service.base, "testclient", "chost" };
    RyApiHandle* api = createApi (&config, 3);
    check (api != NULL, "an API object");

    /* The digest in the history check below belongs to this schema; changing the schema's content
       means changing that digest as well. */
    const char* schema =
        "{\"type\": \"object\", \"title\": \"Settings\", \"properties\": {\"truepeak\": {\"type\": \"number\", \"minimum\": -12, "
        "\"maximum\": 0, \"default\": -1, \"units\": \"dB\", \"description\": \"Ceiling\"}, \"active\": {\"type\": \"boolean\", "
        "\"title\": \"Active\"}, \"mode\": {\"anyOf\": [{\"const\": \"soft\", \"title\": \"Soft\"}, {\"const\": \"hard\"}]}}, "
        "\"required\": [\"truepeak\", \"active\"]}";

    /* The pointer skips the two leading words of the table, as a C++ object's would. The counters
       not named here start at zero. */
    Client client = { &clientTable.destroy };
    check (createServer (NULL, "p", "", schema, "", "{}", freeText, (RyAssistantClientHandle*) &client) == NULL,
           "no server without an API object");

    RyAssistantServerHandle* server =
        createServer (api, "chost-product", "alice", schema, "You set up a limiter.",
                      "{\"truepeak\": -1.0, \"active\": true, \"mode\": \"soft\"}", freeText, (RyAssistantClientHandle*) &client);
    check (server != NULL, "a server");

    if (server == NULL)
        return 1;

    /* Read directly and not through waitFor, since the point is that it happened before
       createServer returned. Exactly one also shows that the refused attempt above never touched
       the client. */
    check (atomic_load (&client.newConversationSettings) == 1, "the default settings were applied before the server came back");

    /* Signed in from the seeded session: the account data and the history of this
       schema's hash are asked for. */
    check (ryLogHas (&service, "\"GET\"", "/account/me", NULL, 10000), "the user was fetched");
    check (ryLogHas (&service, "/assistant/models?productId=chost-product", NULL, NULL, 10000), "the models were fetched");
    check (ryLogHas (&service, "/assistant/products/chost-product/conversations?digest=bda8a0abcc9de8a1ef2a66961d62dbad&count=20",
                     NULL, NULL, 10000),
           "the history was fetched for the schema's hash");
    check (waitFor (&client.presetListReads, 1, 10000), "the preset list was read");

    /* Window state without a window. */
    const ServerTable* table = tableOf (server);
    table->setBounds (server, 10, 20, 800, 600);
    table->setVisible (server, true);
    /* The notice may come later from another thread, so it is waited for. The counter is never
       reset, which is why hiding is awaited as the second call. */
    check (waitFor (&client.visibilityCalls, 1, 10000), "the host heard of the visibility change");
    check (table->isVisible (server), "the server reports itself visible");
    table->setVisible (server, false);
    check (waitFor (&client.visibilityCalls, 2, 10000), "and of hiding");
    check (! table->isVisible (server), "the server reports itself hidden");

    /* A new conversation reads the host's settings at once, on this thread. */
    const int before = atomic_load (&settingsReadsOnMainThread);
    /* Earlier steps may have read the settings on this thread too, so only the difference counts. */
    table->startNewConversation (server, "from C");
    check (atomic_load (&settingsReadsOnMainThread) == before + 1,
           "startNewConversation read the settings on the calling thread");

    /* Changes reported from two host threads at once. */
    pthread_t threads[2];

    for (int i = 0; i < 2; ++i)
        pthread_create (&threads[i], NULL, reportChanges, server);

    /* Both threads use the server until they end, so they must be joined before it is released. */
    for (int i = 0; i < 2; ++i)
        pthread_join (threads[i], NULL);

    /* A null text must be tolerated. */
    table->settingsChanged (server, NULL);

    /* Releasing ends every call into the host; every text came back. */
    releaseServer (server);
    /* Taken after the release has returned. The pause then gives a stray call time to show up as a
       difference. */
    const int callsAtRelease = atomic_load (&client.calls);
    rySleepMs (300);
    check (atomic_load (&client.calls) == callsAtRelease, "no host call after the release");
    /* Checked only now, because the server may hold a text until it is released. */
    check (atomic_load (&textsOut) == 0, "every text handed out was released");
    releaseServer (NULL);

    /* Taken down in reverse order: the server before the API it was created from, and the library
       last, as the function pointers lead into it. */
    releaseApi (api);
    check (dlclose (library) == 0, "dlclose");
    ryStopStandIn (&service);

    if (failures == 0)
        printf ("all checks passed\n");

    return failures == 0 ? 0 : 1;
}
