// Starts the real Vantrel.exe with each show command a shortcut, `start` or the Startup folder may pass in the
// start-up information, and checks how it first shows itself.
//
//   StartupShowTest VANTREL_EXE [gtest options]
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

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

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s)
{
    for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
        if (done())
            return true;
        std::this_thread::sleep_for(50ms);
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

TEST(StartupShow, TheProgramFirstShowsItselfAsTheStartUpInformationAsks)
{
    static const struct {
        const char* how;
        bool withCommand;
        WORD command;
        Shown expected;
    } kStarts[] = {
        {"no show command", false, 0, Shown::Normal},
        {"SW_SHOWNORMAL", true, SW_SHOWNORMAL, Shown::Normal},
        {"SW_SHOWDEFAULT", true, SW_SHOWDEFAULT, Shown::Normal},
        {"SW_SHOWMAXIMIZED (Run: Maximized)", true, SW_SHOWMAXIMIZED, Shown::Maximised},
        {"SW_SHOWMINNOACTIVE (Run: Minimized, start /min)", true, SW_SHOWMINNOACTIVE, Shown::Minimised},
        {"SW_SHOWMINIMIZED", true, SW_SHOWMINIMIZED, Shown::Minimised},
        {"SW_MINIMIZE", true, SW_MINIMIZE, Shown::Minimised},
    };
    for (const auto& start : kStarts) {
        SCOPED_TRACE(start.how);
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
        if (WaitForSingleObject(process.handle, 10000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the program did not end when its window closed";
            TerminateProcess(process.handle, 1);
            WaitForSingleObject(process.handle, 10000);
        }
    }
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
