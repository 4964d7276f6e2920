#include "vcl/FormComponents.h"

#include <climits>
#include <optional>

#include "vcl/ComponentClasses.h"
#include "vcl/layout/CreationOrder.h"
#include "vcl/screen/Dpi.h"
#include "vcl/layout/LayoutValues.h"

namespace vcl {
namespace {

// Ids below this are the dialog manager's own (IDOK, IDCANCEL): Enter in an edit must press nothing.
constexpr int kFirstControlId = 100;

TBounds Scaled(const TBounds& bounds, UINT dpi)
{
    return {ScaleToDpi(bounds.Left, dpi), ScaleToDpi(bounds.Top, dpi), ScaleToDpi(bounds.Width, dpi),
            ScaleToDpi(bounds.Height, dpi)};
}

}  // namespace

struct TFormComponents::Node {
    const LayoutObject* object;
    TLayoutComponent* component;
    std::vector<Node> children;
};

void TFormComponents::Build(const LayoutObject& root, const EventBinder& bindEvent, TErrorOwner& errorOwner, HWND form,
                            UINT dpi, HFONT font)
{
    CreateWindows(CreateComponents(root, bindEvent, errorOwner), form, dpi, font);
}

void TFormComponents::Clear()
{
    controls_.clear();
    components_.clear();
}

std::vector<TFormComponents::Node> TFormComponents::CreateComponents(const LayoutObject& parent,
                                                                     const EventBinder& bindEvent,
                                                                     TErrorOwner& errorOwner)
{
    std::vector<Node> nodes;
    for (const LayoutObject& object : parent.children) {
        std::unique_ptr<TLayoutComponent> component = CreateComponentOfClass(object.className, errorOwner);
        if (!component)
            throw LayoutError(object.line, L"unknown component class '" + object.className + L"'");
        component->SetName(object.name);
        for (const LayoutProperty& property : object.properties)
            if (!component->ApplyProperty(property, bindEvent))
                throw UnknownProperty(object.className, property);
        if (!object.children.empty() && !dynamic_cast<TGroupBox*>(component.get()))
            throw LayoutError(object.children.front().line, object.className + L" cannot hold other components");
        components_.push_back(std::move(component));
        nodes.push_back({&object, components_.back().get(), {}});
        nodes.back().children = CreateComponents(object, bindEvent, errorOwner);
    }
    return nodes;
}

void TFormComponents::CreateWindows(const std::vector<Node>& children, HWND parent, UINT dpi, HFONT font)
{
    std::vector<std::optional<int>> tabOrders;
    for (const Node& child : children) {
        const auto* control = dynamic_cast<const TControl*>(child.component);
        tabOrders.push_back(control && control->TabOrder() != INT_MAX ? std::optional(control->TabOrder())
                                                                      : std::nullopt);
    }
    for (std::size_t index : CreationOrder(tabOrders)) {
        auto* control = dynamic_cast<TControl*>(children[index].component);
        if (!control)
            continue;
        control->CreateHandle(parent, Scaled(control->LayoutBounds(), dpi), font,
                              kFirstControlId + static_cast<int>(controls_.size()));
        controls_.push_back(control);
        CreateWindows(children[index].children, control->Handle(), dpi, font);
    }
}

TLayoutComponent* TFormComponents::Find(const std::wstring& name) const
{
    for (const auto& component : components_)
        if (component->Name() == name)
            return component.get();
    return nullptr;
}

void TFormComponents::Loaded()
{
    for (const auto& component : components_)
        component->Loaded();
}

TControl* TFormComponents::WithCommandId(WORD id) const
{
    const std::size_t index = id - static_cast<std::size_t>(kFirstControlId);
    return id >= kFirstControlId && index < controls_.size() ? controls_[index] : nullptr;
}

void TFormComponents::Place(UINT dpi, HFONT font)
{
    for (TControl* control : controls_)
        control->Place(Scaled(control->LayoutBounds(), dpi), font);
}

}  // namespace vcl
