// Helpers shared by the object and button property dialogs: copying the current object's texture,
// font, level, position, name and option digits to and from the dialog's controls (found by their
// names), the entry-field helpers and the acceleration of spin buttons.
#pragma once

#include <string>

class QComboBox;
class QLineEdit;
class QWidget;

namespace forms {
class SpinButton;
}

// Copying the current object (gSTU.object) into a dialog.
void ShowTextureOption(QWidget& dialog);   // optSolid / optClear / optInvisible
void ShowFontControls(QWidget& dialog);    // txtFontName, cboFontSize (8..99), chkBold, chkItalic
void ShowLevelOption(QWidget& dialog);     // optLevel(1..9)
void ShowPositionOption(QWidget& dialog);  // optGlobal / optLocal
void ShowObjectName(QWidget& dialog);      // txtObjName
// The digit at position (from 1) of the current object's option characters; 0 when it is no digit.
int OptionDigit(int position);
// Selects the first item whose trimmed text equals text; item 0 when none does.
void SelectComboText(QComboBox& combo, const std::string& text);

// Copying a dialog back into the current object.
void ReadTextureOption(QWidget& dialog);
void ReadFontControls(QWidget& dialog);
void ReadLevelOption(QWidget& dialog);
void ReadPositionOption(QWidget& dialog);
void ReadObjectName(QWidget& dialog);
// Puts the first character of digit's decimal text at position (from 1) of the option characters.
void SetOptionDigit(int position, int digit);

// Entry fields: on focus, the text is trimmed and selected whole.
void SelectAllText(QLineEdit& textBox);
// In a key-press handler: a key (other than backspace) typed into a full box with nothing selected is
// swallowed (keyAscii becomes 0) with a beep.
void LimitTextLength(QLineEdit& textBox, int maxLength, int& keyAscii);

// Spin buttons: called first in each spin event with the time of that button's previous event. Within
// 350 ms the repeat delay drops by 10 ms (while it is 10 or more); otherwise it goes back to 120 ms.
void AccelerateRepeat(forms::SpinButton& spin, long long lastTime);
void AccelerateRepeat(forms::SpinButton& spin, long long lastTime, long long now);
