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

#include "tests/win/support/MessageBoxWatcher.h"
#include "tests/win/support/MessagePump.h"
#include "vcl/Application.h"
#include "vcl/controls/Controls.h"
#include "vcl/Form.h"
#include "vcl/log/Memo.h"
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

// Each line named, so that a bad-layout case says which line it breaks and where the error must point, and
// an edit to the layout moves no case.
const struct {
    const char* name;
    const wchar_t* text;
} kProbeLayout[] = {
    {"form", L"object ProbeForm: TProbeForm"},
    {"form Caption", L"  Caption = 'Probe'"},
    {"form ClientWidth", L"  ClientWidth = 320"},
    {"form ClientHeight", L"  ClientHeight = 200"},
    {"Timer1", L"  object Timer1: TTimer"},
    {"Timer1 Enabled", L"    Enabled = False"},
    {"Timer1 Interval", L"    Interval = 250"},
    {"Timer1 OnTimer", L"    OnTimer = Count"},
    {"Timer1 end", L"  end"},
    {"Button1", L"  object Button1: TButton"},
    {"Button1 Left", L"    Left = 8"},
    {"Button1 Top", L"    Top = 8"},
    {"Button1 Width", L"    Width = 90"},
    {"Button1 Height", L"    Height = 25"},
    {"Button1 Caption", L"    Caption = 'Count'"},
    {"Button1 OnClick", L"    OnClick = Count"},
    {"Button1 end", L"  end"},
    {"FailButton", L"  object FailButton: TButton"},
    {"FailButton Left", L"    Left = 8"},
    {"FailButton Top", L"    Top = 40"},
    {"FailButton Width", L"    Width = 90"},
    {"FailButton Height", L"    Height = 25"},
    {"FailButton OnClick", L"    OnClick = Fail"},
    {"FailButton end", L"  end"},
    {"GroupBox1", L"  object GroupBox1: TGroupBox"},
    {"GroupBox1 Left", L"    Left = 110"},
    {"GroupBox1 Top", L"    Top = 8"},
    {"GroupBox1 Width", L"    Width = 200"},
    {"GroupBox1 Height", L"    Height = 60"},
    {"Label1", L"    object Label1: TLabel"},
    {"Label1 Caption", L"      Caption = 'Inside'"},
    {"Label1 end", L"    end"},
    {"GroupBox1 end", L"  end"},
    {"Memo1", L"  object Memo1: TMemo"},
    {"Memo1 Left", L"    Left = 110"},
    {"Memo1 Top", L"    Top = 80"},
    {"Memo1 Width", L"    Width = 200"},
    {"Memo1 Height", L"    Height = 100"},
    {"Memo1 Lines", L"    Lines.Strings = ("},
    {"Memo1 first line", L"      'first'"},
    {"Memo1 second line", L"      'second')"},
    {"Memo1 end", L"  end"},
    {"form end", L"end"},
};

// Where the line of that name stands, counted from 1.
int LineOf(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(kProbeLayout); ++i)
        if (kProbeLayout[i].name == name)
            return static_cast<int>(i + 1);
    ADD_FAILURE() << "the probe layout has no line named " << name;
    return 0;
}

// Lines of the probe layout by name: one line, or `from` through `through`.
struct ProbeLines {
    const char* from = nullptr;
    const char* through = nullptr;
};

// The probe layout, with the `replaced` lines given way to `replacement`.
std::wstring ProbeLayout(ProbeLines replaced = {}, std::wstring_view replacement = {})
{
    const int first = replaced.from ? LineOf(replaced.from) : 0;
    const int last = replaced.through ? LineOf(replaced.through) : first;
    std::wstring text;
    for (int line = 1; line <= static_cast<int>(std::size(kProbeLayout)); ++line) {
        if (line == first)
            (text += replacement) += L"\r\n";
        if (line < first || line > last)
            (text += kProbeLayout[line - 1].text) += L"\r\n";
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
        ProbeLines replaced;
        const wchar_t* replacement;
        const wchar_t* mentions[2];
        const char* reportedAt = nullptr;  // null: at the first line replaced
    } kCases[] = {
        {"a property without '='", {"Button1 Top"}, L"    Top 8", {L"'='", L"'Top'"}},
        {"an unterminated text", {"Button1 Caption"}, L"    Caption = 'Count", {L"unterminated", L"'Count"}},
        {"the last 'end' missing", {"form end"}, L"", {L"missing 'end'", L"ProbeForm"}, "Memo1 end"},
        {"an unknown component class", {"FailButton"}, L"  object FailButton: TPushButton", {L"'TPushButton'"}},
        {"an unknown component class inside a frame",
         {"Label1"},
         L"    object Label1: TStaticText",
         {L"'TStaticText'"}},
        {"an unknown property of a button", {"Button1 Width"}, L"    Widht = 90", {L"TButton", L"'Widht'"}},
        {"an unknown property of a timer", {"Timer1 Interval"}, L"    Intreval = 250", {L"TTimer", L"'Intreval'"}},
        {"an unknown property of a label inside a frame",
         {"Label1 Caption"},
         L"      Text = 'Inside'",
         {L"TLabel", L"'Text'"}},
        {"an unknown property of the form",
         {"form ClientWidth"},
         L"  ClientWidht = 320",
         {L"TProbeForm", L"'ClientWidht'"}},
        {"a text where a number belongs", {"Button1 Left"}, L"    Left = 'x'", {L"Left", L"number"}},
        {"a number where a text belongs, on the form", {"form Caption"}, L"  Caption = 42", {L"Caption", L"text"}},
        {"a name where True or False belongs", {"Timer1 Enabled"}, L"    Enabled = Maybe", {L"Enabled", L"'Maybe'"}},
        {"a click handler the class lacks", {"Button1 OnClick"}, L"    OnClick = Cuont", {L"TProbeForm", L"'Cuont'"}},
        {"a timer handler the class lacks", {"Timer1 OnTimer"}, L"    OnTimer = Tick", {L"TProbeForm", L"'Tick'"}},
        {"a declared field the layout lacks", {"Memo1"}, L"  object Memo2: TMemo", {L"Memo1", L"TProbeForm"}, "form"},
        {"a declared field of another class", {"Memo1", "Memo1 end"}, L"  object Memo1: TLabel\n  end", {L"Memo1"}},
        {"a declared timer that is a button",
         {"Timer1", "Timer1 end"},
         L"  object Timer1: TButton\n  end",
         {L"Timer1"}},
        {"a component inside a button",
         {"Button1 end"},
         L"    object Inner: TLabel\n    end\n  end",
         {L"TButton", L"cannot hold"}},
        {"a component inside a timer",
         {"Timer1 end"},
         L"    object Inner: TLabel\n    end\n  end",
         {L"TTimer", L"cannot hold"}},
        {"a root of another class", {"form"}, L"object ProbeForm: TForm1", {L"TForm1", L"TProbeForm"}},
        {"an icon the program lacks", {"form Caption"}, L"  Icon = 'NOSUCHICON'", {L"icon", L"'NOSUCHICON'"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const int line = LineOf(c.reportedAt ? c.reportedAt : c.replaced.from);
        const std::set<HWND> before = WindowsOfThisThread();
        TProbeForm form;
        try {
            form.Build(ProbeLayout(c.replaced, c.replacement), application_);
            ADD_FAILURE() << "the layout was accepted";
        } catch (const vcl::LayoutError& error) {
            EXPECT_EQ(error.Line(), line) << error.Message();
            EXPECT_EQ(error.Message().rfind(L"line " + std::to_wstring(line) + L": ", 0), 0u) << error.Message();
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
