#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/win/MessageBoxWatcher.h"
#include "tests/win/MessagePump.h"
#include "vcl/Application.h"
#include "vcl/Controls.h"
#include "vcl/Form.h"
#include "vcl/Timer.h"

using namespace std::chrono_literals;

namespace {

constexpr UINT kProbeMessage = WM_APP + 1;
constexpr UINT kFailMessage = WM_APP + 2;
constexpr UINT kUnboundMessage = WM_APP + 3;
// Bound, but its handler leaves it to the default procedure.
constexpr UINT kPassedOnMessage = WM_SETTEXT;

// A form class of the tests' own, fed layouts directly.
class TProbeForm : public vcl::TForm {
public:
    TProbeForm();

    vcl::TButton* Button1 = nullptr;
    vcl::TButton* FailButton = nullptr;
    vcl::TMemo* Memo1 = nullptr;
    vcl::TTimer* Timer1 = nullptr;

    void Count(vcl::TObject* sender);
    void Fail(vcl::TObject* sender);
    void ProbeMessage(vcl::TMessage& message);
    void FailMessage(vcl::TMessage& message);
    void PassOnMessage(vcl::TMessage& message);
    void Keep(vcl::TMessage& message);

    int counted = 0;
    vcl::TObject* lastSender = nullptr;
    int probed = 0;
    vcl::TMessage lastProbe{};
    int passedOn = 0;
    int kept = 0;
    // What Fail and FailMessage do.
    std::function<void()> failure = [] {};
};

const vcl::FieldBinding kProbeFields[] = {
    vcl::Field<&TProbeForm::Button1>(L"Button1"),
    vcl::Field<&TProbeForm::FailButton>(L"FailButton"),
    vcl::Field<&TProbeForm::Memo1>(L"Memo1"),
    vcl::Field<&TProbeForm::Timer1>(L"Timer1"),
};
const vcl::HandlerBinding kProbeHandlers[] = {
    vcl::Handler<&TProbeForm::Count>(L"Count"),
    vcl::Handler<&TProbeForm::Fail>(L"Fail"),
};
const vcl::MessageBinding kProbeMessages[] = {
    vcl::Message<&TProbeForm::ProbeMessage>(kProbeMessage),
    vcl::Message<&TProbeForm::FailMessage>(kFailMessage),
    vcl::Message<&TProbeForm::PassOnMessage>(kPassedOnMessage),
    // Kept from the default procedure, as a handler that forgets to pass them on keeps them.
    vcl::Message<&TProbeForm::Keep>(WM_ACTIVATE),
    vcl::Message<&TProbeForm::Keep>(WM_DPICHANGED),
};
const vcl::TFormClass kProbeFormClass{L"TProbeForm", kProbeFields, kProbeHandlers, kProbeMessages};

TProbeForm::TProbeForm() : TForm(kProbeFormClass) {}

void TProbeForm::Count(vcl::TObject* sender)
{
    ++counted;
    lastSender = sender;
}

void TProbeForm::Fail(vcl::TObject*)
{
    failure();
}

void TProbeForm::ProbeMessage(vcl::TMessage& message)
{
    ++probed;
    lastProbe = message;
    message.Result = static_cast<LRESULT>(message.WParam + message.LParam);
}

void TProbeForm::FailMessage(vcl::TMessage&)
{
    failure();
}

void TProbeForm::PassOnMessage(vcl::TMessage& message)
{
    ++passedOn;
    message.Handled = false;
}

void TProbeForm::Keep(vcl::TMessage&)
{
    ++kept;
}

// Numbered, so the bad-layout cases below can say which line they break and where the error must point.
const wchar_t* const kProbeLayout[] = {
    /*  1 */ L"object ProbeForm: TProbeForm",
    /*  2 */ L"  Caption = 'Probe'",
    /*  3 */ L"  ClientWidth = 320",
    /*  4 */ L"  ClientHeight = 200",
    /*  5 */ L"  object Timer1: TTimer",
    /*  6 */ L"    Enabled = False",
    /*  7 */ L"    Interval = 250",
    /*  8 */ L"    OnTimer = Count",
    /*  9 */ L"  end",
    /* 10 */ L"  object Button1: TButton",
    /* 11 */ L"    Left = 8",
    /* 12 */ L"    Top = 8",
    /* 13 */ L"    Width = 90",
    /* 14 */ L"    Height = 25",
    /* 15 */ L"    Caption = 'Count'",
    /* 16 */ L"    OnClick = Count",
    /* 17 */ L"  end",
    /* 18 */ L"  object FailButton: TButton",
    /* 19 */ L"    Left = 8",
    /* 20 */ L"    Top = 40",
    /* 21 */ L"    Width = 90",
    /* 22 */ L"    Height = 25",
    /* 23 */ L"    OnClick = Fail",
    /* 24 */ L"  end",
    /* 25 */ L"  object GroupBox1: TGroupBox",
    /* 26 */ L"    Left = 110",
    /* 27 */ L"    Top = 8",
    /* 28 */ L"    Width = 200",
    /* 29 */ L"    Height = 60",
    /* 30 */ L"    object Label1: TLabel",
    /* 31 */ L"      Caption = 'Inside'",
    /* 32 */ L"    end",
    /* 33 */ L"  end",
    /* 34 */ L"  object Memo1: TMemo",
    /* 35 */ L"    Left = 110",
    /* 36 */ L"    Top = 80",
    /* 37 */ L"    Width = 200",
    /* 38 */ L"    Height = 100",
    /* 39 */ L"    Lines.Strings = (",
    /* 40 */ L"      'first'",
    /* 41 */ L"      'second')",
    /* 42 */ L"  end",
    /* 43 */ L"end",
};

// The probe layout, with lines first..last (counted from 1) replaced by `replacement` when first is given.
std::wstring ProbeLayout(int first = 0, int last = 0, std::wstring_view replacement = {})
{
    std::wstring text;
    for (int line = 1; line <= static_cast<int>(std::size(kProbeLayout)); ++line) {
        if (line == first)
            (text += replacement) += L"\r\n";
        if (line < first || line > last)
            (text += kProbeLayout[line - 1]) += L"\r\n";
    }
    return text;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::set<HWND>*>(windows)->insert(window);
    return TRUE;
}

// The thread's top-level windows and its message-only ones (a timer's), which are listed apart.
std::set<HWND> WindowsOfThisThread()
{
    std::set<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
            windows.insert(window);
    return windows;
}

std::string ClassNamesOfNew(const std::set<HWND>& before, const std::set<HWND>& after)
{
    std::string names;
    for (HWND window : after) {
        wchar_t name[64] = L"";
        if (!before.contains(window) && GetClassNameW(window, name, std::size(name)))
            names += std::string(name, name + wcslen(name)) + " ";
    }
    return names;
}

BOOL CALLBACK CollectMessageBox(HWND window, LPARAM boxes)
{
    wchar_t name[16] = L"";
    if (IsWindowVisible(window) && GetClassNameW(window, name, std::size(name)) && std::wstring_view(name) == L"#32770")
        reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    return TRUE;
}

// The message boxes this thread has open.
std::vector<HWND> OpenMessageBoxes()
{
    std::vector<HWND> boxes;
    EnumThreadWindows(GetCurrentThreadId(), CollectMessageBox, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

// While it lives, the system refuses this thread every window of the timer's class, as a system out of window
// handles would; nothing else makes window creation fail on demand.
class TimerWindowsRefused {
public:
    TimerWindowsRefused() : hook_(SetWindowsHookExW(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) {}
    ~TimerWindowsRefused() { UnhookWindowsHookEx(hook_); }
    TimerWindowsRefused(const TimerWindowsRefused&) = delete;
    TimerWindowsRefused& operator=(const TimerWindowsRefused&) = delete;

    bool Active() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND) {
            const wchar_t* className = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->lpszClass;
            if (!IS_INTRESOURCE(className) && _wcsicmp(className, L"VantrelTimer") == 0)
                return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_;
};

class FormBuild : public ::testing::Test {
protected:
    void SetUp() override { application_.Initialize(); }

    void BuildAndShowProbe()
    {
        form_.Build(ProbeLayout(), application_);
        form_.SetVisible(true);
        application_.ProcessMessages();
    }

    static void Click(vcl::TButton* button) { SendMessageW(button->Handle(), BM_CLICK, 0, 0); }

    vcl::TApplication application_;
    TProbeForm form_;
};

TEST_F(FormBuild, BindsEveryDeclaredFieldToItsComponent)
{
    BuildAndShowProbe();
    ASSERT_NE(form_.Handle(), nullptr);
    EXPECT_EQ(form_.Caption(), L"Probe");

    const struct {
        const char* name;
        vcl::TControl* control;
        HWND parent;
    } kControls[] = {
        {"Button1", form_.Button1, form_.Handle()},
        {"FailButton", form_.FailButton, form_.Handle()},
        {"Memo1", form_.Memo1, form_.Handle()},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->Name(), std::wstring(c.name, c.name + strlen(c.name)));
        EXPECT_EQ(GetParent(c.control->Handle()), c.parent);
        EXPECT_EQ(vcl::TControl::FromHandle(c.control->Handle()), c.control);
    }
    EXPECT_EQ(form_.Button1->Caption(), L"Count");
    EXPECT_EQ(form_.Memo1->Text(), L"first\r\nsecond");
    ASSERT_NE(form_.Timer1, nullptr);
    EXPECT_EQ(form_.Timer1->Interval(), 250u);
    EXPECT_FALSE(form_.Timer1->Enabled());
}

TEST_F(FormBuild, CallsTheHandlersTheLayoutNamesWithTheirSender)
{
    BuildAndShowProbe();
    Click(form_.Button1);
    EXPECT_EQ(form_.counted, 1);
    EXPECT_EQ(form_.lastSender, form_.Button1);

    form_.Timer1->SetInterval(20);
    form_.Timer1->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return form_.lastSender == form_.Timer1; }, 5s)) << "the timer never ticked";
    form_.Timer1->SetEnabled(false);
}

TEST_F(FormBuild, MessagesGoToTheHandlerBoundToTheirNumberAndTheRestToTheDefaultProcedure)
{
    BuildAndShowProbe();
    const HWND form = form_.Handle();

    EXPECT_EQ(SendMessageW(form, kProbeMessage, 20, 22), 42);
    EXPECT_EQ(form_.probed, 1);
    EXPECT_EQ(form_.lastProbe.Msg, kProbeMessage);
    EXPECT_EQ(form_.lastProbe.WParam, 20u);
    EXPECT_EQ(form_.lastProbe.LParam, 22);

    // Posted, it arrives through the application's loop, once.
    PostMessageW(form, kProbeMessage, 1, 2);
    application_.ProcessMessages();
    EXPECT_EQ(form_.probed, 2);
    EXPECT_EQ(form_.lastProbe.LParam, 2);

    EXPECT_EQ(SendMessageW(form, kUnboundMessage, 20, 22), 0);
    EXPECT_EQ(form_.probed, 2) << "a neighbouring number reached the handler";

    wchar_t text[32] = L"";
    EXPECT_EQ(SendMessageW(form, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, L"Probe");

    EXPECT_TRUE(SetWindowTextW(form, L"Renamed"));
    EXPECT_EQ(form_.passedOn, 1);
    EXPECT_EQ(form_.Caption(), L"Renamed") << "a handler that did not handle its message kept it from the system";
}

TEST_F(FormBuild, TheFormsOwnHandlingRunsWhateverAHandlerDoes)
{
    BuildAndShowProbe();
    const HWND form = form_.Handle();
    {
        SCOPED_TRACE("a change of display scale");
        RECT suggested;
        GetWindowRect(form, &suggested);
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        RECT button;
        GetWindowRect(form_.Button1->Handle(), &button);
        EXPECT_EQ(button.right - button.left, 135) << "the controls kept their place at the old scale";
    }
    {
        SCOPED_TRACE("the form going inactive and active again");
        SetFocus(form_.Memo1->Handle());
        ASSERT_EQ(GetFocus(), form_.Memo1->Handle());
        SendMessageW(form, WM_ACTIVATE, WA_INACTIVE, 0);
        SetFocus(form_.Button1->Handle());
        SendMessageW(form, WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(GetFocus(), form_.Memo1->Handle()) << "the focus did not come back where it was";
    }
    EXPECT_GE(form_.kept, 3);
}

TEST_F(FormBuild, AnErrorInAHandlerIsShownAndTheFormGoesOn)
{
    static const wchar_t kWideText[] = L"Kein Zugriff auf \u00ABPr\u00FCfung\u00BB \u2014 \u691C\u67FB";
    static const struct {
        const char* what;
        void (*raise)();
        bool fromMessage;
        const wchar_t* shown;  // null: any text
    } kCases[] = {
        {"vcl::Exception from a click handler", [] { throw vcl::Exception(kWideText); }, false, kWideText},
        {"std::runtime_error from a click handler", [] { throw std::runtime_error("probe failed: code 7"); }, false,
         L"probe failed: code 7"},
        {"vcl::Exception from a message handler", [] { throw vcl::Exception(kWideText); }, true, kWideText},
        {"an exception of no standard class", [] { throw 7; }, false, nullptr},
    };
    BuildAndShowProbe();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        form_.failure = c.raise;
        {
            MessageBoxWatcher watcher;
            if (c.fromMessage)
                EXPECT_EQ(SendMessageW(form_.Handle(), kFailMessage, 0, 0), 0);
            else
                Click(form_.FailButton);
            const MessageBoxWatcher::Seen box = watcher.Result();
            EXPECT_TRUE(box.shown);
            EXPECT_EQ(box.title, application_.Title());
            if (c.shown)
                EXPECT_EQ(box.text, c.shown);
            else
                EXPECT_FALSE(box.text.empty());
        }

        const int counted = form_.counted;
        MessageBoxWatcher watcher;
        Click(form_.Button1);
        EXPECT_FALSE(watcher.Result().shown);
        EXPECT_EQ(form_.counted, counted + 1) << "the form stopped answering after the error";
    }
}

// A box's own message loop goes on delivering ticks: a handler that fails at every tick must not open a box
// over the box of the tick before.
TEST_F(FormBuild, AnErrorInATickIsShownOnceWhileItsBoxIsOpen)
{
    constexpr int kTicks = 10;
    BuildAndShowProbe();
    int ticks = 0;
    std::size_t mostBoxes = 0;
    std::wstring title;
    form_.Timer1->OnTimer = [&](vcl::TObject*) {
        ++ticks;
        const std::vector<HWND> boxes = OpenMessageBoxes();
        mostBoxes = std::max(mostBoxes, boxes.size());
        if (ticks < kTicks)
            throw vcl::Exception(L"the tick failed");
        form_.Timer1->SetEnabled(false);
        for (HWND box : boxes) {
            title = vcl::TextOfWindow(box);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        }
    };
    form_.Timer1->SetInterval(20);
    form_.Timer1->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= kTicks && OpenMessageBoxes().empty(); }, 20s));
    EXPECT_EQ(mostBoxes, 1u) << "a box opened over the box of an earlier tick";
    EXPECT_EQ(title, application_.Title()) << "the error did not reach the application";

    // Once the box is closed, the next error is shown again.
    form_.Timer1->OnTimer = [&](vcl::TObject*) {
        form_.Timer1->SetEnabled(false);
        throw vcl::Exception(L"the tick failed again");
    };
    MessageBoxWatcher watcher;
    form_.Timer1->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return !form_.Timer1->Enabled(); }, 5s));
    EXPECT_EQ(watcher.Result().text, L"the tick failed again");
}

TEST_F(FormBuild, ATimerWhoseWindowTheSystemRefusesStopsTheBuildSayingSo)
{
    const std::set<HWND> before = WindowsOfThisThread();
    {
        TimerWindowsRefused refused;
        ASSERT_TRUE(refused.Active());
        try {
            form_.Build(ProbeLayout(), application_);
            ADD_FAILURE() << "built without the timer's window";
        } catch (const vcl::Exception& error) {
            EXPECT_EQ(error.Message(), L"Cannot create the window of a timer");
        }
    }
    EXPECT_EQ(form_.Handle(), nullptr);
    EXPECT_EQ(WindowsOfThisThread(), before);
}

TEST_F(FormBuild, ABadLayoutIsReportedWithItsLineAndLeavesNoWindow)
{
    static const struct {
        const char* what;
        int first, last;
        const wchar_t* replacement;
        int line;
        const wchar_t* mentions[2];
    } kCases[] = {
        {"a property without '='", 12, 12, L"    Top 8", 12, {L"'='", L"'Top'"}},
        {"an unterminated text", 15, 15, L"    Caption = 'Count", 15, {L"unterminated", L"'Count"}},
        {"the last 'end' missing", 43, 43, L"", 42, {L"missing 'end'", L"ProbeForm"}},
        {"an unknown component class", 18, 18, L"  object FailButton: TPushButton", 18, {L"'TPushButton'"}},
        {"an unknown component class inside a frame",
         30,
         30,
         L"    object Label1: TStaticText",
         30,
         {L"'TStaticText'"}},
        {"an unknown property of a button", 13, 13, L"    Widht = 90", 13, {L"TButton", L"'Widht'"}},
        {"an unknown property of a timer", 7, 7, L"    Intreval = 250", 7, {L"TTimer", L"'Intreval'"}},
        {"an unknown property of a label inside a frame", 31, 31, L"      Text = 'Inside'", 31, {L"TLabel", L"'Text'"}},
        {"an unknown property of the form", 3, 3, L"  ClientWidht = 320", 3, {L"TProbeForm", L"'ClientWidht'"}},
        {"a text where a number belongs", 11, 11, L"    Left = 'x'", 11, {L"Left", L"number"}},
        {"a number where a text belongs, on the form", 2, 2, L"  Caption = 42", 2, {L"Caption", L"text"}},
        {"a name where True or False belongs", 6, 6, L"    Enabled = Maybe", 6, {L"Enabled", L"'Maybe'"}},
        {"a click handler the class lacks", 16, 16, L"    OnClick = Cuont", 16, {L"TProbeForm", L"'Cuont'"}},
        {"a timer handler the class lacks", 8, 8, L"    OnTimer = Tick", 8, {L"TProbeForm", L"'Tick'"}},
        {"a declared field the layout lacks", 34, 34, L"  object Memo2: TMemo", 1, {L"Memo1", L"TProbeForm"}},
        {"a declared field of another class", 34, 42, L"  object Memo1: TLabel\n  end", 34, {L"Memo1"}},
        {"a declared timer that is a button", 5, 9, L"  object Timer1: TButton\n  end", 5, {L"Timer1"}},
        {"a component inside a button",
         17,
         17,
         L"    object Inner: TLabel\n    end\n  end",
         17,
         {L"TButton", L"cannot hold"}},
        {"a component inside a timer",
         9,
         9,
         L"    object Inner: TLabel\n    end\n  end",
         9,
         {L"TTimer", L"cannot hold"}},
        {"a root of another class", 1, 1, L"object ProbeForm: TForm1", 1, {L"TForm1", L"TProbeForm"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::set<HWND> before = WindowsOfThisThread();
        TProbeForm form;
        try {
            form.Build(ProbeLayout(c.first, c.last, c.replacement), application_);
            ADD_FAILURE() << "the layout was accepted";
        } catch (const vcl::LayoutError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.Message();
            EXPECT_EQ(error.Message().rfind(L"line " + std::to_wstring(c.line) + L": ", 0), 0u) << error.Message();
            for (const wchar_t* mention : c.mentions) {
                if (!mention)
                    continue;
                EXPECT_NE(error.Message().find(mention), std::wstring::npos)
                    << error.Message() << " does not mention " << mention;
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not a LayoutError: " << error.what();
        }
        EXPECT_EQ(form.Handle(), nullptr);
        const std::set<HWND> after = WindowsOfThisThread();
        EXPECT_EQ(after, before) << "left behind: " << ClassNamesOfNew(before, after);
    }

    // Nothing a failed build undid is missing for the next one; and the windows a build makes are seen by
    // the count above, the timer's included.
    const std::set<HWND> before = WindowsOfThisThread();
    BuildAndShowProbe();
    EXPECT_GE(WindowsOfThisThread().size(), before.size() + 2) << "the count misses the form or its timer";
    Click(form_.Button1);
    EXPECT_EQ(form_.counted, 1);
}

}  // namespace
