#include "tests/win/IconsHandedOver.h"

#include <gtest/gtest.h>

#include "tests/win/IconImage.h"
#include "tests/win/MainWindowFixture.h"

std::array<WindowWithIcons, 2> WindowsWithIcons()
{
    return {{{"the main window", Form1->Handle()}, {"the application's window", vcl::Application->Handle()}}};
}

HICON WindowIcon(HWND window, WPARAM which)
{
    return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
}

void ExpectSquareIcon(HICON icon, int side)
{
    const SIZE size = ReadIcon(icon).size;
    EXPECT_EQ(size.cx, side) << "wide";
    EXPECT_EQ(size.cy, side) << "high";
}

void ExpectIconsHandedOver(const IconSizesHandedOver& expected)
{
    for (const auto& w : WindowsWithIcons()) {
        SCOPED_TRACE(w.name);
        ExpectSquareIcon(WindowIcon(w.window, ICON_SMALL), expected.smallIcon);
        ExpectSquareIcon(WindowIcon(w.window, ICON_BIG), expected.bigIcon);
    }

    HICON added = nullptr;
    Form1->NotifyIconShell = [&added](DWORD message, PNOTIFYICONDATAW data) {
        if (message == NIM_ADD)
            added = data->hIcon;
        return TRUE;
    };
    SendMessageW(Form1->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(added) << "no icon was added";
    SCOPED_TRACE("the notification area's icon");
    ExpectSquareIcon(added, expected.notificationArea);
}
