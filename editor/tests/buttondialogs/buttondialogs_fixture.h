// File sets, definitions and device tables of the button-dialog tests, built in the test's folder:
// the open file MAIN (buttons, image and data fields on the current screen, data fields elsewhere and
// one pending deletion, definitions of all four kinds), ANSWERS with data fields, BADSTU whose objects
// file is no table and "lower" in lower case; serial.ob with a selected device of eleven commands and
// an unselected one. Helpers write a record into an objects-table row and read the row's bytes.
#pragma once

#include <string>
#include <vector>

#include "editor/tests/dialogs/dialogs_fixture.h"

// One row of serial.ob.
struct SerialRow {
    std::string device;
    bool selected;
    std::string action;
    std::string command;
};

class ButtonDialogTest : public DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Names of MAIN's objects: "OBJ" + object number.
    // Screen 2 of folder 1 (the current place): Goto 1, Sound 2, image field 3, data field 4, image
    // field 5 of folder 2 (not listed), data field 6 pending deletion, Quit 7, a text 10; data field 8
    // is on screen 1 and data field 9 on screen 3.

    // Appends a row to the objects table and stores o into it; the row stays current.
    void StoreNewRow(const ObjectRecord& o);
    // The current objects-table row, every field at full width.
    static std::string RowBytes();
    // Writes serial.ob in the program directory and makes the next dialog read it.
    void WriteSerialTable(const std::vector<SerialRow>& rows);
    // The selected device with eleven command rows CMD1..CMD11 and an unselected device.
    void WriteStandardSerialTable();
    // Makes and saves ANSWERS, lower, BADSTU and MAIN in the test's folder; MAIN stays open.
    void MakeSavedSets();
    // Adds a definitions row.
    static void AddDefinition(const std::string& type, const std::string& name);
};
