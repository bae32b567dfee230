// The kind table with the new-object defaults of each kind, the dialog opening and ResetObjectRecord.
#include "editor/objectkinds.h"

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "core/dialoghelpers.h"
#include "editor/editor_globals.h"
#include "platform/gdi/surface.h"

namespace {

// Answers questions about an object's kind from one constant table searched by code. Each row
// carries a function that writes into the shared current record gSTU.object, so that record must
// already be the new object when the function runs. ResetObjectRecord lays down the common values
// first, the caller then sets objType, and ApplyNewObjectDefaults overlays the values of that
// kind. ShowObjectDialog looks up the opener by the form name in the row.
ObjectRecord& current() { return gSTU.object; }

// Positions count from 1 and both ends are included: clearTexts(2, 4) empties commonC[1] to
// commonC[3] and leaves commonC[0] alone.
void clearTexts(int from, int to) {
    for (int i = from; i <= to; ++i) current().commonC[i - 1].clear();
}

// Replaces the shadow of 1 and the grey background set by ResetObjectRecord with 0 and black.
void textDefaults() {
    current().commonC[0].clear();
    current().shadowDe = 0;
    current().objBGC = static_cast<std::int32_t>(gdi::rgb(0, 0, 0));
}
void boxDefaults() { current().commonN[0] = gFrameWidth; }
void dataFieldDefaults() {
    SetOptionDigit(1, 2);
    current().commonN[0] = static_cast<std::int32_t>(gdi::rgb(255, 255, 0));
    current().commonN[1] = 10;
    current().commonC[0].clear();
    // Overrides the button bevel width that ResetObjectRecord gave the record.
    current().bevelWid = gDataFieldBevelWidth;
}
void imageFieldDefaults() {
    SetOptionDigit(1, 1);
    current().objBGC = static_cast<std::int32_t>(gdi::rgb(255, 255, 0));
    current().objFGC = static_cast<std::int32_t>(gdi::rgb(128, 128, 128));
    current().commonN[0] = 0;
}
void mpegWindowDefaults() {
    SetOptionDigit(1, 1);
    // The far corner is derived from the near one, so x1 and y1 must be set first. From the reset
    // corner (50, 50) the window ends at (369, 289), which is 320 by 240 pixels with both edges
    // counted.
    current().x2 = current().x1 + 319;
    current().y2 = current().y1 + 239;
}
void gotoDefaults() {
    clearTexts(1, 3);
    current().commonN[0] = 1;
    current().commonN[1] = 0;
    current().commonN[2] = 0;
}
void optionOne() { SetOptionDigit(1, 1); }
void viewDefaults() {
    SetOptionDigit(1, 1);
    clearTexts(1, 3);
}
void answerDefaults() {
    SetOptionDigit(1, 1);
    clearTexts(1, 2);
}
void videoDefaults() { clearTexts(1, 4); }
void compareDefaults() {
    clearTexts(2, 4);
    current().commonN[0] = 0;
}
void serialDefaults() { clearTexts(1, 2); }
void keyboardDefaults() {
    current().commonC[0].clear();
    current().commonN[0] = 0;
}
void menuDefaults() { current().commonN[0] = 0; }
void placeImageDefaults() {
    current().commonN[0] = 0;
    current().commonN[1] = 1;
    SetOptionDigit(1, 1);
}
// Takes over the image button's values and adds the third number, so a change to
// placeImageDefaults also reaches text buttons.
void placeTextDefaults() {
    placeImageDefaults();
    current().commonN[2] = 0;
}
void animationButtonDefaults() {
    current().commonN[0] = 1;
    current().commonN[1] = 1;
}
void taskSwitchDefaults() { current().commonC[0].clear(); }
// Gives rows without further defaults something to call, because ApplyNewObjectDefaults calls the
// pointer without testing it for null.
void none() {}

constexpr const char* O = "mnuObjectsItem";
constexpr const char* H = "mnuHyperbuttonsItem";
constexpr const char* E = "mnuHyperExtensionItem";

// Codes must stay unique, since the search stops at the first match. View and Print Button share
// both frmView and viewDefaults; ShowObjectDialog tells the dialog which of them it edits.
const std::vector<ObjectKind> kKinds = {
    // code, name, menu, item, dialog, button, extension, new-object defaults
    {40, "Text", O, 0, "frmText", false, false, textDefaults},
    {25, "Box", O, 1, "frmBox", false, false, boxDefaults},
    {35, "Circle", O, 2, "frmCircle", false, false, none},
    {10, "Data Field", O, 4, "frmDataField", false, false, dataFieldDefaults},
    {5, "Image Field", O, 5, "frmImageField", false, false, imageFieldDefaults},
    {1, "Video Window", O, 7, "frmVideoWindow", false, false, none},
    {2, "MPEG Video Window", O, 8, "frmMPEGWindow", false, false, mpegWindowDefaults},
    {83, "Animation Window", O, 9, "frmAnimationWindow", false, false, none},
    {80, "Document Window", O, 10, "frmDocumentWindow", false, false, none},
    {15, "Goto Button", H, 0, "frmGotoButton", true, false, gotoDefaults},
    {51, "Sound Button", H, 2, "frmSoundButton", true, false, none},
    {60, "Video Button", H, 3, "frmVideo", true, false, videoDefaults},
    {75, "Document Button", H, 4, "frmDocumentButton", true, false, none},
    {55, "Animation Button", H, 5, "frmAnimationButton", true, false, animationButtonDefaults},
    {85, "View Button", H, 7, "frmView", true, false, viewDefaults},
    {90, "Print Button", H, 8, "frmView", true, false, viewDefaults},
    {20, "Answer Button", H, 9, "frmAnswer", true, false, answerDefaults},
    {48, "Run Button", H, 11, "frmRun", true, false, optionOne},
    {45, "Quit Button", H, 12, "frmQuit", true, false, none},
    {70, "Display Mode Button", H, 13, "frmDisplayMode", true, false, none},
    {120, "Capture Button", E, 0, "frmCapture", true, true, optionOne},
    {100, "Data Button", E, 1, "frmDataButton", true, true, none},
    {150, "Compare Button", E, 2, "frmCompare", true, true, compareDefaults},
    {115, "Keypad Button", E, 4, "frmKeypad", true, true, optionOne},
    {155, "Serial Button", E, 5, "frmSerial", true, true, serialDefaults},
    {185, "Menu Button", E, 6, "frmMenuButton", true, true, menuDefaults},
    {190, "Keyboard Button", E, 7, "frmKeyboard", true, true, keyboardDefaults},
    {170, "Write Button", E, 8, "frmWrite", true, true, optionOne},
    {3, "Place Window", E, 10, "frmPlaceWindow", false, true, none},
    {53, "Place Image Button", E, 11, "frmPlaceImage", true, true, placeImageDefaults},
    {54, "Place Text Button", E, 12, "frmPlaceText", true, true, placeTextDefaults},
    {200, "Task Switch Button", E, 13, "frmTaskSwitch", true, true, taskSwitchDefaults},
};

// Must equal the code in the Print Button row, or ShowObjectDialog no longer sets the definition
// type for it.
constexpr int kPrintButton = 90;

}  // namespace

const std::vector<ObjectKind>& ObjectKinds() { return kKinds; }

// The pointer leads into the constant table, so callers may keep it and must not free it.
const ObjectKind* FindObjectKind(int code) {
    for (const ObjectKind& k : kKinds)
        if (k.code == code) return &k;
    return nullptr;
}

std::string ObjectKindName(int kind) {
    const ObjectKind* k = FindObjectKind(kind);
    return k ? k->name : "Unknown Object";
}

void ShowObjectDialog(int kind) {
    const ObjectKind* k = FindObjectKind(kind);
    if (!k) return;
    const ObjectDialogOpener open = FindObjectDialog(k->dialog);
    // gDialogAccepted is not touched here, so a caller has to clear it before the call, as
    // PlaceObject does.
    if (!open) return;  // the dialog's Cancel
    // Set just around the opening. Without the clearing afterwards, a View Button opened next
    // through the same form would still find "PRN".
    if (kind == kPrintButton) gDefinitionType = "PRN";
    open();
    if (kind == kPrintButton) gDefinitionType.clear();
}

void ResetObjectRecord() {
    // The record is built aside and assigned whole, so nothing of the previous object carries over
    // into the new one.
    ObjectRecord o;
    o.x1 = 50;
    o.y1 = 50;
    o.x2 = 200;
    o.y2 = 200;
    o.objAttr = 2;
    o.objFGC = static_cast<std::int32_t>(gdi::rgb(255, 255, 0));
    o.objBGC = static_cast<std::int32_t>(gdi::rgb(192, 192, 192));
    // PlaceObject changes this owner to 0 for image and data fields once their dialog is accepted.
    o.ownFID = gFolderId;
    o.ownScrn = gScreenNo;
    o.level = 3;
    o.clickOK = 1;
    o.showName = 1;
    o.fntName = gFontName;
    o.fntSize = gFontSize;
    o.fntStyle = gFontStyle;
    o.bevelWid = gButtonBevelWidth;
    o.bevelSha = gButtonBevelShade;
    o.shadowDe = 1;
    o.drawSpee = 1;
    o.eraseSpe = 1;
    gSTU.object = o;
}

void ApplyNewObjectDefaults() {
    // A type without a row, as right after the reset, gets no further defaults, yet the flag is
    // cleared all the same. Clearing it keeps a later load of the dialog from writing defaults
    // over values already edited.
    if (const ObjectKind* k = FindObjectKind(gSTU.object.objType)) k->newDefaults();
    gNewObject = false;
}
