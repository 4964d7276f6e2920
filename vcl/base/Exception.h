#pragma once

#include <exception>
#include <string>

namespace vcl {

// The class layer's error: carries a message for the user in the platform's
// text type. what() gives an ASCII rendering for code that only knows
// std::exception.
class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);

    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};

}  // namespace vcl
