#pragma once

#include <map>
#include <string>

// The CPU time and memory of a Wine process, read from the Linux process behind it.
//
// Wine reports no CPU times of another process, and a program that reads no command line cannot be asked
// for its own. The Linux scheduler counts every thread's time on a CPU in nanoseconds
// (/proc/<pid>/task/<tid>/schedstat, its first field), whatever runs in it: the program's code, Wine's and
// the system calls. It is read through Wine's Z: drive; the process is found by its name among those of this
// Wine world.
class LinuxProcess {
public:
    explicit LinuxProcess(const std::string& name);

    // Seconds on a CPU of all its threads so far. A thread that has ended keeps the time of the last reading
    // that saw it: threads come and go at start-up, not while a watch runs.
    double CpuSeconds();
    int ThreadsSeen() const { return static_cast<int>(threads_.size()); }

    // Its memory as Linux counts it, in bytes (/proc/<pid>/status): resident, and the anonymous part of that, what
    // no file backs; -1 where it cannot be read.
    struct Memory {
        double resident = -1;
        double anonymous = -1;
    };
    Memory ResidentMemory() const;

private:
    std::string dir_;
    std::map<std::string, unsigned long long> threads_;
};
