#pragma once

#include <windows.h>
#include <tlhelp32.h>
#include <string_view>

namespace probe {

// The kernel's process-list functions, so that a test can stand in for a system that refuses them.
struct ToolhelpFunctions {
    decltype(&CreateToolhelp32Snapshot) createSnapshot;
    decltype(&Process32FirstW) first;
    decltype(&Process32NextW) next;
    decltype(&CloseHandle) close;
};

const ToolhelpFunctions& SystemToolhelp();

// True when a running process's executable file name equals `name`, ASCII letters compared case-insensitively.
// A system that refuses the process list answers false.
bool ProcessExists(std::wstring_view name, const ToolhelpFunctions& toolhelp = SystemToolhelp());

}  // namespace probe
