/*
 * Fetches a form's layout from the running program's RCDATA resources, under the class name, and
 * converts it from UTF-8 to UTF-16.
 */
#include "vcl/layout/LayoutResource.h"

#include <windows.h>

#include <string_view>

#include "vcl/base/Exception.h"

namespace vcl {

std::wstring LoadLayoutResource(const wchar_t* className)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, className, RT_RCDATA);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    // A failure at any step carries on as null to the one check below.
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        throw Exception(std::wstring(L"The program has no layout for ") + className);
    std::string_view utf8(bytes, SizeofResource(module, resource));
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    // One UTF-16 unit per byte is always enough, as no UTF-8 sequence yields more units than it
    // has bytes; the resize then cuts the text to the count written.
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

}  // namespace vcl
