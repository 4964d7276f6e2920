#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/layout/LayoutReader.h"
#include "vcl/Timer.h"

namespace vcl {

// The components a form's layout names below its root, and the windows of those that are controls. The
// windows belong to the form's window and go with it.
class TFormComponents {
public:
    // Creates the components with their properties, then the controls' windows inside `form` at `dpi`,
    // each parent's children in creation order. Throws LayoutError for a component that cannot be as the
    // layout says.
    void Build(const LayoutObject& root, const EventBinder& bindEvent, TErrorOwner& errorOwner, HWND form, UINT dpi,
               HFONT font);
    // Forgets everything Build made; the windows are the form window's to destroy.
    void Clear();

    // The component of that name, or null.
    TLayoutComponent* Find(const std::wstring& name) const;
    // Tells each component that its layout is applied.
    void Loaded();
    // The controls, in the order their windows were created.
    std::span<TControl* const> Controls() const { return controls_; }
    // The control that sends WM_COMMAND with that id, or null.
    TControl* WithCommandId(WORD id) const;

    // Moves every control to its place at `dpi` and gives it `font`.
    void Place(UINT dpi, HFONT font);

private:
    struct Node;
    std::vector<Node> CreateComponents(const LayoutObject& parent, const EventBinder& bindEvent,
                                       TErrorOwner& errorOwner);
    void CreateWindows(const std::vector<Node>& children, HWND parent, UINT dpi, HFONT font);

    std::vector<std::unique_ptr<TLayoutComponent>> components_;
    std::vector<TControl*> controls_;  // a control's id is its index plus kFirstControlId
};

}  // namespace vcl
