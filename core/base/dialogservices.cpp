// The transition-effect list filler and the font dialog and font-name check of the property dialogs;
// the font dialog runs through the forms run time's common dialog, so tests answer it like any prompt.
#include "core/base/dialogservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <cmath>

#include "common/fileutil.h"
#include "platform/forms/commondialog.h"
#include "platform/forms/msgbox.h"

// Serves the property dialogs in two separate ways. The effect names go from this one table into
// either kind of list, where an item's position stands for its effect, so reordering the table
// changes what a chosen row means. The font functions look up a dialog's controls by object name,
// carry their values into the common font dialog and write the answer back unless it was
// cancelled. The name check compares the typed font with the same list that ScreenFontNames
// returns.
const std::array<const char*, 26> kTransitionNames = {
    "None",
    "Top to Bottom",
    "Top to Bottom Thick Shutter",
    "Top to Bottom Thin Shutter",
    "Bottom to Top",
    "Bottom to Top Thick Shutter",
    "Bottom to Top Thin Shutter",
    "Left to Right",
    "Left to Right Thick Shutter",
    "Left to Right Thin Shutter",
    "Right to Left",
    "Right to Left Thick Shutter",
    "Right to Left Thin Shutter",
    "Horizontal Curtain",
    "Vertical Curtain",
    "Horizontal Thick Bar Fade",
    "Horizontal Thin Bar Fade",
    "Vertical Thick Bar Fade",
    "Vertical Thin Bar Fade",
    "Horizontal Thick Bar Fade  2",
    "Horizontal Thin Bar Fade   2",
    "Vertical Thick Bar Fade    2",
    "Vertical Thin Bar Fade     2",
    "Block Fade:  Small Blocks",
    "Block Fade:  Medium Blocks",
    "Block Fade:  Large Blocks",
};

namespace {

// Windows face names that the drawing layer maps onto installed families.
const char* const kWindowsFaces[] = {"System", "Arial", "Helvetica", "Helv", "MS Sans Serif", "Tahoma",
                                     "Verdana", "Univers", "Arial Narrow", "Times New Roman", "Times",
                                     "Tms Rmn", "MS Serif", "Roman", "Courier New", "Courier", "Fixedsys",
                                     "Terminal", "Lucida Console"};

// Searches the nested children too, and gives nullptr when no child has both this name and this
// type; that is why the callers test every pointer and work with dialogs that lack some of the
// controls.
template <class T>
T* control(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(name);
}

// Whole sizes lose their decimals, so 12.0 becomes "12" and can match a list item. Others are
// written with six decimals and lose the trailing zeros: 8.25 goes from "8.250000" to "8.25".
std::string sizeText(double size) {
    if (std::floor(size) == size) return std::to_string(static_cast<long>(size));
    std::string s = std::to_string(size);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

// An exact match selects the listed item. Other text is taken only by an editable box; a fixed
// list keeps its present selection.
void setComboText(QComboBox& combo, const std::string& text) {
    int i = combo.findText(QString::fromStdString(text));
    if (i >= 0) combo.setCurrentIndex(i);
    else if (combo.isEditable()) combo.setEditText(QString::fromStdString(text));
}

}  // namespace

// Appends without clearing, so the list must be empty beforehand for item i to be effect i.
void FillTransitionList(QComboBox& list) {
    for (const char* name : kTransitionNames) list.addItem(QString::fromLatin1(name));
}

void FillTransitionList(QListWidget& list) {
    for (const char* name : kTransitionNames) list.addItem(QString::fromLatin1(name));
}

void ChooseFontDialog(QWidget& dialog) {
    auto* name = control<QLineEdit>(dialog, "txtFontName");
    auto* size = control<QComboBox>(dialog, "cboFontSize");
    auto* bold = control<QCheckBox>(dialog, "chkBold");
    auto* italic = control<QCheckBox>(dialog, "chkItalic");
    forms::CommonDialog font;
    font.flags = forms::CF_SCREENFONTS;
    if (name) font.fontName = TrimBlanks(name->text().toStdString());
    // Text that is not a number gives size 0.
    if (size) font.fontSize = size->currentText().toDouble();
    if (bold) font.fontBold = bold->isChecked();
    if (italic) font.fontItalic = italic->isChecked();
    if (font.ShowFont() == forms::kDialogCancel) return;
    if (name) name->setText(QString::fromStdString(font.fontName));
    if (size) setComboText(*size, sizeText(font.fontSize));
    if (bold) bold->setChecked(font.fontBold);
    if (italic) italic->setChecked(font.fontItalic);
}

// A family that is both installed and in kWindowsFaces appears twice, which does not matter to the
// name check. QFontDatabase needs the GUI application object to exist.
std::vector<std::string> ScreenFontNames() {
    std::vector<std::string> names(std::begin(kWindowsFaces), std::end(kWindowsFaces));
    for (const QString& family : QFontDatabase::families()) names.push_back(family.toStdString());
    return names;
}

// Both sides are trimmed and put in capitals, so "  arial " matches "Arial". A missing text box
// counts as an empty name, and an empty name is refused even if some font name were blank.
bool ValidateFontName(QWidget& dialog) {
    auto* box = control<QLineEdit>(dialog, "txtFontName");
    const std::string name = UpperCase(TrimBlanks(box ? box->text().toStdString() : std::string()));
    for (const std::string& font : ScreenFontNames())
        if (!name.empty() && UpperCase(TrimBlanks(font)) == name) return true;
    forms::MsgBox("Invalid Font Name", forms::MB_OK | forms::MB_ICONEXCLAMATION);
    return false;
}
