#pragma once
// The dialog templates compiled into the program, and the check of a
// template's shortcuts against the keys Qt knows.

#include "DialogTemplate.h"

namespace velmora {

// The template of that number among those compiled into the program, parsed
// once and kept; throws TemplateError when there is none.
const DialogTemplate& BuiltInTemplate(int id);

// Throws TemplateError naming the shortcut that is not one key Qt knows with
// its modifiers ("Ctrl+Foo").
void CheckShortcuts(const DialogTemplate& dialogTemplate);

}  // namespace velmora
