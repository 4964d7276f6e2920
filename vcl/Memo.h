#pragma once

#include <string>
#include <string_view>

#include "vcl/Controls.h"

namespace vcl {

// A multi-line text box that wraps long lines and shows no scroll bars.
class TMemo : public TControl {
public:
    std::wstring Text() const { return WindowText(); }
    // Adds `line` as the new last line, without rewriting the text before it. With the caret at the end and
    // nothing selected the view follows the new line; otherwise the selection and the view stay as they are.
    void AppendLine(std::wstring_view line);

    bool ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent) override;

protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }
    // Its text comes as lines.
    const wchar_t* TextPropertyName() const override { return nullptr; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    void HandleCreated() override;

private:
    bool LastLineHasText(int end) const;

    // Where the text ended after the last line this memo appended, and whether that line had text; -1 until
    // then.
    int appendedEnd_ = -1;
    bool appendedHasText_ = false;
};

}  // namespace vcl
