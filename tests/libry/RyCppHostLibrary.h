// What a C++ host of the library does first: start the stand-in services, load the
// built library at run time, look up its functions and create an API object pointed
// at the stand-in. Header only; the hosts link nothing of libry.
#pragma once

#include "RyHostSupport.h"

#include <libry/RyAssistant.h>

#include <dlfcn.h>

#include <string>

struct RyCppHostLibrary
{
    RyStandIn service {};
    void* library = nullptr;
    decltype (&CreateApi) createApi = nullptr;
    decltype (&ReleaseApi) releaseApi = nullptr;
    decltype (&CreateAssistantServer) createServer = nullptr;
    decltype (&ReleaseAssistantServer) releaseServer = nullptr;

    /** Starts the stand-in with a session for `stage` and loads the library, from the
        host's arguments <libry.so.2> <python3> <stand-in script> <work folder>. False
        (the stand-in stopped again) when either fails. */
    bool open (char** argv, const char* stage)
    {
        if (ryStartStandIn (&service, argv[2], argv[3], argv[4], stage) != 0)
            return false;

        library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
        {
            ryStopStandIn (&service);
            return false;
        }

        createApi = reinterpret_cast<decltype (&CreateApi)> (dlsym (library, "CreateApi"));
        releaseApi = reinterpret_cast<decltype (&ReleaseApi)> (dlsym (library, "ReleaseApi"));
        createServer = reinterpret_cast<decltype (&CreateAssistantServer)> (dlsym (library, "CreateAssistantServer"));
        releaseServer = reinterpret_cast<decltype (&ReleaseAssistantServer)> (dlsym (library, "ReleaseAssistantServer"));
        return true;
    }

    /** An API object on the stand-in's services for `stage`, at interface version 4. */
    RyApiHandle* createApiOnStandIn (const char* stage)
    {
        const std::string assistantUrl = std::string (service.base) + "/assistant";
        const std::string accountUrl = std::string (service.base) + "/account";
        const RyApiConfig config { assistantUrl.c_str(), accountUrl.c_str(), service.base, "testclient", stage };
        return createApi (&config, 4);
    }
};
