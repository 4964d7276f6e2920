#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "tests/win/MainWindowFixture.h"
#include "tests/win/PrintedAsOnWindows.h"
#include "tests/win/RecordedDwm.h"

// The real main window, its taskbar pictures handed to a recording stand-in for the Desktop Window Manager, and
// drawn by WM_PRINT as on Windows.
class PreviewTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    RecordedDwm dwm_;

private:
    std::optional<PrintedAsOnWindows> printed_;
};

// A thumbnail the shell asks for, with the largest size it accepts, and the size the form's picture fits into.
struct ThumbnailAsked {
    const char* room;
    SIZE largest;
    SIZE expected;
};

// The main window's taskbar button stands for it: each thumbnail asked for is the main window's client area as the
// screen shows it, pixel for pixel at the size the picture fits into.
void ExpectThePreviewIsTheFormsPicture(std::span<const ThumbnailAsked> asked, RecordedDwm& dwm);

// Asks the application's window for its thumbnail as the shell does, `largest` the most it accepts.
void AskForThumbnail(SIZE largest);

// The main window's client area as the screen shows it, once it and its controls have drawn all they have to,
// scaled to `size` as a picture is scaled.
std::vector<std::uint32_t> ScreenPicture(SIZE size);

// A picture handed to the shell is a 32-bit DIB section of `size`, opaque, and shows `expected`.
void ExpectPicture(const RecordedDwm::Picture& handed, SIZE size, const std::vector<std::uint32_t>& expected);
