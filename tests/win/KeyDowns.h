#pragma once

#include <windows.h>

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
