// Folders, screens and navigation: the one routine through which file, folder and screen change,
// stepping through the view relation gFolderView, adding/deleting/renaming folders and screens, and the
// routines that read and write the screens-table rows.
#pragma once

#include <string>
#include <vector>

// The one way to change file, folder or screen. Targets are texts; "" = unchanged; the keywords
// "<FIRST>", "<LAST>", "<NEXT>", "<PREVIOUS>" for folder and screen.
void GoToFileFolderScreen(const std::string& file, const std::string& folder, const std::string& screen);

// Screen > Add Screen / Delete Screen.
void AddScreen();
void DeleteScreen();
// Screen > Add Folder passes (false, true); the Data button action (true, false).
void AddFolder(bool noPrompt, bool goThere);
// Screen > Delete Folder passes true; the Data button action false.
void DeleteFolder(bool confirm);
// Renames the current folder (double click on the status line's folder name).
void RenameFolder();

// Row number of the folder with exactly that name (blanks at the end ignored, case-insensitive), 0 when none.
// The folders table's position and selected tag are restored.
long FindFolderByName(const std::string& name);
// Folders in the current view, counted once and cached in gViewFolderCount.
long FolderCountInView();
// Id and full-width name of the folder at a 1-based position of the view; false when there is none.
bool FolderAtViewPosition(long position, long& id, std::string& name);

// Up to count folder names from the start-th (1: the first) appended to names, and in more whether
// others follow. file empty: the current file's folders in view order (the folders table's row is
// kept); else the permanent folders table of that file of the directory, in record order. False when
// the current file has no folders table or that file's cannot be opened.
bool AppendFolderNames(const std::string& file, long start, long count, std::vector<std::string>& names, bool& more);
// The highest screen of the objects of that file of the directory, at least 1; 0 when its objects
// table cannot be opened.
int HighestScreenOf(const std::string& file);

// Screens-table rows (tag ScrnOrder, key OwnScreenKey(folder, screen)).
void LoadScreenRecord();
void InitScreenRecord(long folder, int screen);
void StoreScreenRecord();
bool ScreenFlag(long folder, int screen);
void SetScreenFlag(long folder, int screen, bool on);
void SetScreenRegen(long folder, int screen, int mark);
void ClearScreenFlags();
