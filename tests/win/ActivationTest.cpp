#include <gtest/gtest.h>

#include "tests/win/support/MainWindowFixture.h"
#include "tests/win/support/MessagePump.h"
#include "tests/win/support/OpenMessageBox.h"

using namespace std::chrono_literals;

namespace {

// The doors by which the shell may activate the application's window, the one with the taskbar button.
const struct Door {
    const char* name;
    void (*activate)(HWND window);
} kDoors[] = {
    {"SetForegroundWindow, as the taskbar", [](HWND window) { SetForegroundWindow(window); }},
    {"SwitchToThisWindow, as Alt+Tab", [](HWND window) { SwitchToThisWindow(window, TRUE); }},
    {"SetActiveWindow", [](HWND window) { SetActiveWindow(window); }},
};

class Activation : public MainWindowTest {
protected:
    // Another program's window takes the front, as before the person comes back to this one.
    void LeaveForAnotherProgram()
    {
        SetForegroundWindow(inFront_.get());
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == inFront_.get(); }, 2s));
    }

    const vcl::UniqueWindow inFront_{CreateWindowExW(0, L"STATIC", L"in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                                     200, 100, nullptr, nullptr, nullptr, nullptr)};
};

// That the shell activates the last active popup once the window with the button is activated is not documented:
// that window hands the activation on to the form, whose focus comes back to the control that had it.
TEST_F(Activation, TheWindowWithTheButtonHandsTheActivationAndTheFocusOnToTheForm)
{
    for (vcl::TControl* focused :
         {static_cast<vcl::TControl*>(Form1->Edit1), static_cast<vcl::TControl*>(Form1->Memo1)}) {
        for (const Door& door : kDoors) {
            SCOPED_TRACE(testing::Message()
                         << door.name << ", the focus in " << testing::PrintToString(focused->Name()));
            SetFocus(focused->Handle());
            LeaveForAnotherProgram();

            door.activate(vcl::Application->Handle());
            EXPECT_TRUE(
                PumpUntil([&] { return GetActiveWindow() == Form1->Handle() && GetFocus() == focused->Handle(); }, 2s))
                << "active " << GetActiveWindow() << ", focus " << GetFocus();
        }
    }
}

// A message box open, the activation goes on to the box, which keeps the keyboard.
TEST_F(Activation, WithAMessageBoxOpenTheActivationGoesOnToTheBox)
{
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.name);
        Form1->Edit1->SetText(L"x");
        bool inBox = false;
        const bool opened = WhileMessageBoxOpen(
            [] { Click(Form1->Button1); },
            [&](HWND box) {
                LeaveForAnotherProgram();
                door.activate(vcl::Application->Handle());
                inBox = PumpUntil([&] { return GetActiveWindow() == box && IsChild(box, GetFocus()); }, 2s);
            });
        ASSERT_TRUE(opened) << "no message box";
        EXPECT_TRUE(inBox) << "the box is not active with the keyboard";
    }
}

}  // namespace
