// Drives Vantrel.exe and the bare program from outside, as a person would, and prints the figures for
// scripts/bench: start-up to the window shown, what 2,000 ticks at 10 ms leave behind, the ticks a second at
// the shortest intervals, the CPU time of a minute's watch at 1000 ms with notepad absent and present, and of
// 40 s at 10 ms with notepad present. Start-up is
// measured against the bare program twice: as it is, and with Vantrel's manifest.
// Run: drive_programs.exe <Vantrel.exe> <bare_watch.exe> <bare_watch_styled.exe>
//      (Windows paths; none of them reads a command line)

#include <windows.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/bench/Measure.h"
#include "tests/win/RunningCopy.h"

namespace {

constexpr int kStartupRounds = 15;
constexpr int kTimerRounds = 3;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

struct Started {
    UniqueHandle process;
    DWORD id = 0;
};

Started Start(const std::wstring& exe)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + exe + L"\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        Fail("cannot start the program");
    CloseHandle(started.hThread);
    return {UniqueHandle(started.hProcess), started.dwProcessId};
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window))
        return TRUE;
    search.found = window;
    return FALSE;
}

HWND ShownWindowOf(DWORD processId)
{
    WindowSearch search{processId, nullptr};
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForShownWindow(const Started& program)
{
    for (;;) {
        if (const HWND window = ShownWindowOf(program.id))
            return window;
        if (WaitForSingleObject(program.process.get(), 1) != WAIT_TIMEOUT)
            Fail("the program ended before showing its window");
    }
}

void End(const Started& program)
{
    TerminateProcess(program.process.get(), 0);
    WaitForSingleObject(program.process.get(), 30000);
}

// A running program and the three controls the driver works: the interval field, the Start/Pause button and
// the log, told apart by class and style alone, so that both programs are found the same way.
class Program {
public:
    explicit Program(const std::wstring& exe) : started_(Start(exe))
    {
        const HWND window = WaitForShownWindow(started_);
        EnumChildWindows(window, TakeControl, reinterpret_cast<LPARAM>(this));
        if (!interval_ || !button_ || !log_)
            Fail("the window lacks its interval field, button or log");
    }
    ~Program() { End(started_); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Watch(const wchar_t* interval)
    {
        SendMessageW(interval_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(interval));
        SendMessageW(log_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Memo1"));
        Click();
    }
    void Pause() { Click(); }
    void Resume() { Click(); }
    int Lines() const { return static_cast<int>(SendMessageW(log_, EM_GETLINECOUNT, 0, 0)); }
    int TextLength() const { return static_cast<int>(SendMessageW(log_, WM_GETTEXTLENGTH, 0, 0)); }
    HANDLE Process() const { return started_.process.get(); }

    bool WaitForLines(int lines, DWORD timeoutMs) const
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (Lines() < lines) {
            if (GetTickCount64() > deadline)
                return false;
            Sleep(5);
        }
        return true;
    }

private:
    static BOOL CALLBACK TakeControl(HWND child, LPARAM data)
    {
        auto& self = *reinterpret_cast<Program*>(data);
        wchar_t name[16] = L"";
        GetClassNameW(child, name, 16);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (CompareStringOrdinal(name, -1, L"Edit", -1, TRUE) == CSTR_EQUAL)
            (style & ES_MULTILINE ? self.log_ : self.interval_) = child;
        else if (CompareStringOrdinal(name, -1, L"Button", -1, TRUE) == CSTR_EQUAL
                 && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)
            self.button_ = child;
        return TRUE;
    }

    void Click() { SendMessageW(button_, BM_CLICK, 0, 0); }

    Started started_;
    HWND interval_ = nullptr;
    HWND button_ = nullptr;
    HWND log_ = nullptr;
};

// Wine reports no CPU times of another process: they are read from the Linux process behind it, through
// Wine's Z: drive, found by its name among the processes of this Wine world (Linux counts in 1/100 s).
class LinuxProcess {
public:
    explicit LinuxProcess(const std::string& name)
    {
        char prefix[MAX_PATH] = "";
        GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
        const std::string ours = std::string("WINEPREFIX=") + prefix + '\0';
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
        if (search == INVALID_HANDLE_VALUE)
            Fail("cannot list the Linux processes");
        do {
            const std::string dir = std::string("Z:\\proc\\") + found.cFileName;
            if (found.cFileName[0] < '1' || found.cFileName[0] > '9' || Read(dir + "\\comm") != name + "\n")
                continue;
            if (Read(dir + "\\environ").find(ours) != std::string::npos)
                stat_ = dir + "\\stat";
        } while (stat_.empty() && FindNextFileA(search, &found));
        FindClose(search);
        if (stat_.empty())
            Fail("cannot find the Linux process of " + name);
    }

    double CpuSeconds() const
    {
        // The fields after the name, which may hold spaces, end in ')': state is the first, utime the 12th.
        const std::string stat = Read(stat_);
        unsigned long long user = 0, system = 0;
        if (std::sscanf(stat.c_str() + stat.rfind(')') + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu",
                        &user, &system)
            != 2)
            Fail("cannot read " + stat_);
        return (user + system) / 100.0;
    }

private:
    static std::string Read(const std::string& path)
    {
        std::string text;
        const HANDLE opened
            = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return text;
        const UniqueHandle file(opened);
        char chunk[4096];
        DWORD read = 0;
        while (ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0)
            text.append(chunk, read);
        return text;
    }

    std::string stat_;
};

struct Contender {
    const char* name;
    std::wstring exe;
    const char* exeName;
};

void MeasureStartup(const std::vector<Contender>& contenders)
{
    for (int round = -1; round < kStartupRounds; ++round) {
        for (const auto& contender : contenders) {
            const double start = Microseconds();
            const Started program = Start(contender.exe);
            WaitForShownWindow(program);
            const double elapsed = Microseconds() - start;
            End(program);
            // The first round only brings the files into the cache.
            if (round >= 0)
                PrintSample(std::string("startup.") + contender.name, elapsed / 1000);
        }
    }
}

// Readings are taken while both programs are paused: after the first ticks, after 1,000 more and after 1,000
// more again, so that what the first ticks set up for good shows apart from growth with every tick.
void MeasureTicksLeaveNothing(const std::vector<Contender>& contenders, std::vector<std::unique_ptr<Program>>& programs)
{
    constexpr int kWarmUp = 10;
    constexpr int kTicks = 1000;
    for (auto& program : programs)
        program->Watch(L"10");
    std::vector<int> lines(programs.size(), 1 + kWarmUp);
    std::vector<int> firstLines, firstText;
    for (const char* reading : {"before", "middle", "after"}) {
        for (size_t i = 0; i < programs.size(); ++i) {
            if (!programs[i]->WaitForLines(lines[i], 600000))
                Fail("the watch does not tick");
            programs[i]->Pause();
        }
        Sleep(500);
        for (size_t i = 0; i < programs.size(); ++i) {
            Program& program = *programs[i];
            const std::string name = std::string("ticks.") + contenders[i].name;
            PrintValue(name + ".handles." + reading, static_cast<double>(NextHandleValue(program.Process())));
            PrintMemory(name + "." + reading, Memory(program.Process()));
            if (firstLines.size() < programs.size()) {
                firstLines.push_back(program.Lines());
                firstText.push_back(program.TextLength());
            } else if (std::string(reading) == "after") {
                PrintValue(name + ".lines", program.Lines() - firstLines[i]);
                PrintValue(name + ".text_bytes", (program.TextLength() - firstText[i]) * sizeof(wchar_t));
            }
            lines[i] = program.Lines() + kTicks;
            program.Resume();
        }
    }
    for (auto& program : programs)
        program->Pause();
}

void MeasureTimerFloor(const std::vector<Contender>& contenders, std::vector<std::unique_ptr<Program>>& programs)
{
    for (const wchar_t* interval : {L"10", L"1"}) {
        for (int round = 0; round < kTimerRounds; ++round) {
            for (size_t i = 0; i < programs.size(); ++i) {
                Program& program = *programs[i];
                program.Watch(interval);
                Sleep(1000);
                const int before = program.Lines();
                const double start = Microseconds();
                Sleep(3000);
                const int after = program.Lines();
                const double seconds = (Microseconds() - start) / 1e6;
                program.Pause();
                PrintSample(std::string("floor.") + contenders[i].name + "." + (interval[1] ? "10" : "1"),
                            (after - before) / seconds);
            }
        }
    }
}

// Both programs watch side by side at `interval` ms for `windows` times 20 s, read every 20 s, so that the
// machine's other work falls on both alike. Each reading is scaled to a minute.
void MeasureCpu(const char* condition, const wchar_t* interval, int windows, const std::vector<Contender>& contenders,
                std::vector<std::unique_ptr<Program>>& programs)
{
    constexpr DWORD kWindowMs = 20000;
    for (auto& program : programs)
        program->Watch(interval);
    Sleep(2000);
    std::vector<LinuxProcess> behind;
    for (const auto& contender : contenders)
        behind.emplace_back(std::string(contender.exeName));
    const LinuxProcess wineserver("wineserver64");
    const double serverFirst = wineserver.CpuSeconds();
    std::vector<double> first, last;
    for (auto& process : behind)
        first.push_back(process.CpuSeconds());
    last = first;
    for (int window = 0; window < windows; ++window) {
        Sleep(kWindowMs);
        for (size_t i = 0; i < programs.size(); ++i) {
            const double now = behind[i].CpuSeconds();
            PrintSample(std::string("idle.") + condition + "." + contenders[i].name,
                        (now - last[i]) * 60000.0 / kWindowMs);
            last[i] = now;
        }
    }
    PrintValue(std::string("idle.") + condition + ".wineserver.minute", wineserver.CpuSeconds() - serverFirst);
    for (size_t i = 0; i < programs.size(); ++i) {
        PrintValue(std::string("idle.") + condition + "." + contenders[i].name + ".minute", last[i] - first[i]);
        PrintValue(std::string("idle.") + condition + "." + contenders[i].name + ".lines", programs[i]->Lines() - 1);
        programs[i]->Pause();
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: drive_programs <Vantrel.exe> <bare_watch.exe> <bare_watch_styled.exe>\n");
        return 2;
    }
    try {
        const std::vector<Contender> contenders{{"vantrel", argv[1], "Vantrel.exe"},
                                                {"bare", argv[2], "bare_watch.exe"}};
        MeasureStartup({contenders[0], contenders[1], {"bare_styled", argv[3], "bare_watch_styled.exe"}});

        std::vector<std::unique_ptr<Program>> programs;
        for (const auto& contender : contenders)
            programs.push_back(std::make_unique<Program>(contender.exe));
        std::optional<RunningCopy> notepad;
        MeasureCpu("absent", L"1000", 3, contenders, programs);
        notepad.emplace(L"notepad.exe");
        MeasureCpu("present", L"1000", 3, contenders, programs);
        MeasureCpu("watch10", L"10", 2, contenders, programs);
        MeasureTicksLeaveNothing(contenders, programs);
        MeasureTimerFloor(contenders, programs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drive_programs: %s\n", error.what());
        return 1;
    }
    return 0;
}
