/*
 * Checks the icons that the windows and the notification area really receive. Window icons are
 * asked for by message, while the notification icon is caught by standing in for the shell call as
 * the main window is minimised. Each handle is then read back and compared pixel by pixel with the
 * reference drawing of the expected side.
 */
#include "tests/win/support/IconsHandedOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "tests/win/support/IconImage.h"
#include "tests/win/support/MainWindowFixture.h"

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
    const IconImage image = ReadIcon(icon);
    EXPECT_EQ(image.size.cx, side) << "wide";
    EXPECT_EQ(image.size.cy, side) << "high";
    // Loaded at its own size, the icon is the picture drawn square at that size, not another image squeezed into
    // it.
    const std::span<const std::uint32_t> drawn = DrawnSquare(side);
    // A failure here leaves only this function; the calling test runs on.
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(side) * side) << "the test has no drawing of that size";
    // A wrong size has been reported above already, so the pixels are compared only when their
    // counts agree.
    if (image.pixels.size() == drawn.size()) {
        EXPECT_TRUE(std::ranges::equal(image.pixels, drawn)) << "not the picture drawn square at " << side << " pixels";
    }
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
        // Every message is reported as successful, without reaching the real shell.
        return TRUE;
    };
    // SendMessageW returns after the window has handled the command, so an icon added during it is
    // already recorded.
    SendMessageW(Form1->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(added) << "no icon was added";
    SCOPED_TRACE("the notification area's icon");
    ExpectSquareIcon(added, expected.notificationArea);
}
