#pragma once

#include <memory>
#include <string>

#include "vcl/Controls.h"

namespace vcl {

// A new component of the class a layout names; null for a class the class layer does not have.
std::unique_ptr<TLayoutComponent> CreateComponentOfClass(const std::wstring& className);

}  // namespace vcl
