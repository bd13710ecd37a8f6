// The first step of a request starts its connection at once.
//
// JUCE's web streams drive curl's multi interface one step at a time: ask curl for
// its sockets, wait on them, then let curl work. Before curl's first turn a new
// transfer has no socket yet, and JUCE then sleeps 100 ms instead of waiting, so every
// request, even one to this very machine, took at least 100 ms. The library links with
// --wrap=curl_multi_fdset (see libry/CMakeLists.txt): when curl has no socket to offer
// although it has work due, it gets that turn here, and the wait that follows is on
// the socket it opened. Only this library's own copy of JUCE is wrapped.

#include <curl/curl.h>

extern "C" CURLMcode __real_curl_multi_fdset (CURLM* multi, fd_set* read, fd_set* write, fd_set* except, int* maxFd);
extern "C" CURLMcode __wrap_curl_multi_fdset (CURLM* multi, fd_set* read, fd_set* write, fd_set* except, int* maxFd);

extern "C" CURLMcode __wrap_curl_multi_fdset (CURLM* multi, fd_set* read, fd_set* write, fd_set* except, int* maxFd)
{
    auto result = __real_curl_multi_fdset (multi, read, write, except, maxFd);

    if (result != CURLM_OK || maxFd == nullptr || *maxFd != -1)
        return result;

    long dueInMs = -1;

    if (curl_multi_timeout (multi, &dueInMs) != CURLM_OK || dueInMs != 0)
        return result;

    int running = 0;

    while (curl_multi_perform (multi, &running) == CURLM_CALL_MULTI_PERFORM)
    {
    }

    if (running == 0)
        return result;

    return __real_curl_multi_fdset (multi, read, write, except, maxFd);
}
