#pragma once

#include <memory>
#include <string>

#include "vcl/controls/Controls.h"
#include "vcl/Timer.h"

namespace vcl {

// A new component of the class a layout names; null for a class the class layer does not have. A timer or a log
// reports its errors to `errorOwner`.
std::unique_ptr<TLayoutComponent> CreateComponentOfClass(const std::wstring& className, TErrorOwner& errorOwner);

}  // namespace vcl
