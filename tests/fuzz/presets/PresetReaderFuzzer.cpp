// Feeds arbitrary bytes to the preset readers (both formats), the cache reader,
// the browse-filter reader and the favourites reader: everything the library
// reads from a folder the user (or anything else) can write to.
#include "PresetFuzzInput.h"

#include "support/PrivateTemporary.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
juce::File scratch;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    scratch = PrivateTemporary::makeFolder ("orvane-preset-fuzz");
    std::atexit ([] { scratch.deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    readPresetFuzzInput (data, size, scratch);
    return 0;
}
