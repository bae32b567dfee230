// Services for the property dialogs: the list of transition effects, and the font dialog and font-name
// check over a dialog's font controls (txtFontName, cboFontSize, chkBold, chkItalic, found by name).
#pragma once

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QWidget;

// The 26 transition effects in effect order (index 0 "None").
extern const std::array<const char*, 26> kTransitionNames;

// Adds the 26 names in effect order, so that item i is effect i.
void FillTransitionList(QComboBox& list);
void FillTransitionList(QListWidget& list);

// Runs the font dialog (screen fonts) preset from the dialog's font controls and copies the answer back.
// Cancel leaves the controls as they were.
void ChooseFontDialog(QWidget& dialog);
// True when the trimmed txtFontName is one of the screen's font names (ignoring case); otherwise shows
// "Invalid Font Name" and returns false.
bool ValidateFontName(QWidget& dialog);
// The font names the screen offers: the installed families and the Windows face names drawn with them.
std::vector<std::string> ScreenFontNames();
