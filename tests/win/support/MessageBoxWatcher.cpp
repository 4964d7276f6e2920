/*
 * Polls for a dialog of the creating thread from a second thread, because the creating thread is
 * stuck in the box's modal loop meanwhile. Watch records the title and text in seen_, runs the
 * callback and posts OK, then ends, so one watcher handles one box. Result stops and joins that
 * thread before it reads seen_, so the two never touch it at once.
 */
#include "tests/win/support/MessageBoxWatcher.h"

#include <utility>
#include <vector>

namespace {

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = L"";
    DWORD_PTR length = 0;
    // The time limit keeps a hung window from blocking the watcher; the text then stays empty.
    SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &length);
    return text;
}

BOOL CALLBACK KeepIfMessageBox(HWND window, LPARAM found)
{
    wchar_t className[32];
    if (IsWindowVisible(window) && GetClassNameW(window, className, std::size(className))
        && std::wstring(className) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        // FALSE ends the enumeration at the first visible dialog.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindMessageBox(DWORD threadId)
{
    HWND found = nullptr;
    EnumThreadWindows(threadId, KeepIfMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

namespace {

BOOL CALLBACK CollectStatic(HWND child, LPARAM list)
{
    wchar_t className[32];
    if (GetClassNameW(child, className, std::size(className)) && _wcsicmp(className, L"Static") == 0)
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// The message text is the static control that has text (the icon's static has none).
std::wstring MessageTextOf(HWND box)
{
    std::vector<HWND> statics;
    EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&statics));
    for (HWND control : statics)
        if (std::wstring text = TextOf(control); !text.empty())
            return text;
    return L"";
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(std::function<void()> whileShown)
    : whileShown_(std::move(whileShown)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_(&MessageBoxWatcher::Watch, this, GetCurrentThreadId())
{
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    // The thread must be joined before its event is closed and its members go.
    Result();
    CloseHandle(stop_);
}

MessageBoxWatcher::Seen MessageBoxWatcher::Result()
{
    SetEvent(stop_);
    if (thread_.joinable())
        thread_.join();
    return seen_;
}

void MessageBoxWatcher::Watch(DWORD threadId)
{
    for (;;) {
        if (HWND box = FindMessageBox(threadId)) {
            seen_.shown = true;
            seen_.title = TextOf(box);
            seen_.text = MessageTextOf(box);
            if (whileShown_)
                whileShown_();
            // Posted rather than sent, so the watcher need not wait while the box closes.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            return;
        }
        if (WaitForSingleObject(stop_, 20) == WAIT_OBJECT_0)
            return;
    }
}
