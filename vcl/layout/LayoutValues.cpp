/*
 * Gives typed access to the values the layout reader produced. Each reader goes through
 * ValueOfKind, which compares the stored kind with the wanted one and throws a LayoutError naming
 * the property and its line, as in "Caption takes a quoted text". No kind is converted to another:
 * a number in quotes stays a string.
 */
#include "vcl/layout/LayoutValues.h"

#include <limits>

namespace vcl {
namespace {

// Returns a reference into the property, which the string and list readers pass on, so the
// property must outlive the result.
const LayoutValue& ValueOfKind(const LayoutProperty& property, LayoutValue::Kind kind, const wchar_t* what)
{
    if (property.value.kind != kind)
        throw LayoutError(property.line, property.name + L" takes " + what);
    return property.value;
}

}  // namespace

std::int32_t IntegerValue(const LayoutProperty& property)
{
    const LayoutValue& value = ValueOfKind(property, LayoutValue::Kind::Integer, L"a whole number");
    // The value is stored in 64 bits, so it is checked before the cast can drop any of them.
    if (value.integer < std::numeric_limits<std::int32_t>::min()
        || value.integer > std::numeric_limits<std::int32_t>::max())
        throw LayoutError(property.line, property.name + L" is out of range");
    return static_cast<std::int32_t>(value.integer);
}

const std::wstring& StringValue(const LayoutProperty& property)
{
    return ValueOfKind(property, LayoutValue::Kind::String, L"a quoted text").text;
}

const std::wstring& IdentifierValue(const LayoutProperty& property)
{
    return ValueOfKind(property, LayoutValue::Kind::Identifier, L"a name").text;
}

bool BooleanValue(const LayoutProperty& property)
{
    const std::wstring& name = IdentifierValue(property);
    // The case counts: "true" is refused like any other name.
    if (name == L"True")
        return true;
    if (name == L"False")
        return false;
    throw LayoutError(property.line, property.name + L" takes True or False, not '" + name + L"'");
}

const std::vector<std::wstring>& StringListValue(const LayoutProperty& property)
{
    return ValueOfKind(property, LayoutValue::Kind::StringList, L"a list of quoted texts").items;
}

void RequireIdentifier(const LayoutProperty& property, const wchar_t* only)
{
    if (IdentifierValue(property) != only)
        throw LayoutError(property.line, property.name + L" can only be " + only);
}

void RequireEmptySet(const LayoutProperty& property)
{
    if (!ValueOfKind(property, LayoutValue::Kind::Set, L"a set").items.empty())
        throw LayoutError(property.line, property.name + L" can only be []");
}

// Returns the error rather than throwing it, so the throw stands visibly at the caller, where the
// branch ends.
LayoutError UnknownProperty(const std::wstring& className, const LayoutProperty& property)
{
    return LayoutError(property.line, className + L" has no property '" + property.name + L"'");
}

}  // namespace vcl
