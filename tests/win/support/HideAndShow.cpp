#include "tests/win/support/HideAndShow.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/win/support/OwnerHidesOwned.h"
#include "tray/TrayIcon.h"

void HideAndShowTest::SetUp()
{
    MainWindowTest::SetUp();
    Form1->NotifyIconShell = [this](DWORD message, PNOTIFYICONDATAW data) {
        return message == NIM_ADD && refuseIcons_ ? FALSE : tray::SystemNotifyIcon(message, data);
    };
}

namespace {

struct Way {
    const char* name;
    bool iconRefused;
    // The application's window hides the window as it is minimised and shows it as it is restored, as Windows does.
    bool ownerHidesOwned = false;
};
constexpr Way kWays[] = {
    {"back from the icon", false},
    {"icon refused, back from the taskbar button", true},
    // Shown by the default procedure as it was hidden, it came back where no screen showed it.
    {"icon refused, hidden and shown with the application's window as on Windows", true, true},
};

void SystemCommand(const HideAndShowWorld& world, HWND window, WPARAM command)
{
    SendMessageW(window, WM_SYSCOMMAND, command, 0);
    world.settle();
}

// What stands for Windows' owner while the window is hidden, where the way asks for it.
[[nodiscard]] std::unique_ptr<OwnerHidesOwned> Hide(const HideAndShowWorld& world, const Way& way)
{
    world.refuseIcon(way.iconRefused);
    auto owner = way.ownerHidesOwned ? std::make_unique<OwnerHidesOwned>(vcl::Application->Handle()) : nullptr;
    SystemCommand(world, Form1->Handle(), SC_MINIMIZE);
    if (way.iconRefused) {
        const HWND application = vcl::Application->Handle();
        EXPECT_TRUE(IsIconic(application) && IsWindowVisible(application)) << "no taskbar button to come back by";
    }
    if (owner) {
        EXPECT_FALSE(owner->OwnerHiddenWhileMinimising()) << "the application's window hidden in its minimise";
    }
    return owner;
}

void BringBack(const HideAndShowWorld& world, const Way& way)
{
    if (way.iconRefused)
        SystemCommand(world, vcl::Application->Handle(), SC_RESTORE);
    else {
        SendMessageW(Form1->Handle(), WM_TRAYICON, 0, WM_LBUTTONDOWN);
        world.settle();
    }
}

bool Maximised(HWND window)
{
    return IsZoomed(window) || (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE);
}

RECT PlaceOf(HWND window)
{
    RECT place;
    GetWindowRect(window, &place);
    return place;
}

std::string Text(const RECT& r)
{
    return (testing::Message() << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")")
        .GetString();
}

// The normal (restored) place the window's placement holds, in screen coordinates: a placement speaks workspace
// coordinates, whose origin is the corner of the work area.
RECT NormalPlaceOf(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    EXPECT_TRUE(GetWindowPlacement(window, &placement));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    EXPECT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    OffsetRect(&placement.rcNormalPosition, monitor.rcWork.left - monitor.rcMonitor.left,
               monitor.rcWork.top - monitor.rcMonitor.top);
    return placement.rcNormalPosition;
}

// The width of the border Wine reckons the window's frame to have.
int BorderOf(HWND window)
{
    POINT client{0, 0};
    ClientToScreen(window, &client);
    return client.x - PlaceOf(window).left;
}

// Where a window manager maps a window is its own decision: openbox moves a window that places itself whole onto the
// screen, and Wine 10 takes the place it gives it (Wine 8 asks for the program's place once more after the map, which
// the manager then grants). The window comes back where it was to, or moved only onto the screen: between that place
// and the same place brought whole onto the work area, give or take a border, since the manager draws a frame of its
// own, whose border need not be the one Wine reckons with.
void ExpectAtOrMovedOnlyOntoScreen(const RECT& back, POINT to, const RECT& work, int border)
{
    const auto expectBetween = [border](int at, int to, int whole, const char* edge) {
        EXPECT_GE(at, std::min(to, whole) - border) << "its " << edge << " edge moved away from the screen";
        EXPECT_LE(at, std::max(to, whole) + border) << "its " << edge << " edge moved past the screen";
    };
    const int width = back.right - back.left, height = back.bottom - back.top;
    expectBetween(back.left, to.x, std::max(work.left, std::min(to.x, work.right - width)), "left");
    expectBetween(back.top, to.y, std::max(work.top, std::min(to.y, work.bottom - height)), "top");
}

// A maximised window holds the normal place to restore to, and Restore is to give it ("SC_RESTORE: Restores the
// window to its normal position and size"). Under a window manager the manager restores the window, and Wine 10 may
// then take a place of its own making: openbox writes the window's new state before it moves and sizes the window,
// Wine 10 asks for the normal place as the state comes, and where the manager's answers arrive after that request,
// Wine takes one that joins the manager's restored position to the maximised size for the window's place ("mismatch
// config") and asks for it, which the manager brings onto the screen: a window as large as the screen. A bare window
// of the default procedure, owned or not, whose loop waits for messages as a program's does, ends so after about one
// Restore in ten under Wine 10 and openbox, and never under Wine 8: nothing of the program's comes into it. There
// the window is to be restored, and is put back at its normal place as a person would put it; the world without a
// window manager holds the place exactly.
void ExpectRestoresTo(const HideAndShowWorld& world, HWND window, const RECT& normal)
{
    const RECT toRestore = NormalPlaceOf(window);
    EXPECT_TRUE(EqualRect(&toRestore, &normal))
        << "holds " << Text(toRestore) << " to restore to, not " << Text(normal);
    SystemCommand(world, window, SC_RESTORE);
    EXPECT_FALSE(Maximised(window)) << "restored, but still marked maximised";
    const RECT restored = PlaceOf(window);
    if (!world.windowManagerPlaces) {
        EXPECT_TRUE(EqualRect(&restored, &normal)) << "restored to " << Text(restored) << ", not to " << Text(normal);
    } else if (!EqualRect(&restored, &normal)) {
        SetWindowPos(window, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_NOZORDER);
        world.settle();
    }
}

// The sizes the window reports while it is brought back.
std::vector<WPARAM>* sizesSeen = nullptr;

LRESULT CALLBACK RecordSizes(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_SIZE && sizesSeen)
        sizesSeen->push_back(wParam);
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void ExpectComesBackAsHidden(const HideAndShowWorld& world)
{
    const HWND window = Form1->Handle();
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    world.settle();
    const RECT normal = PlaceOf(window);
    SetWindowSubclass(window, &RecordSizes, 0, 0);
    for (const bool maximised : {false, true}) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(testing::Message() << (maximised ? "maximised, " : "normal, ") << way.name);
            if (maximised)
                SystemCommand(world, window, SC_MAXIMIZE);
            ASSERT_EQ(IsZoomed(window) != FALSE, maximised);
            const RECT hidden = PlaceOf(window);

            const auto owner = Hide(world, way);
            ASSERT_FALSE(Form1->Visible());
            std::vector<WPARAM> sizes;
            sizesSeen = &sizes;
            BringBack(world, way);
            sizesSeen = nullptr;

            EXPECT_TRUE(Form1->Visible());
            EXPECT_FALSE(IsIconic(window));
            EXPECT_EQ(IsZoomed(window) != FALSE, maximised);
            const RECT back = PlaceOf(window);
            EXPECT_TRUE(EqualRect(&back, &hidden)) << "not where and as large as it was";
            if (maximised) {
                for (WPARAM size : sizes)
                    EXPECT_NE(size, static_cast<WPARAM>(SIZE_RESTORED)) << "shown at its normal size on the way";
                ExpectRestoresTo(world, window, normal);
            }
            SystemCommand(world, window, SC_MAXIMIZE);
            const RECT maximisedPlace = PlaceOf(window);
            EXPECT_TRUE(IsZoomed(window) && maximisedPlace.right - maximisedPlace.left > normal.right - normal.left)
                << "Maximise does nothing";
            ExpectRestoresTo(world, window, normal);
        }
    }
    RemoveWindowSubclass(window, &RecordSizes, 0);
}

void ExpectComesBackOnScreen(const HideAndShowWorld& world)
{
    const HWND window = Form1->Handle();
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1) << "the places below are for one monitor";
    const RECT frame = PlaceOf(window);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int border = BorderOf(window);
    const struct {
        const char* where;
        POINT at;
        POINT back;
    } kPlaces[] = {
        {"on a monitor right of the screen, now gone",
         {work.right + 500, work.top + 100},
         {work.right - width, work.top + 100}},
        {"just past the screen's right edge", {work.right, work.top + 50}, {work.right - width, work.top + 50}},
        {"on a monitor below the screen, now gone",
         {work.left + 60, work.bottom + 300},
         {work.left + 60, work.bottom - height}},
        {"above and left of the screen", {work.left - width - 700, work.top - height - 400}, {work.left, work.top}},
        {"wholly on the screen", {work.left + 40, work.top + 30}, {work.left + 40, work.top + 30}},
        {"hanging off the screen's right edge", {work.right - 50, work.top + 100}, {work.right - 50, work.top + 100}},
        {"hanging off the screen's bottom right corner",
         {work.right - 60, work.bottom - 40},
         {work.right - 60, work.bottom - 40}},
    };
    for (const auto& place : kPlaces) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(testing::Message() << place.where << ", " << way.name);
            const auto owner = Hide(world, way);
            ASSERT_FALSE(Form1->Visible());
            SetWindowPos(window, nullptr, place.at.x, place.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            world.settle();
            BringBack(world, way);
            ASSERT_TRUE(Form1->Visible());
            const RECT back = PlaceOf(window);
            if (world.windowManagerPlaces) {
                ExpectAtOrMovedOnlyOntoScreen(back, place.back, work, border);
            } else {
                EXPECT_EQ(back.left, place.back.x);
                EXPECT_EQ(back.top, place.back.y);
            }
            EXPECT_EQ(back.right - back.left, width);
            EXPECT_EQ(back.bottom - back.top, height);
        }
    }

    // A maximised window is judged by its normal place, and comes back maximised on the screen of that place.
    const struct {
        const char* where;
        POINT normalAt;
        bool hiddenWindowMovedToo;
        POINT normalBack;
    } kMaximised[] = {
        {"normal place on a monitor now gone",
         {work.right + 500, work.top + 30},
         false,
         {work.right - width, work.top + 30}},
        // Shown maximised, a window that is maximised already stayed where it was.
        {"it and its normal place on a monitor now gone",
         {3000, 2000},
         true,
         {work.right - width, work.bottom - height}},
    };
    for (const auto& place : kMaximised) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(testing::Message() << "maximised, " << place.where << ", " << way.name);
            SetWindowPos(window, nullptr, place.normalAt.x, place.normalAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            world.settle();
            SystemCommand(world, window, SC_MAXIMIZE);
            ASSERT_TRUE(IsZoomed(window));
            const RECT maximisedPlace = PlaceOf(window);
            const auto owner = Hide(world, way);
            ASSERT_FALSE(Form1->Visible());
            if (place.hiddenWindowMovedToo) {
                SetWindowPos(window, nullptr, place.normalAt.x, place.normalAt.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                world.settle();
            }

            BringBack(world, way);
            EXPECT_TRUE(IsZoomed(window));
            const RECT back = PlaceOf(window);
            EXPECT_TRUE(EqualRect(&back, &maximisedPlace)) << "not maximised on the screen";
            // The normal place whole on the screen.
            ExpectRestoresTo(
                world, window,
                {place.normalBack.x, place.normalBack.y, place.normalBack.x + width, place.normalBack.y + height});
        }
    }
}
