// A program's windows are watched from outside, so that both programs are timed the same way and neither
// carries a line of code for it: an out-of-context WinEvent hook hears each window of the new process being
// created (EVENT_OBJECT_CREATE); the window that holds the controls is then polled every millisecond, for its
// show and for its first paint, the moment no window of it has an update region left. Wine 8 sends no
// EVENT_OBJECT_SHOW, hence the poll for the show.

#include "tests/bench/StartupSteps.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "tests/bench/Launch.h"
#include "tests/bench/Measure.h"

namespace {

struct Created {
    double at;
    HWND window;
};

// Out-of-context events reach this thread as messages while it waits; the callback carries no data of its own.
DWORD watched = 0;
std::vector<Created>* created = nullptr;

void CALLBACK OnCreate(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (object == OBJID_WINDOW && process == watched && created)
        created->push_back({Microseconds(), window});
}

struct HookRemover {
    void operator()(HWINEVENTHOOK hook) const { UnhookWinEvent(hook); }
};
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HWINEVENTHOOK>, HookRemover>;

bool TopLevel(HWND window)
{
    return GetAncestor(window, GA_PARENT) == GetDesktopWindow();
}

// The system's default IME window, which it makes with a thread's first window, is not the program's.
bool ProgramsTopLevel(HWND window)
{
    wchar_t className[8] = L"";
    GetClassNameW(window, className, 8);
    return TopLevel(window) && CompareStringOrdinal(className, -1, L"IME", -1, TRUE) != CSTR_EQUAL;
}

// A control: a window within a top-level window, as opposed to a top-level or message-only window.
bool IsControl(HWND window)
{
    const HWND root = GetAncestor(window, GA_ROOT);
    return root != window && TopLevel(root);
}

BOOL CALLBACK FindUnpainted(HWND child, LPARAM unpainted)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
        *reinterpret_cast<bool*>(unpainted) = true;
    return TRUE;
}

// The docs do not say whether GetUpdateRect answers for another process's window; where it did not, the
// paint step would read as no more than the poll's delay, and the page shows each step's length.
bool Painted(HWND form)
{
    bool unpainted = GetUpdateRect(form, nullptr, FALSE) != FALSE;
    EnumChildWindows(form, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

}  // namespace

StartupSteps TimeStartup(const std::wstring& exe)
{
    std::vector<Created> windows;
    created = &windows;
    const UniqueHook hook(SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, OnCreate, 0, 0,
                                          WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    if (!hook)
        Fail("cannot hook window events");
    const double start = Microseconds();
    const Started program = Start(exe);
    watched = program.id;
    HWND form = nullptr;
    double shown = 0;
    double painted = 0;
    while (!painted) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        for (const Created& c : windows) {
            if (!form && IsControl(c.window))
                form = GetAncestor(c.window, GA_ROOT);
        }
        if (form && !shown && IsWindowVisible(form))
            shown = Microseconds();
        if (shown && Painted(form))
            painted = Microseconds();
        else if (Microseconds() - start > 30e6)
            Fail("the program did not show and paint its window in 30 s");
        const HANDLE process = program.process.get();
        // Until its first control is made the events wake this thread; then the window is polled.
        if (!painted && MsgWaitForMultipleObjects(1, &process, FALSE, form ? 1 : 100, QS_ALLINPUT) == WAIT_OBJECT_0)
            Fail("the program ended during its start-up");
    }
    created = nullptr;

    const auto since = [start](double at) { return (at - start) / 1000; };
    const auto first
        = std::find_if(windows.begin(), windows.end(), [](const Created& c) { return ProgramsTopLevel(c.window); });
    const auto formMade
        = std::find_if(windows.begin(), windows.end(), [form](const Created& c) { return c.window == form; });
    if (first == windows.end() || formMade == windows.end())
        Fail("the program's first window or the one with the controls was not seen made");
    StartupSteps steps;
    steps.firstWindow = since(first->at);
    steps.form = since(formMade->at);
    steps.lastControl = steps.form;
    for (const Created& c : windows)
        if (c.at <= shown && c.window != form && GetAncestor(c.window, GA_ROOT) == form)
            steps.lastControl = since(c.at);
    steps.shown = since(shown);
    steps.painted = since(painted);
    return steps;
}
