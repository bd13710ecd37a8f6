#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

/** The system call thread `tid` of this process is blocked in, its first argument in
    `firstArgument` when given; -1 while the thread runs. /proc names the thread's
    current system call and its arguments; a running thread reads "running". */
inline long currentSystemCall (pid_t tid, std::string* firstArgument = nullptr)
{
    std::ifstream call ("/proc/self/task/" + std::to_string (tid) + "/syscall");
    long number = -1;
    std::string argument;
    if (! (call >> number >> argument))
        return -1;
    if (firstArgument != nullptr)
        *firstArgument = argument;
    return number;
}

/** Whether thread `tid` sleeps in the kernel on a futex, as a thread blocked on a held
    mutex does; on the futex word at `word` when one is given (the word of
    juce::CriticalSection's pthread mutex is its first; the futex's address is the
    call's first argument). */
inline bool isAsleepOnFutex (pid_t tid, const void* word = nullptr)
{
    std::string address;
    if (currentSystemCall (tid, &address) != SYS_futex)
        return false;
    return word == nullptr || std::stoull (address, nullptr, 16) == reinterpret_cast<std::uintptr_t> (word);
}

/** Whether thread `tid` sleeps for a set time, as juce::Thread::waitForThreadToExit does
    between its looks at the thread it waits for. */
inline bool isInTimedSleep (pid_t tid)
{
    const auto number = currentSystemCall (tid);
    return number == SYS_clock_nanosleep || number == SYS_nanosleep;
}
