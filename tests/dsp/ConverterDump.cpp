// Runs one of the saturator's oversampling converters over a file of raw 32-bit floats
// (one channel) and writes the result the same way, for the numpy reference in
// converter_reference.py:
//   orvane_converter_dump <up|down> <factor 2, 4 or 8> <input.f32> <output.f32>
// Both of the converter's channels carry the input; the second one's output is checked
// against the first so that a lane mix-up shows.
#include "dsp/filterbank/StreamingFFTSRC.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<StreamingFFTSRCBase> makeConverter (bool up, int factor)
{
    switch (factor)
    {
    case 2:
        return up ? std::unique_ptr<StreamingFFTSRCBase> (new StreamingFFTSRC<64, 128, 2>())
                  : std::unique_ptr<StreamingFFTSRCBase> (new StreamingFFTSRC<128, 64, 2>());
    case 4:
        return up ? std::unique_ptr<StreamingFFTSRCBase> (new StreamingFFTSRC<64, 256, 2>())
                  : std::unique_ptr<StreamingFFTSRCBase> (new StreamingFFTSRC<256, 64, 2>());
    case 8:
        return up ? std::unique_ptr<StreamingFFTSRCBase> (new StreamingFFTSRC<64, 512, 2>())
                  : std::unique_ptr<StreamingFFTSRCBase> (new StreamingFFTSRC<512, 64, 2>());
    default:
        return nullptr;
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: %s <up|down> <factor> <input.f32> <output.f32>\n", argv[0]);
        return 2;
    }
    const bool up = std::strcmp (argv[1], "up") == 0;
    const int factor = std::atoi (argv[2]);
    auto converter = makeConverter (up, factor);
    if (converter == nullptr)
        return 2;

    std::ifstream in (argv[3], std::ios::binary | std::ios::ate);
    std::vector<float> input ((size_t) in.tellg() / sizeof (float));
    in.seekg (0);
    in.read (reinterpret_cast<char*> (input.data()), (std::streamsize) (input.size() * sizeof (float)));

    std::vector<float> output;
    float left[8], right[8];
    if (up)
    {
        float* outputs[] = { left, right };
        for (float x : input)
        {
            const float frame[] = { x, x };
            converter->upsampleSample (frame, outputs);
            for (int k = 0; k < factor; ++k)
            {
                if (left[k] != right[k])
                    return 1;
                output.push_back (left[k]);
            }
        }
    }
    else
    {
        const float* inputs[] = { left, right };
        for (size_t i = 0; i + (size_t) factor <= input.size(); i += (size_t) factor)
        {
            for (int k = 0; k < factor; ++k)
                left[k] = right[k] = input[i + (size_t) k];
            float frame[2];
            converter->downsampleSample (inputs, frame);
            if (frame[0] != frame[1])
                return 1;
            output.push_back (frame[0]);
        }
    }

    std::ofstream out (argv[4], std::ios::binary);
    out.write (reinterpret_cast<const char*> (output.data()), (std::streamsize) (output.size() * sizeof (float)));
    return out ? 0 : 1;
}
