// The current object: loading the objects-table row under the cursor of gSTU into its ObjectRecord
// and storing it back.
#pragma once

struct ObjectRecord;
struct ObjectsTable;

// Copies the current row of the objects table into gSTU.object (texts at their full field width).
void LoadObjectRecord();
// The same for the current row of another objects table opened with the same fields.
void ReadObjectRow(const ObjectsTable& table, ObjectRecord& record);
// Writes every member of gSTU.object into the current row, marks the screen's icon for regeneration
// when icons are in use, and sets gStuChanged. False when the table refused a value or the write (the
// row then keeps what it held for those fields).
bool StoreObjectRecord();
