#pragma once

#include <cstdint>
#include <string_view>

#include "vcl/base/Exception.h"

namespace vcl {

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Decimal, or hexadecimal after "$", "x" or "0x"; throws EConvertError unless the whole text is one number.
std::int32_t StrToInt(std::wstring_view text);

}  // namespace vcl
