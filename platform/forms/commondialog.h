// The common dialog control: open and save file choosers, the colour, font and print dialogs.
// Its properties are set, one Show call runs it through the prompter; Cancel is its own result.
#pragma once

#include <cstdint>
#include <string>

namespace forms {

enum class DialogAction { Open = 1, Save = 2, Color = 3, Font = 4, Print = 5 };

// Results of a common dialog: accepted, or the run time's cancel error number.
constexpr int kDialogOk = 0;
constexpr int kDialogCancel = 32755;

// Flags of the file dialogs.
constexpr int OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
              OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000, OFN_CREATEPROMPT = 0x2000;
// Flags of the font dialog.
constexpr int CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_EFFECTS = 0x100;
// Flags of the colour dialog.
constexpr int CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2;
// Flags of the print dialog.
constexpr int PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4,
              PD_NOPAGENUMS = 0x8, PD_PRINTSETUP = 0x40;

// The properties of the control; a dialog reads what it needs and writes back its answers.
// File names are host paths; the filter is "Description|pattern;pattern|Description|pattern...".
struct CommonDialogRequest {
    DialogAction action = DialogAction::Open;
    std::string dialogTitle;
    int flags = 0;
    // open / save
    std::string filter;
    int filterIndex = 1;  // 1-based; written back with the filter chosen
    std::string initDir;
    std::string defaultExt;  // without the dot
    std::string fileName;    // in: proposed name (may be a pattern such as "*.TGA"); out: the full path
    std::string fileTitle;   // out: the name without its directory
    // colour
    std::uint32_t color = 0;  // 0x00BBGGRR
    // font
    std::string fontName;
    double fontSize = 0;
    bool fontBold = false, fontItalic = false, fontUnderline = false, fontStrikethru = false;
    // print
    int copies = 1, fromPage = 0, toPage = 0, minPage = 0, maxPage = 0;
    std::string printerName;  // out: the printer chosen ("" the default)
};

// The control itself, as a form carries it (the tools form's `Dialog`).
class CommonDialog : public CommonDialogRequest {
public:
    // Shows the dialog of the given kind through the prompter: kDialogOk, or kDialogCancel when the
    // user cancelled (the properties are then unchanged).
    int show(DialogAction a);
    int ShowOpen() { return show(DialogAction::Open); }
    int ShowSave() { return show(DialogAction::Save); }
    int ShowColor() { return show(DialogAction::Color); }
    int ShowFont() { return show(DialogAction::Font); }
    int ShowPrinter() { return show(DialogAction::Print); }
};

}  // namespace forms
