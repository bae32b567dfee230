// The dialogs of the Menu, Run, Quit, Display Mode, Keyboard, Serial Port, Task Switch, Place Image and
// Place Text buttons (rows only), and of the Place Window object, whose upper part holds its name,
// position and level and which has no Options panel.
#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "editor/dialogs/buttonforms.h"

namespace {

// Describes the dialogs as data. A ControlRow ties one control to a field of the object record,
// and a ButtonFormRow joins a form name and an object kind to its control rows, its defaults
// function and its choosers. The same record field means different things in different kinds:
// Common1N is a menu option in one table and a draw effect in another. Only the Place Window needs
// code of its own, a ButtonDialog subclass that overrides three hooks and is opened through
// OpenPlaceWindowForm.
constexpr int kMenuKind = 185, kRunKind = 48, kQuitKind = 45, kDisplayModeKind = 70, kKeyboardKind = 190,
              kSerialKind = 155, kTaskSwitchKind = 200, kPlaceImageKind = 53, kPlaceTextKind = 54,
              kPlaceWindowKind = 3;

void MenuDefaults(ObjectRecord& o) { o.commonN[0] = 0; }
// SetOptionDigit takes no record, so the parameter stays unnamed. The digit set is the one
// chkClearScreen is tied to by position 1, so Clear Screen starts out checked.
void RunDefaults(ObjectRecord&) { SetOptionDigit(1, 1); }
// Resets the parameters and the action; the window name is not touched here.
void KeyboardDefaults(ObjectRecord& o) {
    o.commonC[0].clear();
    o.commonN[0] = 0;
}
// Clears the command line and the device name; the status file, kept in FileName, is not touched
// here.
void SerialDefaults(ObjectRecord& o) {
    o.commonC[0].clear();
    o.commonC[1].clear();
}
void TaskSwitchDefaults(ObjectRecord& o) { o.commonC[0].clear(); }
void PlaceImageDefaults(ObjectRecord& o) {
    o.commonN[0] = 0;
    // Indices count from 0 here while the row fields count from 1: commonN[0] goes with Common1N,
    // the draw effect, and commonN[1] with Common2N, the speed, whose lowest value is 1.
    o.commonN[1] = 1;
    // This is the digit behind chkClearWindow. As the call is given no record, o has to be the
    // object SetOptionDigit works on, or the defaults would be split over two objects.
    SetOptionDigit(1, 1);
}
void PlaceTextDefaults(ObjectRecord& o) {
    // Text and image buttons share the effect, speed and clear window settings, so a change to the
    // image defaults changes this kind too. Only the shadow is added.
    PlaceImageDefaults(o);
    o.commonN[2] = 0;
}

// Designators have to follow the order in which ControlRow declares its members, as C++ requires,
// and members left out take their defaults.
const ControlRow kMenuControls[] = {
    {.name = "cboOption", .kind = ControlKind::List, .caption = "Menu Option:", .frame = "Menu Information",
     .field = RecordField::Common1N, .fillList = FillMenuOptions, .keepUnlisted = true},
};

// The command line is kept in FileName, not in a common text field. In these tables the length
// limit goes with the field: 48 for FileName, 20 for WinName and 50 for Common1C, so a row moved
// to another field needs its maxLength looked at as well.
const ControlRow kRunControls[] = {
    {.name = "txtCommand", .kind = ControlKind::Text, .caption = "Command Line:", .frame = "Run Information",
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "chkClearScreen", .kind = ControlKind::Check, .caption = " Clear Screen", .frame = "Run Information",
     .field = RecordField::OptionDigit, .position = 1, .checkedWhenNonZero = true},
};

const ControlRow kDisplayModeControls[] = {
    {.name = "cboDisplayMode", .kind = ControlKind::List, .caption = "Display Mode:",
     .frame = "Display Mode Information", .field = RecordField::Common1N, .fillList = FillDisplayModes,
     .keepUnlisted = true},
};

// Rows that belong in one frame repeat its text letter for letter, so a new frame title has to be
// changed in each of them.
const ControlRow kKeyboardControls[] = {
    {.name = "txtWindowName", .kind = ControlKind::Text, .caption = "Window Name:", .frame = "Keyboard Information",
     .maxLength = 20, .field = RecordField::WinName},
    {.name = "cboAction", .kind = ControlKind::List, .caption = "Action:", .frame = "Keyboard Information",
     .field = RecordField::Common1N, .fillList = FillKeyboardActions, .keepUnlisted = true},
    {.name = "txtParameters", .kind = ControlKind::Text, .caption = "Parameters:", .frame = "Keyboard Information",
     .maxLength = 50, .field = RecordField::Common1C},
};

// Three texts go to three different fields; SerialDefaults clears the first two by index, so the
// fields and that function have to change together.
const ControlRow kSerialControls[] = {
    {.name = "txtCommand", .kind = ControlKind::Text, .caption = "Command Line:", .frame = "Serial Port Information",
     .maxLength = 50, .field = RecordField::Common1C},
    {.name = "txtDevice", .kind = ControlKind::Text, .caption = "Device Name:", .frame = "Serial Port Information",
     .maxLength = 20, .field = RecordField::Common2C},
    {.name = "txtStatusFile", .kind = ControlKind::Text, .caption = "Serial Status File:",
     .frame = "Serial Port Information", .maxLength = 48, .field = RecordField::FileName},
};

const ControlRow kTaskSwitchControls[] = {
    {.name = "txtSWTask", .kind = ControlKind::Text, .caption = "Task:", .frame = "Task Information", .maxLength = 50,
     .field = RecordField::Common1C},
};

// The transition frame of both place buttons: effect and speed.
constexpr ControlRow kDrawEffectRow{.name = "cboFadeEffect", .kind = ControlKind::List, .caption = "Draw Effect:",
                                    .frame = "Transition", .field = RecordField::Common1N, .fillList = FillEffects,
                                    .keepUnlisted = true};
// The range 1 to 9 given here is for the spin button, while typed text is checked through
// kSpeedCheck, so a new range has to be set in both places. Being constexpr, the row can be copied
// into both place tables at compile time, and an edit here reaches both.
constexpr ControlRow kDrawSpeedRow{.name = "txtSpeed", .kind = ControlKind::Number, .caption = "Speed:",
                                   .frame = "Transition", .maxLength = 2, .keys = KeyRule::Digits,
                                   .field = RecordField::Common2N, .check = &kSpeedCheck, .spin = "spnSpeed",
                                   .low = 1, .high = 9};

// Clear Window uses option digit 1, which PlaceImageDefaults sets to 1. Unlike the check box in
// kRunControls, it leaves checkedWhenNonZero at its default.
const ControlRow kPlaceImageControls[] = {
    kDrawEffectRow,
    kDrawSpeedRow,
    {.name = "txtWindowName", .kind = ControlKind::Text, .caption = "Window Name:", .frame = "Image Information",
     .maxLength = 20, .field = RecordField::WinName},
    {.name = "txtImageName", .kind = ControlKind::Text, .caption = "Image Name:", .frame = "Image Information",
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "chkClearWindow", .kind = ControlKind::Check, .caption = "Clear Window", .frame = "Image Information",
     .field = RecordField::OptionDigit, .position = 1},
};

// Follows the image table up to the file name and adds the shadow, where 0 is a valid value and
// also the one PlaceTextDefaults sets.
const ControlRow kPlaceTextControls[] = {
    kDrawEffectRow,
    kDrawSpeedRow,
    {.name = "txtWindowName", .kind = ControlKind::Text, .caption = "Window Name:", .frame = "Text Information",
     .maxLength = 20, .field = RecordField::WinName},
    {.name = "txtFilename", .kind = ControlKind::Text, .caption = "Text File Name:", .frame = "Text Information",
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "chkClearWindow", .kind = ControlKind::Check, .caption = "Clear Window", .frame = "Text Information",
     .field = RecordField::OptionDigit, .position = 1},
    {.name = "txtShadow", .kind = ControlKind::Number, .caption = "Shadow:", .frame = "Text Information",
     .maxLength = 2, .keys = KeyRule::Digits, .field = RecordField::Common3N, .check = &kShadowCheck,
     .spin = "spnShadow", .low = 0, .high = 25},
};

// The Place Window: its position and level beside the name, no Options panel.
class frmPlaceWindow : public ButtonDialog {
public:
    using ButtonDialog::ButtonDialog;

protected:
    void addKindControls(QBoxLayout& into) override {
        auto* panels = new QHBoxLayout;
        panels->addWidget(positionPanel());
        panels->addWidget(levelPanel());
        // The row of panels is created without a parent; addLayout makes it a child of into, which
        // then owns it.
        into.addLayout(panels);
    }
    // Loading and saving mirror each other: position and level are shown here and read back in
    // saveKind, so a panel added to one needs its counterpart in the other.
    void loadKind() override {
        ShowPositionOption(*this);
        showLevel();
    }
    void saveKind() override {
        ReadPositionOption(*this);
        ReadLevelOption(*this);
    }
};

}  // namespace

// constinit makes the compiler refuse a row that needs code at startup, so these rows are ready
// before any static initialiser in another file reads them. optionsFocus names a control by text,
// so the compiler does not notice when that control is renamed.
constinit const ButtonFormRow kMenuButtonForm{.form = "frmMenuButton", .caption = "Enter Menu Button Information",
                                    .kind = kMenuKind, .fontNameLength = 20, .optionsPanel = true,
                                    .optionsFocus = "cboLinkButton", .defaults = MenuDefaults,
                                    .controls = kMenuControls};
// ChooserOf has to be usable at compile time, or constinit would reject the row.
constinit const ButtonFormRow kRunForm{.form = "frmRun", .caption = "Enter Run Button Information", .kind = kRunKind,
                             .fontNameLength = 20, .optionsPanel = true, .optionsFocus = "cboLinkButton",
                             .defaults = RunDefaults, .controls = kRunControls, .choosers = ChooserOf(kRunChooser)};
// Quit has no control rows and no defaults function.
constinit const ButtonFormRow kQuitForm{.form = "frmQuit", .caption = "Enter Quit Button Information", .kind = kQuitKind,
                              .fontNameLength = 20, .optionsPanel = true, .optionsFocus = "txtButtonImage",
                              .defaults = nullptr};
// No defaults function is given, so nothing here presets Common1N, the field the mode list is tied
// to.
constinit const ButtonFormRow kDisplayModeForm{
    .form = "frmDisplayMode", .caption = "Enter Display Mode Button Information", .kind = kDisplayModeKind,
    .fontNameLength = 20, .optionsPanel = true, .optionsFocus = "cboLinkButton", .defaults = nullptr,
    .controls = kDisplayModeControls,
    .newObjectNotice = "This Feature is only Applicable to DOS Run-Time Applications"};
// The font name limit is 30 here, against 20 in the other rows.
constinit const ButtonFormRow kKeyboardForm{.form = "frmKeyboard", .caption = "Enter Keyboard Button Information",
                                  .kind = kKeyboardKind, .fontNameLength = 30, .optionsPanel = true,
                                  .optionsFocus = "cboLinkButton", .defaults = KeyboardDefaults,
                                  .controls = kKeyboardControls};
constinit const ButtonFormRow kSerialForm{.form = "frmSerial", .caption = "Enter Serial Port Button Information",
                                .kind = kSerialKind, .fontNameLength = 20, .optionsPanel = true,
                                .optionsFocus = "cboLinkButton", .defaults = SerialDefaults,
                                .controls = kSerialControls};
constinit const ButtonFormRow kTaskSwitchForm{.form = "frmTaskSwitch", .caption = "Task Switch Button",
                                    .kind = kTaskSwitchKind, .fontNameLength = 20, .optionsPanel = true,
                                    .optionsFocus = "cboLinkButton", .defaults = TaskSwitchDefaults,
                                    .controls = kTaskSwitchControls};
constinit const ButtonFormRow kPlaceImageForm{.form = "frmPlaceImage", .caption = "Enter Place Image Button Information",
                                    .kind = kPlaceImageKind, .fontNameLength = 20, .optionsPanel = true,
                                    .optionsFocus = "cboLinkButton", .defaults = PlaceImageDefaults,
                                    .controls = kPlaceImageControls, .choosers = ChooserOf(kPlaceImageChooser)};
constinit const ButtonFormRow kPlaceTextForm{.form = "frmPlaceText", .caption = "Enter Place Text Button Information",
                                   .kind = kPlaceTextKind, .fontNameLength = 20, .optionsPanel = true,
                                   .optionsFocus = "cboLinkButton", .defaults = PlaceTextDefaults,
                                   .controls = kPlaceTextControls, .choosers = ChooserOf(kPlaceTextChooser)};
// With no Options panel there is no control to focus, so optionsFocus is null. Position and level
// are not in any table; they come from frmPlaceWindow, so this row has to be opened through
// OpenPlaceWindowForm to show them.
constinit const ButtonFormRow kPlaceWindowForm{.form = "frmPlaceWindow", .caption = "Enter Place Window Information",
                                     .kind = kPlaceWindowKind, .fontNameLength = 20, .optionsPanel = false,
                                     .optionsFocus = nullptr, .defaults = nullptr, .nameLabel = "Window Name:"};

// frmPlaceWindow is local to this file, so other files can open it only through this function.
void OpenPlaceWindowForm(const ButtonFormRow& row) { OpenForm<frmPlaceWindow>(row); }
