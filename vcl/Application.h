#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Form.h"
#include "vcl/base/Handles.h"
#include "vcl/taskbar/TaskbarPreview.h"
#include "vcl/screen/WindowIcons.h"

namespace vcl {

// The program: its message loop, its forms and the hidden top-level window that owns them. That window
// carries the program's taskbar button, which is there while a form is visible.
class TApplication : public TFormOwner {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Creates a form of class T from its stored layout; the first form created is the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>();
        form->Build(LoadLayoutResource(form->ClassName()), *this);
        reference = form.get();
        forms_.push_back(std::move(form));
    }

    // Shows the main form and dispatches messages until it closes.
    void Run();
    // Dispatches the messages that are waiting, then returns, however long a timer's handler takes: it ends after
    // a tick made during the call, so what that tick's handler posts waits for the next call.
    void ProcessMessages();

    HWND Handle() const noexcept { return window_.get(); }
    // The program's icon as the notification area shows it.
    HICON Icon() const noexcept { return icon_.get(); }
    HWND OwnerWindow() const override { return Handle(); }
    const wchar_t* DefaultIconName() const override;
    // The program file's name without its extension; it titles the program's message boxes.
    const std::wstring& Title() const noexcept { return title_; }
    TForm* MainForm() const noexcept { return forms_.empty() ? nullptr : forms_.front().get(); }
    // The window a message box should be modal to.
    HWND DialogOwner() const;

    void ShowException(std::exception_ptr error) override;
    void FormVisibilityChanged() override;
    void FormLookChanged() override;
    // Closing the main form ends the message loop.
    void FormDestroyed(const TForm& form) override;

    // Minimises the program the ordinary way: the forms hide and the taskbar button stays, minimised;
    // what a click on the button of the active program does.
    void Minimize();
    // Brings the forms back from Minimize.
    void Restore();
    bool Minimized() const { return IsIconic(Handle()) != FALSE; }

    // The taskbar's pictures of the main form, which its button stands for.
    TaskbarPreview& Preview() noexcept { return preview_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Dispatch(MSG& message);
    // Hands the activation this window took on to the visible form.
    void HandOnActivation();
    // Shows the main form as the process's start-up information asks.
    void ShowMainForm(TForm& main);

    // Before the window, so they end after it.
    WindowIcons icons_;
    TaskbarPreview preview_;
    UniqueWindow window_;
    UniqueIcon icon_;
    std::wstring title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<TForm*> hiddenByMinimize_;
};

// The one application object, while it lives.
extern TApplication* Application;

}  // namespace vcl
