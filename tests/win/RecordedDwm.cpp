/*
 * Three lambdas append to the object's vectors in call order and return S_OK whatever they were
 * given. Setting an attribute also checks the calling thread's windows for pending drawing, and a
 * thumbnail's pixels are copied out, so a test can examine both afterwards.
 */
#include "tests/win/RecordedDwm.h"

namespace {

RecordedDwm::Picture Read(HWND window, HBITMAP bitmap, DWORD flags)
{
    RecordedDwm::Picture picture;
    picture.window = window;
    picture.flags = flags;
    DIBSECTION dib{};
    // A device-dependent bitmap fills only a BITMAP and a failed call returns 0: either way depth
    // and size stay zero.
    if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits)
        return picture;  // not a DIB section
    picture.bitsPerPixel = dib.dsBm.bmBitsPixel;
    picture.size = {dib.dsBm.bmWidth, dib.dsBm.bmHeight};
    // Another depth is recorded with its size but without pixels.
    if (picture.bitsPerPixel != 32)
        return picture;
    // Read as a top-down picture, whichever way the section's rows run.
    BITMAPINFO format{};
    // The negative height asks for the top row first: at 200 by 120, pixel (x, y) is at y * 200 +
    // x of 24000.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.size.cx, -picture.size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    picture.pixels.resize(static_cast<std::size_t>(picture.size.cx) * picture.size.cy);
    const HDC screen = GetDC(nullptr);
    // A short read leaves no pixels rather than a partly zero picture.
    if (GetDIBits(screen, bitmap, 0, picture.size.cy, picture.pixels.data(), &format, DIB_RGB_COLORS)
        != picture.size.cy)
        picture.pixels.clear();
    ReleaseDC(nullptr, screen);
    return picture;
}

struct Owner {
    HWND window;
    bool drawingWaits;
};

BOOL CALLBACK FindWaiting(HWND window, LPARAM waits)
{
    // A null rectangle and FALSE only query, so the pending paint stays pending. The flag is never
    // reset here, so one waiting window is enough.
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE))
        *reinterpret_cast<bool*>(waits) = true;
    return TRUE;
}

BOOL CALLBACK FindOwnedWaiting(HWND window, LPARAM owner)
{
    auto& o = *reinterpret_cast<Owner*>(owner);
    if (GetWindow(window, GW_OWNER) != o.window)
        return TRUE;
    FindWaiting(window, reinterpret_cast<LPARAM>(&o.drawingWaits));
    // Reaches nested controls too, not just direct children.
    EnumChildWindows(window, &FindWaiting, reinterpret_cast<LPARAM>(&o.drawingWaits));
    return TRUE;
}

// The window, or a window it owns, such as a form, or a control in one, has something left to draw.
bool DrawingWaits(HWND window)
{
    // The window's own update region counts without the visibility test.
    Owner owner{window, GetUpdateRect(window, nullptr, FALSE) != FALSE};
    EnumThreadWindows(GetCurrentThreadId(), &FindOwnedWaiting, reinterpret_cast<LPARAM>(&owner));
    return owner.drawingWaits;
}

}  // namespace

vcl::DwmFunctions RecordedDwm::Functions()
{
    return {
        [this](HWND window, DWORD attribute, LPCVOID value, DWORD size) {
            // A value of another size is recorded as -1, neither TRUE nor FALSE, and is not read.
            attributes.push_back({window, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1,
                                  DrawingWaits(window)});
            return S_OK;
        },
        [this](HWND window, HBITMAP picture, DWORD flags) {
            thumbnails.push_back(Read(window, picture, flags));
            return S_OK;
        },
        [this](HWND window) {
            invalidated.push_back(window);
            return S_OK;
        },
    };
}
