// The 32 object kinds in one table: code, name, the menu item that creates the kind, its property
// dialog, the button and Extensions flags and the defaults a new object of the kind takes in its
// dialog; the new-object record and the opening of a kind's dialog.
#pragma once

#include <string>
#include <vector>

struct ObjectKind {
    int code;
    const char* name;        // ObjectKindName, used in messages
    const char* menuArray;   // the menu whose item creates the kind
    int menuIndex;
    const char* dialog;      // the property form's name
    bool button;             // a hyperbutton (IsButtonKind)
    bool extension;          // on the Extensions menu (IsExtensionKind)
    void (*newDefaults)();   // further defaults of a new object, applied by its dialog at load
};

// The table in the order of the menus.
const std::vector<ObjectKind>& ObjectKinds();
// The row of a kind code, or nullptr.
const ObjectKind* FindObjectKind(int code);

// The kind's name; "Unknown Object" for any other code.
std::string ObjectKindName(int kind);

// The definition type the View dialog (frmView) works on, "PRN" while it edits a Print button, is
// gDefinitionType (core/base/globals.h).

// Shows the kind's property dialog modally on the current object (nothing for an unknown kind). For
// kind 90 the View dialog runs with gDefinitionType "PRN". A dialog not in this program acts as its
// Cancel: gDialogAccepted stays False.
void ShowObjectDialog(int kind);

// The current object becomes a new object of no kind with the defaults of every kind (rectangle
// (50, 50)-(200, 200), owner the current folder and screen, the font and bevel settings, ...).
void ResetObjectRecord();
// The further defaults of the current object's kind: what a dialog applies at load while gNewObject is
// set. Clears gNewObject.
void ApplyNewObjectDefaults();
