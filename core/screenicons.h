// The bookkeeping of screen icons in the screens table: the icon file of a (folder, screen) row, free
// icon numbers, spreading the marks of Global changes to every folder, completing the rows of screens with
// Local objects, and the walk over the rows that decides which icons to make and records their numbers.
// Drawing an icon and the windows around it belong to the editor (editor/screens/).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// <IconPath>\I<7 digits>.ICN.
std::string IconFileName(std::int32_t iconId);
// The icon file of the row (folder, screen); "" when there is no row or it has no icon.
std::string ScreenIconFile(long folder, int screen);
// The next number after gLastIconFile whose icon file does not exist; gLastIconFile becomes it.
std::int32_t NextFreeIconNumber();

// Every folder-0 row (the marks of changes to Global objects) becomes a regeneration mark on that
// screen's row of every folder (created when missing); the folder-0 rows are deleted and the table packed.
void SelectScreensForIcons();
// Every (folder, screen 1..gScreenCount) pair with Local objects and no screens row gets a row marked
// for regeneration.
void CompleteScreenRecords();

// What the walk asks of its caller: the progress of row i of n (the row is in gSCR.record), and the
// drawing of the icon of that row's folder and screen into a file. The folders table stands on the row's
// folder while makeIcon runs.
struct IconRowSteps {
    std::function<void(long row, long rows)> progress;
    std::function<void(const std::string& file)> makeIcon;
};
// The walk of RegenerateScreenIcons: for mode 1 the rows marked for regeneration, 2 the rows picked in
// the chooser, 3 every row. A row whose folder no longer exists or whose screen lies above gScreenCount
// is left alone. A row without an icon number gets the next free one; a row marked, or given a number,
// is stored with its mark cleared. The folders table's row and tag are restored. Returns the icons made.
int RegenerateIconRows(int mode, const IconRowSteps& steps);
