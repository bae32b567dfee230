// The nine file choosers of the button dialogs, the fixed lists and the list fillers the form rows
// name, and the table of the 21 button forms with their openers.
#include "editor/dialogs/buttonforms.h"

#include <QComboBox>

#include "core/base/dialogservices.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "editor/dialogs/buttonlists.h"
#include "editor/editor_globals.h"
#include "present/render.h"

namespace {

constexpr const char* kTextFilter = "Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*";
constexpr int kPathLength = 48;  // dbFileName

// Appends after whatever the list already holds, without clearing it, so a filler run twice on one
// list would double its entries.
template <std::size_t N>
void AddAll(QComboBox& list, const std::array<const char*, N>& items) {
    for (const char* item : items) list.addItem(QString::fromLatin1(item));
}

void AddAll(QComboBox& list, const std::vector<std::string>& items) {
    for (const std::string& item : items) list.addItem(QString::fromStdString(item));
}

}  // namespace

// Rows stand in the order of FileChooserIndex, because ChooserOf takes the address of
// kFileChoosers[index]: kRunChooser is 4 and must reach the fifth row, the one for txtCommand. A
// new chooser needs its enumerator and its row at the same place, before kFileChooserCount. The
// directory column holds the address of a setting, so a row stays constant and still follows a
// directory that changes while the program runs.
constinit const FileChooserRow kFileChoosers[kFileChooserCount] = {
    {"txtFilename", "pctMoreFile", "Sound Files (*.WAV)|*.WAV", &gWAVPath, "WAV", "*.WAV", "Select Sound File",
     kPathLength, true},
    {"txtFilename", "pctMoreFile",
     "Digital Video Files (*.MPG,*.MPS,*.AVI)|*.MPG;*.MPS;*.AVI|MPEG Files (*.MPG,*.MPS)|*.MPG;*.MPS|AVI Files "
     "(*.AVI)|*.AVI",
     &gMPGPath, "MPG", "*.MPG;*.MPS;*.AVI", "Select MPEG/AVI File", kPathLength, false},
    {"txtFilename", "pctMoreFile", kTextFilter, &gTXTPath, "TXT", "*.TXT", "Select Text File", kPathLength, true},
    {"txtFilename", "pctMoreFile", "Animation Files (*.FLI,*.FLC)|*.FLI;*.FLC", &gFLIPath, "FLI", "*.FLI;*.FLC",
     "Select Animation File", kPathLength, true},
    {"txtCommand", "pctMoreFile",
     "Executable Files (*.EXE)|*.EXE|Batch Files (*.BAT)|*.BAT|COM Files (*.COM)|*.COM", &gEXEPath, "", "*.EXE",
     "Select File to Run", kPathLength, false},
    {"txtImageName", "pctMoreFile", "Image Files (*.TGA)|*.TGA", &gTGAPath, "TGA", "*.TGA", "Select Image File",
     kPathLength, true},
    {"txtFilename", "pctMoreFile", kTextFilter, &gTXTPath, "TXT", "*.TXT", "Select Text File", kPathLength, true},
    {"txtCompareFile", "pctMoreFiles", kTextFilter, &gTXTPath, "TXT", "*.TXT", "Select Image File", kPathLength, true},
    {"txtFilename", "pctMoreText", kTextFilter, &gTXTPath, "TXT", "*.TXT", "Select Image File", kPathLength, true},
};

// The stored index gives an entry its meaning, so a new entry belongs at the end: one inserted
// before "Screen:  Overview", index 4, would turn records holding 4 into another command. The size
// must match the header's declaration.
const std::array<const char*, 9> kMenuOptions = {
    "File:  Print Screen",   "File:  Print Report", "File:  Print Image",  "Screen:  Update Icons", "Screen:  Overview",
    "Image:  AutoShow",      "Image:  Show Name",   "Image:  Delete",      "Image:  Options"};
// Not sorted by size: 320x200x256 sits at index 7, behind larger modes. Sorting would change what
// stored indexes mean.
const std::array<const char*, 9> kDisplayModes = {"640x400x256",   "640x480x256",   "800x600x256",
                                                  "1024x768x256",  "640x400x32767", "640x480x32767",
                                                  "800x600x32767", "320x200x256",   "640x480x16"};
const std::array<const char*, 7> kKeyboardActions = {"Initialize Window", "Put Character",      "Space",
                                                     "New Line",          "Back Space",         "Save File (create)",
                                                     "Save File (append)"};
const std::array<const char*, 6> kCompareOperators = {"=  Is Equal To",     "!= Is Not Equal To",
                                                      "<  Is Less Than",    ">  Is Greater Than",
                                                      "<= Is Less Than or Equal To", ">= Is Greater Than or Equal To"};
const std::array<const char*, 2> kDigitalCommands = {"None", "Play"};
// These follow a varying number of names in FillSearchNames, so their place in that list is not
// fixed: after four searches {Execute} is entry 4, after none it is entry 0.
const std::array<const char*, 3> kSearchWords = {"{Execute}", "{Menu}", "{User-Definable}"};

void FillMenuOptions(QComboBox& list) { AddAll(list, kMenuOptions); }
void FillDisplayModes(QComboBox& list) { AddAll(list, kDisplayModes); }
void FillKeyboardActions(QComboBox& list) { AddAll(list, kKeyboardActions); }
void FillCompareOperators(QComboBox& list) { AddAll(list, kCompareOperators); }
void FillDigitalCommands(QComboBox& list) { AddAll(list, kDigitalCommands); }
void FillAnalogCommands(QComboBox& list) { AddAll(list, AnalogCommandNames()); }
void FillEffects(QComboBox& list) { FillTransitionList(list); }

void FillSearchNames(QComboBox& list) {
    // Must come first, since FillDefinitionNames clears the list; called after AddAll it would
    // wipe out the three words.
    FillDefinitionNames("QSRCH", list);
    AddAll(list, kSearchWords);
}

void FillSortNames(QComboBox& list) { FillDefinitionNames("SORT", list); }
// gDefinitionType is read while the list is filled, so it has to be set before then; a later
// change does not alter a filled list.
void FillTableNames(QComboBox& list) { FillDefinitionNames(gDefinitionType == "PRN" ? "PRN" : "TABLE", list); }
void FillScreenImageFields(QComboBox& list) { AddAll(list, ScreenObjectNames(kImageFieldKind)); }
void FillScreenDataFields(QComboBox& list) { AddAll(list, ScreenObjectNames(kDataFieldKind)); }
void FillFileDataFields(QComboBox& list) { AddAll(list, OpenFileDataFields()); }

// Picks the same objects as ScreenObjectNames with a negative kind, but adds each name as stored,
// without trimming its blanks.
void FillScreenButtons(QComboBox& list) {
    for (const ScreenObject& entry : gScreenObjects)
        if (IsButtonKind(entry.kind)) list.addItem(QString::fromStdString(entry.name));
}

// Forms that their rows describe completely use OpenButtonForm; the seven with behaviour of their
// own would lose it if paired with that opener. Answer and Keypad share one opener, which is
// passed the row and so can tell them apart. The count 21 also stands in the header: with fewer
// entries the array would still compile and end in null pointers.
constinit const std::array<ButtonFormEntry, 21> kButtonForms = {{
    {&kMenuButtonForm, OpenButtonForm},
    {&kSoundButtonForm, OpenSoundButtonForm},
    {&kVideoForm, OpenButtonForm},
    {&kDocumentButtonForm, OpenButtonForm},
    {&kAnimationButtonForm, OpenAnimationButtonForm},
    {&kRunForm, OpenButtonForm},
    {&kQuitForm, OpenButtonForm},
    {&kDisplayModeForm, OpenButtonForm},
    {&kKeyboardForm, OpenButtonForm},
    {&kSerialForm, OpenButtonForm},
    {&kTaskSwitchForm, OpenButtonForm},
    {&kPlaceImageForm, OpenButtonForm},
    {&kPlaceTextForm, OpenButtonForm},
    {&kPlaceWindowForm, OpenPlaceWindowForm},
    {&kViewForm, OpenViewForm},
    {&kAnswerForm, OpenAnswerFileForm},
    {&kCaptureForm, OpenButtonForm},
    {&kDataButtonForm, OpenDataButtonForm},
    {&kCompareForm, OpenButtonForm},
    {&kKeypadForm, OpenAnswerFileForm},
    {&kWriteForm, OpenButtonForm},
}};
