#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "tests/AccessibleNameRead.h"
#include "tests/win/support/MainWindowFixture.h"
#include "vcl/Application.h"

namespace {

using MainWindow = MainWindowTest;

std::vector<HWND> ChildrenInZOrder(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// A screen reader names an edit after the label just before it in z-order; the labels once came last, and
// the interval box had no name. Controls with a tab stop keep their tab order.
TEST_F(MainWindow, EachLabelStandsJustBeforeTheControlItNames)
{
    const struct {
        const char* parent;
        HWND window;
        std::vector<HWND> children;
    } kParents[] = {
        {"Form1", Form1->Handle(), {Form1->Button1->Handle(), Form1->GroupBox1->Handle(), Form1->Memo1->Handle()}},
        {"GroupBox1",
         Form1->GroupBox1->Handle(),
         {Form1->Label2->Handle(), Form1->Edit1->Handle(), Form1->Label1->Handle()}},
    };
    for (const auto& c : kParents) {
        SCOPED_TRACE(c.parent);
        EXPECT_EQ(ChildrenInZOrder(c.window), c.children);
    }
}

// What the form asked the system to name, and whether the system takes names at all.
struct RecordedNaming : vcl::AccessibleNaming {
    bool SetName(HWND control, const wchar_t* name) override
    {
        named.emplace_back(control, name);
        return !refuse;
    }
    void ClearName(HWND control) override { cleared.push_back(control); }

    std::vector<std::pair<HWND, std::wstring>> named;
    std::vector<HWND> cleared;
    bool refuse = false;
};

class Annotation : public ::testing::Test {
protected:
    void SetUp() override { application_.Initialize(); }

    // The real main window from its own layout, its naming going to the record.
    std::unique_ptr<TForm1> BuildForm()
    {
        auto form = std::make_unique<TForm1>();
        form->Annotation = &recorded_;
        form->Build(vcl::LoadLayoutResource(L"TForm1"), application_);
        return form;
    }

    RecordedNaming recorded_;
    vcl::TApplication application_;
};

// What a client sends a window to ask for one of its accessible objects, as oleacc and UI Automation do.
void AskForObject(HWND window, LONG object)
{
    SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(object));
}

// Naming starts COM, which a run that no client asks has no need of: the log is named as a client first asks it
// for an accessible object, and only once.
TEST_F(Annotation, TheLogIsNamedLogWhenAClientFirstAsksAndTheNameIsTakenBackWhenTheWindowGoes)
{
    static const struct {
        const char* how;
        bool closed;  // by the system, rather than by the form's owner
    } kEnds[] = {{"the form is destroyed", false}, {"the window is closed", true}};
    for (const auto& end : kEnds) {
        SCOPED_TRACE(end.how);
        recorded_.named.clear();
        recorded_.cleared.clear();
        auto form = BuildForm();
        const HWND memo = form->Memo1->Handle();
        form->SetVisible(true);
        form->SetVisible(false);
        form->SetVisible(true);
        EXPECT_TRUE(recorded_.named.empty()) << "named before any client asked";
        AskForObject(memo, OBJID_CLIENT);
        AskForObject(memo, OBJID_CLIENT);
        ASSERT_EQ(recorded_.named.size(), 1u) << "only the log lacks a name of its own, and it is named once";
        EXPECT_EQ(recorded_.named[0].first, memo);
        EXPECT_EQ(recorded_.named[0].second, L"Log");
        EXPECT_TRUE(recorded_.cleared.empty());

        if (end.closed)
            SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
        else
            form.reset();
        EXPECT_EQ(recorded_.cleared, std::vector<HWND>{memo});
    }
}

// A client asks the window of the object it wants itself: the log's name is given whichever object of the log's
// window is asked for, before any answer, and asking other windows names nothing. The interval box has its name
// from the label before it, with nothing to set.
TEST_F(Annotation, TheLogIsNamedWhenItsOwnWindowIsAskedForAnyObject)
{
    constexpr LONG kUiaRootObjectId = -25;
    using Window = HWND (*)(const TForm1& form);
    const Window log = [](const TForm1& form) { return form.Memo1->Handle(); };
    const struct {
        const char* asked;
        Window window;
        LONG object;
        bool named;
    } kAsks[] = {
        {"the log, its client area", log, OBJID_CLIENT, true},
        {"the log, its window", log, OBJID_WINDOW, true},
        {"the log, by UI Automation", log, kUiaRootObjectId, true},
        {"the interval box", [](const TForm1& form) { return form.Edit1->Handle(); }, OBJID_CLIENT, false},
        {"the button", [](const TForm1& form) { return form.Button1->Handle(); }, OBJID_CLIENT, false},
        {"the form", [](const TForm1& form) { return form.Handle(); }, OBJID_CLIENT, false},
    };
    for (const auto& ask : kAsks) {
        SCOPED_TRACE(ask.asked);
        recorded_.named.clear();
        auto form = BuildForm();
        form->SetVisible(true);
        const HWND window = ask.window(*form);
        AskForObject(window, ask.object);
        EXPECT_EQ(recorded_.named.size(), ask.named ? 1u : 0u);
    }
}

// The system's own naming, with a record of what it was asked and whether it took the name.
struct WatchedSystemNaming : vcl::AccessibleNaming {
    bool SetName(HWND control, const wchar_t* name) override
    {
        const bool taken = system.SetName(control, name);
        named.push_back({control, name, taken});
        return taken;
    }
    void ClearName(HWND control) override { system.ClearName(control); }

    struct Name {
        HWND control;
        std::wstring name;
        bool taken;
    };
    std::vector<Name> named;
    vcl::SystemAccessibleNaming system;
};

// A screen reader's question from start to end: oleacc asks the control's own window, then builds the control's
// object and reads its name. The interval box is named by the label before it; the log by the system's
// annotation, which the program gives while oleacc waits for the window's answer, so the first read has it. Wine's
// oleacc takes no annotation (its SetHwndPropStr says it is not implemented): there the log's name is seen asked
// for, in time, and not read back.
TEST_F(Annotation, AScreenReaderReadsTheIntervalBoxAndTheLogByName)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        WatchedSystemNaming naming;
        auto form = std::make_unique<TForm1>();
        form->Annotation = &naming;
        form->Build(vcl::LoadLayoutResource(L"TForm1"), application_);
        form->SetVisible(true);
        EXPECT_EQ(ReadAccessibleName(form->Edit1->Handle()), L"Check Every");
        EXPECT_TRUE(naming.named.empty()) << "the interval box's name is its label's, and nothing else was asked";

        const HWND memo = form->Memo1->Handle();
        const std::optional<std::wstring> read = ReadAccessibleName(memo);
        EXPECT_TRUE(read) << "oleacc built no object for the log";
        ASSERT_EQ(naming.named.size(), 1u) << "the log was not named as the reader asked for it";
        EXPECT_EQ(naming.named[0].control, memo);
        EXPECT_EQ(naming.named[0].name, L"Log");
        if (naming.named[0].taken) {
            EXPECT_EQ(read, L"Log");
        }
        form.reset();
    }
    CoUninitialize();
}

TEST_F(Annotation, WhereTheSystemCannotNameTheLogTheWindowIsBuiltAllTheSame)
{
    recorded_.refuse = true;
    std::unique_ptr<TForm1> form;
    ASSERT_NO_THROW(form = BuildForm());
    ASSERT_NO_THROW(form->SetVisible(true));
    AskForObject(form->Memo1->Handle(), OBJID_CLIENT);
    EXPECT_EQ(recorded_.named.size(), 1u);
    EXPECT_NE(form->Memo1->Handle(), nullptr);
    form.reset();
    EXPECT_TRUE(recorded_.cleared.empty()) << "nothing was named, so nothing is taken back";
}

// The system's own annotation, wherever it stands: building, being asked and closing with it must neither fail
// nor stall.
TEST_F(Annotation, TheSystemsNamingRunsThroughBuildAndClose)
{
    auto form = std::make_unique<TForm1>();
    ASSERT_NO_THROW(form->Build(vcl::LoadLayoutResource(L"TForm1"), application_));
    ASSERT_NO_THROW(form->SetVisible(true));
    AskForObject(form->Memo1->Handle(), OBJID_CLIENT);
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(form->Handle(), nullptr);
}

}  // namespace
