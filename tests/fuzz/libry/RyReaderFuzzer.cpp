// Feeds arbitrary bytes to one of the readers of what libry takes from outside the
// process (RY_FUZZ_READER, see RyFuzzInput.h): requests on the sign-in's callback
// port, the session file, or service replies with their record decoders.
#include "RyFuzzInput.h"

#include "support/PrivateTemporary.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
juce::File scratch;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    scratch = PrivateTemporary::makeFolder ("ry-reader-fuzz");
    std::atexit ([] { scratch.deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    readRyFuzzInput (static_cast<RyFuzzReader> (RY_FUZZ_READER), data, size, scratch);
    return 0;
}
