// A stand-in for a plug-in that ends its host's process as soon as its binary is
// loaded, the way ORVANE_TEST_LOAD_FAULT says: "exit" calls exit(0) (success, nothing
// rendered), "abort" aborts, "crash" writes through a null pointer. The render tool
// must report each as a failure that names the plug-in and the stage.
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace
{
__attribute__ ((constructor)) void endTheHostingProcess()
{
    const char* fault = std::getenv ("ORVANE_TEST_LOAD_FAULT");
    if (fault == nullptr || std::strcmp (fault, "exit") == 0)
        std::exit (0);
    if (std::strcmp (fault, "abort") == 0)
        std::abort();
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}
} // namespace
