#include <gtest/gtest.h>

#include <windows.h>

#include <dwmapi.h>

#include <iterator>

#include "tests/win/MessageBoxWatcher.h"
#include "tests/win/MessagePump.h"
#include "tests/win/RecordedDwm.h"
#include "vcl/Application.h"
#include "vcl/Form.h"

namespace {

// Posted to a form: it notes what it sees, then closes itself.
constexpr UINT kLookAndClose = WM_APP + 1;

// An empty form, which CreateForm builds from the layout in this program's resources. It keeps its going and
// its showing and hiding from the default procedure, as a handler that forgets to pass them on does: the
// application must see them all the same.
class TPlainForm : public vcl::TForm {
public:
    TPlainForm();

    void LookAndClose(vcl::TMessage& message);
    void Keep(vcl::TMessage& message);

    int looks = 0;
    bool visibleThen = false;
    bool applicationVisibleThen = false;
    int kept = 0;
};

const vcl::MessageBinding kPlainMessages[] = {
    vcl::Message<&TPlainForm::LookAndClose>(kLookAndClose),
    vcl::Message<&TPlainForm::Keep>(WM_WINDOWPOSCHANGED),
    vcl::Message<&TPlainForm::Keep>(WM_DESTROY),
};
const vcl::TFormClass kPlainFormClass{L"TPlainForm", {}, {}, kPlainMessages};

TPlainForm::TPlainForm() : TForm(kPlainFormClass) {}

void TPlainForm::LookAndClose(vcl::TMessage&)
{
    ++looks;
    visibleThen = Visible();
    applicationVisibleThen = IsWindowVisible(vcl::Application->Handle()) != FALSE;
    PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TPlainForm::Keep(vcl::TMessage&)
{
    ++kept;
}

// A while after it is set, for a form: posts the form kLookAndClose, once.
VOID CALLBACK LookAndCloseLater(HWND form, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(form, timer);
    PostMessageW(form, kLookAndClose, 0, 0);
}

int slowTicks = 0;

// A tick whose work takes several of its timer's intervals, and several steps of the coarsest system clock; it
// gives up after ten, so that a ProcessMessages that never runs dry still ends.
VOID CALLBACK SlowTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (++slowTicks >= 10)
        KillTimer(nullptr, timer);
    Sleep(USER_TIMER_MINIMUM * 5);
}

bool runHung = false;

// Ends a Run that closing the main form failed to end, so the test fails instead of hanging.
VOID CALLBACK EndHangingRun(HWND, UINT, UINT_PTR, DWORD)
{
    runHung = true;
    PostQuitMessage(1);
}

// A display that cannot be read, which cannot be had on demand.
UINT WINAPI FailingDpiForWindow(HWND)
{
    throw vcl::Exception(L"The display cannot be read");
}

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application_.Initialize();
        application_.CreateForm(main_);
        application_.CreateForm(other_);
    }

    void RunWithDeadline()
    {
        runHung = false;
        const UINT_PTR deadline = SetTimer(nullptr, 0, 10000, EndHangingRun);
        application_.Run();
        KillTimer(nullptr, deadline);
        EXPECT_FALSE(runHung) << "Run went on after the main form closed";
    }

    vcl::TApplication application_;
    TPlainForm* main_ = nullptr;
    TPlainForm* other_ = nullptr;
};

TEST_F(ApplicationTest, IsTitledWithTheProgramFileName)
{
    EXPECT_EQ(application_.Title(), L"class_layer_tests");
    wchar_t text[64] = L"";
    GetWindowTextW(application_.Handle(), text, std::size(text));
    EXPECT_EQ(text, application_.Title());
    EXPECT_EQ(main_->Caption(), L"Plain") << "the form was not built from its stored layout";
}

// The application's window carries the program's one taskbar button: forms are owned by it, so they have
// none of their own, and it is shown exactly while some form is.
TEST_F(ApplicationTest, OwnsTheFormsAndIsShownWhileAnyFormIsVisible)
{
    for (TPlainForm* form : {main_, other_}) {
        EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), application_.Handle());
        EXPECT_EQ(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    }

    static const struct {
        const char* step;
        bool mainVisible, otherVisible;
        bool applicationVisible;
    } kSteps[] = {
        {"both hidden, as created", false, false, false},
        {"the main form shown", true, false, true},
        {"the other form shown too", true, true, true},
        {"the main form hidden, the other still shown", false, true, true},
        {"both hidden again", false, false, false},
        {"the other form alone shown", false, true, true},
        {"the other form hidden", false, false, false},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.step);
        main_->SetVisible(s.mainVisible);
        other_->SetVisible(s.otherVisible);
        EXPECT_EQ(IsWindowVisible(application_.Handle()) != FALSE, s.applicationVisible);
    }
    EXPECT_GT(main_->kept, 0) << "the form's handler never saw its window change";
}

TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWhenItCloses)
{
    const HWND mainWindow = main_->Handle();
    PostMessageW(mainWindow, kLookAndClose, 0, 0);
    RunWithDeadline();

    EXPECT_EQ(main_->looks, 1);
    EXPECT_TRUE(main_->visibleThen);
    EXPECT_TRUE(main_->applicationVisibleThen);
    EXPECT_FALSE(IsWindow(mainWindow)) << "Run ended, but not because the main form closed";
    EXPECT_EQ(main_->Handle(), nullptr);
    EXPECT_FALSE(other_->Visible()) << "Run showed a form other than the main one";
    EXPECT_FALSE(IsWindowVisible(application_.Handle())) << "the taskbar button outlived the last form";
    EXPECT_GT(main_->kept, 0);
}

TEST_F(ApplicationTest, ClosingAFormOtherThanTheMainOneLeavesRunGoing)
{
    other_->SetVisible(true);
    PostMessageW(other_->Handle(), WM_CLOSE, 0, 0);
    // Later, not posted now: a quit the closing posted must find the queue empty, as it would in use.
    SetTimer(main_->Handle(), 1, 100, LookAndCloseLater);
    RunWithDeadline();

    EXPECT_EQ(other_->Handle(), nullptr);
    EXPECT_EQ(main_->looks, 1) << "Run ended when the other form closed";
    EXPECT_TRUE(main_->applicationVisibleThen);
    EXPECT_EQ(main_->Handle(), nullptr);
}

TEST_F(ApplicationTest, ProcessMessagesDispatchesWhatWaitsAndLeavesTheQuitForTheLoop)
{
    PostQuitMessage(7);
    PostMessageW(other_->Handle(), kLookAndClose, 0, 0);
    application_.ProcessMessages();

    EXPECT_EQ(other_->looks, 1);
    EXPECT_EQ(other_->Handle(), nullptr) << "the close the form posted while handling was not dispatched";
    MSG quit;
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

TEST_F(ApplicationTest, ProcessMessagesReturnsThoughATimersHandlerTakesLongerThanItsInterval)
{
    // The application's window asks the shell for the taskbar's pictures at a tick of its own once it is made:
    // that tick goes first, so that the call below meets this test's timer alone.
    ASSERT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 5000, QS_TIMER, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
    application_.ProcessMessages();
    slowTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, SlowTick);
    ASSERT_NE(timer, 0u);
    const DWORD due = MsgWaitForMultipleObjectsEx(0, nullptr, 5000, QS_TIMER, MWMO_INPUTAVAILABLE);
    application_.ProcessMessages();
    KillTimer(nullptr, timer);

    ASSERT_EQ(due, WAIT_OBJECT_0) << "the timer never came due";
    // The tick that was due, and a second only where the clock had not moved on from the call's start when the
    // first was made.
    EXPECT_GE(slowTicks, 1);
    EXPECT_LE(slowTicks, 2);
}

// What the application's window does for the taskbar button may throw, as every handler may: it is shown the way the
// application shows errors, and the program goes on.
TEST_F(ApplicationTest, WhatItsWindowsHandlingThrowsIsShownAndTheProgramGoesOn)
{
    main_->SetVisible(true);
    SendMessageW(application_.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_FALSE(main_->Visible());
    const vcl::DpiFunctions working = main_->DpiCalls;
    main_->DpiCalls.getDpiForWindow = &FailingDpiForWindow;
    MessageBoxWatcher watcher;
    SendMessageW(application_.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    const MessageBoxWatcher::Seen box = watcher.Result();
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.text, L"The display cannot be read");
    EXPECT_EQ(box.title, application_.Title());

    main_->DpiCalls = working;
    SendMessageW(application_.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(main_->Visible()) << "the program did not go on";
}

// The taskbar button stands for the main form: the application's window asks the shell for its pictures from the
// program, and loads the library that asks only once the first paints are done, so the start-up does not wait on it.
TEST_F(ApplicationTest, AsksTheShellForItsPicturesOnceTheFirstPaintsAreDone)
{
    RecordedDwm dwm;
    application_.Preview().Calls = dwm.Functions();
    main_->SetVisible(true);
    ASSERT_TRUE(
        PumpUntil([&] { return dwm.attributes.size() == std::size(kAttributesAsked); }, std::chrono::seconds(2)))
        << "the shell was not asked";
    for (std::size_t i = 0; i < std::size(kAttributesAsked); ++i) {
        SCOPED_TRACE(kAttributesAsked[i].name);
        EXPECT_EQ(dwm.attributes[i].window, application_.Handle());
        EXPECT_EQ(dwm.attributes[i].attribute, kAttributesAsked[i].attribute);
        EXPECT_EQ(dwm.attributes[i].value, TRUE);
        EXPECT_FALSE(dwm.attributes[i].drawingWaited) << "asked before the first paints were done";
    }
}

}  // namespace
