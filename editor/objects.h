// The life of an object: placing a new one or editing the current one through its dialog, object
// numbers, finding an object by name, duplicating and deleting, and a new button's size from its
// caption. Every objects-table call is checked: a failure is reported and the action abandoned.
#pragma once

#include <cstdint>
#include <string>

// Highest object number handed out in the open file; 0 = not counted yet (reset whenever the objects
// table is opened).
extern std::int32_t gLastObjectNumber;

constexpr int kNewObject = 1, kEditObject = 2;

// Mode 1 creates an object of the kind through its dialog; mode 2 edits the current object (loaded).
void PlaceObject(int kind, int mode);

// The next object number of the open file: the highest number of any row (rows pending deletion too),
// counted at the first call after the table was opened, plus one; numbers are never reused.
std::int32_t NextObjectNumber();
void ResetNextObjectNumber();

// filter < 0: every button kind; filter > 0: that kind only; 0: every kind.
bool MatchesKindFilter(int kind, int filter);
// Makes the object of that name (trimmed, any case) that passes the kind filter current: first among
// the screen's objects in drawing order (it becomes the current entry), then, when searchTable is set,
// among all rows of the global objects and then of the current folder (rows pending deletion left out).
// True when found; otherwise the row that was current is loaded again.
bool FindObject(const std::string& name, int kindFilter, bool searchTable);

// Appends a copy of the current object 10 pixels right of and below it on this screen (a second live
// video window is refused).
void DuplicateObject();
// Asks, then marks the current object deleted (removed at the next Save) and takes it off the screen.
void DeleteObject(int kind);

// ---- checked objects-table calls (also used by the canvas editing) ---------------------------------
// Each reports a failure ("Objects Table Error ...", exclamation icon) and returns false.
bool AppendObjectRow();
bool GoToObjectRow(long recno);
bool StoreCurrentObject();
