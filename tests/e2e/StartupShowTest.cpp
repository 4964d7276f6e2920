// Starts the real Vantrel.exe with each show command a launcher may pass in the start-up information, with a
// window of this test in front, and checks how it first shows itself: shown or minimised, maximised or not, and
// whether it takes the front from the program there.
//
//   StartupShowTest VANTREL_EXE [gtest options]
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

using namespace std::chrono_literals;

namespace {

std::wstring vantrelExe;

struct OwnedHandle {
    HANDLE handle = nullptr;
    ~OwnedHandle()
    {
        if (handle)
            CloseHandle(handle);
    }
};

// Answers this test's own window while it waits: the system tells it when it loses the front.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s)
{
    for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (done())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return done();
}

// The program's two top-level windows: the application's, which carries the taskbar button, and the form.
struct ProgramWindows {
    DWORD process = 0;
    HWND application = nullptr, form = nullptr;
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM found)
{
    auto& windows = *reinterpret_cast<ProgramWindows*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != windows.process)
        return TRUE;
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == L"VantrelApplication")
        windows.application = window;
    else if (std::wstring(name) == L"VantrelForm")
        windows.form = window;
    return TRUE;
}

ProgramWindows WindowsOf(DWORD process)
{
    ProgramWindows windows{process};
    EnumWindows(&FindProgramWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

BOOL CALLBACK FindStartButton(HWND window, LPARAM found)
{
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    if (std::wstring(text) == L"Start")
        *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

bool WatchIdle(HWND form)
{
    bool start = false;
    EnumChildWindows(form, &FindStartButton, reinterpret_cast<LPARAM>(&start));
    return start;
}

// Under Wine the notification area is a window of its own, shown while it holds an icon.
bool NotificationIconShown()
{
    const HWND tray = FindWindowW(nullptr, L"Wine System Tray");
    return tray && IsWindowVisible(tray);
}

enum class Shown { Normal, Maximised, Minimised };

bool OfProcess(HWND window, DWORD process)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return window && owner == process;
}

// Every value from 0 to 11 a launcher may pass. Hidden (0) must never strand the program, which would have no
// window, no taskbar button and no icon: it starts minimised, as with `start /min`.
TEST(StartupShow, TheProgramFirstShowsItselfAsTheStartUpInformationAsks)
{
    static const struct {
        const char* how;
        bool withCommand;
        WORD command;
        Shown expected;
        bool takesTheFront;
    } kStarts[] = {
        {"no show command", false, 0, Shown::Normal, true},
        {"SW_HIDE", true, SW_HIDE, Shown::Minimised, false},
        {"SW_SHOWNORMAL", true, SW_SHOWNORMAL, Shown::Normal, true},
        {"SW_SHOWMINIMIZED", true, SW_SHOWMINIMIZED, Shown::Minimised, true},
        {"SW_SHOWMAXIMIZED (Run: Maximized)", true, SW_SHOWMAXIMIZED, Shown::Maximised, true},
        {"SW_SHOWNOACTIVATE", true, SW_SHOWNOACTIVATE, Shown::Normal, false},
        {"SW_SHOW", true, SW_SHOW, Shown::Normal, true},
        {"SW_MINIMIZE", true, SW_MINIMIZE, Shown::Minimised, false},
        {"SW_SHOWMINNOACTIVE (Run: Minimized, start /min)", true, SW_SHOWMINNOACTIVE, Shown::Minimised, false},
        {"SW_SHOWNA", true, SW_SHOWNA, Shown::Normal, false},
        {"SW_RESTORE", true, SW_RESTORE, Shown::Normal, true},
        {"SW_SHOWDEFAULT", true, SW_SHOWDEFAULT, Shown::Normal, true},
        {"SW_FORCEMINIMIZE", true, SW_FORCEMINIMIZE, Shown::Minimised, false},
    };
    // The program in front when Vantrel starts.
    const HWND inFront = CreateWindowExW(0, L"STATIC", L"In front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400, 200,
                                         100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(inFront);
    for (const auto& start : kStarts) {
        SCOPED_TRACE(start.how);
        SetForegroundWindow(inFront);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == inFront; })) << "this test's window is not in front";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (start.withCommand) {
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = start.command;
        }
        PROCESS_INFORMATION started{};
        std::wstring commandLine = L"\"" + vantrelExe + L"\"";
        ASSERT_TRUE(CreateProcessW(vantrelExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &started))
            << "cannot start the program: error " << GetLastError();
        OwnedHandle process{started.hProcess}, thread{started.hThread};

        ProgramWindows windows;
        const bool settled = WaitFor([&] {
            windows = WindowsOf(started.dwProcessId);
            return windows.form && IsWindowVisible(windows.application)
                   && (IsWindowVisible(windows.form) || IsIconic(windows.application));
        });
        if (settled) {
            EXPECT_TRUE(WatchIdle(windows.form));
            if (start.takesTheFront) {
                EXPECT_TRUE(WaitFor([&] { return OfProcess(GetForegroundWindow(), started.dwProcessId); }))
                    << "the program did not take the front";
            } else {
                // Done with its start-up, the program waits for input; the front must stay where it is.
                WaitForInputIdle(process.handle, 10000);
                EXPECT_FALSE(WaitFor([&] { return GetForegroundWindow() != inFront; }, 500ms))
                    << "the program took the front";
            }
            switch (start.expected) {
            case Shown::Normal:
                EXPECT_TRUE(IsWindowVisible(windows.form));
                EXPECT_FALSE(IsZoomed(windows.form));
                EXPECT_FALSE(IsIconic(windows.application));
                break;
            case Shown::Maximised:
                EXPECT_TRUE(IsWindowVisible(windows.form));
                EXPECT_TRUE(IsZoomed(windows.form));
                EXPECT_FALSE(IsIconic(windows.application));
                break;
            case Shown::Minimised:
                EXPECT_TRUE(IsIconic(windows.application)) << "no minimised taskbar button";
                EXPECT_FALSE(IsWindowVisible(windows.form));
                EXPECT_FALSE(NotificationIconShown());
                // What a click on the taskbar button sends.
                SendMessageW(windows.application, WM_SYSCOMMAND, SC_RESTORE, 0);
                EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(windows.form) != FALSE; }))
                    << "the taskbar button does not bring the window";
                EXPECT_FALSE(IsIconic(windows.application));
                EXPECT_TRUE(WatchIdle(windows.form));
                break;
            }
        } else
            ADD_FAILURE() << "the program never showed itself";

        if (windows.form)
            PostMessageW(windows.form, WM_CLOSE, 0, 0);
        if (!WaitFor([&] { return WaitForSingleObject(process.handle, 0) == WAIT_OBJECT_0; })) {
            ADD_FAILURE() << "the program did not end when its window closed";
            TerminateProcess(process.handle, 1);
            WaitForSingleObject(process.handle, 10000);
        }
    }
    DestroyWindow(inFront);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: StartupShowTest VANTREL_EXE [gtest options]\n");
        return 2;
    }
    vantrelExe = argv[1];
    // A path from the Linux side stands on Wine's drive Z:.
    if (vantrelExe.starts_with(L"/"))
        vantrelExe = L"Z:" + vantrelExe;
    return RUN_ALL_TESTS();
}
