// The button dialogs other than Goto: one form row each (caption, kind, font-name length, defaults,
// Options focus, control rows, file chooser), the nine file choosers in one table, the fixed lists
// the forms offer, and the table through which every form is registered under its name.
#pragma once

#include <array>
#include <string>

#include "editor/dialogs/buttondialog.h"

class QComboBox;

// The file choosers of the button dialogs, one row each.
enum FileChooserIndex {
    kSoundChooser, kVideoChooser, kDocumentChooser, kAnimationChooser, kRunChooser, kPlaceImageChooser,
    kPlaceTextChooser, kCompareChooser, kWriteChooser, kFileChooserCount
};
extern const FileChooserRow kFileChoosers[kFileChooserCount];
// The one-row span of a chooser, for a form row (a constant, so the form rows are too).
constexpr std::span<const FileChooserRow> ChooserOf(FileChooserIndex index) { return {&kFileChoosers[index], 1}; }

// The fixed lists; an entry's index is what the record stores.
extern const std::array<const char*, 9> kMenuOptions;
extern const std::array<const char*, 9> kDisplayModes;
extern const std::array<const char*, 7> kKeyboardActions;
extern const std::array<const char*, 6> kCompareOperators;
extern const std::array<const char*, 2> kDigitalCommands;  // "None", "Play"
extern const std::array<const char*, 3> kSearchWords;      // "{Execute}", "{Menu}", "{User-Definable}"

// The lists filled at load.
void FillMenuOptions(QComboBox& list);
void FillDisplayModes(QComboBox& list);
void FillKeyboardActions(QComboBox& list);
void FillCompareOperators(QComboBox& list);
void FillDigitalCommands(QComboBox& list);
void FillAnalogCommands(QComboBox& list);
void FillEffects(QComboBox& list);
void FillSearchNames(QComboBox& list);  // the searches, then the three words
void FillSortNames(QComboBox& list);
void FillTableNames(QComboBox& list);   // reports while gDefinitionType is "PRN", else table views
void FillScreenImageFields(QComboBox& list);
void FillScreenDataFields(QComboBox& list);
void FillFileDataFields(QComboBox& list);  // every data field of the open objects table
void FillScreenButtons(QComboBox& list);   // what the link-button list offers

// The rows of the forms, by dialog.
extern const ButtonFormRow kMenuButtonForm, kSoundButtonForm, kVideoForm, kDocumentButtonForm,
    kAnimationButtonForm, kRunForm, kQuitForm, kDisplayModeForm, kKeyboardForm, kSerialForm, kTaskSwitchForm,
    kPlaceImageForm, kPlaceTextForm, kPlaceWindowForm;
extern const ButtonFormRow kViewForm, kAnswerForm, kCaptureForm, kDataButtonForm, kCompareForm, kKeypadForm,
    kWriteForm;

// The forms that add behaviour to their rows, opened modally on the current object.
void OpenSoundButtonForm(const ButtonFormRow& row);
void OpenAnimationButtonForm(const ButtonFormRow& row);
void OpenPlaceWindowForm(const ButtonFormRow& row);
void OpenViewForm(const ButtonFormRow& row);
void OpenAnswerFileForm(const ButtonFormRow& row);  // Answer and Keypad
void OpenDataButtonForm(const ButtonFormRow& row);

// Every button form of this table with its opener (the Goto dialog is registered on its own).
struct ButtonFormEntry {
    const ButtonFormRow* row;
    void (*open)(const ButtonFormRow&);
};
extern const std::array<ButtonFormEntry, 21> kButtonForms;
