#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

/** Whether thread `tid` of this process sleeps in the kernel on a futex, as a thread
    blocked on a held mutex does; on the futex word at `word` when one is given (the word
    of juce::CriticalSection's pthread mutex is its first). /proc names the thread's
    current system call, the futex's address first among its arguments; a running thread
    reads "running". */
inline bool isAsleepOnFutex (pid_t tid, const void* word = nullptr)
{
    std::ifstream call ("/proc/self/task/" + std::to_string (tid) + "/syscall");
    long number = -1;
    std::string address;
    if (! (call >> number >> address) || number != SYS_futex)
        return false;
    return word == nullptr || std::stoull (address, nullptr, 16) == reinterpret_cast<std::uintptr_t> (word);
}
