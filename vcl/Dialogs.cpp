#include "vcl/Dialogs.h"

#include <string>

#include "vcl/Application.h"

namespace vcl {

void ShowMessage(std::wstring_view text)
{
    MessageBoxW(Application->DialogOwner(), std::wstring(text).c_str(), Application->Title().c_str(), MB_OK);
}

}  // namespace vcl
