#include "PresetTestSupport.h"

#include "fuzz/presets/PresetFuzzInput.h"

using namespace PresetTests;

// Every input kept beside the fuzz target (its seeds and whatever once crashed
// it) goes through the readers again here, in every build.
TEST (PresetFuzzRegression, KeptInputsReadWithoutCrashing)
{
    TempFolder temp;
    const juce::File corpus (ORVANE_PRESET_FUZZ_CORPUS);
    const auto inputs = corpus.findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_FALSE (inputs.isEmpty());

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.getFileName());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes));
        readPresetFuzzInput (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), temp.folder);
    }
}

TEST (PresetFuzzRegression, HostileStructuresReadWithoutCrashing)
{
    TempFolder temp;
    // The first byte picks the reader: 0 (here 4) a preset file, 1 the cache, 2 the filters.
    const auto deep = juce::String::repeatedString ("[", 100000);
    const auto deepObject = juce::String::repeatedString ("{\"a\":", 100000);
    const juce::String inputs[] = {
        juce::String ("\x04") + deep,
        juce::String ("\x04") + deepObject,
        "\x01{\"presets\": [\"" + juce::String::repeatedString ("[", 100000) + "\"]}",
        "\x01{\"presets\": [\"{\\\"path\\\": \\\"a\\\", \\\"tags\\\": " + juce::String::repeatedString ("[", 1000) + "\"]}",
        "\x02" + deepObject,
        "\x04{\"preset_version\": \"1.0.0\", \"processor_state\": {\"plugin_id\": \"atv8\", \"g\": "
            + juce::String::repeatedString ("{\"g\": ", 60) + "1" + juce::String::repeatedString ("}", 60) + "}}",
    };

    for (const auto& input : inputs)
        readPresetFuzzInput (reinterpret_cast<const std::uint8_t*> (input.toRawUTF8()), input.getNumBytesAsUTF8(), temp.folder);
}
