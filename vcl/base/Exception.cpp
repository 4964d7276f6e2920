/*
 * Keeps the wide message and derives its ASCII copy once, so what() converts nothing.
 */
#include "vcl/base/Exception.h"

#include <utility>

namespace vcl {

Exception::Exception(std::wstring message) : message_(std::move(message))
{
    narrow_.reserve(message_.size());
    // Each UTF-16 unit gives one char, so a surrogate pair becomes two question marks.
    for (wchar_t c : message_)
        narrow_.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
}

}  // namespace vcl
