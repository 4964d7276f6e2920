#include "probe/ProcessExists.h"

#include "probe/ExeName.h"

#include <iterator>

namespace probe {

// Process32FirstW refuses a record whose dwSize is not the size it was built with: pin it for both builds.
static_assert(sizeof(PROCESSENTRY32W) == (sizeof(void*) == 8 ? 568 : 556));

namespace {

class Snapshot {
public:
    explicit Snapshot(const ToolhelpFunctions& toolhelp)
        : toolhelp_(toolhelp), handle_(toolhelp.createSnapshot(TH32CS_SNAPPROCESS, 0))
    {
    }

    ~Snapshot()
    {
        // A failed close leaves nothing to recover: the snapshot is a read-only copy.
        if (IsValid())
            toolhelp_.close(handle_);
    }

    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    const ToolhelpFunctions& toolhelp_;
    HANDLE handle_;
};

}  // namespace

const ToolhelpFunctions& SystemToolhelp()
{
    static constexpr ToolhelpFunctions system{CreateToolhelp32Snapshot, Process32FirstW, Process32NextW, CloseHandle};
    return system;
}

bool ProcessExists(std::wstring_view name, const ToolhelpFunctions& toolhelp)
{
    const Snapshot snapshot(toolhelp);
    if (!snapshot.IsValid())
        return false;

    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL read = toolhelp.first(snapshot.Get(), &entry); read; read = toolhelp.next(snapshot.Get(), &entry)) {
        if (ExeNameMatches(std::wstring_view(entry.szExeFile, std::size(entry.szExeFile)), name))
            return true;
    }
    return false;
}

}  // namespace probe
