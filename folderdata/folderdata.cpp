// Folder data's shared state, the data fields in their fixed order, column look-ups, the definitions
// rows by kind and name, and storing a typed text into a folder column.
#include "folderdata/folderdata.h"

#include <cmath>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "platform/forms/msgbox.h"
#include "present/pictures.h"

// Reads and writes the folder and definitions tables by columns whose names are built from an
// object's number, and holds the globals that the view, print and editing code share.
// EnumerateDataFields supplies those numbers, and FolderColumn and DefinitionColumn turn them into
// field handles. FindDefinition searches the list that ListDefinitions builds. EnumerateDataFields
// restores the objects table's row, whereas listing definitions leaves the definitions table at
// its end, so callers must go to the row they want afterwards.
std::int32_t gDefinitionRec = 0;
int gViewCreateMode = 0;
std::string gViewButtonFilter;
int gPrintOption = 0;
int gDataFieldEditIndex = 0;
std::int32_t gDataFieldEditRec = 0;

std::vector<DataFieldEntry> EnumerateDataFields() {
    std::vector<DataFieldEntry> fields;
    if (!gSTU.table) return fields;
    const long row = d4recno(gSTU.table);
    d4tag_select(gSTU.table, gSTU.tagObjOrder);
    for (int found = d4seek(gSTU.table, ObjTypeKey(kDataFieldKind)); found != r4eof && !d4eof(gSTU.table);
         found = d4skip(gSTU.table, 1)) {
        // In this tag's order the rows of one kind lie together, so the first other kind ends the
        // walk. It also covers a seek that found no such key and stopped on a later row.
        if (f4int(gSTU.dbObjType) != kDataFieldKind) break;
        if (f4int(gSTU.dbModAct) == 1) continue;
        fields.push_back({static_cast<std::int32_t>(d4recno(gSTU.table)), static_cast<std::int32_t>(f4long(gSTU.dbObjNum)),
                          TrimBlanks(FieldText(gSTU.dbObjName)), TrimBlanks(FieldText(gSTU.dbCommon1C))});
    }
    d4tag_select(gSTU.table, gSTU.tagScrnOrder);
    // The row is restored only if there was a valid one before the walk.
    if (row >= 1 && row <= d4reccount(gSTU.table)) d4go(gSTU.table, row);
    return fields;
}

Field4 FolderColumn(std::int32_t objNum) {
    if (!gDBF.table) return 0;
    // A missing column is an expected answer here, so the library's field-name error is silenced
    // while this guard lives. Object number 12 looks up "F12".
    FieldNameErrorsOff quiet;
    return d4field(gDBF.table, "F" + std::to_string(objNum));
}

Field4 DefinitionColumn(std::int32_t objNum) {
    if (!gDEF.table) return 0;
    FieldNameErrorsOff quiet;
    return d4field(gDEF.table, "F" + std::to_string(objNum));
}

std::vector<DefinitionListEntry> ListDefinitions(const std::string& kind) {
    std::vector<DefinitionListEntry> rows;
    if (!gDEF.table) return rows;
    for (d4top(gDEF.table); !d4eof(gDEF.table); d4skip(gDEF.table, 1)) {
        if (d4deleted(gDEF.table)) continue;
        if (UpperCase(TrimBlanks(FieldText(gDEF.dbType))) != UpperCase(kind)) continue;
        rows.push_back({static_cast<std::int32_t>(d4recno(gDEF.table)), TrimBlanks(FieldText(gDEF.dbName))});
    }
    return rows;
}

std::int32_t FindDefinition(const std::string& kind, const std::string& name) {
    const std::string wanted = UpperCase(TrimBlanks(name));
    // With duplicate names the first row in the list wins.
    for (const DefinitionListEntry& e : ListDefinitions(kind))
        if (UpperCase(e.name) == wanted) return e.recno;
    return 0;
}

bool StoreTextInColumn(Field4 column, const std::string& text, const std::string& picture, bool sixDigits) {
    if (!column) return false;
    switch (f4type(column)) {
    case 'C': f4assign(column, text); return true;
    case 'N':
        // A value that is not finite is refused before it can reach the column.
        if (const double value = ReadTypedNumber(text, picture); !std::isfinite(value) || f4assign_double(column, value) != r4success) {
            // Clears the error left by a refused number, so that it does not hold up later
            // database calls.
            code4errorcode(gDbHandle, 0);
            forms::MsgBox(kNumberTooWide, forms::MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    default: {
        // No result means the text is not a date, while an empty result means a blank one, stored
        // as eight blanks to fill the date column.
        const std::optional<std::string> date = ReadTypedDate(text, sixDigits);
        if (!date) {
            forms::MsgBox("ERROR:  " + TrimBlanks(text) + " is not a Date", forms::MB_ICONEXCLAMATION);
            return false;
        }
        f4assign(column, date->empty() ? std::string(8, ' ') : *date);
        return true;
    }
    }
}
