#include "probe/ProcessExists.h"
#include "tests/win/support/RunningCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs a copy under each name in `running`, then asks for `sought`. The sought name must be absent beforehand, and each
// copy must be found under its own name, or a "false" would prove nothing.
void ExpectAnswerWhileCopiesRun(const std::vector<std::wstring>& running, const std::wstring& sought, bool expected)
{
    ASSERT_FALSE(probe::ProcessExists(sought)) << "a process of the sought name already runs";
    std::deque<RunningCopy> copies;
    for (const auto& name : running) {
        copies.emplace_back(name);
        ASSERT_TRUE(probe::ProcessExists(name)) << "the copy is not found under its own name";
    }
    EXPECT_EQ(probe::ProcessExists(sought), expected);
}

// Wine's own processes in a fresh prefix (services.exe, explorer.exe, winedevice.exe, plugplay.exe, svchost.exe,
// rpcss.exe, conhost.exe, winemenubuilder.exe) carry none of these names.
TEST(ProcessExistsWithRunningCopies, AnswersWhetherTheSoughtNameRuns)
{
    static const struct {
        const char* why;
        std::vector<std::wstring> running;
        std::wstring sought;
        bool expected;
    } cases[] = {
        {"upper case", {L"WATCHED.EXE"}, L"watched.exe", true},
        {"mixed case", {L"Watched.Exe"}, L"watched.exe", true},
        {"two matching processes", {L"watched.exe", L"WATCHED.EXE"}, L"watched.exe", true},
        {"a longer name ending in the sought one", {L"mywatched.exe"}, L"watched.exe", false},
        {"a longer name starting with the sought one", {L"watched.exe.bak"}, L"watched.exe", false},
        {"the name without its extension", {L"watched"}, L"watched.exe", false},
        {"non-ASCII letters are not folded", {L"watch\u00C9d.exe"}, L"watch\u00E9d.exe", false},
        {"the name the program watches for", {L"NOTEPAD.EXE"}, L"notepad.exe", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectAnswerWhileCopiesRun(c.running, c.sought, c.expected);
    }
}

// The staged system behind the fake functions below: plain function pointers carry no state of their own.
struct StagedSystem {
    bool refuseSnapshot = false;
    DWORD firstReadError = ERROR_SUCCESS;
    std::vector<std::wstring> names;

    std::size_t nextName = 0;
    DWORD sizeOnFirstRead = 0;
    std::vector<HANDLE> closed{};
};

StagedSystem* staged = nullptr;
const HANDLE stagedSnapshot = reinterpret_cast<HANDLE>(std::uintptr_t{0x5a0});

HANDLE WINAPI StagedCreateSnapshot(DWORD, DWORD)
{
    if (staged->refuseSnapshot) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return stagedSnapshot;
}

// Like the kernel, writes the name and its terminating zero over whatever the field held before, and leaves the
// field without a zero when the name fills it.
BOOL WINAPI StagedNext(HANDLE, PROCESSENTRY32W* entry)
{
    if (staged->nextName == staged->names.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const std::wstring& name = staged->names[staged->nextName++];
    const auto copied = name.copy(entry->szExeFile, std::size(entry->szExeFile));
    if (copied < std::size(entry->szExeFile))
        entry->szExeFile[copied] = L'\0';
    return TRUE;
}

BOOL WINAPI StagedFirst(HANDLE snapshot, PROCESSENTRY32W* entry)
{
    staged->sizeOnFirstRead = entry->dwSize;
    if (entry->dwSize != sizeof(PROCESSENTRY32W)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (staged->firstReadError != ERROR_SUCCESS) {
        SetLastError(staged->firstReadError);
        return FALSE;
    }
    return StagedNext(snapshot, entry);
}

BOOL WINAPI StagedClose(HANDLE handle)
{
    staged->closed.push_back(handle);
    return TRUE;
}

const probe::ToolhelpFunctions stagedToolhelp{StagedCreateSnapshot, StagedFirst, StagedNext, StagedClose};

const std::wstring nameFillingTheField(std::size(PROCESSENTRY32W{}.szExeFile), L'n');

TEST(ProcessExistsOnAStagedSystem, AnswersAndClosesTheSnapshotOnEveryPath)
{
    const DWORD recordSize = sizeof(void*) == 8 ? 568 : 556;
    static const struct {
        const char* why;
        bool refuseSnapshot;
        DWORD firstReadError;
        std::vector<std::wstring> names;
        std::wstring sought;
        bool expected;
        std::size_t closes;
    } cases[] = {
        {"snapshot refused: nothing to close", true, ERROR_SUCCESS, {L"notepad.exe"}, L"notepad.exe", false, 0},
        {"first read refused: the list is not read on",
         false,
         ERROR_ACCESS_DENIED,
         {L"notepad.exe"},
         L"notepad.exe",
         false,
         1},
        {"empty list", false, ERROR_SUCCESS, {}, L"notepad.exe", false, 1},
        {"no entry matches", false, ERROR_SUCCESS, {L"services.exe", L"explorer.exe"}, L"notepad.exe", false, 1},
        {"match in the first entry", false, ERROR_SUCCESS, {L"notepad.exe", L"services.exe"}, L"notepad.exe", true, 1},
        {"match in the middle",
         false,
         ERROR_SUCCESS,
         {L"services.exe", L"NOTEPAD.EXE", L"explorer.exe"},
         L"notepad.exe",
         true,
         1},
        {"match in the last entry", false, ERROR_SUCCESS, {L"services.exe", L"notepad.exe"}, L"notepad.exe", true, 1},
        {"a name filling the whole field, with no zero",
         false,
         ERROR_SUCCESS,
         {nameFillingTheField},
         nameFillingTheField,
         true,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StagedSystem system{.refuseSnapshot = c.refuseSnapshot, .firstReadError = c.firstReadError, .names = c.names};
        staged = &system;
        const bool found = probe::ProcessExists(c.sought, stagedToolhelp);
        staged = nullptr;

        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(system.closed, std::vector<HANDLE>(c.closes, stagedSnapshot));
        if (!c.refuseSnapshot) {
            EXPECT_EQ(system.sizeOnFirstRead, recordSize);
        }
    }
}

// Wine's GetProcessHandleCount always answers 0. Its handle table hands out the lowest free slot instead, so the
// value a new handle gets moves up while any handle is left open: that value is the measure.
std::uintptr_t NextHandleValue()
{
    const UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        throw std::runtime_error("CreateEventW failed with error " + std::to_string(GetLastError()));
    return reinterpret_cast<std::uintptr_t>(event.get());
}

std::vector<UniqueHandle> leftOpen;

BOOL WINAPI LeaveOpen(HANDLE handle)
{
    leftOpen.emplace_back(handle);
    return TRUE;
}

const probe::ToolhelpFunctions leakingToolhelp{CreateToolhelp32Snapshot, Process32FirstW, Process32NextW, LeaveOpen};

TEST(ProcessExistsHandles, ManyCallsLeaveTheHandleTableAsItWas)
{
    static const struct {
        const char* why;
        const probe::ToolhelpFunctions& toolhelp;
        int calls;
        bool leaks;
    } cases[] = {
        {"the system's functions", probe::SystemToolhelp(), 5000, false},
        {"snapshots left open: the measure must see them", leakingToolhelp, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto before = NextHandleValue();
        for (int i = 0; i < c.calls; ++i)
            probe::ProcessExists(L"notepad.exe", c.toolhelp);
        const auto after = NextHandleValue();
        leftOpen.clear();

        EXPECT_EQ(after != before, c.leaks) << "next handle value " << before << " before, " << after << " after";
        EXPECT_EQ(NextHandleValue(), before);
    }
}

}  // namespace
