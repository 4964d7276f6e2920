#pragma once

#include <windows.h>

#include <string>

#include "tests/win/support/RunningCopy.h"

// Starting and ending the measured programs, for the benchmarks that drive them from outside.
[[noreturn]] void Fail(const std::string& what);

// A started program, ended by its id when this goes, on every path: closing a window under Xvfb takes about
// 2 s, which is not what is measured, and a program left running would be taken for the next one.
struct Started {
    UniqueHandle process;
    DWORD id = 0;
    ~Started();
};

Started Start(const std::wstring& exe);
