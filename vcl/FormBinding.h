#pragma once

#include "vcl/FormClass.h"
#include "vcl/FormComponents.h"
#include "vcl/layout/LayoutReader.h"

namespace vcl {

// Binds each field the form class declares to the component of its name; throws LayoutError when the
// layout below `root` lacks it or has it of another class.
void BindFields(TForm& form, const TFormClass& formClass, const TFormComponents& components, const LayoutObject& root);
// The form's method that an event property names; throws LayoutError when the class has none of that name.
TNotifyEvent BindEvent(TForm& form, const TFormClass& formClass, const LayoutProperty& property);

}  // namespace vcl
