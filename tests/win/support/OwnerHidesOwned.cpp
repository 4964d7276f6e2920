/*
 * Imitates how an owner takes its owned windows along when minimised and restored. A CBT hook sees
 * the minimise coming and hides the visible owned windows, keeping them in hidden_; a subclass of
 * the owner sees the finished change and shows them again. minimising_ spans the time between the
 * two, from the hook until the owner is iconic.
 */
#include "tests/win/support/OwnerHidesOwned.h"

#include <commctrl.h>

#include <stdexcept>
#include <utility>

namespace {

OwnerHidesOwned* active = nullptr;

bool Minimising(int command)
{
    return command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE
           || command == SW_FORCEMINIMIZE;
}

}  // namespace

OwnerHidesOwned::OwnerHidesOwned(HWND owner)
    : owner_(owner), hook_(SetWindowsHookExW(WH_CBT, &BeforeMinMax, nullptr, GetCurrentThreadId()))
{
    if (!hook_ || !SetWindowSubclass(owner_, &OwnerProc, 0, reinterpret_cast<DWORD_PTR>(this))) {
        // The destructor does not run when a constructor throws, so the hook is removed here.
        if (hook_)
            UnhookWindowsHookEx(hook_);
        throw std::runtime_error("cannot watch the owner");
    }
    active = this;
}

OwnerHidesOwned::~OwnerHidesOwned()
{
    active = nullptr;
    RemoveWindowSubclass(owner_, &OwnerProc, 0);
    UnhookWindowsHookEx(hook_);
}

BOOL CALLBACK OwnerHidesOwned::HideOwned(HWND window, LPARAM self)
{
    OwnerHidesOwned& imitation = *reinterpret_cast<OwnerHidesOwned*>(self);
    // Only visible windows are noted, so one the program had hidden itself stays hidden after the
    // restore.
    if (GetWindow(window, GW_OWNER) == imitation.owner_ && IsWindowVisible(window)) {
        imitation.hidden_.push_back(window);
        SendMessageW(window, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
    }
    return TRUE;
}

// Called before a window is minimised or maximised, while it is still as it was.
LRESULT CALLBACK OwnerHidesOwned::BeforeMinMax(int code, WPARAM wParam, LPARAM lParam)
{
    OwnerHidesOwned* self = active;
    if (self && code == HCBT_MINMAX && reinterpret_cast<HWND>(wParam) == self->owner_ && Minimising(LOWORD(lParam))
        && !IsIconic(self->owner_)) {
        // Set before the hiding starts, because a program may answer that by hiding the owner, and
        // OwnerProc has to count this as part of the minimise.
        self->minimising_ = true;
        EnumThreadWindows(GetCurrentThreadId(), &HideOwned, reinterpret_cast<LPARAM>(self));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK OwnerHidesOwned::OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data)
{
    OwnerHidesOwned& self = *reinterpret_cast<OwnerHidesOwned*>(data);
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message != WM_WINDOWPOSCHANGED)
        return result;
    const UINT flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
    if (flags & SWP_HIDEWINDOW) {
        self.ownerHiddenWhileMinimising_ = self.ownerHiddenWhileMinimising_ || self.minimising_;
        return result;
    }
    if (IsIconic(window)) {
        self.minimising_ = false;
        return result;
    }
    if (IsWindowVisible(window) && !self.minimising_) {
        // The list is emptied before anything is sent, so a position change caused by these
        // messages finds nothing left to show. An owned window may have been destroyed meanwhile,
        // hence IsWindow.
        for (HWND owned : std::exchange(self.hidden_, {}))
            if (IsWindow(owned))
                SendMessageW(owned, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
    }
    return result;
}
