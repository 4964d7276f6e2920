#pragma once

#include <exception>

namespace vcl {

// Whoever shows what a handler or a control's own handling threw, since nothing may reach the system: the
// application, through the form that holds the component.
class TErrorOwner {
public:
    virtual void ShowException(std::exception_ptr error) = 0;

protected:
    ~TErrorOwner() = default;
};

}  // namespace vcl
