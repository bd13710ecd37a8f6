#include "RyTestSupport.h"

#include "fuzz/libry/RyFuzzInput.h"

// Every input kept beside the fuzz target (its seeds and whatever once crashed it)
// goes through the readers again here, in every build.
TEST (RyFuzzRegression, KeptInputsReadWithoutCrashing)
{
    rytest::TempFolder temp;
    const juce::File corpus (RY_FUZZ_CORPUS);

    for (auto [folder, reader] : { std::pair { "request", RyFuzzReader::request }, std::pair { "session", RyFuzzReader::session },
                                   std::pair { "records", RyFuzzReader::records } })
    {
        const auto inputs = corpus.getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*");
        ASSERT_FALSE (inputs.isEmpty()) << folder;

        for (const auto& input : inputs)
        {
            SCOPED_TRACE (juce::String (folder) + "/" + input.getFileName());
            juce::MemoryBlock bytes;
            ASSERT_TRUE (input.loadFileAsData (bytes));
            readRyFuzzInput (reader, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), temp.folder);
        }
    }
}
