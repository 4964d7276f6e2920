#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/win/support/MainWindowFixture.h"
#include "tests/win/support/MessageBoxWatcher.h"
#include "tests/win/support/OwnerHidesOwned.h"
#include "vcl/Application.h"
#include "vcl/screen/Dpi.h"
#include "vcl/base/Handles.h"
#include "vcl/screen/StayMaximised.h"

namespace {

// Windows draws a window's frame at the window's DPI; Wine draws every frame at the system's, which a
// message cannot change. The frame the form computes must be the one this world draws.
class DpiChange : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Form1->DpiCalls.adjustWindowRectExForDpi = nullptr;
    }
};

HFONT FontOf(HWND control)
{
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// What the system does when the window meets another scale: it asks the window what size it wants at the new
// DPI and, where it gets no answer, scales the whole window rectangle by the ratio of the two; then it sends
// the new DPI and a rectangle of that size.
void ChangeDpi(UINT from, UINT to)
{
    const HWND window = Form1->Handle();
    RECT frame;
    GetWindowRect(window, &frame);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    if (!SendMessageW(window, vcl::kGetDpiScaledSizeMessage, to, reinterpret_cast<LPARAM>(&size)))
        size = {MulDiv(size.cx, static_cast<int>(to), static_cast<int>(from)),
                MulDiv(size.cy, static_cast<int>(to), static_cast<int>(from))};
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

// The layout's 96-dpi figures times 1.25, rounded to the nearest pixel and halves away from zero.
constexpr LaidOut kAt120{
    .client = {.cx = 424, .cy = 258},
    .button = {.left = 293, .top = 10, .right = 293 + 121, .bottom = 10 + 91},
    .groupBox = {.left = 10, .top = 10, .right = 10 + 275, .bottom = 10 + 91},
    .edit = {.left = 106, .top = 33, .right = 106 + 81, .bottom = 33 + 26},
    .memo = {.left = 10, .top = 109, .right = 10 + 404, .bottom = 109 + 139},
    .label2 = {.x = 24, .y = 36},
    .label1 = {.x = 195, .y = 36},
    .fontHeight = -14,
};

TEST_F(DpiChange, AnotherDpiLaysTheWindowOutAgainFromItsLayout)
{
    // Form1 at 96 dpi is where the other layout tests find it; each step starts from the one before.
    static const struct {
        UINT dpi;
        const LaidOut& laidOut;
    } kSteps[] = {{120, kAt120}, {96, kMainWindowAt96}};
    const HWND memo = Form1->Memo1->Handle();
    Form1->Memo1->AppendLine(L"Find! 09:15:02");
    SendMessageW(memo, EM_SETSEL, 3, 7);
    const std::wstring log = Form1->Memo1->Text();

    UINT dpi = 96;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(testing::Message() << "at " << step.dpi << " dpi");
        ChangeDpi(dpi, step.dpi);
        dpi = step.dpi;
        vcl::Application->ProcessMessages();

        ExpectLaidOut(*Form1, step.laidOut);

        EXPECT_EQ(Form1->Memo1->Text(), log);
        DWORD start = 0, end = 0;
        SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 3u);
        EXPECT_EQ(end, 7u);
    }
}

// At 125 % the tail of the "y" of "Check Every" reaches past the text's advances; a label as wide as those
// clips it.
TEST_F(DpiChange, EveryScaleShowsTheLabelsWholeInk)
{
    UINT dpi = 96;
    for (UINT next : {96u, 120u, 144u, 168u, 192u}) {
        SCOPED_TRACE(testing::Message() << "at " << next << " dpi");
        if (next != dpi)
            ChangeDpi(dpi, next);
        dpi = next;
        vcl::Application->ProcessMessages();
        for (const vcl::TLabel* label : {Form1->Label1, Form1->Label2}) {
            SCOPED_TRACE(label->Name());
            ExpectWholeInk(label->Handle());
        }
    }
}

// Sets the bool its subclass carries when the control moves while its window draws.
LRESULT CALLBACK RecordDrawing(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR drawn)
{
    if (message == WM_WINDOWPOSCHANGED && IsWindowVisible(GetAncestor(control, GA_ROOT)))
        *reinterpret_cast<bool*>(drawn) = true;
    return DefSubclassProc(control, message, wParam, lParam);
}

// Moving every control while the window draws would show each one's move on its own: the window flickers.
TEST_F(DpiChange, TheControlsMoveWhileTheWindowHoldsItsDrawingBack)
{
    const HWND edit = Form1->Edit1->Handle();
    bool drawnWhileMoved = false;
    SetWindowSubclass(edit, &RecordDrawing, 0, reinterpret_cast<DWORD_PTR>(&drawnWhileMoved));
    ChangeDpi(96, 120);
    RemoveWindowSubclass(edit, &RecordDrawing, 0);
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(drawnWhileMoved);
    EXPECT_TRUE(Form1->Visible()) << "the window draws no more";
    ExpectLaidOut(*Form1, kAt120);
}

// The monitor's scale changes under a maximised window: the system suggests its maximised place, which fills the
// same work area. Its normal place kept the old scale, and a Restore gave the old size with the new scale's
// controls.
TEST_F(DpiChange, AMaximisedWindowRestoresToTheNewScale)
{
    const HWND window = Form1->Handle();
    SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(IsZoomed(window));
    RECT maximised;
    GetWindowRect(window, &maximised);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&maximised));
    vcl::Application->ProcessMessages();

    ASSERT_TRUE(Form1->Visible());
    EXPECT_TRUE(IsZoomed(window));
    RECT back;
    GetWindowRect(window, &back);
    EXPECT_TRUE(EqualRect(&back, &maximised)) << "no longer where the system put it";
    SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(IsZoomed(window));
    ExpectLaidOut(*Form1, kAt120);
}

// Should the placement that scales a maximised window's normal place leave it restored, it is maximised again only
// where that takes the focus from nobody: a window in the background once took the keys from the one in front.
TEST_F(DpiChange, AWindowLeftRestoredIsMaximisedAgainOnlyWhereItHasTheFocusAlready)
{
    const HWND window = Form1->Handle();
    const vcl::UniqueWindow other(CreateWindowExW(0, L"STATIC", L"another program's window",
                                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                                  GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(other);
    static const struct {
        const char* foreground;
        bool formInFront, maximised;
    } kCases[] = {{"the form", true, true}, {"another window", false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.foreground << " in front");
        ShowWindow(window, SW_RESTORE);
        const HWND front = c.formInFront ? window : other.get();
        SetForegroundWindow(front);
        ASSERT_EQ(GetForegroundWindow(), front);
        ASSERT_FALSE(IsZoomed(window));

        vcl::StayMaximised(window);
        vcl::Application->ProcessMessages();
        EXPECT_EQ(IsZoomed(window) != FALSE, c.maximised);
        EXPECT_EQ(GetForegroundWindow(), front) << "the focus moved";
    }
}

UINT WINAPI At120Dpi(HWND)
{
    return 120;
}

UINT MonitorAt120Dpi(HMONITOR)
{
    return 120;
}

// A hidden window may have been moved to another monitor, or its monitor's scale changed, meanwhile, with or
// without being told: it is laid out at its window's DPI as it comes back.
TEST_F(DpiChange, ADpiChangedWhileHiddenIsAppliedWhenShown)
{
    Form1->SetVisible(false);
    Form1->DpiCalls.getDpiForWindow = &At120Dpi;
    Form1->SetVisible(true);
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(Form1->Visible());
    ExpectLaidOut(*Form1, kAt120);
}

// Shown again at a scale that changed while it was hidden, the window is whole on the screen at the new scale,
// maximised or not, and a Restore afterwards gives its normal place at that scale.
struct HiddenAtAnotherScale {
    const char* what;
    bool maximised;
    // Where the hidden window is moved, its normal place too, relative to the work area's top-right corner.
    std::optional<POINT> movedPastTopRight;
    // The system sends the hidden window the new DPI, as it may when the monitor's scale changes.
    bool toldWhileHidden = false;
    // Hidden and shown with the application's window, minimised and restored, as Windows does; else by the form.
    bool withOwner = false;
};

void PrintTo(const HiddenAtAnotherScale& c, std::ostream* out)
{
    *out << c.what;
}

class ScaleChangedWhileHidden : public DpiChange, public testing::WithParamInterface<HiddenAtAnotherScale> {};

TEST_P(ScaleChangedWhileHidden, TheWindowComesBackWholeAtTheNewScale)
{
    const HiddenAtAnotherScale& c = GetParam();
    const HWND window = Form1->Handle();
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const POINT at = c.movedPastTopRight ? POINT{work.right + c.movedPastTopRight->x, work.top + c.movedPastTopRight->y}
                                         : POINT{work.left + 40, work.top + 30};
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (c.maximised)
        SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    RECT maximisedPlace;
    GetWindowRect(window, &maximisedPlace);
    const HWND application = vcl::Application->Handle();
    const auto owner = c.withOwner ? std::make_unique<OwnerHidesOwned>(application) : nullptr;
    if (c.withOwner)
        SendMessageW(application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else
        Form1->SetVisible(false);
    ASSERT_FALSE(Form1->Visible());
    if (c.maximised && c.movedPastTopRight)
        SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Every monitor has the new scale, and a window that a monitor holds has that monitor's DPI. What a window
    // that no monitor holds is given is not documented: it keeps the old DPI here, the worse case.
    Form1->DpiCalls.getDpiForMonitor = &MonitorAt120Dpi;
    if (!c.movedPastTopRight)
        Form1->DpiCalls.getDpiForWindow = &At120Dpi;
    if (c.toldWhileHidden)
        ChangeDpi(96, 120);
    if (c.withOwner)
        SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
    else
        Form1->SetVisible(true);
    vcl::Application->ProcessMessages();

    ASSERT_TRUE(Form1->Visible());
    EXPECT_EQ(IsZoomed(window) != FALSE, c.maximised);
    if (c.maximised) {
        RECT back;
        GetWindowRect(window, &back);
        EXPECT_TRUE(EqualRect(&back, &maximisedPlace)) << "not maximised on the screen";
        SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        vcl::Application->ProcessMessages();
    }
    ExpectLaidOut(*Form1, kAt120);
    RECT normal;
    GetWindowRect(window, &normal);
    EXPECT_TRUE(normal.left >= work.left && normal.top >= work.top && normal.right <= work.right
                && normal.bottom <= work.bottom)
        << "not whole on the work area";
}

INSTANTIATE_TEST_SUITE_P(
    Hidden, ScaleChangedWhileHidden,
    testing::Values(HiddenAtAnotherScale{"maximised", true, std::nullopt},
                    // It came back at the old DPI, taken for the nearest monitor's.
                    HiddenAtAnotherScale{"maximised, moved off every screen", true, POINT{3000, 2000}},
                    // Moved whole onto the screen at its old size and only then grown, it stuck out past the edge;
                    // and it too came back at the old DPI.
                    HiddenAtAnotherScale{"normal, moved just past the screen's right edge", false, POINT{0, 50}},
                    // Its maximised place took the new size and its normal place kept the old one.
                    HiddenAtAnotherScale{"maximised, told while hidden", true, std::nullopt, true},
                    HiddenAtAnotherScale{"normal, told while hidden", false, std::nullopt, true},
                    // Shown by the default procedure as it was hidden, it came back at the old scale.
                    HiddenAtAnotherScale{"maximised, with the application's window", true, std::nullopt, false, true},
                    HiddenAtAnotherScale{"normal, told while hidden, with the application's window", false,
                                         std::nullopt, true, true}),
    [](const testing::TestParamInfo<HiddenAtAnotherScale>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// Answers a label's text length with one that no string can hold, so that fitting the label to its text throws.
LRESULT CALLBACK ReportNoLength(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETTEXTLENGTH)
        return -1;
    return DefSubclassProc(control, message, wParam, lParam);
}

// Drawing held back and never turned on again, the window would count as hidden for good.
TEST_F(DpiChange, ALayoutThatThrowsLeavesTheWindowDrawing)
{
    const HWND label = Form1->Label1->Handle();
    SetWindowSubclass(label, &ReportNoLength, 0, 0);
    MessageBoxWatcher watcher;
    ChangeDpi(96, 120);
    const MessageBoxWatcher::Seen box = watcher.Result();
    RemoveWindowSubclass(label, &ReportNoLength, 0);
    EXPECT_TRUE(box.shown) << "the layout did not throw";
    EXPECT_TRUE(Form1->Visible()) << "the window draws no more";
}

// Each change makes a font for the new size; the one it replaces must go. Wine counts no GDI objects for
// GetGuiResources, so the fonts themselves are checked as well: every one replaced no longer exists.
TEST_F(DpiChange, ChangingDpiLeavesNoGdiObjectBehind)
{
    const DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::vector<HFONT> replaced;
    UINT dpi = 96;
    for (UINT next : {120u, 144u, 192u, 96u, 120u, 96u, 144u, 96u}) {
        replaced.push_back(FontOf(Form1->Memo1->Handle()));
        ChangeDpi(dpi, next);
        dpi = next;
    }
    vcl::Application->ProcessMessages();
    const HFONT current = FontOf(Form1->Memo1->Handle());
    for (HFONT font : replaced) {
        SCOPED_TRACE(testing::Message() << "font " << font);
        EXPECT_TRUE(font == current || GetObjectType(font) == 0) << "a replaced font was not deleted";
    }
    EXPECT_EQ(GetObjectType(current), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objectsBefore);
}

// Per-monitor v1 (Windows 10 1607) scales a window's frame only where the window asks for it at WM_NCCREATE.
DPI_AWARENESS_CONTEXT threadAwareness = nullptr;
std::vector<HWND> framesScaled;

DPI_AWARENESS_CONTEXT WINAPI ThreadAwareness()
{
    return threadAwareness;
}

BOOL WINAPI RecordFrameScaling(HWND window)
{
    // At WM_NCCREATE the default procedure has not yet given the window its title.
    if (GetWindowTextLengthW(window) == 0)
        framesScaled.push_back(window);
    return TRUE;
}

TEST_F(DpiChange, OnlyAPerMonitorV1ThreadAsksForItsFrameToBeScaled)
{
    const vcl::DpiFunctions system = vcl::SystemDpiFunctions();
    ASSERT_NE(system.areDpiAwarenessContextsEqual, nullptr) << "this world cannot compare awareness contexts";
    static const struct {
        const char* thread;
        DPI_AWARENESS_CONTEXT awareness;
        bool canAsk;
        std::size_t expectedCalls;
    } kCases[] = {
        {"per-monitor v1", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, true, 1},
        {"per-monitor v2", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, true, 0},
        {"system aware", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, true, 0},
        {"unaware", DPI_AWARENESS_CONTEXT_UNAWARE, true, 0},
        {"per-monitor v1, on a system without these functions", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.thread);
        threadAwareness = c.awareness;
        framesScaled.clear();
        auto form = std::make_unique<TForm1>();
        form->DpiCalls = system;
        form->DpiCalls.getThreadDpiAwarenessContext = c.canAsk ? &ThreadAwareness : nullptr;
        form->DpiCalls.areDpiAwarenessContextsEqual = c.canAsk ? system.areDpiAwarenessContextsEqual : nullptr;
        form->DpiCalls.enableNonClientDpiScaling = c.canAsk ? &RecordFrameScaling : nullptr;
        form->Build(vcl::LoadLayoutResource(L"TForm1"), *vcl::Application);
        EXPECT_EQ(framesScaled.size(), c.expectedCalls);
        if (!framesScaled.empty()) {
            EXPECT_EQ(framesScaled.front(), form->Handle());
        }
    }
}

}  // namespace
