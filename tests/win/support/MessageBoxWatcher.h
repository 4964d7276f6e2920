#pragma once

#include <windows.h>

#include <functional>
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

    // `whileShown`, if given, runs on the watching thread once the box is up, before its OK is pressed.
    explicit MessageBoxWatcher(std::function<void()> whileShown = {});
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Stops watching; what the watcher saw until then.
    Seen Result();

private:
    void Watch(DWORD threadId);

    std::function<void()> whileShown_;
    HANDLE stop_;
    Seen seen_;
    std::thread thread_;
};
