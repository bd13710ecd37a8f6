#pragma once

#include "TonalisAlgorithm.h"
#include "support/MelScale.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace tonalistest
{
/** Centres spaced evenly in mel between 40 Hz and 16 kHz. */
inline std::vector<float> melCentres (int n)
{
    using mel_scale::hzFromMel, mel_scale::melFromHz;
    std::vector<float> centres;
    for (int k = 0; k < n; ++k)
    {
        const double t = n == 1 ? 0.5 : (double) k / (n - 1);
        centres.push_back ((float) hzFromMel (melFromHz (40.0) + t * (melFromHz (16000.0) - melFromHz (40.0))));
    }
    return centres;
}

/** The record and the engine for N bands, set to `bands` bands (mel-spaced) and prepared. */
template <int N> struct Rig
{
    TonalisSharedState state;
    std::unique_ptr<TonalisAlgorithm<N>> engine;

    Rig (int bands, float sampleRate, int channels = 2, int hostBlock = 64)
    {
        setLayout (bands, melCentres (bands));
        state.numChannels = channels;
        state.maxBlockSize = hostBlock;
        engine = std::make_unique<TonalisAlgorithm<N>> (state);
        engine->prepare (sampleRate);
    }

    void setLayout (int bands, const std::vector<float>& centres)
    {
        state.numBands = bands;
        for (int k = 0; k < bands; ++k)
            state.bandCentre[(std::size_t) k] = centres[(std::size_t) k];
    }

    void setGains (const std::vector<float>& gains)
    {
        for (std::size_t k = 0; k < gains.size(); ++k)
            state.bandGain[k] = SlewedValue { gains[k], gains[k], 0.0f };
    }

    /** Runs the channels through in blocks of blockSize; sidechain optional. */
    void run (std::vector<std::vector<float>>& channels, int blockSize = 256,
              std::vector<std::vector<float>>* sidechain = nullptr)
    {
        const int length = (int) channels[0].size();
        // Fixed arrays: the run must not allocate, so tests can forbid allocation around it.
        std::array<float*, 4> pointers {};
        std::array<float*, 4> sidePointers {};
        const std::size_t numSide = sidechain != nullptr ? sidechain->size() : 0;
        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min (blockSize, length - start);
            for (std::size_t c = 0; c < channels.size(); ++c)
                pointers[c] = channels[c].data() + start;
            for (std::size_t c = 0; c < numSide; ++c)
                sidePointers[c] = (*sidechain)[c].data() + start;
            engine->process (pointers.data(), 0, n, (int) channels.size(), sidechain != nullptr ? sidePointers.data() : nullptr,
                             (int) numSide);
        }
    }
};

inline std::vector<float> whiteNoise (int length, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> v ((std::size_t) length);
    for (auto& x : v)
        x = dist (random);
    return v;
}

inline void writeFloats (const std::string& path, const std::vector<float>& data)
{
    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (data.data()), (std::streamsize) (data.size() * sizeof (float)));
}

inline std::vector<float> readFloats (const std::string& path)
{
    std::ifstream in (path, std::ios::binary | std::ios::ate);
    const auto bytes = (std::size_t) in.tellg();
    std::vector<float> data (bytes / sizeof (float));
    in.seekg (0);
    in.read (reinterpret_cast<char*> (data.data()), (std::streamsize) bytes);
    return data;
}

/** Runs the numpy model with the arguments; returns its exit code (0 = agreement). */
inline int runModel (const std::string& arguments)
{
    const std::string command = std::string (TONALIS_PYTHON) + " " + TONALIS_MODEL_SCRIPT + " " + arguments;
    return std::system (command.c_str());
}

/** A folder of this process's own for the files shared with the model, made when
    first asked for (mkdtemp, so test processes run side by side never share it) and
    removed with its contents when the process ends. */
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv ("TMPDIR");
        path = std::string (tmp != nullptr ? tmp : "/tmp") + "/tonalis-test-XXXXXX";
        if (::mkdtemp (path.data()) == nullptr)
            throw std::runtime_error ("cannot create a scratch folder like " + path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
    }
    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    std::string path;
};

inline std::string scratchPath (const std::string& name)
{
    static const ScratchFolder folder;
    return folder.path + "/" + name;
}
} // namespace tonalistest
