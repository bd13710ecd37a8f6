// The library's exported C interface. Nothing else leaves the library (see ry.map),
// and no exception crosses these functions.

#include "RyApi.h"
#include "RyDataDirectory.h"
#include "ServiceSettings.h"
#include "WebAddress.h"

#include <libry/RyApi.h>

#include <core/io/SafeText.h>

#include <cstring>

namespace
{
constexpr int lowestAbiVersion = 2;
constexpr int highestAbiVersion = 4;

// Null becomes an empty text. Any other pointer must lead to zero-terminated text, since strlen
// looks for its end.
juce::String textOf (const char* s)
{
    return s != nullptr ? SafeText::decodeUtf8 (s, std::strlen (s)) : juce::String();
}
} // namespace

extern "C" RY_EXPORT void GetRyAbiVersionRange (int* lowest, int* highest)
{
    // Either pointer may be null, so a host can ask for just one bound.
    if (lowest != nullptr)
        *lowest = lowestAbiVersion;

    if (highest != nullptr)
        *highest = highestAbiVersion;
}

// Null is the one sign of failure, whether the version lies outside 2 to 4, the stage name is
// refused or something throws on the way.
extern "C" RY_EXPORT RyApiHandle* CreateApi (const RyApiConfig* config, int abiVersion)
{
    if (abiVersion < lowestAbiVersion || abiVersion > highestAbiVersion)
        return nullptr;

    try
    {
        ry::RyApi::Settings settings;

        // The defaults apply only as a whole set. A null field in a given config becomes an empty
        // text, not its default, so a null stage makes the call return null.
        if (config != nullptr)
        {
            settings.assistantApiUrl = textOf (config->assistantApiUrl);
            settings.accountApiUrl = textOf (config->accountApiUrl);
            settings.loginUrl = textOf (config->loginUrl);
            settings.clientId = textOf (config->clientId);
            settings.stage = textOf (config->stage);
        }
        else
        {
            settings.assistantApiUrl = RY_DEFAULT_ASSISTANT_API_URL;
            settings.accountApiUrl = RY_DEFAULT_ACCOUNT_API_URL;
            settings.loginUrl = RY_DEFAULT_LOGIN_URL;
            settings.clientId = RY_DEFAULT_CLIENT_ID;
            settings.stage = RY_DEFAULT_STAGE;
        }

        // The stage names the session file: it must never reach outside the data folder.
        if (! ry::isValidStageName (settings.stage))
            return nullptr;

        settings.dataFolder = RyDataDirectory::get();
        return ry::RyApi::create (abiVersion, settings).get();
    }
    catch (...)
    {
        return nullptr;
    }
}

// Accepts null, so a host may pass on the result of a failed CreateApi. An exception is swallowed
// because there is no return value to report it.
extern "C" RY_EXPORT void ReleaseApi (RyApiHandle* api)
{
    if (api == nullptr)
        return;

    try
    {
        api->release();
    }
    catch (...)
    {
    }
}
