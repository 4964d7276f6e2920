#pragma once

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <string>

// What the benchmarks read off a process, and how they print it. Every figure is a line a script reads:
// "sample <name> <value>" for one of several repeats, "value <name> <value>" for a single reading.

inline double Microseconds()
{
    static const double perSecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1e6 / perSecond;
}

// The value the process's next handle gets: a handle that leaks keeps its slot, so this grows with every leak.
// GetProcessHandleCount cannot stand in for it, since Wine reports 0 there. For another process, a handle is
// put into it and taken out again; taken out to this process, since Wine refuses a close in place (a null
// target process) and would leave it there.
inline std::uintptr_t NextHandleValue(HANDLE process = GetCurrentProcess())
{
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE placed = event;
    if (process != GetCurrentProcess()) {
        HANDLE back = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), event, process, &placed, 0, FALSE, DUPLICATE_SAME_ACCESS)
            || !DuplicateHandle(process, placed, GetCurrentProcess(), &back, 0, FALSE,
                                DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS))
            placed = nullptr;
        CloseHandle(back);
    }
    CloseHandle(event);
    return reinterpret_cast<std::uintptr_t>(placed);
}

// Private bytes are what Windows counts as the process's own memory; Wine reports 0 there, so the working set
// is read beside them.
struct MemoryUse {
    double privateBytes = -1;
    double workingSet = -1;
};

inline MemoryUse Memory(HANDLE process = GetCurrentProcess())
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters)))
        return {};
    return {static_cast<double>(counters.PrivateUsage), static_cast<double>(counters.WorkingSetSize)};
}

inline void PrintSample(const std::string& name, double value)
{
    std::printf("sample %s %.6g\n", name.c_str(), value);
    std::fflush(stdout);
}

inline void PrintValue(const std::string& name, double value)
{
    std::printf("value %s %.10g\n", name.c_str(), value);
    std::fflush(stdout);
}

inline void PrintMemory(const std::string& name, const MemoryUse& memory)
{
    PrintValue(name + ".private", memory.privateBytes);
    PrintValue(name + ".workingset", memory.workingSet);
}
