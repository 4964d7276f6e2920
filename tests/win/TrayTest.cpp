#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/win/HideAndShow.h"
#include "tests/win/MainWindowFixture.h"
#include "tests/win/MessagePump.h"
#include "tests/win/OpenMessageBox.h"

using namespace std::chrono_literals;

namespace {

// A shell that keeps icons as a real one does, adding one that is there fails and so does deleting one that is
// not, and records every call. It can be made to refuse new icons, or to be busy, as a shell whose calls time out:
// each reports failure, and an add places its icon all the same, late.
struct RecordedShell {
    std::vector<std::pair<DWORD, NOTIFYICONDATAW>> calls;
    std::set<std::pair<HWND, UINT>> icons;
    bool refuseAdd = false;
    bool busy = false;

    BOOL operator()(DWORD message, PNOTIFYICONDATAW data)
    {
        calls.emplace_back(message, *data);
        const std::pair<HWND, UINT> icon{data->hWnd, data->uID};
        if (busy) {
            if (message == NIM_ADD)
                icons.insert(icon);
            return FALSE;
        }
        switch (message) {
        case NIM_ADD:
            return !refuseAdd && icons.insert(icon).second;
        case NIM_DELETE:
            return icons.erase(icon) == 1;
        default:
            return icons.count(icon) == 1;
        }
    }
};

class Tray : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Form1->NotifyIconShell = std::ref(recorded_);
    }

    static void SystemCommand(HWND window, WPARAM command) { SendMessageW(window, WM_SYSCOMMAND, command, 0); }
    static void Minimise() { SystemCommand(Form1->Handle(), SC_MINIMIZE); }
    // A callback in the older form: the icon's identifier first, the event as the whole second parameter.
    static void IconEvent(UINT event) { SendMessageW(Form1->Handle(), WM_TRAYICON, 0, event); }
    static bool TaskbarButtonShown() { return IsWindowVisible(vcl::Application->Handle()) != FALSE; }

    // The flags of the record that adds the icon: at version 4 the shell shows the tip only with NIF_SHOWTIP.
    static constexpr UINT kAddFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    static constexpr UINT kDeleteFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

    // The record exactly as the shell must see it: these fields, the tip followed by zeros, nothing else.
    static void ExpectRecord(const NOTIFYICONDATAW& seen, HICON icon, UINT flags, HWND window = Form1->Handle())
    {
        NOTIFYICONDATAW expected;
        std::memset(&expected, 0, sizeof expected);
        expected.cbSize = sizeof(NOTIFYICONDATAW);
        expected.hWnd = window;
        expected.uID = 0;
        expected.uFlags = flags;
        expected.uCallbackMessage = WM_TRAYICON;
        expected.hIcon = icon;
        std::memcpy(expected.szTip, L"Ko test", sizeof L"Ko test");
        EXPECT_EQ(seen.cbSize, expected.cbSize);
        EXPECT_EQ(seen.uFlags, expected.uFlags);
        EXPECT_EQ(seen.uCallbackMessage, expected.uCallbackMessage);
        EXPECT_EQ(seen.hIcon, icon);
        EXPECT_STREQ(seen.szTip, L"Ko test");
        EXPECT_EQ(std::memcmp(&seen, &expected, sizeof expected), 0) << "a field outside the table is filled";
    }

    // An icon placed: the record as the shell must see it, then version 4 asked for that same icon.
    static void ExpectAdded(const RecordedShell& shell, std::size_t at)
    {
        ASSERT_GE(shell.calls.size(), at + 2);
        EXPECT_EQ(shell.calls[at].first, static_cast<DWORD>(NIM_ADD));
        ExpectRecord(shell.calls[at].second, vcl::Application->Icon(), kAddFlags);
        const auto& [message, version] = shell.calls[at + 1];
        EXPECT_EQ(message, static_cast<DWORD>(NIM_SETVERSION));
        EXPECT_EQ(version.cbSize, sizeof(NOTIFYICONDATAW));
        EXPECT_EQ(version.hWnd, Form1->Handle());
        EXPECT_EQ(version.uID, 0u);
        EXPECT_EQ(version.uVersion, static_cast<UINT>(NOTIFYICON_VERSION_4));
    }

    RecordedShell recorded_;
};

TEST_F(Tray, MinimisingHidesTheWindowBehindTheIcon)
{
    Minimise();
    ASSERT_EQ(recorded_.calls.size(), 2u);
    ExpectAdded(recorded_, 0);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(IsIconic(Form1->Handle())) << "the window is hidden, not minimised";
    EXPECT_FALSE(TaskbarButtonShown());
}

TEST_F(Tray, ALeftPressOnTheIconBringsTheWindowBackWhereItWasAndRemovesTheIcon)
{
    SetWindowPos(Form1->Handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT before;
    GetWindowRect(Form1->Handle(), &before);
    Minimise();
    IconEvent(WM_LBUTTONDOWN);

    ASSERT_EQ(recorded_.calls.size(), 3u);
    EXPECT_EQ(recorded_.calls[2].first, static_cast<DWORD>(NIM_DELETE));
    ExpectRecord(recorded_.calls[2].second, Form1->Icon(), kDeleteFlags);
    EXPECT_TRUE(recorded_.icons.empty());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(TaskbarButtonShown());
    RECT after;
    GetWindowRect(Form1->Handle(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(PumpUntil([] { return GetForegroundWindow() == Form1->Handle(); }, 2s)) << "not in front";
}

// At version 4 the event stands in the low word of the second parameter, the icon's identifier in the high one,
// and the first parameter holds where on the screen it happened; the older form has the identifier first and the
// event alone second. A press or a choice of the icon, by mouse or keyboard, brings the window back, in either
// form.
TEST_F(Tray, APressOrAKeyboardChoiceOfTheIconRestoresAndEveryOtherEventIsIgnored)
{
    static const struct {
        const char* event;
        UINT code;
        bool restores;
    } kEvents[] = {
        {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, true},  {"NIN_KEYSELECT", NIN_KEYSELECT, true},
        {"NIN_SELECT", NIN_SELECT, true},          {"WM_CONTEXTMENU", WM_CONTEXTMENU, false},
        {"WM_RBUTTONDOWN", WM_RBUTTONDOWN, false}, {"WM_RBUTTONUP", WM_RBUTTONUP, false},
        {"WM_MOUSEMOVE", WM_MOUSEMOVE, false},     {"WM_LBUTTONUP", WM_LBUTTONUP, false},
        {"WM_MBUTTONDOWN", WM_MBUTTONDOWN, false}, {"NIN_POPUPOPEN", NIN_POPUPOPEN, false},
        {"NIN_POPUPCLOSE", NIN_POPUPCLOSE, false},
    };
    static const struct {
        const char* form;
        WPARAM wParam;
        LPARAM (*lParam)(UINT event);
    } kForms[] = {
        {"older form", 0, [](UINT event) { return static_cast<LPARAM>(event); }},
        {"version 4", MAKEWPARAM(640, 400), [](UINT event) { return static_cast<LPARAM>(MAKELPARAM(event, 0)); }},
    };
    for (const auto& form : kForms) {
        for (const auto& e : kEvents) {
            SCOPED_TRACE(testing::Message() << e.event << ", " << form.form);
            Minimise();
            ASSERT_FALSE(Form1->Visible());
            recorded_.calls.clear();
            SendMessageW(Form1->Handle(), WM_TRAYICON, form.wParam, form.lParam(e.code));
            EXPECT_EQ(Form1->Visible(), e.restores);
            EXPECT_EQ(recorded_.icons.empty(), e.restores) << "the icon must go exactly when the window comes back";
            if (!e.restores) {
                EXPECT_TRUE(recorded_.calls.empty());
            }
            IconEvent(WM_LBUTTONDOWN);
        }
    }
}

TEST_F(Tray, ADoubleClickRestoresOnItsFirstPress)
{
    Minimise();
    IconEvent(WM_LBUTTONDOWN);
    IconEvent(WM_LBUTTONUP);
    IconEvent(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(recorded_.calls.size(), 3u);
}

// A choice of the icon that reaches a window shown already changes nothing: the shell may report one choice
// twice, and a second report must not take the front from a box the first brought forward, nor from another
// program.
TEST_F(Tray, AChoiceOfTheIconThatReachesAShownWindowChangesNothing)
{
    static const struct {
        const char* event;
        UINT code;
    } kEvents[] = {{"WM_LBUTTONDOWN", WM_LBUTTONDOWN}, {"NIN_SELECT", NIN_SELECT}, {"NIN_KEYSELECT", NIN_KEYSELECT}};
    const vcl::UniqueWindow inFront(CreateWindowExW(0, L"STATIC", L"in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                                    200, 100, nullptr, nullptr, nullptr, nullptr));
    for (const bool broughtBack : {false, true}) {
        for (const auto& e : kEvents) {
            SCOPED_TRACE(testing::Message() << e.event << (broughtBack ? ", a second report" : ", never hidden"));
            if (broughtBack) {
                Minimise();
                IconEvent(e.code);
                ASSERT_TRUE(Form1->Visible());
            }
            SetForegroundWindow(inFront.get());
            ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == inFront.get(); }, 2s));
            recorded_.calls.clear();

            IconEvent(e.code);
            PumpFor(50ms);
            EXPECT_TRUE(recorded_.calls.empty()) << "the shell was called";
            EXPECT_EQ(GetForegroundWindow(), inFront.get()) << "the window took the front";
            EXPECT_TRUE(Form1->Visible());
        }
    }
}

// A minimise command that reaches a window hidden already, behind its icon or minimised the ordinary way, leaves
// it exactly as it is: one icon and no taskbar button, or the minimised button and no icon.
TEST_F(Tray, AMinimiseCommandToAHiddenWindowChangesNothing)
{
    static const struct {
        const char* state;
        bool iconRefused;
    } kStates[] = {{"hidden behind its icon", false}, {"minimised to its taskbar button", true}};
    for (const auto& c : kStates) {
        SCOPED_TRACE(c.state);
        recorded_.refuseAdd = c.iconRefused;
        Minimise();
        ASSERT_FALSE(Form1->Visible());
        // What the minimise leaves to do once it is done.
        vcl::Application->ProcessMessages();
        recorded_.refuseAdd = false;
        const auto icons = recorded_.icons;
        const bool minimised = vcl::Application->Minimized(), button = TaskbarButtonShown();
        recorded_.calls.clear();

        Minimise();
        vcl::Application->ProcessMessages();
        EXPECT_TRUE(recorded_.calls.empty()) << "the shell was called";
        EXPECT_EQ(recorded_.icons, icons);
        EXPECT_EQ(vcl::Application->Minimized(), minimised);
        EXPECT_EQ(TaskbarButtonShown(), button);
        EXPECT_FALSE(Form1->Visible());
        EXPECT_FALSE(IsIconic(Form1->Handle()));

        if (c.iconRefused)
            SystemCommand(vcl::Application->Handle(), SC_RESTORE);
        else
            IconEvent(WM_LBUTTONDOWN);
        EXPECT_TRUE(Form1->Visible());
        EXPECT_TRUE(recorded_.icons.empty());
    }
}

// Started elevated, the program hears neither a restarted shell nor the icon's callbacks from the user's shell,
// which runs at a lower integrity level, unless its window lets them through; it does so before the icon is
// added, every time. Wine has no integrity levels, so the looked-up filter function stands in.
TEST_F(Tray, HidingLetsTheShellsMessagesThroughFirst)
{
    std::set<std::pair<UINT, DWORD>> allowed;
    Form1->MessageFilterCall = [&](HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT status) {
        EXPECT_EQ(window, Form1->Handle());
        EXPECT_EQ(status, nullptr);
        EXPECT_TRUE(recorded_.icons.empty()) << "the icon was added before its messages were let through";
        allowed.emplace(message, action);
        return TRUE;
    };
    const std::set<std::pair<UINT, DWORD>> expected{{RegisterWindowMessageW(L"TaskbarCreated"), MSGFLT_ALLOW},
                                                    {WM_TRAYICON, MSGFLT_ALLOW}};
    Minimise();
    EXPECT_EQ(allowed, expected);
    ExpectAdded(recorded_, 0);

    // A system without the function: the program hides all the same.
    IconEvent(WM_LBUTTONDOWN);
    Form1->MessageFilterCall = nullptr;
    Minimise();
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(recorded_.icons.size(), 1u);
}

TEST(ShellMessages, TheFilterFunctionIsLookedUpWhereTheSystemHasIt)
{
    static const struct {
        const char* module;
        HMODULE handle;
        bool found;
    } kModules[] = {
        {"user32", GetModuleHandleW(L"user32.dll"), true},
        {"kernel32, an older system's user32 in its place", GetModuleHandleW(L"kernel32.dll"), false},
        {"no module", nullptr, false},
    };
    for (const auto& m : kModules) {
        SCOPED_TRACE(m.module);
        EXPECT_EQ(static_cast<bool>(tray::ResolveChangeMessageFilter(m.handle)), m.found);
    }
}

TEST_F(Tray, TheWatchGoesOnWhileHidden)
{
    StartWatching(L"30");
    Minimise();
    const int ticksWhenHidden = ticks_;
    EXPECT_TRUE(PumpUntil([&] { return ticks_ >= ticksWhenHidden + 3; }, 5s));
}

// Without an icon, a hidden window could not be reached again: the program minimises the ordinary way.
TEST_F(Tray, WhenTheShellRefusesTheIconTheProgramMinimisesToItsTaskbarButton)
{
    recorded_.refuseAdd = true;
    Minimise();
    EXPECT_TRUE(IsIconic(vcl::Application->Handle()));
    EXPECT_TRUE(TaskbarButtonShown());
    EXPECT_FALSE(Form1->Visible());

    SystemCommand(vcl::Application->Handle(), SC_RESTORE);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(IsIconic(vcl::Application->Handle()));
}

// NIM_ADD reports failure though the shell placed the icon where its call into a busy shell timed out, at a logon
// say. The person does not wait on that shell a second time: the minimise calls it once and minimises the ordinary
// way, and once it is done the icon the add placed is deleted, so no icon stands beside the taskbar button and the
// next minimise, the shell answering again, hides behind an icon.
TEST_F(Tray, AnAddThatTimedOutMinimisesAtOnceAndItsIconIsDeletedOnceItIsDone)
{
    recorded_.busy = true;
    Minimise();
    ASSERT_EQ(recorded_.calls.size(), 1u) << "the busy shell was called again while the minimise waited";
    EXPECT_EQ(recorded_.calls[0].first, static_cast<DWORD>(NIM_ADD));
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(vcl::Application->Minimized());
    EXPECT_TRUE(TaskbarButtonShown());
    EXPECT_EQ(recorded_.icons.size(), 1u) << "the add placed no icon";

    recorded_.busy = false;
    EXPECT_TRUE(PumpUntil([&] { return recorded_.icons.empty(); }, 2s)) << "the icon the add placed was left";
    EXPECT_EQ(recorded_.calls.back().first, static_cast<DWORD>(NIM_DELETE));
    ExpectRecord(recorded_.calls.back().second, Form1->Icon(), kDeleteFlags);
    EXPECT_TRUE(vcl::Application->Minimized()) << "the taskbar button is no longer the way back";

    SystemCommand(vcl::Application->Handle(), SC_RESTORE);
    ASSERT_TRUE(Form1->Visible());
    recorded_.calls.clear();
    Minimise();
    ExpectAdded(recorded_, 0);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(TaskbarButtonShown());
    IconEvent(WM_LBUTTONDOWN);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(recorded_.icons.empty());
}

TEST_F(Tray, MinimisingTheApplicationsWindowMinimisesWithoutAnIcon)
{
    SystemCommand(vcl::Application->Handle(), SC_MINIMIZE);
    EXPECT_TRUE(recorded_.calls.empty());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(IsIconic(vcl::Application->Handle()));
    EXPECT_TRUE(TaskbarButtonShown());
}

// A restarted shell has lost the icon; a change of display scale, a remote session connecting or any other
// program sends the same message with the icon still there. Either way a hidden window has exactly one icon
// afterwards, and nothing else changes.
TEST_F(Tray, TaskbarCreatedLeavesTheHiddenWindowExactlyOneIconAndChangesNothingElse)
{
    static const struct {
        const char* state;
        bool hidden;
        bool iconLost;
    } kStates[] = {
        {"hidden, the icon in place", true, false},
        {"hidden, the icon lost", true, true},
        {"shown", false, false},
    };
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    for (const auto& c : kStates) {
        SCOPED_TRACE(c.state);
        if (c.hidden)
            Minimise();
        if (c.iconLost)
            recorded_.icons.clear();
        recorded_.calls.clear();

        SendMessageW(Form1->Handle(), taskbarCreated, 0, 0);
        vcl::Application->ProcessMessages();

        EXPECT_EQ(Form1->Visible(), !c.hidden);
        EXPECT_FALSE(vcl::Application->Minimized());
        EXPECT_EQ(TaskbarButtonShown(), !c.hidden);
        if (c.hidden) {
            EXPECT_EQ(recorded_.icons, (std::set<std::pair<HWND, UINT>>{{Form1->Handle(), 0}}));
            ASSERT_GE(recorded_.calls.size(), 2u);
            ExpectAdded(recorded_, recorded_.calls.size() - 2);
            IconEvent(WM_LBUTTONDOWN);
        } else {
            EXPECT_TRUE(recorded_.calls.empty()) << "shown: there is no icon to put back";
        }
        EXPECT_TRUE(recorded_.icons.empty());
    }
}

// A shell that refuses the icon after all leaves the program minimised the ordinary way, as at the first try.
TEST_F(Tray, TaskbarCreatedFromAShellThatRefusesTheIconMinimisesToTheTaskbarButton)
{
    Minimise();
    recorded_.icons.clear();
    recorded_.refuseAdd = true;
    SendMessageW(Form1->Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(vcl::Application->Minimized());
    EXPECT_TRUE(TaskbarButtonShown());
    EXPECT_FALSE(Form1->Visible());
}

// Hidden while "Please input a number!" is open, the window comes back with the box in front and the keyboard in
// it, as the taskbar brings a program back, whichever way it comes back; a box opened while the window was
// hidden, which the application's window owns, comes forward the same way.
TEST_F(Tray, AnOpenMessageBoxComesForwardWithTheWindow)
{
    static const struct {
        const char* way;
        bool iconRefused;
        void (*bringBack)();
    } kWays[] = {
        {"a press on the icon", false, [] { IconEvent(WM_LBUTTONDOWN); }},
        {"the icon selected with the mouse and Enter, reported twice", false,
         [] {
             IconEvent(NIN_SELECT);
             IconEvent(NIN_SELECT);
         }},
        {"Enter on the icon, reported twice", false,
         [] {
             IconEvent(NIN_KEYSELECT);
             IconEvent(NIN_KEYSELECT);
         }},
        {"the taskbar button, the icon refused", true, [] { SystemCommand(vcl::Application->Handle(), SC_RESTORE); }},
    };
    for (const auto& way : kWays) {
        for (const bool openedWhileHidden : {false, true}) {
            if (openedWhileHidden && way.iconRefused)
                continue;  // a minimised program shows its boxes at once: nothing is hidden behind them
            SCOPED_TRACE(testing::Message() << way.way << (openedWhileHidden ? ", the box opened while hidden" : ""));
            recorded_.refuseAdd = way.iconRefused;
            Form1->Edit1->SetText(L"x");
            bool inFront = false;
            const bool opened = WhileMessageBoxOpen(
                [&] {
                    if (openedWhileHidden)
                        Minimise();
                    Click(Form1->Button1);
                },
                [&](HWND box) {
                    if (!openedWhileHidden)
                        Minimise();
                    ASSERT_FALSE(Form1->Visible());
                    way.bringBack();
                    inFront = PumpUntil(
                        [&] {
                            return GetForegroundWindow() == box && GetActiveWindow() == box && IsChild(box, GetFocus());
                        },
                        2s);
                });
            ASSERT_TRUE(opened) << "no message box";
            EXPECT_TRUE(inFront) << "the box is not in front with the keyboard";
            EXPECT_TRUE(Form1->Visible());
            EXPECT_TRUE(recorded_.icons.empty());
        }
    }
}

// The system's own notification area, as the program meets it: adding an icon that is already there fails.
using TrayInTheSystemsShell = MainWindowTest;

TEST_F(TrayInTheSystemsShell, TaskbarCreatedWhileTheIconIsThereKeepsItAndTheProgramHidden)
{
    NOTIFYICONDATAW icon = tray::IconRecord(Form1->Handle(), vcl::Application->Icon());
    SendMessageW(Form1->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &icon)) << "no icon in the notification area";

    SendMessageW(Form1->Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_FALSE(vcl::Application->Minimized());
    EXPECT_FALSE(IsWindowVisible(vcl::Application->Handle())) << "a taskbar button beside the icon";
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &icon)) << "the icon is gone";

    SendMessageW(Form1->Handle(), WM_TRAYICON, 0, WM_LBUTTONDOWN);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &icon)) << "an icon is left behind";
}

// How the program may be ended from outside while hidden: a close, a logoff or shutdown (after which the system
// ends the process), and an installer or update asking it to close (the Restart Manager's way).
struct Ending {
    const char* how;
    UINT message;
    WPARAM wParam;
    DWORD flags;  // the second parameter: ENDSESSION_* for a session's end
    bool programEnds;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.how;
}

class TrayEnding : public Tray, public testing::WithParamInterface<Ending> {};

TEST_P(TrayEnding, LeavesNoIconBehindAndEndsTheProgramWhenAskedTo)
{
    const Ending& end = GetParam();
    Minimise();
    const HWND window = Form1->Handle();
    if (end.message == WM_ENDSESSION) {
        EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, end.flags), TRUE) << "the query must be answered yes";
    }
    recorded_.calls.clear();
    SendMessageW(window, end.message, end.wParam, end.flags);
    ASSERT_FALSE(recorded_.calls.empty());
    EXPECT_EQ(recorded_.calls[0].first, static_cast<DWORD>(NIM_DELETE));
    ExpectRecord(recorded_.calls[0].second, Form1->Icon(), kDeleteFlags, window);
    EXPECT_TRUE(recorded_.icons.empty());

    if (end.programEnds) {
        EXPECT_TRUE(PumpUntil([] { return Form1->Handle() == nullptr; }, 2s)) << "the window was not closed";
        MSG quit;
        ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the program goes on";
        EXPECT_EQ(quit.wParam, 0u) << "the exit status";
    } else {
        PumpFor(200ms);
        EXPECT_TRUE(IsWindow(window)) << "the system ends the process, not the program";
    }
}

const Ending kEndings[] = {
    {"closed", WM_CLOSE, 0, 0, true},
    {"logoff", WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, false},
    {"shutdown", WM_ENDSESSION, TRUE, 0, false},
    {"closed_for_an_update", WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, true},
    {"closed_for_an_update_at_once", WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP | ENDSESSION_CRITICAL, true},
};

INSTANTIATE_TEST_SUITE_P(Ways, TrayEnding, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.how); });

// What the window went through before it ends, with no icon left that it added.
struct WithoutIcon {
    const char* before;
    bool hid;
};

void PrintTo(const WithoutIcon& before, std::ostream* out)
{
    *out << before.before;
}

class TrayEndingWithoutIcon : public Tray, public testing::WithParamInterface<std::tuple<Ending, WithoutIcon>> {};

// Deleting loads the shell: an end where no icon of the program may be there calls the shell not at all.
TEST_P(TrayEndingWithoutIcon, CallsNoShell)
{
    const auto& [end, before] = GetParam();
    if (before.hid) {
        Minimise();
        IconEvent(WM_LBUTTONDOWN);
    }
    recorded_.calls.clear();
    SendMessageW(Form1->Handle(), end.message, end.wParam, end.flags);
    PumpFor(50ms);
    EXPECT_TRUE(recorded_.calls.empty()) << "the shell was called";
}

INSTANTIATE_TEST_SUITE_P(Ways, TrayEndingWithoutIcon,
                         testing::Combine(testing::ValuesIn(kEndings),
                                          testing::Values(WithoutIcon{"never_hidden", false},
                                                          WithoutIcon{"hidden_and_brought_back", true})),
                         [](const testing::TestParamInfo<std::tuple<Ending, WithoutIcon>>& info) {
                             return std::string(std::get<0>(info.param).how) + "_" + std::get<1>(info.param).before;
                         });

// How an add failed, the window minimised to its taskbar button instead.
struct FailedAdd {
    const char* how;
    bool refused, busy;
};

void PrintTo(const FailedAdd& add, std::ostream* out)
{
    *out << add.how;
}

class TrayEndingAfterAFailedAdd : public Tray, public testing::WithParamInterface<std::tuple<Ending, FailedAdd>> {};

// An add that reported failure may have placed the icon, and the delete once the minimise was done may have timed
// out as well and left it: whatever they answered, the end deletes it, the shell answering again by then.
TEST_P(TrayEndingAfterAFailedAdd, DeletesTheIcon)
{
    const auto& [end, add] = GetParam();
    recorded_.refuseAdd = add.refused;
    recorded_.busy = add.busy;
    Minimise();
    ASSERT_FALSE(Form1->Visible());
    ASSERT_TRUE(PumpUntil([&] { return recorded_.calls.size() == 2; }, 2s)) << "no second call once it was done";
    recorded_.busy = false;
    recorded_.calls.clear();
    SendMessageW(Form1->Handle(), end.message, end.wParam, end.flags);
    ASSERT_FALSE(recorded_.calls.empty()) << "the shell was not called";
    EXPECT_EQ(recorded_.calls[0].first, static_cast<DWORD>(NIM_DELETE));
    EXPECT_TRUE(recorded_.icons.empty()) << "the icon was left behind";
}

INSTANTIATE_TEST_SUITE_P(Ways, TrayEndingAfterAFailedAdd,
                         testing::Combine(testing::ValuesIn(kEndings),
                                          testing::Values(FailedAdd{"refused", true, false},
                                                          FailedAdd{"timed_out_and_the_delete_after_it", false, true})),
                         [](const testing::TestParamInfo<std::tuple<Ending, FailedAdd>>& info) {
                             return std::string(std::get<0>(info.param).how) + "_" + std::get<1>(info.param).how;
                         });

// However the loop ends, no icon is left behind: here it ends by a WM_QUIT another program posted while the
// window was hidden, and the program then ends as wWinMain does once its loop returns, as it does too after an
// exception that ended the start-up.
TEST_F(Tray, AQuitPostedFromOutsideWhileHiddenLeavesNoIcon)
{
    Minimise();
    ASSERT_EQ(recorded_.icons.size(), 1u);
    std::thread([thread = GetCurrentThreadId()] { PostThreadMessageW(thread, WM_QUIT, 0, 0); }).join();
    MSG quit;
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop would not end";
    ASSERT_TRUE(IsWindow(Form1->Handle()));

    EndApplication();
    EXPECT_TRUE(recorded_.icons.empty()) << "the icon was left behind";
}

// Through either way back the window is as it was hidden; after that one Restore gives its earlier normal
// place, and Maximise works again.
TEST_F(Tray, TheWindowComesBackAsItWasHiddenMaximisedOrNot)
{
    ExpectComesBackAsHidden(
        {[this](bool refuse) { recorded_.refuseAdd = refuse; }, [] { vcl::Application->ProcessMessages(); }});
}

TEST_F(Tray, OtherSystemCommandsKeepTheirSystemBehaviour)
{
    SystemCommand(Form1->Handle(), SC_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(Form1->Handle()));
    SystemCommand(Form1->Handle(), SC_RESTORE);
    EXPECT_FALSE(IsZoomed(Form1->Handle()));
    EXPECT_TRUE(Form1->Visible());
    SystemCommand(Form1->Handle(), SC_CLOSE);
    EXPECT_EQ(Form1->Handle(), nullptr);
    EXPECT_TRUE(recorded_.calls.size() <= 1u) << "only the deletion on the way out reaches the shell";
}

}  // namespace
