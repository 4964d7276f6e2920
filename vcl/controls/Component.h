#pragma once

#include <functional>
#include <string>

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
};

// An event handler bound from the layout: it receives the component that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Anything a layout can name.
class TComponent : public TObject {
public:
    const std::wstring& Name() const noexcept { return name_; }
    void SetName(std::wstring name) { name_ = std::move(name); }

private:
    std::wstring name_;
};

}  // namespace vcl
