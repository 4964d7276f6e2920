#pragma once

#include <windows.h>

#include <vector>

// While it lives, `owner` hides its visible owned windows as it is minimised and shows them again as it is
// restored, by WM_SHOWWINDOW with SW_PARENTCLOSING and SW_PARENTOPENING, as Windows does and Wine does not. The
// documentation gives no order: the hiding comes before the owner is iconic, the worse one for a program that
// asks IsIconic. One at a time, on the calling thread.
class OwnerHidesOwned {
public:
    explicit OwnerHidesOwned(HWND owner);
    ~OwnerHidesOwned();
    OwnerHidesOwned(const OwnerHidesOwned&) = delete;
    OwnerHidesOwned& operator=(const OwnerHidesOwned&) = delete;

    // Whether anything hid the owner itself in the middle of its minimise.
    bool OwnerHiddenWhileMinimising() const { return ownerHiddenWhileMinimising_; }

private:
    static BOOL CALLBACK HideOwned(HWND window, LPARAM self);
    static LRESULT CALLBACK BeforeMinMax(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);

    const HWND owner_;
    HHOOK hook_;
    std::vector<HWND> hidden_;
    bool minimising_ = false;
    bool ownerHiddenWhileMinimising_ = false;
};
