#pragma once

#include <windows.h>

// The bare program's pieces, for the benchmarks that time them inside one process beside Vantrel's.
bool BareNotepadRuns();
void BareAppend(HWND memo, const wchar_t* line);
void BareTick(HWND memo);
// Its window, made but not shown, owned by `owner` where there is one; its log is the child with this id.
HWND CreateBareWindow(HWND owner = nullptr);
constexpr int kBareMemoId = 3;
