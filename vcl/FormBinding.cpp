#include "vcl/FormBinding.h"

#include "vcl/layout/LayoutValues.h"

namespace vcl {
namespace {

// The object of that name anywhere below `parent`; names are unique in a layout.
const LayoutObject* FindObject(const LayoutObject& parent, const std::wstring& name)
{
    for (const LayoutObject& child : parent.children) {
        if (child.name == name)
            return &child;
        if (const LayoutObject* found = FindObject(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

void BindFields(TForm& form, const TFormClass& formClass, const TFormComponents& components, const LayoutObject& root)
{
    for (const FieldBinding& field : formClass.fields) {
        TLayoutComponent* named = components.Find(field.name);
        if (!named)
            throw LayoutError(root.line,
                              std::wstring(formClass.name) + L" declares " + field.name + L", which the layout lacks");
        if (!field.bind(form, *named)) {
            const LayoutObject& object = *FindObject(root, field.name);
            throw LayoutError(object.line, std::wstring(field.name) + L" is a " + object.className
                                               + L", not of the class " + formClass.name + L" declares for it");
        }
    }
}

TNotifyEvent BindEvent(TForm& form, const TFormClass& formClass, const LayoutProperty& property)
{
    const std::wstring& name = IdentifierValue(property);
    for (const HandlerBinding& handler : formClass.handlers)
        if (name == handler.name)
            return handler.bind(form);
    throw LayoutError(property.line,
                      std::wstring(formClass.name) + L" has no method '" + name + L"' for " + property.name);
}

}  // namespace vcl
