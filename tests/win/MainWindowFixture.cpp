/*
 * Runs the real main window under test and checks how it is laid out. SetUp creates the
 * application object before the form, then pumps messages until a window of this thread has the
 * focus; TearDown destroys the application object and clears the messages that would reach the
 * next test. The tick helpers wrap the form's timer handler so that ticks_ counts its calls while
 * the original handler still runs. The layout check compares each control's parent, place and font
 * with the caller's expected values.
 */
#include "tests/win/MainWindowFixture.h"

#include <cwchar>
#include <initializer_list>

#include "tests/win/MessagePump.h"

using namespace std::chrono_literals;

RECT PlaceInParent(HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    // A null source window means screen coordinates, and the count of 2 converts both corners of
    // the rectangle. With the parent's client area starting at (100,200) on screen, a control at
    // (110,230) comes out at (10,30).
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

// A label reads `caption` and stands at `topLeft`. It takes the width of its text in the font at hand: a fixed
// width would cut the last word where the font runs wider. It must still keep to its side of the interval box.
void ExpectLabelBesideEdit(HWND label, const wchar_t* caption, POINT topLeft, bool leftOfEdit, HWND edit)
{
    wchar_t text[64];
    GetWindowTextW(label, text, 64);
    EXPECT_STREQ(text, caption);
    HDC dc = GetDC(label);
    // A fresh device context holds the system font, so the label's own font must be selected
    // before measuring. The previous one goes back before the context is released.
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
    // With text 13 pixels high, a label up to 25 pixels high passes and one of 26 fails.
    EXPECT_LT(place.bottom - place.top, 2 * size.cy) << "room for a second line";
    if (leftOfEdit)
        EXPECT_LE(place.right, editPlace.left);
    else
        EXPECT_GE(place.left, editPlace.right);
}

}  // namespace

void ExpectLaidOut(TForm1& form, const LaidOut& expected)
{
    RECT client;
    GetClientRect(form.Handle(), &client);
    // A client rectangle starts at (0,0), so its right and bottom are the width and height.
    EXPECT_EQ(client.right, expected.client.cx);
    EXPECT_EQ(client.bottom, expected.client.cy);
    const HWND window = form.Handle(), frame = form.GroupBox1->Handle();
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
        // Places are relative to whichever parent a control has, so the numbers below mean little
        // unless the parent is right too.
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
        ASSERT_TRUE(
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0)), sizeof font, &font));
        // The sign counts: -11 asks for a character height of 11, while 11 asks for a cell height.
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
    // GetFocus sees only windows of the calling thread. A failure here skips the test body, but
    // TearDown still runs.
    ASSERT_TRUE(PumpUntil([] { return GetFocus() != nullptr; }, 5s)) << "the window never took the focus";
}

void MainWindowTest::TearDown()
{
    application_.reset();
    Form1 = nullptr;
    // A test that closed the main window leaves its quit message behind. The pump stops at that message, so
    // the next test's window would never see its keyboard input.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void MainWindowTest::Click(vcl::TButton* button)
{
    // A sent message returns once the button has processed it, whereas a posted one would wait for
    // the pump.
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
}

std::vector<std::wstring> MainWindowTest::LogLines()
{
    const std::wstring text = Form1->Memo1->Text();
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    // Splits at each line break and keeps empty pieces: "a\r\nb\r\n" gives "a", "b" and "", and an
    // empty memo gives one empty line.
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

void MainWindowTest::StartWatching(const wchar_t* interval)
{
    // The old handler is copied into the lambda before the assignment replaces it; reading OnTimer
    // inside the lambda would make it call itself. A second call on the same form wraps the
    // wrapper, and each tick then counts twice.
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
    // The second click is sent even after a timeout, so the outcome is stored first.
    Click(Form1->Button1);
    return ticked;
}
