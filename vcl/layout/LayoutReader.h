#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/base/Exception.h"

namespace vcl {

class LayoutError : public Exception {
public:
    // Message() is "line <line>: <message>".
    LayoutError(int line, const std::wstring& message);

    int Line() const noexcept { return line_; }

private:
    int line_;
};

struct LayoutValue {
    enum class Kind { Integer, String, Identifier, Set, StringList };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;         // Integer
    std::wstring text;                // String (quotes removed, '' unescaped) or Identifier
    std::vector<std::wstring> items;  // Set members (identifiers) or StringList lines
};

struct LayoutProperty {
    std::wstring name;  // may be dotted: "Font.Name"
    LayoutValue value;
    int line = 0;
};

struct LayoutObject {
    std::wstring name, className;
    int line = 0;
    std::vector<LayoutProperty> properties;  // in file order
    std::vector<LayoutObject> children;      // in file order
};

// Reads a stored window layout: one root `object Name: Class ... end` holding properties and child objects.
LayoutObject ReadLayout(std::wstring_view text);

}  // namespace vcl
