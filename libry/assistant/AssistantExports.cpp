// The assistant's half of the library's exported C interface. No exception crosses
// these functions.

#include "RyAssistantServer.h"

#include <libry/RyAssistant.h>

extern "C" RY_EXPORT RyAssistantServerHandle* CreateAssistantServer (RyApiHandle* api, const char* productId,
                                                                     const char* datasetOwnerUserId, const char* schemaJson,
                                                                     const char* systemMessage, const char* defaultSettingsJson,
                                                                     void (*freeString) (void*), RyAssistantClientHandle* client)
{
    // Without an API object or a way to give the host's texts back there is nothing
    // sound to build.
    if (api == nullptr || freeString == nullptr)
        return nullptr;

    try
    {
        auto server = ry::RyAssistantServer::create (*api, productId, datasetOwnerUserId, schemaJson, systemMessage,
                                                     defaultSettingsJson, freeString, client, ry::makeAssistantViewFactory());
        return server.get();
    }
    catch (...)
    {
        return nullptr;
    }
}

extern "C" RY_EXPORT void ReleaseAssistantServer (RyAssistantServerHandle* server)
{
    if (server == nullptr)
        return;

    try
    {
        if (auto* concrete = dynamic_cast<ry::RyAssistantServer*> (server))
            concrete->releaseFromHost();
    }
    catch (...)
    {
    }
}
