#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "tests/win/MainWindowFixture.h"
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

// Naming starts COM, which the window need not wait for: it is named once it shows, and only once.
TEST_F(Annotation, TheLogIsNamedLogOnceShownAndTheNameIsTakenBackWhenTheWindowGoes)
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
        EXPECT_TRUE(recorded_.named.empty()) << "named before the window showed";
        form->SetVisible(true);
        form->SetVisible(false);
        form->SetVisible(true);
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

// The application shows its main form straight away where the start-up information asks for it maximised.
TEST_F(Annotation, TheLogIsNamedWhicheverWayTheWindowFirstShows)
{
    static const struct {
        const char* how;
        int command;
    } kShows[] = {{"SW_SHOW", SW_SHOW}, {"SW_SHOWNORMAL", SW_SHOWNORMAL}, {"SW_SHOWMAXIMIZED", SW_SHOWMAXIMIZED}};
    for (const auto& show : kShows) {
        SCOPED_TRACE(show.how);
        recorded_.named.clear();
        auto form = BuildForm();
        ShowWindow(form->Handle(), show.command);
        ASSERT_EQ(recorded_.named.size(), 1u);
        EXPECT_EQ(recorded_.named[0].first, form->Memo1->Handle());
    }
}

TEST_F(Annotation, WhereTheSystemCannotNameTheLogTheWindowIsBuiltAllTheSame)
{
    recorded_.refuse = true;
    std::unique_ptr<TForm1> form;
    ASSERT_NO_THROW(form = BuildForm());
    ASSERT_NO_THROW(form->SetVisible(true));
    EXPECT_EQ(recorded_.named.size(), 1u);
    EXPECT_NE(form->Memo1->Handle(), nullptr);
    form.reset();
    EXPECT_TRUE(recorded_.cleared.empty()) << "nothing was named, so nothing is taken back";
}

// The system's own annotation, wherever it stands: building and closing with it must neither fail nor stall.
TEST_F(Annotation, TheSystemsNamingRunsThroughBuildAndClose)
{
    auto form = std::make_unique<TForm1>();
    ASSERT_NO_THROW(form->Build(vcl::LoadLayoutResource(L"TForm1"), application_));
    ASSERT_NO_THROW(form->SetVisible(true));
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(form->Handle(), nullptr);
}

}  // namespace
