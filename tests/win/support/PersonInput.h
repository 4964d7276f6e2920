#pragma once

#include <windows.h>

#include <vector>

// What a person's keyboard and mouse send, for SendInput.

// A press of `key`, with `modifier` held around it where one is given, as the keyboard sends it.
std::vector<INPUT> KeyStroke(WORD key, WORD modifier = 0);
// A UTF-16 unit typed as a keyboard or an input method sends it, down and up.
std::vector<INPUT> UnitStroke(wchar_t unit);
// The mouse moved to `screen`, with `buttons` (MOUSEEVENTF_LEFTDOWN and the like) pressed or released there.
INPUT MouseAt(POINT screen, DWORD buttons = 0);
// A turn of the wheel by `notches`, up where positive.
INPUT WheelTurn(int notches);

// Counts, while it lives, the key-downs the thread takes from its queue, and the mouse actions it takes (a button
// released, a turn of the wheel), by a message hook: whether a key has been read cannot be told from the key's
// toggle state, which a new thread may still have to take over from the keys pressed before it. One at a time per
// thread.
class InputCount {
public:
    InputCount();
    ~InputCount();
    InputCount(const InputCount&) = delete;
    InputCount& operator=(const InputCount&) = delete;

    // Key-downs of `key` alone, and of every key.
    int KeysTaken(WORD key) const;
    int KeysTaken() const;
    int MouseActionsTaken() const;

private:
    HHOOK hook_;
};
