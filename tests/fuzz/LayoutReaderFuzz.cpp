// The layout reader on any text: it returns a tree or throws a LayoutError that names a line of the text and
// says what is wrong. Anything else (another exception, a crash, a hang) is a finding. The typed reads of
// every property's value run too, since forms call them on whatever the reader returned.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/FuzzText.h"
#include "vcl/layout/LayoutReader.h"
#include "vcl/layout/LayoutValues.h"

namespace {

void Fail(const char* what, const vcl::LayoutError& e)
{
    std::fprintf(stderr, "%s: %s\n", what, e.what());
    std::abort();
}

void CheckError(const vcl::LayoutError& e, int lastLine)
{
    if (e.Line() < 1 || e.Line() > lastLine)
        Fail("the error's line is not in the text", e);
    const std::wstring prefix = L"line " + std::to_wstring(e.Line()) + L": ";
    if (!e.Message().starts_with(prefix) || e.Message().size() == prefix.size())
        Fail("the error does not say its line and what is wrong", e);
}

// Each read either gives a value or refuses on the property's own line.
template <typename Read>
void CheckRead(const vcl::LayoutProperty& property, Read read)
{
    try {
        read(property);
    } catch (const vcl::LayoutError& e) {
        if (e.Line() != property.line)
            Fail("a value read refuses on another line than its property's", e);
        CheckError(e, property.line);
    }
}

void ReadEveryValue(const vcl::LayoutObject& object)
{
    for (const vcl::LayoutProperty& property : object.properties) {
        CheckRead(property, vcl::IntegerValue);
        CheckRead(property, vcl::StringValue);
        CheckRead(property, vcl::IdentifierValue);
        CheckRead(property, vcl::BooleanValue);
        CheckRead(property, vcl::StringListValue);
        CheckRead(property, vcl::RequireEmptySet);
        CheckRead(property, [](const vcl::LayoutProperty& p) { vcl::RequireIdentifier(p, L"clBtnFace"); });
    }
    for (const vcl::LayoutObject& child : object.children)
        ReadEveryValue(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzText(data, size);
    const int lastLine = 1 + static_cast<int>(std::ranges::count(text, L'\n'));
    try {
        ReadEveryValue(vcl::ReadLayout(text));
    } catch (const vcl::LayoutError& e) {
        CheckError(e, lastLine);
    }
    return 0;
}
