#include "tests/win/support/RunningCopy.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void ThrowLastError(const char* call)
{
    throw std::runtime_error(std::string(call) + " failed with error " + std::to_string(GetLastError()));
}

std::filesystem::path IdleChildPath()
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length == path.size())
        ThrowLastError("GetModuleFileNameW");
    path.resize(length);
    return std::filesystem::path(path).replace_filename(L"IdleChild.exe");
}

std::filesystem::path CreateFreshDirectory()
{
    const auto base = std::filesystem::temp_directory_path();
    const auto prefix = L"vantrel-test-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    // A directory left behind by an earlier run that died is skipped, not reused.
    for (unsigned n = 0;; ++n) {
        auto path = base / (prefix + std::to_wstring(n));
        if (std::filesystem::create_directory(path))
            return path;
    }
}

}  // namespace

TempDirectory::TempDirectory() : path_(CreateFreshDirectory()) {}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

RunningCopy::RunningCopy(const std::wstring& name)
{
    const auto exe = directory_.Path() / name;
    std::filesystem::copy_file(IdleChildPath(), exe);

    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        ThrowLastError("CreatePipe");
    const UniqueHandle childStdin(readEnd);
    stdin_.reset(writeEnd);
    if (!SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0))
        ThrowLastError("SetHandleInformation");

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &started))
        ThrowLastError("CreateProcessW");
    process_.reset(started.hProcess);
    const UniqueHandle thread(started.hThread);
}

RunningCopy::~RunningCopy()
{
    // Waiting makes sure the copy has left the process list before the next case looks at it. Failures are
    // ignored: a copy that already ended is what we want.
    TerminateProcess(process_.get(), 0);
    WaitForSingleObject(process_.get(), 10000);
}
