/*
 * Turns the property list of a layout's root object into a FormProperties. Each property is
 * matched by name and read through the typed readers, so the first unknown name or unsuitable
 * value ends the read with a LayoutError. What the layout leaves out keeps the default set in the
 * struct.
 */
#include "vcl/layout/FormProperties.h"

#include "vcl/layout/LayoutValues.h"

namespace vcl {

FormProperties ReadFormProperties(const LayoutObject& root, const std::wstring& className)
{
    FormProperties form;
    for (const LayoutProperty& property : root.properties) {
        // Names must match exactly, case included. The colours, the character set and the font
        // style are only checked against their one accepted value; nothing of them reaches the
        // result.
        if (property.name == L"Caption")
            form.caption = StringValue(property);
        else if (property.name == L"ClientWidth")
            form.clientWidth = IntegerValue(property);
        else if (property.name == L"ClientHeight")
            form.clientHeight = IntegerValue(property);
        else if (property.name == L"Color")
            RequireIdentifier(property, L"clBtnFace");
        else if (property.name == L"Font.Charset")
            RequireIdentifier(property, L"DEFAULT_CHARSET");
        else if (property.name == L"Font.Color")
            RequireIdentifier(property, L"clWindowText");
        else if (property.name == L"Font.Height")
            form.fontHeight = IntegerValue(property);
        else if (property.name == L"Font.Name")
            form.fontName = StringValue(property);
        else if (property.name == L"Font.Style")
            RequireEmptySet(property);
        else if (property.name == L"Icon") {
            form.icon = StringValue(property);
            // Kept beside the name because the result no longer holds the property it came from.
            form.iconLine = property.line;
        } else
            throw UnknownProperty(className, property);
    }
    return form;
}

}  // namespace vcl
