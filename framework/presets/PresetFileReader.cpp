#include "presets/PresetFileReader.h"

#include <chrono>

PresetFileReader::PresetFileReader (const std::vector<SafeFileAccess::TreeFile>& filesToRead, ReadFunction readFunction,
                                    const std::atomic<bool>& cancelFlag, int numThreads)
    : files (filesToRead), read (std::move (readFunction)), cancelled (cancelFlag), presets (filesToRead.size()),
      isRead (filesToRead.size(), 0)
{
    const auto count = (size_t) std::max (1, std::min (numThreads, (int) files.size()));
    workers.reserve (count);

    for (size_t i = 0; i < count; ++i)
        workers.emplace_back ([this] { work(); });
}

PresetFileReader::~PresetFileReader()
{
    stopping = true;

    for (auto& worker : workers)
        worker.join();
}

int PresetFileReader::defaultNumThreads()
{
    const auto cores = (int) std::thread::hardware_concurrency();
    // Parsing runs one file at a time (see Preset.cpp); beyond three threads the
    // others only wait for it.
    return std::max (1, std::min (3, cores - 1));
}

void PresetFileReader::work()
{
    for (;;)
    {
        if (stopping.load() || cancelled.load())
            return;

        const auto index = nextToRead.fetch_add (1);

        if (index >= files.size())
            return;

        std::shared_ptr<Preset> preset;

        try
        {
            preset = read (files[index].file);
        }
        catch (...)
        {
            // A file that makes the reader fail in any other way is left out,
            // like any other file that reads as no preset.
        }

        {
            const std::lock_guard<std::mutex> lock (mutex);
            presets[index] = std::move (preset);
            isRead[index] = 1;
        }

        fileRead.notify_all();
    }
}

bool PresetFileReader::next (std::shared_ptr<Preset>& preset)
{
    if (nextToHandOut >= files.size())
        return false;

    std::unique_lock<std::mutex> lock (mutex);

    // Woken by every file read; the timeout only lets a cancel be seen while a
    // slow file (a network folder) is still being read.
    while (! isRead[nextToHandOut])
    {
        if (cancelled.load())
            return false;

        fileRead.wait_for (lock, std::chrono::milliseconds (20));
    }

    if (cancelled.load())
        return false;

    preset = std::move (presets[nextToHandOut++]);
    return true;
}
