#pragma once

#include <windows.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/access/AccessibleName.h"
#include "vcl/controls/Controls.h"
#include "vcl/screen/Dpi.h"
#include "vcl/FormClass.h"
#include "vcl/FormComponents.h"
#include "vcl/layout/FormProperties.h"
#include "vcl/base/Handles.h"
#include "vcl/layout/LayoutResource.h"
#include "vcl/access/ScreenReaderNames.h"
#include "vcl/Timer.h"
#include "vcl/screen/WindowIcons.h"

namespace vcl {

// What a form needs of the application that owns it; its timers and its log report their errors to the same
// owner.
class TFormOwner : public TErrorOwner {
public:
    // The window that owns the form's window: it carries the program's taskbar button.
    virtual HWND OwnerWindow() const = 0;
    // The icon resource of a form whose layout names none.
    virtual const wchar_t* DefaultIconName() const = 0;
    virtual void FormVisibilityChanged() = 0;
    // The form's look changed, or may have: a control notified it or is about to be drawn, or the form is.
    virtual void FormLookChanged() = 0;
    // The form's window is going.
    virtual void FormDestroyed(const TForm& form) = 0;

protected:
    ~TFormOwner() = default;
};

// A top-level window built from its stored layout: the layout names the components, sets their properties
// and binds their events to the form's methods by name. The layout is in 96-dpi units; the form lays itself
// out at the DPI of its window, when it is built and whenever that DPI changes.
class TForm : public TComponent {
public:
    explicit TForm(const TFormClass& formClass);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const wchar_t* ClassName() const noexcept { return class_.name; }
    // Creates the window, owned by `owner`, and its components; throws LayoutError, leaving no window, when
    // the layout does not fit this class.
    void Build(std::wstring_view layout, TFormOwner& owner);

    HWND Handle() const noexcept { return window_.get(); }
    HICON Icon() const noexcept { return icons_.Big(); }
    std::wstring Caption() const;
    bool Visible() const;
    void SetVisible(bool visible);
    // Shows the form and brings it in front, or the popup its program last had active, such as a message box
    // still open.
    void Show();
    // The same, with that popup as LastActivePopup gave it before other windows of the program came back.
    void Show(HWND lastActivePopup);
    // The popup to bring in front with the form, the form itself where there is none; asked before anything is
    // shown, since each window activated takes that record.
    HWND LastActivePopup() const;

    // How controls are named for screen readers, each as a client first asks for it; set before Build, to one
    // that outlives the form.
    AccessibleNaming* Annotation = &systemNaming_;
    // The system's DPI functions; set before Build.
    DpiFunctions DpiCalls = SystemDpiFunctions();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OwnAnswer(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateWindowHandle(const LayoutObject& root);
    void MakeFont();
    void LayOut(UINT dpi);
    void ChangeDpi(UINT dpi, const RECT& suggested);
    std::optional<LRESULT> FollowOwner(bool show, LPARAM status);
    SIZE ScaledSize(SIZE window, UINT dpi) const;
    void Unbuild();
    TControl* FocusedControl() const;
    void RememberFocus();
    void RestoreFocus();

    const TFormClass& class_;
    TFormOwner* owner_ = nullptr;
    // Before the window, so it ends after it: the names are taken back while COM is still there.
    SystemAccessibleNaming systemNaming_;
    // Before the window, so they end after it.
    WindowIcons icons_;
    UniqueWindow window_;
    UniqueFont font_;
    FormProperties layout_;
    UINT dpi_ = kLayoutDpi;
    TFormComponents components_;
    TScreenReaderNames names_;
    HWND focus_ = nullptr;
    // The window was shown when its owner's minimising hid it (SW_PARENTCLOSING), and nothing has shown it since.
    bool hiddenWithOwner_ = false;
};

}  // namespace vcl
