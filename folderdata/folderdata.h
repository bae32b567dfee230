// The shared state of folder data and printing (definitions chosen and applied, print option, the
// data-field editor's field) and the pieces every part of it uses: the data fields of the file in their
// one fixed order, their folder and definition columns, and the definitions rows by kind and name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "platform/xbase/kit.h"

// ---- State ------------------------------------------------------------------------------------------
// gDefinitionType, the kind of definitions in hand, is the core's (core/base/globals.h).
extern std::int32_t gDefinitionRec;    // definitions row chosen, created or renamed
extern int gViewCreateMode;            // frmViewCreate: 1 add, 2 modify
extern std::string gViewButtonFilter;  // search collected by View buttons with "Delay Execute"
extern int gPrintOption;               // frmPrintOpt: 1 Report, 2 Screen, 3 Image
extern int gDataFieldEditIndex;        // screen-list entry being edited, 0 none
extern std::int32_t gDataFieldEditRec; // its objects-table row

// ---- Data fields ------------------------------------------------------------------------------------
// One data field of the file (kind 10, not marked deleted), as the definitions see it.
struct DataFieldEntry {
    std::int32_t recno = 0;  // objects-table row
    std::int32_t objNum = 0;
    std::string name;        // dbObjName, trimmed
    std::string picture;     // dbCommon1C, trimmed
};
// Every data field in the fixed order (objects tag ObjOrder from the kind's key); the objects table
// keeps its tag ScrnOrder and its row.
std::vector<DataFieldEntry> EnumerateDataFields();
// Column "F<n>" of the folders and of the definitions table; 0 when missing (no error is reported).
Field4 FolderColumn(std::int32_t objNum);
Field4 DefinitionColumn(std::int32_t objNum);

// ---- Definitions rows -------------------------------------------------------------------------------
// The first row of the kind whose trimmed name equals name (letter case ignored); 0 when none.
std::int32_t FindDefinition(const std::string& kind, const std::string& name);
// The record numbers and names of the rows of one kind, in table order.
struct DefinitionListEntry {
    std::int32_t recno;
    std::string name;
};
std::vector<DefinitionListEntry> ListDefinitions(const std::string& kind);

// The message shown when a folder column cannot take a number (it is too wide for it).
constexpr const char* kNumberTooWide = "ERROR:  Number Too Large for Data Field";
// Stores a text into a folder column by the column's type: "C" as it is, "N" read as a number (picture:
// the field's, for percent pictures), a date read as a date (sixDigits: "010295" too; blank: a blank
// date). False, the column unchanged and the message shown, when the number does not fit the column or
// the text is no date.
bool StoreTextInColumn(Field4 column, const std::string& text, const std::string& picture = "", bool sixDigits = false);
