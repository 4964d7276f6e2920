#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win/MainWindowFixture.h"
#include "vcl/Application.h"

namespace {

using MainWindow = MainWindowTest;

HFONT FontOf(HWND control)
{
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// What the system does when the window meets another scale: it sends the new DPI and a window rectangle
// whose client area is the old one grown by the ratio of the two.
void ChangeDpi(UINT from, UINT to)
{
    const HWND window = Form1->Handle();
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    const int grownX = MulDiv(client.right, static_cast<int>(to), static_cast<int>(from)) - client.right;
    const int grownY = MulDiv(client.bottom, static_cast<int>(to), static_cast<int>(from)) - client.bottom;
    RECT suggested{frame.left, frame.top, frame.right + grownX, frame.bottom + grownY};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

TEST_F(MainWindow, AnotherDpiLaysTheWindowOutAgainFromItsLayout)
{
    // Form1 at 96 dpi is where the other layout tests find it; each step starts from the one before.
    static const struct {
        UINT dpi;
        LaidOut laidOut;
    } kSteps[] = {
        {120,
         {{424, 258},
          {293, 10, 293 + 121, 10 + 91},
          {10, 10, 10 + 275, 10 + 91},
          {106, 33, 106 + 81, 33 + 26},
          {10, 109, 10 + 404, 109 + 139},
          {24, 36},
          {195, 36},
          -14}},
        {96,
         {{339, 206},
          {234, 8, 234 + 97, 8 + 73},
          {8, 8, 8 + 220, 8 + 73},
          {85, 26, 85 + 65, 26 + 21},
          {8, 87, 8 + 323, 87 + 111},
          {19, 29},
          {156, 29},
          -11}},
    };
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
TEST_F(MainWindow, EveryScaleShowsTheLabelsWholeInk)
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

// Each change makes a font for the new size; the one it replaces must go. Wine counts no GDI objects for
// GetGuiResources, so the fonts themselves are checked as well: every one replaced no longer exists.
TEST_F(MainWindow, ChangingDpiLeavesNoGdiObjectBehind)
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

}  // namespace
