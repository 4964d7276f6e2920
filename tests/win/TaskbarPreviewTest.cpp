#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <dwmapi.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/win/MessagePump.h"
#include "tests/win/PreviewHandedOver.h"

using namespace std::chrono_literals;

namespace {

using TaskbarPreview = PreviewTest;

// A stand-in for a window whose WM_PRINT leaves the device context as its drawing made it, which nothing documents
// it must not: the origin moved and the clip cut to a corner, as a control leaves them that moves the origin or
// selects a clip region to draw and does not put them back. It draws itself as before.
class LeavesItsDrawingState {
public:
    explicit LeavesItsDrawingState(HWND window) : window_(window) { SetWindowSubclass(window, &Print, kId, 0); }
    ~LeavesItsDrawingState() { RemoveWindowSubclass(window_, &Print, kId); }
    LeavesItsDrawingState(const LeavesItsDrawingState&) = delete;
    LeavesItsDrawingState& operator=(const LeavesItsDrawingState&) = delete;

private:
    static constexpr UINT_PTR kId = 0x4C44;

    static LRESULT CALLBACK Print(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
    {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (message == WM_PRINT) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            OffsetViewportOrgEx(dc, 23, 17, nullptr);
            IntersectClipRect(dc, 0, 0, 50, 30);
        }
        return result;
    }

    HWND window_;
};

// The two ways the form is hidden, and brought back the same way.
const struct {
    const char* hidden;
    void (*hide)();
    void (*bringBack)();
} kWaysToHide[] = {
    {"minimised to the taskbar button", [] { SendMessageW(vcl::Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
     [] { SendMessageW(vcl::Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0); }},
    {"behind its icon", [] { SendMessageW(Form1->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
     [] { SendMessageW(Form1->Handle(), WM_TRAYICON, 0, WM_LBUTTONDOWN); }},
};

// What the application's window last said of Peek to the shell: turned off, or not said.
bool PeekTurnedOff(const RecordedDwm& dwm)
{
    for (auto a = dwm.attributes.rbegin(); a != dwm.attributes.rend(); ++a)
        if (a->window == vcl::Application->Handle() && a->attribute == DWMWA_DISALLOW_PEEK)
            return a->value == TRUE;
    return false;
}

TEST_F(TaskbarPreview, IsTheFormsPictureAtTheSizeAsked)
{
    static const ThumbnailAsked kAsked[] = {
        {"room for the whole form: never scaled up", {1000, 1000}, {339, 206}},
        {"a thumbnail's room", {200, 120}, {197, 120}},
        {"narrow room: the width decides", {100, 300}, {100, 61}},
    };
    ExpectThePreviewIsTheFormsPicture(kAsked, dwm_);
}

// A control that is hidden is no more in the picture than on the screen, on the form or inside its frame.
TEST_F(TaskbarPreview, LeavesOutAHiddenControl)
{
    static const ThumbnailAsked kAsked[] = {{"room for the whole form", {1000, 1000}, {339, 206}}};
    static const struct {
        const char* control;
        HWND (*handle)();
    } kControls[] = {
        {"the button, on the form", [] { return Form1->Button1->Handle(); }},
        {"the label MS, inside the frame", [] { return Form1->Label1->Handle(); }},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.control);
        const HWND control = c.handle();
        ShowWindow(control, SW_HIDE);
        // The frame does not erase its inside: the screen shows a label hidden in it until the form draws anew.
        RedrawWindow(Form1->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        ExpectThePreviewIsTheFormsPicture(kAsked, dwm_);
        ShowWindow(control, SW_SHOW);
    }
}

// Each window draws into the picture from the state the walk gave it, whatever the window drawn before it left: a
// control beside it, the frame it stands in, or the form.
TEST_F(TaskbarPreview, EachWindowDrawsFromTheSameDeviceContextState)
{
    static const ThumbnailAsked kAsked[] = {{"room for the whole form", {1000, 1000}, {339, 206}}};
    static const struct {
        const char* leaves;
        HWND (*handle)();
    } kWindows[] = {
        {"the log, drawn first, beside the frame and the button", [] { return Form1->Memo1->Handle(); }},
        {"the frame, before the controls inside it", [] { return Form1->GroupBox1->Handle(); }},
        {"the form, before its controls", [] { return Form1->Handle(); }},
    };
    for (const auto& w : kWindows) {
        SCOPED_TRACE(w.leaves);
        const LeavesItsDrawingState leaves(w.handle());
        ExpectThePreviewIsTheFormsPicture(kAsked, dwm_);
    }
}

// Peek's picture may be no larger than the window that carries the button, which has no size: Peek is turned off,
// and stays off whether the form is shown, minimised to the taskbar button or hidden behind its icon; asked all the
// same, the window hands nothing over.
TEST_F(TaskbarPreview, PeekIsTurnedOffShownMinimisedOrHidden)
{
    const HWND application = vcl::Application->Handle();
    vcl::Application->Preview().Attach(application);
    ASSERT_TRUE(PumpUntil([&] { return PeekTurnedOff(dwm_); }, 2s)) << "Peek was not turned off";
    const auto expectOff = [&] {
        EXPECT_TRUE(PeekTurnedOff(dwm_)) << "Peek turned on again";
        EXPECT_EQ(SendMessageW(application, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0), 0);
        EXPECT_TRUE(dwm_.thumbnails.empty()) << "a picture handed over for Peek";
    };
    {
        SCOPED_TRACE("shown");
        expectOff();
    }
    Form1->NotifyIconShell = [](DWORD, PNOTIFYICONDATAW) { return TRUE; };
    for (const auto& way : kWaysToHide) {
        SCOPED_TRACE(way.hidden);
        way.hide();
        ASSERT_FALSE(Form1->Visible());
        expectOff();
        way.bringBack();
        ASSERT_TRUE(Form1->Visible());
    }
}

// Peek's picture "is not cached": the shell holds none after it, and a change of the form's look is no reason to
// tell it anything. A thumbnail it holds is.
TEST_F(TaskbarPreview, APeekLeavesTheShellNoPictureToTellOfAChange)
{
    const auto line = [] { Form1->Memo1->AppendLine(L"Find! 12:00:00"); };
    SendMessageW(vcl::Application->Handle(), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0);
    line();
    EXPECT_TRUE(dwm_.invalidated.empty()) << "told of a change to a picture the shell does not hold";

    AskForThumbnail({200, 120});
    line();
    EXPECT_EQ(dwm_.invalidated, std::vector<HWND>{vcl::Application->Handle()});
}

// Minimised to its taskbar button, the program's thumbnail is still asked for, and the shell holds the picture it
// was handed before: a line logged while hidden tells it that picture is stale, and the next one handed over is the
// form as it comes back, that line in it. Behind its icon the same holds, should the shell ask.
TEST_F(TaskbarPreview, WhileTheFormIsHiddenNothingStaleIsHandedOver)
{
    Form1->NotifyIconShell = [](DWORD, PNOTIFYICONDATAW) { return TRUE; };
    constexpr SIZE kWhole{339, 206};
    const vcl::UniqueWindow elsewhere(CreateWindowExW(0, L"STATIC", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400,
                                                      400, 200, 100, nullptr, nullptr, nullptr, nullptr));
    int logged = 0;
    for (const auto& way : kWaysToHide) {
        SCOPED_TRACE(way.hidden);
        AskForThumbnail(kWhole);
        way.hide();
        ASSERT_FALSE(Form1->Visible());
        dwm_.invalidated.clear();
        dwm_.thumbnails.clear();

        Form1->Memo1->AppendLine(L"Find! 12:00:0" + std::to_wstring(++logged));
        // At once, or at the end of the gap after an earlier telling.
        EXPECT_TRUE(PumpUntil([&] { return !dwm_.invalidated.empty(); }, 2s))
            << "the shell was not told its picture is stale";
        AskForThumbnail(kWhole);
        ASSERT_EQ(dwm_.thumbnails.size(), 1u) << "nothing handed over while hidden";

        // Hidden, it had no focus to show: it is compared as it shows with another window in front.
        way.bringBack();
        ASSERT_TRUE(Form1->Visible());
        SetForegroundWindow(elsewhere.get());
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == elsewhere.get(); }, 2s));
        ExpectPicture(dwm_.thumbnails.front(), kWhole, ScreenPicture(kWhole));
    }
}

// DwmInvalidateIconicBitmaps "should not be called frequently": at a line every 10 ms the shell is told only where
// it holds a picture, once until it asks again, and at most once in half a second; and no picture is drawn for a
// line, only for the shell's asking.
TEST_F(TaskbarPreview, ALineTellsTheShellOnlyWhereItHoldsAPictureAndSeldom)
{
    const auto line = [] { Form1->Memo1->AppendLine(L"Find! 12:00:00"); };
    const std::vector<HWND> once{vcl::Application->Handle()};
    line();
    line();
    EXPECT_TRUE(dwm_.invalidated.empty()) << "told though it holds no picture";

    AskForThumbnail({200, 120});
    SendMessageW(vcl::Application->Handle(), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0);
    EXPECT_TRUE(dwm_.invalidated.empty()) << "drawing a picture counted as a change";
    line();
    EXPECT_EQ(dwm_.invalidated, once);
    line();
    line();
    EXPECT_EQ(dwm_.invalidated, once) << "told again before it asked again";

    AskForThumbnail({200, 120});
    line();
    EXPECT_EQ(dwm_.invalidated, once) << "told again within the gap";
    EXPECT_TRUE(PumpUntil([&] { return dwm_.invalidated.size() == 2; }, 2s)) << "the gap never ended";
    EXPECT_EQ(dwm_.thumbnails.size(), 2u) << "a picture was drawn that the shell did not ask for";
}

// Windows 7 refuses the attributes while composition is off, and says when it comes back: the application's window
// asks for its thumbnail from the program again then, and turns Peek off again, or the thumbnail would show a window
// of no size until a restart.
TEST_F(TaskbarPreview, AsksForItsPicturesAgainWhenCompositionComesBack)
{
    dwm_.attributes.clear();
    SendMessageW(vcl::Application->Handle(), WM_DWMCOMPOSITIONCHANGED, 0, 0);
    ASSERT_EQ(dwm_.attributes.size(), std::size(kAttributesAsked)) << "the shell was not asked again";
    for (std::size_t i = 0; i < std::size(kAttributesAsked); ++i) {
        SCOPED_TRACE(kAttributesAsked[i].name);
        EXPECT_EQ(dwm_.attributes[i].window, vcl::Application->Handle());
        EXPECT_EQ(dwm_.attributes[i].attribute, kAttributesAsked[i].attribute);
        EXPECT_EQ(dwm_.attributes[i].value, TRUE);
    }
}

TEST(DwmFunctions, AreLookedUpWhereTheSystemHasThem)
{
    const HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
    static const struct {
        const char* module;
        HMODULE handle;
        bool found;
    } kModules[] = {
        {"dwmapi", dwmapi, true},
        {"kernel32, a system without them", GetModuleHandleW(L"kernel32.dll"), false},
        {"no module", nullptr, false},
    };
    for (const auto& m : kModules) {
        SCOPED_TRACE(m.module);
        const vcl::DwmFunctions functions = vcl::ResolveDwmFunctions(m.handle);
        EXPECT_EQ(static_cast<bool>(functions.setWindowAttribute), m.found);
        EXPECT_EQ(static_cast<bool>(functions.setIconicThumbnail), m.found);
        EXPECT_EQ(static_cast<bool>(functions.invalidateIconicBitmaps), m.found);
    }
    FreeLibrary(dwmapi);
}

}  // namespace
