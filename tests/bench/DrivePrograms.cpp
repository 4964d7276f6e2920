// Drives Vantrel.exe and the bare program from outside, as a person would, and prints the figures for
// scripts/bench: start-up step by step, what 2,000 ticks at 10 ms leave behind, the ticks a second at the
// shortest intervals, the CPU time of a minute's watch at 1000 ms with notepad absent and present, and of a
// watch at 10 ms step by step: the probe, the line and the view, and of a watch at 1000 ms and 10 ms beside a reader's
// parked caret or held selection. Start-up is measured against the bare program three times over: as it is, with
// Vantrel's manifest and icon file, and with those and Vantrel's two windows; the watch against the first and the
// last. Run: drive_programs.exe <Vantrel.exe> <bare_watch.exe> <bare_watch_styled.exe> <bare_watch_owned.exe>
// [startup] [idle] [steps] [parked] [ticks] [floor]   (no part named: all of them)
//      (Windows paths; none of them reads a command line)

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/bench/Launch.h"
#include "tests/bench/LinuxCpu.h"
#include "tests/bench/Measure.h"
#include "tests/bench/StartupSteps.h"
#include "tests/win/support/RunningCopy.h"

namespace {

constexpr int kStartupRounds = 15;
constexpr int kTimerRounds = 3;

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

// A running program and the three controls the driver works: the interval field, the Start/Pause button and
// the log, told apart by class and style alone, so that both programs are found the same way.
class Program {
public:
    explicit Program(const std::wstring& exe) : started_(Start(exe)), window_(WaitForShownWindow(started_))
    {
        EnumChildWindows(window_, TakeControl, reinterpret_cast<LPARAM>(this));
        if (!interval_ || !button_ || !log_)
            Fail("the window lacks its interval field, button or log");
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Watch(const wchar_t* interval)
    {
        SendMessageW(interval_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(interval));
        SendMessageW(log_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Memo1"));
        // The caret where a program that has just started has it, at the log's end: the text set puts it at the
        // start, where Vantrel's log keeps it, as it keeps a reader's, while the bare program moves it to the end
        // with every line.
        SendMessageW(log_, EM_SETSEL, 5, 5);
        Click();
    }
    // As a reader leaves it: the log holds `log`, the caret clicked into its middle line, with `selected`
    // characters selected from there, and the view on it. The bare program moves its caret to the end with every
    // line all the same.
    void WatchParked(const wchar_t* interval, const std::wstring& log, int selected)
    {
        SendMessageW(interval_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(interval));
        SendMessageW(log_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(log.c_str()));
        const LRESULT middle = SendMessageW(log_, EM_LINEINDEX, SendMessageW(log_, EM_GETLINECOUNT, 0, 0) / 2, 0);
        SendMessageW(log_, EM_SETSEL, middle, middle + selected);
        SendMessageW(log_, EM_SCROLLCARET, 0, 0);
        Click();
    }
    void Pause() { Click(); }
    void Resume() { Click(); }
    // Hidden, the window and its log draw nothing: what the watch costs apart from the view.
    void SetShown(bool shown) { ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE); }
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
    HWND window_;
    HWND interval_ = nullptr;
    HWND button_ = nullptr;
    HWND log_ = nullptr;
};

struct Contender {
    const char* name;
    std::wstring exe;
    const char* exeName;
};

// The programs in turn, after one unmeasured start of each, which only brings the files into the cache. Each
// step is printed as its own length, so that its spread shows apart from the others'.
void MeasureStartup(const std::vector<Contender>& contenders)
{
    for (int round = -1; round < kStartupRounds; ++round) {
        for (const auto& contender : contenders) {
            const StartupSteps steps = TimeStartup(contender.exe);
            if (round < 0)
                continue;
            const std::string name = std::string("startup.") + contender.name;
            PrintSample(name, steps.shown);
            PrintSample(name + ".painted", steps.painted);
            PrintSample(name + ".step.first_window", steps.firstWindow);
            PrintSample(name + ".step.to_form", steps.form - steps.firstWindow);
            PrintSample(name + ".step.controls", steps.lastControl - steps.form);
            PrintSample(name + ".step.to_show", steps.shown - steps.lastControl);
            PrintSample(name + ".step.paint", steps.painted - steps.shown);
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
            const LinuxProcess::Memory linux = LinuxProcess(contenders[i].exeName).ResidentMemory();
            PrintValue(name + "." + reading + ".resident", linux.resident);
            PrintValue(name + "." + reading + ".anonymous", linux.anonymous);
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

// The programs watch side by side at `interval` ms for `windows` times 20 s, read every 20 s, so that the
// machine's other work falls on all alike. Each reading is scaled to a minute.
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
    LinuxProcess wineserver("wineserver64");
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
        PrintValue(std::string("idle.") + condition + "." + contenders[i].name + ".threads", behind[i].ThreadsSeen());
        PrintValue(std::string("idle.") + condition + "." + contenders[i].name + ".minute", last[i] - first[i]);
        PrintValue(std::string("idle.") + condition + "." + contenders[i].name + ".lines", programs[i]->Lines() - 1);
        programs[i]->Pause();
    }
}

// A tick at 10 ms step by step, from outside: with notepad absent it only probes; with notepad present and the
// windows hidden it also formats the time and appends the line, which a hidden log does not draw; shown, the log
// also scrolls to the line and paints. The three take turns in 20 s windows, round after round, so that the
// machine's load falls on each alike; each reading is scaled to a minute.
void MeasureTickSteps(const std::vector<Contender>& contenders, std::vector<std::unique_ptr<Program>>& programs)
{
    constexpr int kRounds = 3;
    constexpr DWORD kWindowMs = 20000;
    static const struct {
        const char* name;
        bool notepad, shown;
    } kSteps[] = {{"absent", false, true}, {"hidden", true, false}, {"shown", true, true}};
    std::vector<LinuxProcess> behind;
    for (const auto& contender : contenders)
        behind.emplace_back(std::string(contender.exeName));
    LinuxProcess wineserver("wineserver64");
    std::optional<RunningCopy> notepad;
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& step : kSteps) {
            if (step.notepad != notepad.has_value()) {
                if (step.notepad)
                    notepad.emplace(L"notepad.exe");
                else
                    notepad.reset();
            }
            for (auto& program : programs) {
                program->SetShown(step.shown);
                program->Watch(L"10");
            }
            Sleep(1000);
            std::vector<double> first;
            for (auto& process : behind)
                first.push_back(process.CpuSeconds());
            const double serverFirst = wineserver.CpuSeconds();
            Sleep(kWindowMs);
            const std::string name = std::string("steps.") + step.name + ".";
            for (size_t i = 0; i < programs.size(); ++i)
                PrintSample(name + contenders[i].name, (behind[i].CpuSeconds() - first[i]) * 60000.0 / kWindowMs);
            PrintSample(name + "wineserver", (wineserver.CpuSeconds() - serverFirst) * 60000.0 / kWindowMs);
            for (auto& program : programs) {
                program->Pause();
                program->SetShown(true);
            }
        }
    }
}

// A reader's caret parked in the middle of a log longer than the window, the view on it, and a few characters held
// selected there, beside the bare programs following their end: at 1000 ms for three 20 s windows, and at 10 ms, the
// caret and the selection taking turns in 20 s windows, three rounds. CPU seconds, each reading scaled to a minute.
void MeasureParked(const std::vector<Contender>& contenders, std::vector<std::unique_ptr<Program>>& programs)
{
    constexpr DWORD kWindowMs = 20000;
    constexpr int kWindows = 3;
    std::wstring log = L"Memo1";
    for (int i = 1; i < 200; ++i)
        log += L"\r\nFind! 12:34:56";
    std::vector<LinuxProcess> behind;
    for (const auto& contender : contenders)
        behind.emplace_back(std::string(contender.exeName));
    static const struct {
        const char* name;
        int selected;
    } kReaders[] = {{"caret", 0}, {"selection", 40}};
    const auto window = [&](const std::string& name) {
        std::vector<double> first;
        for (auto& process : behind)
            first.push_back(process.CpuSeconds());
        Sleep(kWindowMs);
        for (size_t i = 0; i < programs.size(); ++i)
            PrintSample(name + contenders[i].name, (behind[i].CpuSeconds() - first[i]) * 60000.0 / kWindowMs);
    };
    for (const auto& reader : kReaders) {
        for (auto& program : programs)
            program->WatchParked(L"1000", log, reader.selected);
        Sleep(2000);
        for (int i = 0; i < kWindows; ++i)
            window(std::string("parked.1000.") + reader.name + ".");
        for (auto& program : programs)
            program->Pause();
    }
    for (int round = 0; round < kWindows; ++round)
        for (const auto& reader : kReaders) {
            for (auto& program : programs)
                program->WatchParked(L"10", log, reader.selected);
            Sleep(1000);
            window(std::string("parked.10.") + reader.name + ".");
            for (auto& program : programs)
                program->Pause();
        }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: drive_programs <Vantrel.exe> <bare_watch.exe> <bare_watch_styled.exe> "
                     "<bare_watch_owned.exe> [startup] [idle] [steps] [parked] [ticks] [floor]\n");
        return 2;
    }
    const auto wanted
        = [&](std::wstring_view part) { return argc == 5 || std::find(argv + 5, argv + argc, part) != argv + argc; };
    try {
        const std::vector<Contender> contenders{{"vantrel", argv[1], "Vantrel.exe"},
                                                {"bare", argv[2], "bare_watch.exe"},
                                                {"bare_owned", argv[4], "bare_watch_owned.exe"}};
        if (wanted(L"startup"))
            MeasureStartup(
                {contenders[0], contenders[1], {"bare_styled", argv[3], "bare_watch_styled.exe"}, contenders[2]});

        std::vector<std::unique_ptr<Program>> programs;
        for (const auto& contender : contenders)
            programs.push_back(std::make_unique<Program>(contender.exe));
        std::optional<RunningCopy> notepad;
        if (wanted(L"idle"))
            MeasureCpu("absent", L"1000", 3, contenders, programs);
        if (wanted(L"steps"))
            MeasureTickSteps(contenders, programs);
        notepad.emplace(L"notepad.exe");
        if (wanted(L"idle"))
            MeasureCpu("present", L"1000", 3, contenders, programs);
        if (wanted(L"parked"))
            MeasureParked(contenders, programs);
        if (wanted(L"ticks"))
            MeasureTicksLeaveNothing(contenders, programs);
        if (wanted(L"floor"))
            MeasureTimerFloor(contenders, programs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drive_programs: %s\n", error.what());
        return 1;
    }
    return 0;
}
