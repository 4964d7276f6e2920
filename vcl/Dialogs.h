#pragma once

#include <string_view>

namespace vcl {

// A modal message box with the text and an OK button, titled with the application's title.
void ShowMessage(std::wstring_view text);

}  // namespace vcl
