#pragma once

/** The C interface of libry's assistant: one assistant server per plug-in instance,
    created on an API object from CreateApi. No C++ exception ever leaves these
    functions. */

#include "RyApi.h"

#ifdef __cplusplus
#include "AssistantClient.h"
#include "AssistantServer.h"
typedef ry::AssistantServer RyAssistantServerHandle;
typedef ry::AssistantClient RyAssistantClientHandle;
extern "C" {
#else
typedef struct RyAssistantServerOpaque RyAssistantServerHandle;
typedef struct RyAssistantClientOpaque RyAssistantClientHandle;
#endif

/** Creates the assistant server of one plug-in instance. Any thread.

    `api` is a live object from CreateApi (the server keeps it alive until the server
    is gone). The five texts may be null (read as empty); `schemaJson` describes the
    plug-in's settings, `defaultSettingsJson` is applied through the client's
    setSettings before this returns. `freeString` releases the texts the client
    returns. `client` may be null (no host calls are made then).
    Returns null when `api` or `freeString` is null or the server could not be built. */
RY_EXPORT RyAssistantServerHandle* CreateAssistantServer (RyApiHandle* api, const char* productId, const char* datasetOwnerUserId,
                                                          const char* schemaJson, const char* systemMessage,
                                                          const char* defaultSettingsJson, void (*freeString) (void*),
                                                          RyAssistantClientHandle* client);

/** Ends the host's use of a server; null is ignored; at most once per server. Any
    thread. Once it returns the library makes no further call into the client or into
    `freeString`. */
RY_EXPORT void ReleaseAssistantServer (RyAssistantServerHandle* server);

#ifdef __cplusplus
}
#endif
