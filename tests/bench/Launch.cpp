/*
 * Launches a program and returns its process handle and id in an object whose destructor kills it;
 * a failed launch throws with the Windows error code.
 */
#include "tests/bench/Launch.h"

#include <stdexcept>

void Fail(const std::string& what)
{
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

Started Start(const std::wstring& exe)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + exe + L"\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        Fail("cannot start the program");
    // Closing this handle leaves the thread running.
    CloseHandle(started.hThread);
    return {UniqueHandle(started.hProcess), started.dwProcessId};
}

Started::~Started()
{
    TerminateProcess(process.get(), 0);
    // TerminateProcess can return before the process is gone, hence the wait, 30 s at most.
    WaitForSingleObject(process.get(), 30000);
}
