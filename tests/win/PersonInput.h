#pragma once

#include <windows.h>

#include <vector>

// A press of `key`, with `modifier` held around it where one is given, as the keyboard sends it.
std::vector<INPUT> KeyStroke(WORD key, WORD modifier = 0);
// A UTF-16 unit typed as a keyboard or an input method sends it, down and up.
std::vector<INPUT> UnitStroke(wchar_t unit);

// Counts, while it lives, the key-downs the thread takes from its queue, by a message hook: whether a key has been
// read cannot be told from the key's toggle state, which a new thread may still have to take over from the keys
// pressed before it. One at a time per thread.
class KeyDownCount {
public:
    KeyDownCount();
    ~KeyDownCount();
    KeyDownCount(const KeyDownCount&) = delete;
    KeyDownCount& operator=(const KeyDownCount&) = delete;

    // Of `key` alone, and of every key.
    int Taken(WORD key) const;
    int Taken() const;

private:
    HHOOK hook_;
};
