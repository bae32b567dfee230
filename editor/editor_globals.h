// Globals of the screen editor shared by object placement and the property dialogs, and the registry
// through which each property dialog makes itself known under its form name.
#pragma once

#include <functional>
#include <string_view>

#include "core/base/globals.h"  // gDefinitionType, which the View dialog and the folder data share

extern bool gNewObject;       // set while a new object's dialog is to apply its kind's defaults
extern bool gDialogAccepted;  // set by a property dialog's OK

// Opens a property dialog modally on the current object (gSTU.object).
using ObjectDialogOpener = std::function<void()>;

// Registers the opener of the dialog named formName ("frmText", "frmGotoButton", ...); a later
// registration under the same name replaces the earlier one.
void RegisterObjectDialog(std::string_view formName, ObjectDialogOpener open);
// The opener registered under formName, or an empty function when none is.
ObjectDialogOpener FindObjectDialog(std::string_view formName);
