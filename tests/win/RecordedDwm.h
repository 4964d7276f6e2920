#pragma once

#include <windows.h>

#include <dwmapi.h>

#include <cstdint>
#include <vector>

#include "vcl/TaskbarPreview.h"

// A stand-in for the Desktop Window Manager, whose calls are stubs under Wine: it records each call, reads every
// picture it is handed while the call lasts, as the system copies it then, and answers that all went well.
struct RecordedDwm {
    struct Attribute {
        HWND window;
        DWORD attribute;
        BOOL value;
        // Whether the window, a window it owns or a control in one still waited to be drawn when it was set.
        bool drawingWaited;
    };
    struct Picture {
        HWND window = nullptr;
        DWORD flags = 0;
        // What the bitmap handed over is: a 32-bit DIB section, read top row first.
        WORD bitsPerPixel = 0;
        SIZE size{};
        std::vector<std::uint32_t> pixels;
    };

    std::vector<Attribute> attributes;
    std::vector<Picture> thumbnails;
    std::vector<HWND> invalidated;

    // The calls, recorded into this object, which must outlive them.
    vcl::DwmFunctions Functions();
};

// The attributes the window that carries the taskbar button sets, each TRUE, in the order it sets them: the thumbnail
// is asked of the program, and Peek turned off.
struct AttributeAsked {
    const char* name;
    DWORD attribute;
};
inline constexpr AttributeAsked kAttributesAsked[] = {
    {"DWMWA_FORCE_ICONIC_REPRESENTATION", DWMWA_FORCE_ICONIC_REPRESENTATION},
    {"DWMWA_HAS_ICONIC_BITMAP", DWMWA_HAS_ICONIC_BITMAP},
    {"DWMWA_DISALLOW_PEEK", DWMWA_DISALLOW_PEEK},
};
