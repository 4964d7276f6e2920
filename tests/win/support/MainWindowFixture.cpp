/*
 * Runs the real form under a test, drives it through its button, edit box and timer, and checks
 * its layout pixel by pixel. SetUp creates the application before the form, and TearDown destroys
 * both before it clears quit messages from the thread's queue, which outlives them. ExpectLaidOut
 * checks the form first, then its controls, labels and fonts; for each label it ends in
 * ExpectWholeInk, which compares two off-screen pictures. Ticks are counted in ticks_ by a wrapper
 * around the timer's own handler.
 */
#include "tests/win/support/MainWindowFixture.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <functional>
#include <initializer_list>

#include "tests/win/support/MessagePump.h"

using namespace std::chrono_literals;

RECT PlaceInParent(HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    // A RECT has the layout of two POINTs, so both corners are converted from screen to parent
    // coordinates in one call.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

namespace {

// The control stands exactly at `expected` within its parent.
void ExpectPlace(HWND control, RECT expected)
{
    const RECT place = PlaceInParent(control);
    EXPECT_TRUE(EqualRect(&place, &expected))
        << place.left << "," << place.top << " " << place.right - place.left << "x" << place.bottom - place.top;
}

// The first and last column of a bitmap of `size` that `paint` inks: where its pixels differ from the
// `background` the bitmap starts with.
struct InkColumns {
    // Reversed start values let the first inked pixel set both; a bitmap without ink keeps `first`
    // above `last`.
    int first = INT_MAX, last = INT_MIN;
};
InkColumns InkOf(SIZE size, COLORREF background, const std::function<void(HDC)>& paint)
{
    BITMAPINFO format{};
    // The negative height orders the rows from the top down, and 32-bit pixels need no row
    // padding, so pixel (x, y) is at index y * size.cx + x.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, size.cx, size.cy};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // GDI may batch its drawing, so it must be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    // The blank value is read back from a filled pixel because a COLORREF has red in its low byte
    // where the bitmap has blue.
    const DWORD blank = static_cast<const DWORD*>(bits)[0];
    paint(dc);
    GdiFlush();
    InkColumns ink;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if ((static_cast<const DWORD*>(bits)[y * size.cx + x] & 0xFFFFFF) != (blank & 0xFFFFFF)) {
                ink.first = std::min(ink.first, x);
                ink.last = std::max(ink.last, x);
            }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

}  // namespace

// Draws the text with room to spare, lets the label print itself, and compares the outermost ink
// columns of both. For a client area of 40 by 13 the margin is 26 and the room 92 wide: ink in
// columns 27 to 64 becomes 1 to 38, which lies within 0 to 39, and the label must then show 1 to
// 38 as well.
void ExpectWholeInk(HWND label)
{
    RECT client;
    GetClientRect(label, &client);
    // Room on both sides for ink beyond the label's edges.
    const int margin = client.bottom * 2;
    const SIZE room{client.right + 2 * margin, client.bottom};
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    wchar_t text[64];
    GetWindowTextW(label, text, 64);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));

    const InkColumns unclipped = InkOf(room, face, [&](HDC dc) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT place{margin, 0, room.cx, room.cy};
        DrawTextW(dc, text, -1, &place, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    });
    const InkColumns shown = InkOf(room, face, [&](HDC dc) {
        SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    });
    // Without ink the columns are still INT_MAX and INT_MIN, so the comparisons below would mean
    // nothing; the assertion returns first.
    ASSERT_LE(unclipped.first, unclipped.last) << "the text has no ink";
    EXPECT_GE(unclipped.first - margin, 0) << "ink left of the label";
    EXPECT_LT(unclipped.last - margin, client.right) << "ink right of the label, " << client.right << " wide";
    EXPECT_EQ(shown.first, unclipped.first - margin) << "the label shows other ink than its text has";
    EXPECT_EQ(shown.last, unclipped.last - margin) << "the label shows other ink than its text has";
}

namespace {

// A label reads `caption`, stands at `topLeft`, fits its text on one line with all its ink, and keeps to its
// side of the interval box.
void ExpectLabelBesideEdit(HWND label, const wchar_t* caption, POINT topLeft, bool leftOfEdit, HWND edit)
{
    wchar_t text[64];
    GetWindowTextW(label, text, 64);
    EXPECT_STREQ(text, caption);
    HDC dc = GetDC(label);
    // A fresh device context has the system font selected, so the label's own font must go in
    // before measuring.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, caption, static_cast<int>(wcslen(caption)), &size);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);

    const RECT place = PlaceInParent(label);
    const RECT editPlace = PlaceInParent(edit);
    EXPECT_EQ(place.left, topLeft.x);
    EXPECT_EQ(place.top, topLeft.y);
    EXPECT_GE(place.right - place.left, size.cx) << "the label does not fit its text";
    // With text 13 high, a label may be up to 25 high; at 26 a second line would fit.
    EXPECT_LT(place.bottom - place.top, 2 * size.cy) << "room for a second line";
    if (leftOfEdit)
        EXPECT_LE(place.right, editPlace.left);
    else
        EXPECT_GE(place.left, editPlace.right);
    ExpectWholeInk(label);
}

}  // namespace

void ExpectLaidOut(TForm1& form, const LaidOut& expected)
{
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, expected.client.cx);
    EXPECT_EQ(client.bottom, expected.client.cy);
    const HWND window = form.Handle(), frame = form.GroupBox1->Handle();
    // Places count from the client corner of the parent named here, so Edit1's is relative to the
    // group box and not to the form.
    const struct {
        const char* name;
        HWND control;
        HWND parent;
        RECT place;
    } kControls[] = {
        {"Button1", form.Button1->Handle(), window, expected.button},
        {"GroupBox1", frame, window, expected.groupBox},
        {"Edit1", form.Edit1->Handle(), frame, expected.edit},
        {"Memo1", form.Memo1->Handle(), window, expected.memo},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetParent(c.control), c.parent);
        ExpectPlace(c.control, c.place);
    }

    const struct {
        const char* name;
        HWND label;
        const wchar_t* caption;
        POINT topLeft;
        bool leftOfEdit;
    } kLabels[] = {
        {"Label2", form.Label2->Handle(), L"Check Every", expected.label2, true},
        {"Label1", form.Label1->Handle(), L"MS", expected.label1, false},
    };
    for (const auto& c : kLabels) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetParent(c.label), frame);
        ExpectLabelBesideEdit(c.label, c.caption, c.topLeft, c.leftOfEdit, form.Edit1->Handle());
    }

    for (const vcl::TControl* control : std::initializer_list<const vcl::TControl*>{
             form.Button1, form.GroupBox1, form.Label1, form.Label2, form.Edit1, form.Memo1}) {
        SCOPED_TRACE(testing::PrintToString(control->Name()));
        LOGFONTW font{};
        // WM_GETFONT answers null for a control left with the system font; GetObjectW then fails,
        // and the check stops before comparing an empty LOGFONTW.
        ASSERT_TRUE(
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0)), sizeof font, &font));
        EXPECT_EQ(font.lfHeight, expected.fontHeight);
        EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    }
}

void MainWindowTest::SetUp()
{
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    Form1->SetVisible(true);
    ASSERT_TRUE(PumpUntil([] { return GetFocus() != nullptr; }, 5s)) << "the window never took the focus";
}

// A test may call this itself: the later call from TearDown finds application_ empty and changes
// nothing. Form1 is global, so it is cleared to keep it from pointing at a form that is gone.
void MainWindowTest::EndApplication()
{
    application_.reset();
    Form1 = nullptr;
}

void MainWindowTest::TearDown()
{
    EndApplication();
    // A test that closed the main window leaves its quit message behind. The pump stops at that message, so
    // the next test's window would never see its keyboard input.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void MainWindowTest::Click(vcl::TButton* button)
{
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
}

// What follows the last line break counts as a line even when empty: a, break, b, break gives "a",
// "b" and "", and an empty memo gives one empty line.
std::vector<std::wstring> MainWindowTest::LogLines()
{
    const std::wstring text = Form1->Memo1->Text();
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

void MainWindowTest::StartWatching(const wchar_t* interval)
{
    // The new handler holds a copy of the one it replaces, counts, then calls it. Each call wraps
    // once more, so after a second StartWatching in one test every tick would count twice.
    Form1->Timer1->OnTimer = [this, handler = Form1->Timer1->OnTimer](vcl::TObject* sender) {
        ++ticks_;
        handler(sender);
    };
    Form1->Edit1->SetText(interval);
    Click(Form1->Button1);
}

bool MainWindowTest::WatchForTicks(const wchar_t* interval, int ticks)
{
    StartWatching(interval);
    const bool ticked = PumpUntil([&] { return ticks_ >= ticks; }, 10s);
    // The button is pressed again even when the wait ran out, so a failed wait does not leave the
    // watching on.
    Click(Form1->Button1);
    return ticked;
}
