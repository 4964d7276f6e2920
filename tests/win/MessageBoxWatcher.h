#pragma once

#include <windows.h>

#include <string>
#include <thread>

// The message box shown by the thread, null while it shows none.
HWND FindMessageBox(DWORD threadId);

// Watches, from a thread of its own, for a message box of the thread that created it, reads it and presses
// its OK button, so the test thread can run code that shows one modally and returns only once it is closed.
class MessageBoxWatcher {
public:
    struct Seen {
        bool shown = false;
        std::wstring title;
        std::wstring text;
    };

    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Stops watching; what the watcher saw until then.
    Seen Result();

private:
    void Watch(DWORD threadId);

    HANDLE stop_;
    Seen seen_;
    std::thread thread_;
};
