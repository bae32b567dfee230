// The property dialogs of the objects that are no buttons: text, box, circle, data field, image field,
// live video, MPEG/AVI, animation and document windows. One row per form says its caption, kind and
// panels; the forms with controls of their own add them to the shared base.
#pragma once

#include <array>
#include <string>

#include "editor/dialogs/propertydialog.h"

// Panels a form carries.
enum ObjectPanel : unsigned {
    kPanelName = 1, kPanelFont = 2, kPanelPosition = 4, kPanelTexture = 8, kPanelLevel = 16,
};

struct ObjectFormRow {
    const char* form;
    const char* caption;
    int kind;
    unsigned panels;
    const char* nameLabel;  // caption of txtObjName (with kPanelName)
    int width, height;      // size every OK gives the object (0: its size stays)
};
extern const std::array<ObjectFormRow, 9> kObjectForms;
const ObjectFormRow* FindObjectForm(const std::string& form);

// Opens the form of that row modally on the current object.
void OpenObjectForm(const ObjectFormRow& row);

// The data-field dialog's picture lists.
extern const std::array<const char*, 9> kNumericPictures;
extern const std::array<const char*, 9> kDatePictures;

// The widest data field, in characters (a character column holds at most 254).
constexpr int kMaxDataFieldWidth = 254;
