#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/layout/LayoutReader.h"

namespace vcl {

// Typed reads of a layout property's value; a value of the wrong kind is a LayoutError on its line.
std::int32_t IntegerValue(const LayoutProperty& property);
const std::wstring& StringValue(const LayoutProperty& property);
const std::wstring& IdentifierValue(const LayoutProperty& property);
bool BooleanValue(const LayoutProperty& property);
const std::vector<std::wstring>& StringListValue(const LayoutProperty& property);
// For properties that take one fixed value in this program (a colour, a character set).
void RequireIdentifier(const LayoutProperty& property, const wchar_t* only);
void RequireEmptySet(const LayoutProperty& property);
// The error for a property that a component of `className` does not have.
LayoutError UnknownProperty(const std::wstring& className, const LayoutProperty& property);

}  // namespace vcl
