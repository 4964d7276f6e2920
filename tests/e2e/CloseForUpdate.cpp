// Asks a running Vantrel to close the way an installer or update does through the Restart Manager: every
// top-level window of its process is asked WM_QUERYENDSESSION, then told WM_ENDSESSION, both with
// ENDSESSION_CLOSEAPP. Ending is left to the program.
//
// Exits 0 when every window answered yes and was told, 1 when no window titled "Vantrel" is there, 3 when a
// window answered no.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

constexpr UINT kReplyTimeoutMs = 5000;

BOOL CALLBACK FindProgram(HWND window, LPARAM parameter)
{
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    if (lstrcmpW(title, L"Vantrel") != 0)
        return TRUE;
    GetWindowThreadProcessId(window, reinterpret_cast<DWORD*>(parameter));
    return FALSE;
}

struct Windows {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindows(HWND window, LPARAM parameter)
{
    auto* windows = reinterpret_cast<Windows*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == windows->process)
        windows->found.push_back(window);
    return TRUE;
}

}  // namespace

int wmain()
{
    Windows windows{0, {}};
    EnumWindows(FindProgram, reinterpret_cast<LPARAM>(&windows.process));
    if (!windows.process)
        return 1;
    EnumWindows(CollectWindows, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows.found) {
        DWORD_PTR answer = FALSE;
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, kReplyTimeoutMs,
                                 &answer)
            || !answer) {
            std::printf("window %p answered no\n", static_cast<void*>(window));
            return 3;
        }
    }
    for (HWND window : windows.found)
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, kReplyTimeoutMs,
                            nullptr);
    std::printf("%zu windows asked and told\n", windows.found.size());
    return 0;
}
