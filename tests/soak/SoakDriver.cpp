// Drives the real Vantrel.exe for a long watch, from outside, the way a person would leave it running:
//
//   SoakDriver VANTREL_EXE SECONDS [INTERVAL_MS] [SAMPLE_SECONDS]
//
// It starts Wine's notepad.exe (the watched program) and Vantrel, sets the interval in the edit box, clicks
// Start, and then, every SAMPLE_SECONDS, samples Vantrel's next handle value, its private bytes and working
// set, the number of log lines and how fast its window answers. Beside it runs a window timer of its own at
// the same interval, so the log can be counted against the ticks this Wine delivers. At the end it reads the
// whole log and checks that every line is "Find! " and a well-formed time, that the times never go backwards,
// that no line was lost and the handles did not grow; then it closes both programs and prints the figures.
//
// Exit status: 0 when every check holds, 1 when one fails, 2 when the run could not be set up.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdarg>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kTitle[] = L"Vantrel";
constexpr wchar_t kPrefix[] = L"Find! ";
constexpr UINT kReplyTimeoutMs = 5000;

// Output goes to the console as it is written, since the run is long and watched.
void Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

struct Process {
    PROCESS_INFORMATION info{};

    ~Process()
    {
        if (info.hProcess) {
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info.hProcess, 1);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }

    bool Start(std::wstring commandLine)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &info);
    }

    bool Running() const { return WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }
};

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// Asked through SendMessageTimeout, so a hung Vantrel fails the run instead of hanging it.
std::optional<std::wstring> TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &length))
        return std::nullopt;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kReplyTimeoutMs, &copied))
        return std::nullopt;
    text.resize(copied);
    return text;
}

struct Controls {
    DWORD processId = 0;
    HWND form = nullptr, edit = nullptr, memo = nullptr, button = nullptr;
};

BOOL CALLBACK MatchControl(HWND child, LPARAM parameter)
{
    Controls& controls = *reinterpret_cast<Controls*>(parameter);
    const std::wstring className = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if (CompareStringOrdinal(className.c_str(), -1, L"Edit", -1, TRUE) == CSTR_EQUAL)
        (style & ES_MULTILINE ? controls.memo : controls.edit) = child;
    else if (CompareStringOrdinal(className.c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL
             && (style & BS_TYPEMASK) != BS_GROUPBOX)
        controls.button = child;
    return TRUE;
}

// The visible window titled "Vantrel" with controls, of the started process (its hidden owner window has none).
BOOL CALLBACK MatchForm(HWND window, LPARAM parameter)
{
    Controls& controls = *reinterpret_cast<Controls*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != controls.processId || !IsWindowVisible(window) || !GetWindow(window, GW_CHILD))
        return TRUE;
    wchar_t title[32] = {};
    GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    if (std::wstring_view(title) != kTitle)
        return TRUE;
    controls.form = window;
    EnumChildWindows(window, MatchControl, parameter);
    return FALSE;
}

std::optional<Controls> FindControls(const Process& vantrel)
{
    Controls controls;
    controls.processId = vantrel.info.dwProcessId;
    for (int tries = 0; tries < 600 && vantrel.Running(); ++tries) {
        EnumWindows(MatchForm, reinterpret_cast<LPARAM>(&controls));
        if (controls.form && controls.edit && controls.memo && controls.button)
            return controls;
        controls = Controls{controls.processId};
        Sleep(100);
    }
    return std::nullopt;
}

// The value the next handle opened in `process` gets: a handle is copied in, read and closed there again.
// Handle values are reused lowest first, so this grows only when handles stay open. A tick holds its
// snapshot open for a while, so the least of a few reads a little apart is taken.
std::optional<ULONG_PTR> NextHandleValue(HANDLE process)
{
    std::optional<ULONG_PTR> least;
    for (int read = 0; read < 8; ++read) {
        HANDLE copied = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), process, &copied, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            return std::nullopt;
        // Closed by taking it back: closing it in place, with no target process, left it open under Wine 8.
        HANDLE back = nullptr;
        if (!DuplicateHandle(process, copied, GetCurrentProcess(), &back, 0, FALSE,
                             DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS))
            return std::nullopt;
        CloseHandle(back);
        least = std::min(least.value_or(ULONG_PTR(-1)), reinterpret_cast<ULONG_PTR>(copied));
        Sleep(3);
    }
    return least;
}

// Wine 8 reports the private bytes of another process as 0 (it takes them from swap use), so the working set
// is sampled beside them.
std::optional<PROCESS_MEMORY_COUNTERS_EX> MemoryOf(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return std::nullopt;
    return counters;
}

// Milliseconds the window takes to answer a message that does nothing; none when it does not answer in time.
std::optional<double> ReplyMs(HWND window)
{
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &result))
        return std::nullopt;
    QueryPerformanceCounter(&after);
    return 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Sample {
    double seconds;
    ULONG_PTR nextHandle;
    SIZE_T privateBytes, workingSet;
    LRESULT lines;
    double replyMs;
};

std::optional<int> TwoDigits(std::wstring_view text)
{
    if (text.size() != 2 || text[0] < L'0' || text[0] > L'9' || text[1] < L'0' || text[1] > L'9')
        return std::nullopt;
    return (text[0] - L'0') * 10 + (text[1] - L'0');
}

// "Find! " then hh, a separator, mm, the same separator, ss: the seconds of the day, and the separator.
std::optional<int> SecondsOfDay(std::wstring_view line, std::wstring& separator)
{
    if (!line.starts_with(kPrefix))
        return std::nullopt;
    line.remove_prefix(std::size(kPrefix) - 1);
    if (line.size() < 6 || (line.size() - 6) % 2 != 0)
        return std::nullopt;
    const std::size_t n = (line.size() - 6) / 2;
    const std::wstring_view first = line.substr(2, n), second = line.substr(4 + n, n);
    const auto hh = TwoDigits(line.substr(0, 2)), mm = TwoDigits(line.substr(2 + n, 2)),
               ss = TwoDigits(line.substr(4 + 2 * n, 2));
    if (!hh || !mm || !ss || *hh > 23 || *mm > 59 || *ss > 59 || first != second
        || first.find_first_of(L"0123456789") != std::wstring_view::npos)
        return std::nullopt;
    separator = first;
    return *hh * 3600 + *mm * 60 + *ss;
}

struct Spread {
    int min, median, max;
};

Spread SpreadOf(std::vector<int>::const_iterator from, std::vector<int>::const_iterator to)
{
    std::vector<int> sorted(from, to);
    std::ranges::sort(sorted);
    return {sorted.front(), sorted[sorted.size() / 2], sorted.back()};
}

std::vector<std::wstring_view> SplitLines(std::wstring_view text)
{
    std::vector<std::wstring_view> lines;
    for (;;) {
        const std::size_t end = text.find(L"\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::wstring_view::npos)
            return lines;
        text.remove_prefix(end + 2);
    }
}

std::string Narrow(std::wstring_view text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return narrow;
}

class Soak {
public:
    Soak(double seconds, UINT intervalMs, UINT sampleSeconds)
        : seconds_(seconds), intervalMs_(intervalMs), sampleSeconds_(sampleSeconds)
    {
        QueryPerformanceFrequency(&frequency_);
    }

    int Run(const std::wstring& vantrelExe)
    {
        if (!notepad_.Start(L"notepad.exe"))
            return SetupFailure("could not start notepad.exe");
        if (!vantrel_.Start(L"\"" + vantrelExe + L"\""))
            return SetupFailure("could not start Vantrel");
        const std::optional<Controls> found = FindControls(vantrel_);
        if (!found)
            return SetupFailure("Vantrel's window with its edit box, log and button did not appear within 60 s");
        controls_ = *found;

        const auto before = NextHandleValue(vantrel_.info.hProcess);
        const auto memoryBefore = MemoryOf(vantrel_.info.hProcess);
        if (!before || !memoryBefore)
            return SetupFailure("could not read Vantrel's next handle value or memory");
        Print("before Start: next handle value %llu, private bytes %llu, working set %llu\n",
              static_cast<unsigned long long>(*before), static_cast<unsigned long long>(memoryBefore->PrivateUsage),
              static_cast<unsigned long long>(memoryBefore->WorkingSetSize));

        DWORD_PTR result = 0;
        const std::wstring interval = std::to_wstring(intervalMs_);
        SendMessageTimeoutW(controls_.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(interval.c_str()), SMTO_ABORTIFHUNG,
                            kReplyTimeoutMs, &result);
        SendMessageTimeoutW(controls_.button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &result);
        if (TextOf(controls_.button) != L"Pause")
            return SetupFailure("the button does not read \"Pause\" after the click on Start");
        QueryPerformanceCounter(&started_);

        Watch();
        return Report();
    }

private:
    int SetupFailure(const char* what)
    {
        Print("SETUP FAILED: %s (error %lu)\n", what, GetLastError());
        return 2;
    }

    double Elapsed() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - started_.QuadPart) / static_cast<double>(frequency_.QuadPart);
    }

    // Our own timer at Vantrel's interval counts the ticks this Wine delivers; a second one takes the samples.
    // The first sample comes a sampling period after Start, when the first ticks have opened whatever the
    // system opens once.
    void Watch()
    {
        const UINT_PTR tick = SetTimer(nullptr, 0, intervalMs_, nullptr);
        const UINT_PTR sample = SetTimer(nullptr, 0, sampleSeconds_ * 1000, nullptr);
        MSG message;
        while (Elapsed() < seconds_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message != WM_TIMER)
                DispatchMessageW(&message);
            else if (message.wParam == tick)
                ++ownTicks_;
            else if (message.wParam == sample && !TakeSample())
                break;
        }
        KillTimer(nullptr, tick);
        KillTimer(nullptr, sample);
    }

    bool TakeSample()
    {
        Sample s{Elapsed(), 0, 0, 0, 0, 0};
        const auto handle = NextHandleValue(vantrel_.info.hProcess);
        const auto memory = MemoryOf(vantrel_.info.hProcess);
        const auto reply = ReplyMs(controls_.form);
        DWORD_PTR lines = 0;
        const bool counted
            = SendMessageTimeoutW(controls_.memo, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &lines);
        if (!handle || !memory || !reply || !counted) {
            Print("%7.1f s  Vantrel %s\n", s.seconds, vantrel_.Running() ? "does not answer" : "has ended");
            stopped_ = true;
            return false;
        }
        s.nextHandle = *handle;
        s.privateBytes = memory->PrivateUsage;
        s.workingSet = memory->WorkingSetSize;
        s.replyMs = *reply;
        s.lines = static_cast<LRESULT>(lines);
        Print(
            "%7.1f s  next handle %5llu  private bytes %9llu  working set %9llu  log lines %7ld  window answers in"
            " %6.1f ms\n",
            s.seconds, static_cast<unsigned long long>(s.nextHandle), static_cast<unsigned long long>(s.privateBytes),
            static_cast<unsigned long long>(s.workingSet), static_cast<long>(s.lines), s.replyMs);
        samples_.push_back(s);
        return true;
    }

    // Each check prints one line: PASS or FAIL, what it checks, and the figures behind it.
    void Check(bool holds, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        std::printf("%s  ", holds ? "PASS" : "FAIL");
        std::vprintf(format, args);
        std::printf("\n");
        va_end(args);
        failed_ |= !holds;
    }

    int Report()
    {
        const double elapsed = Elapsed();
        const bool answered = !stopped_ && ReplyMs(controls_.form).has_value();
        const std::optional<std::wstring> log = answered ? TextOf(controls_.memo) : std::nullopt;
        const std::optional<std::wstring> caption = answered ? TextOf(controls_.button) : std::nullopt;

        Print("\n=== soak report: %.0f s at %u ms, %zu samples\n", elapsed, intervalMs_, samples_.size());
        Check(notepad_.Running(), "notepad.exe ran throughout");
        Check(answered && log.has_value(), "Vantrel's window still answers at the end");
        Check(caption == L"Pause", "the button still reads \"Pause\"");
        if (log)
            CheckLog(*log, elapsed);
        CheckSamples();

        PostMessageW(controls_.form, WM_CLOSE, 0, 0);
        const bool closed = WaitForSingleObject(vantrel_.info.hProcess, 30000) == WAIT_OBJECT_0;
        Check(closed, "Vantrel ends when its window is closed");
        Print("%s\n", failed_ ? "SOAK FAILED" : "SOAK PASSED");
        return failed_ ? 1 : 0;
    }

    void CheckLog(const std::wstring& log, double elapsed)
    {
        std::vector<std::wstring_view> lines = SplitLines(log);
        const std::size_t counted = lines.size();  // as the control counts them: a final empty line too
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        Check(!lines.empty() && lines.front() == L"Memo1", "the log's first line still reads \"Memo1\"");

        std::size_t malformed = 0, backwards = 0, found = 0;
        std::wstring separator, firstSeparator;
        std::optional<int> previous;
        int largestGap = 0;
        std::vector<int> perSecond;  // lines stamped with each second, from the first stamp on
        std::optional<int> first;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::optional<int> time = SecondsOfDay(lines[i], separator);
            if (!time || (found > 0 && separator != firstSeparator)) {
                if (malformed++ < 5)
                    Print("      malformed line %zu: \"%s\"\n", i + 1, Narrow(lines[i]).c_str());
                continue;
            }
            if (found++ == 0)
                firstSeparator = separator;
            // A watch across midnight starts the day again: that is no step back.
            const int sinceStart = first ? (*time - *first + 86400) % 86400 : 0;
            if (!first)
                first = time;
            if (previous) {
                const int step = (*time - *previous + 86400) % 86400;
                if (step > 43200) {
                    if (backwards++ < 5)
                        Print("      line %zu goes back in time: \"%s\"\n", i + 1, Narrow(lines[i]).c_str());
                } else {
                    largestGap = std::max(largestGap, step);
                }
            }
            previous = time;
            if (sinceStart >= static_cast<int>(perSecond.size()))
                perSecond.resize(sinceStart + 1);
            ++perSecond[sinceStart];
        }

        Check(malformed == 0, "every line is \"Find! \" and a well-formed time: %zu lines, %zu malformed", found,
              malformed);
        Check(backwards == 0, "times never go back: %zu steps back; largest step forward %d s", backwards, largestGap);
        Check(largestGap <= 1, "a line every second at least: no second without one between the first and last");
        const LRESULT lastCounted = samples_.empty() ? 0 : samples_.back().lines;
        bool neverShrank = true;
        for (std::size_t i = 1; i < samples_.size(); ++i)
            neverShrank &= samples_[i].lines >= samples_[i - 1].lines;
        Check(neverShrank && static_cast<LRESULT>(counted) >= lastCounted,
              "no line lost: the count never fell between samples (%ld at the last sample, %zu at the end)",
              static_cast<long>(lastCounted), counted);

        // Whole seconds only: the first and last second of the log are cut by the start and the end.
        if (perSecond.size() > 2) {
            const std::vector<int> whole(perSecond.begin() + 1, perSecond.end() - 1);
            const std::size_t tenth = std::max<std::size_t>(1, whole.size() / 10);
            const Spread all = SpreadOf(whole.begin(), whole.end()),
                         early = SpreadOf(whole.begin(), whole.begin() + tenth),
                         late = SpreadOf(whole.end() - tenth, whole.end());
            Print(
                "      lines per whole second: median %d (min %d, max %d) over %zu s; median %d in the first tenth"
                " of the run, %d in the last\n",
                all.median, all.min, all.max, whole.size(), early.median, late.median);
        }
        const double expectedTicks = elapsed * 1000.0 / intervalMs_;
        Print("      %zu lines in %.1f s: %.1f a second; %.0f ticks at the nominal %u ms (%.3f of them)\n", found,
              elapsed, found / elapsed, expectedTicks, intervalMs_, found / expectedTicks);
        Print("      a %u ms timer of the driver's own ticked %llu times meanwhile: lines / its ticks = %.3f\n",
              intervalMs_, static_cast<unsigned long long>(ownTicks_),
              ownTicks_ ? static_cast<double>(found) / static_cast<double>(ownTicks_) : 0.0);
        logBytes_ = log.size() * sizeof(wchar_t);
    }

    void CheckSamples()
    {
        if (samples_.size() < 2) {
            Check(false, "at least two samples taken");
            return;
        }
        // A sample may land while a tick holds its snapshot open: compare the least values of the first and the
        // last quarter, not single samples.
        const std::size_t quarter = std::max<std::size_t>(1, samples_.size() / 4);
        const auto least = [](auto from, auto to) {
            return std::min_element(from, to,
                                    [](const Sample& a, const Sample& b) { return a.nextHandle < b.nextHandle; })
                ->nextHandle;
        };
        const ULONG_PTR early = least(samples_.begin(), samples_.begin() + quarter);
        const ULONG_PTR late = least(samples_.end() - quarter, samples_.end());
        const auto [lowest, highest] = std::ranges::minmax_element(samples_, {}, &Sample::nextHandle);
        Check(late <= early,
              "the next handle value stays flat: %llu in the first quarter, %llu in the last (%llu to %llu)",
              static_cast<unsigned long long>(early), static_cast<unsigned long long>(late),
              static_cast<unsigned long long>(lowest->nextHandle),
              static_cast<unsigned long long>(highest->nextHandle));

        const auto slowest = std::ranges::max_element(samples_, {}, &Sample::replyMs);
        Print("      the window answered every sample; the slowest answer took %.1f ms, at %.0f s\n", slowest->replyMs,
              slowest->seconds);

        const Sample &first = samples_.front(), &last = samples_.back();
        const LRESULT added = last.lines - first.lines;
        const auto grew = [added](SIZE_T from, SIZE_T to) {
            const double bytes = static_cast<double>(to) - static_cast<double>(from);
            return std::pair{bytes / 1024.0, added > 0 ? bytes / static_cast<double>(added) : 0.0};
        };
        const auto [privateKb, privatePerLine] = grew(first.privateBytes, last.privateBytes);
        const auto [workingKb, workingPerLine] = grew(first.workingSet, last.workingSet);
        Print(
            "      from the first sample to the last the log grew by %ld lines (the whole log's text is %.0f KB);\n"
            "      private bytes %llu -> %llu (%+.0f KB, %.1f bytes a line); working set %llu -> %llu (%+.0f KB, %.1f"
            " bytes a line)\n",
            static_cast<long>(added), static_cast<double>(logBytes_) / 1024.0,
            static_cast<unsigned long long>(first.privateBytes), static_cast<unsigned long long>(last.privateBytes),
            privateKb, privatePerLine, static_cast<unsigned long long>(first.workingSet),
            static_cast<unsigned long long>(last.workingSet), workingKb, workingPerLine);
    }

    double seconds_;
    UINT intervalMs_, sampleSeconds_;
    LARGE_INTEGER frequency_{}, started_{};
    Process notepad_, vantrel_;
    Controls controls_;
    std::vector<Sample> samples_;
    unsigned long long ownTicks_ = 0;
    std::size_t logBytes_ = 0;
    bool stopped_ = false, failed_ = false;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || argc > 5) {
        Print("usage: SoakDriver VANTREL_EXE SECONDS [INTERVAL_MS] [SAMPLE_SECONDS]\n");
        return 2;
    }
    const double seconds = std::wcstod(argv[2], nullptr);
    const UINT intervalMs = argc > 3 ? static_cast<UINT>(std::wcstoul(argv[3], nullptr, 10)) : 10;
    const UINT sampleSeconds = argc > 4 ? static_cast<UINT>(std::wcstoul(argv[4], nullptr, 10)) : 10;
    if (seconds <= 0 || intervalMs == 0 || sampleSeconds == 0) {
        Print("SoakDriver: SECONDS, INTERVAL_MS and SAMPLE_SECONDS must be positive\n");
        return 2;
    }
    return Soak(seconds, intervalMs, sampleSeconds).Run(argv[1]);
}
