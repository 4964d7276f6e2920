// Times Vantrel's watch inside one process, beside the bare program's, and prints the figures for
// scripts/bench: the probe against the bare walk and a native process-list walk as the list grows, one log
// line appended at 1,000, 10,000 and 100,000 lines (following the end, and beside a reader's selection), the
// whole tick, following the end and beside a reader's parked caret or held selection, what 10,000 probes leave
// behind, and the layout read of start-up.
// Run: scripts/wine-run build/win64/tests/bench/watch_benchmark.exe [probes] [appends] [ticks] [parked] [layout]
//      (no part named: all of them)

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "probe/ProcessExists.h"
#include "tests/bench/BareWatch.h"
#include "tests/bench/Measure.h"
#include "tests/win/support/RunningCopy.h"
#include "vcl/Application.h"
#include "vcl/layout/LayoutReader.h"
#include "vcl/layout/LayoutResource.h"

namespace {

constexpr int kRounds = 9;
constexpr wchar_t kLine[] = L"Find! 12:34:56";

// The cheapest way to the same answer: the kernel's process list copied once into a buffer kept between calls.
class NativeWalk {
public:
    bool NotepadRuns()
    {
        ULONG needed = 0;
        NTSTATUS status;
        while ((status = NtQuerySystemInformation(SystemProcessInformation, buffer_.data(),
                                                  static_cast<ULONG>(buffer_.size()), &needed))
               == static_cast<NTSTATUS>(0xC0000004L))  // STATUS_INFO_LENGTH_MISMATCH
            buffer_.resize(needed + 64 * 1024);
        if (status < 0)
            return false;
        count_ = 0;
        bool found = false;
        for (auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer_.data());;
             entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(reinterpret_cast<const BYTE*>(entry)
                                                                         + entry->NextEntryOffset)) {
            ++count_;
            const std::wstring_view name(entry->ImageName.Buffer ? entry->ImageName.Buffer : L"",
                                         entry->ImageName.Length / sizeof(wchar_t));
            found = found
                    || CompareStringOrdinal(name.data(), static_cast<int>(name.size()), L"notepad.exe", -1, TRUE)
                           == CSTR_EQUAL;
            if (entry->NextEntryOffset == 0)
                return found;
        }
    }
    int Count() const { return count_; }

private:
    std::vector<BYTE> buffer_ = std::vector<BYTE>(256 * 1024);
    int count_ = 0;
};

double MicrosecondsEach(int count, const std::function<void()>& call)
{
    const double start = Microseconds();
    for (int i = 0; i < count; ++i)
        call();
    return (Microseconds() - start) / count;
}

// As many calls as fit in a quarter of a second, at least three: a walk over a long process list under Wine
// takes a good part of that alone.
double MicrosecondsEachFor(const std::function<void()>& call)
{
    constexpr double kBudget = 250000;
    const double start = Microseconds();
    int count = 0;
    double elapsed;
    do {
        call();
        ++count;
        elapsed = Microseconds() - start;
    } while (count < 3 || elapsed < kBudget);
    return elapsed / count;
}

using Case = std::pair<std::string, std::function<void()>>;

// Runs the cases in turn, round after round, so that whatever else the machine does falls on all of them.
void Interleaved(const std::vector<Case>& cases, const std::function<double(const std::function<void()>&)>& time)
{
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& [name, call] : cases)
            PrintSample(name, time(call));
        vcl::Application->ProcessMessages();
    }
}

void Interleaved(const std::vector<Case>& cases, int callsPerRound)
{
    Interleaved(cases, [=](const std::function<void()>& call) { return MicrosecondsEach(callsPerRound, call); });
}

// Wine under load now and then fails a process start with an internal error; a second try starts it.
std::unique_ptr<RunningCopy> StartCopy(const std::wstring& name)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<RunningCopy>(name);
        } catch (const std::exception& error) {
            if (attempt == 3)
                throw;
            std::fprintf(stderr, "watch_benchmark: %s; trying again\n", error.what());
            Sleep(1000);
        }
    }
}

void BenchmarkProbes()
{
    NativeWalk native;
    std::vector<std::unique_ptr<RunningCopy>> others;
    for (const int extra : {0, 50, 100}) {
        while (static_cast<int>(others.size()) < extra)
            others.push_back(StartCopy(L"other-" + std::to_wstring(others.size()) + L".exe"));
        native.NotepadRuns();
        const std::string suffix = std::string(".").append(std::to_string(extra));
        PrintValue("processes" + suffix, native.Count());
        Interleaved({{"probe.vantrel" + suffix, [] { probe::ProcessExists(L"notepad.exe"); }},
                     {"probe.bare" + suffix, [] { BareNotepadRuns(); }},
                     {"probe.native" + suffix, [&] { native.NotepadRuns(); }}},
                    MicrosecondsEachFor);
    }
}

void ProbesLeaveNothing()
{
    for (int i = 0; i < 10; ++i)
        probe::ProcessExists(L"notepad.exe");
    PrintValue("probes.handles.before", static_cast<double>(NextHandleValue()));
    PrintMemory("probes.before", Memory());
    for (int i = 0; i < 10000; ++i)
        probe::ProcessExists(L"notepad.exe");
    PrintValue("probes.handles.after", static_cast<double>(NextHandleValue()));
    PrintMemory("probes.after", Memory());
}

// A log of `lines` lines, the first the memo's own.
std::wstring LogText(int lines)
{
    const std::wstring_view next = L"\r\nFind! 12:34:56";
    std::wstring text = L"Memo1";
    text.reserve(text.size() + next.size() * lines);
    for (int i = 1; i < lines; ++i)
        text.append(next);
    return text;
}

LRESULT LineCount(HWND memo)
{
    return SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
}

// The log must keep every line: the count is right and the last line is the one appended last.
bool KeptEveryLine(HWND memo, int expected)
{
    const int length = GetWindowTextLengthW(memo);
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(memo, text.data(), length + 1));
    return LineCount(memo) == expected && text == LogText(expected);
}

// Puts `text` in both logs, Vantrel's with the caret at its end, nothing selected and the end in view, as after
// Ctrl+End.
void FillLogs(HWND memo, HWND bareMemo, const std::wstring& text)
{
    SetWindowTextW(memo, text.c_str());
    SendMessageW(memo, EM_SETSEL, text.size(), text.size());
    SendMessageW(memo, EM_SCROLLCARET, 0, 0);
    SetWindowTextW(bareMemo, text.c_str());
}

// Following the end against the bare append; then, for what a reader's selection costs, Vantrel's append with
// a few lines selected in the middle of the log.
void BenchmarkAppends(HWND bareMemo)
{
    constexpr int kBatch = 40;
    const HWND memo = Form1->Memo1->Handle();
    for (const int lines : {1000, 10000, 100000}) {
        const std::wstring text = LogText(lines);
        FillLogs(memo, bareMemo, text);
        const std::wstring bareLine = std::wstring(L"\r\n") + kLine;
        Interleaved({{"append.vantrel." + std::to_string(lines), [] { Form1->Memo1->AppendLine(kLine); }},
                     {"append.bare." + std::to_string(lines), [&] { BareAppend(bareMemo, bareLine.c_str()); }}},
                    kBatch);
        const int expected = lines + kRounds * kBatch;
        PrintValue("append.kept.vantrel." + std::to_string(lines), KeptEveryLine(memo, expected));
        PrintValue("append.kept.bare." + std::to_string(lines), KeptEveryLine(bareMemo, expected));

        // Under Wine an edit control also scrolls to the caret on EM_REPLACESEL while it has the focus: both logs
        // focused in turn, as when a person watches one.
        FillLogs(memo, bareMemo, text);
        for (int round = 0; round < kRounds; ++round) {
            for (const HWND focused : {memo, bareMemo}) {
                const bool vantrel = focused == memo;
                SetFocus(focused);
                PrintSample(std::string("append.focused.") + (vantrel ? "vantrel." : "bare.") + std::to_string(lines),
                            MicrosecondsEach(kBatch, [&] {
                                if (vantrel)
                                    Form1->Memo1->AppendLine(kLine);
                                else
                                    BareAppend(bareMemo, bareLine.c_str());
                            }));
            }
            vcl::Application->ProcessMessages();
        }

        FillLogs(memo, bareMemo, text);
        const LRESULT middle = SendMessageW(memo, EM_LINEINDEX, lines / 2, 0);
        SendMessageW(memo, EM_SETSEL, middle, middle + 40);
        Interleaved({{"append.reader." + std::to_string(lines), [] { Form1->Memo1->AppendLine(kLine); }}}, kBatch);
    }
}

void BenchmarkTicks(HWND bareMemo)
{
    const RunningCopy notepad(L"notepad.exe");
    FillLogs(Form1->Memo1->Handle(), bareMemo, LogText(1000));
    Interleaved({{"tick.vantrel", [] { Form1->Timer1Timer(nullptr); }}, {"tick.bare", [&] { BareTick(bareMemo); }}},
                40);
    PrintValue("tick.lines.vantrel", static_cast<double>(LineCount(Form1->Memo1->Handle())));
    PrintValue("tick.lines.bare", static_cast<double>(LineCount(bareMemo)));
}

// The whole tick beside a reader's caret parked in the middle of the log, the view on it and the end out of view,
// and beside a few characters selected there, each against the bare tick, which follows its end; and the append
// alone, without the probe, against the bare append. Each with the drawing it leaves, which the one draws where the
// other does not.
void BenchmarkParkedTicks(HWND bareMemo)
{
    constexpr int kLines = 1000;
    const RunningCopy notepad(L"notepad.exe");
    const HWND memo = Form1->Memo1->Handle();
    const std::wstring bareLine = std::wstring(L"\r\n") + kLine;
    const auto drawn = [](HWND window, const std::function<void()>& call) {
        return [=] {
            call();
            UpdateWindow(window);
        };
    };
    for (const bool selected : {false, true}) {
        FillLogs(memo, bareMemo, LogText(kLines));
        const LRESULT middle = SendMessageW(memo, EM_LINEINDEX, kLines / 2, 0);
        SendMessageW(memo, EM_SETSEL, middle, middle + (selected ? 40 : 0));
        SendMessageW(memo, EM_SCROLLCARET, 0, 0);
        const std::string reader = selected ? "held." : "parked.";
        Interleaved({{"tick." + reader + "vantrel", drawn(memo, [] { Form1->Timer1Timer(nullptr); })},
                     {"tick." + reader + "bare", drawn(bareMemo, [&] { BareTick(bareMemo); })},
                     {"append." + reader + "vantrel", drawn(memo, [] { Form1->Memo1->AppendLine(kLine); })},
                     {"append." + reader + "bare", drawn(bareMemo, [&] { BareAppend(bareMemo, bareLine.c_str()); })}},
                    40);
    }
}

// The form's layout found among the resources, loaded and read, as CreateForm does before it makes the form's
// window: timed from outside, it falls within the step that makes the application's window.
void BenchmarkLayoutRead()
{
    Interleaved({{"layout.read", [] { vcl::ReadLayout(vcl::LoadLayoutResource(Form1->ClassName())); }}}, 100);
}

}  // namespace

int main(int argc, char** argv)
try {
    const auto wanted
        = [&](std::string_view part) { return argc == 1 || std::find(argv + 1, argv + argc, part) != argv + argc; };
    vcl::TApplication application;
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    Form1->SetVisible(true);
    const HWND bare = CreateBareWindow();
    ShowWindow(bare, SW_SHOWNOACTIVATE);
    vcl::Application->ProcessMessages();
    const HWND bareMemo = GetDlgItem(bare, kBareMemoId);

    if (wanted("probes")) {
        BenchmarkProbes();
        ProbesLeaveNothing();
    }
    if (wanted("appends"))
        BenchmarkAppends(bareMemo);
    if (wanted("ticks"))
        BenchmarkTicks(bareMemo);
    if (wanted("parked"))
        BenchmarkParkedTicks(bareMemo);
    if (wanted("layout"))
        BenchmarkLayoutRead();
    DestroyWindow(bare);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "watch_benchmark: %s\n", error.what());
    return 1;
}
