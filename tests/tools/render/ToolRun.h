#pragma once

// Running a command-line tool from a test and seeing what it touched.

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

namespace tooltest
{
struct RunResult
{
    int exitCode = -1; // the signal number negated when killed by one
    std::string out, err;
};

struct RunSettings
{
    juce::File workingDirectory;
    std::vector<std::pair<std::string, std::string>> environment; // added to the test's own
    long long fileSizeLimitBytes = -1;                            // RLIMIT_FSIZE; writes past it fail with EFBIG
    bool stderrOnTerminal = false;                                // stderr goes to a pseudo-terminal
    bool stdoutOnTerminal = false; // stdout goes there too, as in a terminal window (err then holds both, in order)
    int userId = -1;               // run as this user id (group id the same number); needs root
};

/** Starts `program` with `args` and returns at once with its process id; its output
    is discarded. The caller ends and reaps it. */
int start (const std::string& program, const std::vector<std::string>& args, const RunSettings& settings);

/** Runs `program` with `args` and waits (at most two minutes) for it to end. */
RunResult run (const std::string& program, const std::vector<std::string>& args, const RunSettings& settings);

/** What a folder tree holds: per path (relative), its kind, inode, size, a hash of a
    regular file's bytes and a link's target. Links are not followed. */
std::map<std::string, std::string> snapshot (const juce::File& folder);
} // namespace tooltest
