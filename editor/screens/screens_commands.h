// The Screen menu's icon and background commands and the chooser's other callers: Update Icons (also a
// step of Save and Save As), the regeneration of icons on an off-screen bitmap of the screen's size,
// one icon, Overview, Background, the multiple-screen pick of the copy command and the Goto dialog's pick.
#pragma once

#include <string>

// Screen > Update Icons and the save step: asks which icons (frmUpdateIcons), lets the author pick them
// for the manual choice, and regenerates them. Nothing with UseIcons 0.
void UpdateScreenIcons();
// Makes the icons that mode chooses (1 marked, 2 picked, 3 all) with the progress window up.
void RegenerateScreenIcons(int mode);
// Draws the screen of gSCR.record's folder and screen into gDrawDC and writes its icon into file; the
// folders table stands on that folder (it becomes gFolderRec, so its data and images are drawn).
void MakeScreenIcon(const std::string& file);

// Screen > Overview: the chosen screen becomes current.
void ShowOverview();
// Screen > Background: the chosen colour or image becomes the current screen's background.
void ChooseBackground();
// The chooser in Multiple mode: true when OK closed it (the picked rows have dbFlag set).
bool PickMultipleScreens();
// The chooser in Goto mode: true with the folder name (full width) and screen picked.
bool ChooseGotoScreen(std::string& folderName, int& screen);

// Which dialogs UpdateScreenIcons shows: the program's own unless a test put its own in place.
using UpdateIconsAsker = int (*)();
UpdateIconsAsker SetUpdateIconsAsker(UpdateIconsAsker asker);
