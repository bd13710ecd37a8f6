#pragma once

/** The C interface of libry's account client.

    A host loads libry at run time, asks which interface versions it accepts,
    creates one API object for a version and a configuration, hands that object to
    the assistant interface and releases it when done. No C++ exception ever leaves
    these functions. */

#if defined(__GNUC__)
#define RY_EXPORT __attribute__ ((visibility ("default")))
#else
#define RY_EXPORT
#endif

#ifdef __cplusplus
namespace ry
{
class RyApi;
}
typedef ry::RyApi RyApiHandle;
extern "C" {
#else
typedef struct RyApiOpaque RyApiHandle;
#endif

/** Five NUL-terminated UTF-8 texts. A null member counts as an empty text. */
typedef struct RyApiConfig
{
    const char* assistantApiUrl; /**< base address of the assistant service's REST API */
    const char* accountApiUrl;   /**< base address of the account service's REST API */
    const char* loginUrl;        /**< base address of the sign-in service */
    const char* clientId;        /**< OAuth client identifier of the library */
    const char* stage;           /**< service stage: letters, digits, '-' and '_', at most 32 */
} RyApiConfig;

/** Writes the lowest and highest accepted interface version; a null pointer is skipped. */
RY_EXPORT void GetRyAbiVersionRange (int* lowest, int* highest);

/** Creates an API object. `config` may be null (the built-in settings apply).
    Returns null when the version is not accepted, the stage name is not a valid
    short name, or the object could not be created. Any thread. */
RY_EXPORT RyApiHandle* CreateApi (const RyApiConfig* config, int abiVersion);

/** Gives an API object back; null is ignored. The pointer must not be used afterwards. */
RY_EXPORT void ReleaseApi (RyApiHandle* api);

#ifdef __cplusplus
}
#endif
