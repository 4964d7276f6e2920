#include "tests/bench/LinuxCpu.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/bench/Launch.h"

namespace {

std::string Read(const std::string& path)
{
    std::string text;
    const HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return text;
    const UniqueHandle file(opened);
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0)
        text.append(chunk, read);
    return text;
}

// The numbered entries of a /proc folder: processes, or a process's threads.
template <typename Visit>
void ForEachNumbered(const std::string& dir, Visit visit)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        Fail("cannot list " + dir);
    do {
        if (found.cFileName[0] >= '1' && found.cFileName[0] <= '9')
            visit(std::string(found.cFileName));
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

// The measured program is the one of its name started last: a copy left over from another run would
// otherwise be read in its place.
LinuxProcess::LinuxProcess(const std::string& name)
{
    char prefix[MAX_PATH] = "";
    GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    const std::string ours = std::string("WINEPREFIX=") + prefix + '\0';
    // Linux keeps a process's name to its first 15 bytes.
    const std::string comm = name.substr(0, 15) + "\n";
    unsigned long long latest = 0;
    ForEachNumbered("Z:\\proc", [&](const std::string& pid) {
        const std::string dir = "Z:\\proc\\" + pid;
        if (Read(dir + "\\comm") != comm || Read(dir + "\\environ").find(ours) == std::string::npos)
            return;
        // The fields after the name, which may hold spaces, end in ')': state is the first, the start time
        // (in clock ticks since boot) the 20th.
        const std::string stat = Read(dir + "\\stat");
        unsigned long long started = 0;
        if (std::sscanf(stat.c_str() + stat.rfind(')') + 1,
                        " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &started)
                == 1
            && started >= latest) {
            latest = started;
            dir_ = dir;
        }
    });
    if (dir_.empty())
        Fail("cannot find the Linux process of " + name);
}

double LinuxProcess::CpuSeconds()
{
    ForEachNumbered(dir_ + "\\task", [&](const std::string& tid) {
        unsigned long long onCpu = 0;
        // A thread that ends between the listing and the read keeps its last reading.
        if (std::sscanf(Read(dir_ + "\\task\\" + tid + "\\schedstat").c_str(), "%llu", &onCpu) == 1)
            threads_[tid] = onCpu;
    });
    if (threads_.empty())
        Fail("cannot read the threads of " + dir_);
    unsigned long long total = 0;
    for (const auto& [tid, onCpu] : threads_)
        total += onCpu;
    return total / 1e9;
}

LinuxProcess::Memory LinuxProcess::ResidentMemory() const
{
    const std::string status = Read(dir_ + "\\status");
    const auto field = [&status](const char* name) {
        const std::size_t at = status.find(name);
        unsigned long long kilobytes = 0;
        return at != std::string::npos && std::sscanf(status.c_str() + at + std::strlen(name), "%llu", &kilobytes) == 1
                   ? kilobytes * 1024.0
                   : -1.0;
    };
    return {field("\nVmRSS:"), field("\nRssAnon:")};
}
