// Loopback requests never go through a proxy.
//
// JUCE's web streams configure curl themselves and read the proxy from the
// environment (http_proxy, ALL_PROXY …), so with a proxy set, a request to a service
// on this very machine, bearer token included, would be handed to the proxy. The
// library links with --wrap=curl_easy_setopt (see libry/CMakeLists.txt): every
// option passes through here unchanged, and when the address JUCE sets has a
// loopback host, CURLOPT_NOPROXY "*" follows. Other addresses keep the user's
// proxy settings, no_proxy included. Only this library's own copy of JUCE is wrapped.
//
// The same place bounds a transfer as a whole. JUCE gives curl only a time-out for
// connecting and a low-speed limit (100 bytes/s over that time), so a reply that
// trickles in a little faster than that never ends. The connection time-out JUCE sets
// is the request's deadline: the whole transfer gets it too.

#include "WebAddress.h"

#include <core/io/SafeText.h>
#include <curl/curl.h>

#include <cstring>

#include <cstdarg>

extern "C" CURLcode __real_curl_easy_setopt (CURL* handle, CURLoption option, ...);
extern "C" CURLcode __wrap_curl_easy_setopt (CURL* handle, CURLoption option, ...);

extern "C" CURLcode __wrap_curl_easy_setopt (CURL* handle, CURLoption option, ...)
{
    using FunctionPointer = void (*)();

    va_list args;
    // The wrapper keeps curl's own signature, whose last named parameter is an enum;
    // CURLoption is int-sized, so its promotion changes nothing.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
    va_start (args, option);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    CURLcode result;
    const char* url = nullptr;

    // The argument's type follows from the option's range, as curl itself reads it.
    if (option < CURLOPTTYPE_OBJECTPOINT)
    {
        const auto value = va_arg (args, long);
        result = __real_curl_easy_setopt (handle, option, value);

        if (result == CURLE_OK && option == CURLOPT_CONNECTTIMEOUT && value > 0)
            result = __real_curl_easy_setopt (handle, CURLOPT_TIMEOUT, value);
    }
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    {
        auto* pointer = va_arg (args, void*);

        if (option == CURLOPT_URL)
            url = static_cast<const char*> (pointer);

        result = __real_curl_easy_setopt (handle, option, pointer);
    }
    else if (option < CURLOPTTYPE_OFF_T)
    {
        result = __real_curl_easy_setopt (handle, option, va_arg (args, FunctionPointer));
    }
    else if (option < CURLOPTTYPE_BLOB)
    {
        result = __real_curl_easy_setopt (handle, option, va_arg (args, curl_off_t));
    }
    else
    {
        result = __real_curl_easy_setopt (handle, option, va_arg (args, void*));
    }

    va_end (args);

    if (result == CURLE_OK && url != nullptr
        && ry::isLoopbackHost (ry::Origin::of (SafeText::decodeUtf8 (url, std::strlen (url))).host))
        result = __real_curl_easy_setopt (handle, CURLOPT_NOPROXY, "*");

    return result;
}
