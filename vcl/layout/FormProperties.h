#pragma once

#include <string>

#include "vcl/layout/LayoutReader.h"

namespace vcl {

// What the layout says of the form itself, in the layout's 96-dpi units.
struct FormProperties {
    std::wstring caption;
    int clientWidth = 0, clientHeight = 0;
    std::wstring fontName = L"Tahoma";
    int fontHeight = -11;
    // The icon resource's name, and the line that names it; empty when the layout gives none.
    std::wstring icon;
    int iconLine = 0;
};

// Reads the properties of the layout's root, an object of `className`; a property the form does not have is a
// LayoutError on its line.
FormProperties ReadFormProperties(const LayoutObject& root, const std::wstring& className);

}  // namespace vcl
