#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// A directory of its own under the temporary folder, removed with everything in it.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A copy of IdleChild.exe, renamed, running from a directory of its own for as long as this object lives.
class RunningCopy {
public:
    explicit RunningCopy(const std::wstring& name);
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

private:
    TempDirectory directory_;
    UniqueHandle stdin_;
    UniqueHandle process_;
};
