// The framework of the button property dialogs: one row per form for what the forms do differently,
// one row per kind control where controls differ only by data (kind, label, frame, limit, key rule,
// focus-loss check, record field), one row per file chooser, the common Options panel, the font panel,
// the link-button list and the size a new button takes from its name.
#pragma once

#include <span>
#include <string>

#include "editor/dialogs/propertydialog.h"

class QBoxLayout;
class QGridLayout;
struct ObjectRecord;

// The current object's fields a control row reads and writes.
enum class RecordField {
    None, FileName, WinName, FldName,
    Common1C, Common2C, Common3C, Common4C, Common5C, Common6C,
    Common1N, Common2N, Common3N, Common4N,
    OptionDigit,  // the digit at ControlRow::position of dbOptions
};
// The text field's width in the objects table (0 for number fields).
int FieldWidth(RecordField field);

enum class ControlKind {
    Text,     // text box <-> text field, cut to the field's width
    Number,   // text box <-> number as decimal text (its numeric value back)
    Seconds,  // text box <-> milliseconds shown as seconds "0.0##", followed by "(sec)"
    Check,    // check box <-> 1 or 0
    List,     // drop-down list <-> index of the chosen entry
    ListText, // drop-down list <-> the chosen entry's text
    Combo,    // editable combo box <-> text field
    Option,   // option button <-> the digit ControlRow::value when chosen
    Command,  // command button: no field, its Click is the form's
};

struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* caption;  // label before the control, or the caption of a check box or option button
    const char* frame;    // caption of the frame holding the control; nullptr: the upper part itself
    int maxLength = 0;    // characters typed (0: no limit)
    KeyRule keys = KeyRule::Any;
    RecordField field = RecordField::None;
    int position = 1;     // option position of an OptionDigit field
    int value = 0;        // the digit an Option button stands for
    const RangeCheck* check = nullptr;  // run on focus loss
    const char* spin = nullptr;         // a spin button beside a Number box, stepping within low..high
    int low = 0, high = 0;
    void (*fillList)(QComboBox&) = nullptr;  // List, ListText and Combo entries
    // List: a stored index outside the list opens on no entry and is kept unless one is picked (false:
    // the nearest entry). ListText: a stored text no entry shows is added and chosen, so that it is
    // kept (false: the first entry). A blank text always opens on the first entry.
    bool keepUnlisted = false;
    bool checkedWhenNonZero = false;  // Check: checked for any digit but 0 (else only for 1)
    bool otherwise = false;           // Option: chosen when no option of its field matches the value
    bool disabled = false;
    const char* labelName = nullptr;  // object name of the control's label
};

// One file chooser of a box: the common dialog with its filter, the remembered directory setting,
// default extension, proposed name and title. The box gets the chosen path in DOS form. A form's
// choosers get their browse picture beside their Text row's box, and F4 in the box.
struct FileChooserRow {
    const char* box;
    const char* picture;  // the browse picture beside the box
    const char* filter;
    std::string* directory;  // remembered directory (a per-file setting)
    const char* defaultExt;
    const char* fileName;
    const char* title;
    int maxLength;   // longest path the field keeps
    bool f4 = true;  // F4 in the box opens the chooser
};
extern const FileChooserRow kButtonImageChooser;
// Runs the chooser of row for its box in dialog; false when cancelled or refused (nothing changed).
bool RunFileChooser(QWidget& dialog, const FileChooserRow& row);

struct ButtonFormRow {
    const char* form;
    const char* caption;
    int kind;
    int fontNameLength;        // 20, or 30 and 48 in some forms
    bool optionsPanel;         // false: the form has no Options panel
    const char* optionsFocus = nullptr;  // the control Options gives the focus to (nullptr: the link list)
    void (*defaults)(ObjectRecord&) = nullptr;  // the kind's defaults for a new object (nullptr: none)
    std::span<const ControlRow> controls = {};
    std::span<const FileChooserRow> choosers = {};
    // false: the link button list and the link delay are disabled (the form links otherwise).
    bool linkControls = true;
    // Shown (information icon) when the form opens for a new object, before anything else.
    const char* newObjectNotice = nullptr;
    const char* nameLabel = "Button Name:";
};

class ButtonDialog : public PropertyDialog {
public:
    explicit ButtonDialog(const ButtonFormRow& row);
    // Lays the form out: name, kind controls, font panel, OK/Cancel/Options, the Options panel.
    void build();

    QPushButton* cmdOptions = nullptr;

    // Fills cboLinkButton (the Goto dialog lists the destination screen's buttons instead).
    virtual void fillLinkButtons();
    // Shows or hides the Options panel below the upper part.
    void setFullHeight(bool full);

protected:
    // What a form adds beyond its rows: controls in the upper part (above the rows), and their load and save.
    virtual void addKindControls(QBoxLayout&) {}
    // Connects the form's own handlers once every control exists (end of build).
    virtual void wireKind() {}
    virtual void loadKind() {}
    virtual void saveKind() {}

    void Form_Load() override;
    void saveControls() override;
    void cmdOptions_Click();

    // The rows' controls from the record and back.
    void loadControlRows();
    void saveControlRows();
    // The Options panel fraOptions: level, position, texture, Show Name, Clickable, link delay, button
    // image and link button.
    QGroupBox* optionsPanel();
    // Lays out the rows: those without a frame in a grid, the others in one frame per caption.
    void layRows(QBoxLayout& into);

    const ButtonFormRow& row_;
};

// The common Options panel and the helpers shared by every button dialog.
void LoadButtonOptions(ButtonDialog& dialog);
void SaveButtonOptions(QWidget& dialog);
void EnableOptionsPanel(QWidget& dialog, bool on);
void ValidateLinkDelay(QWidget& dialog);
void BrowseButtonImage(QWidget& dialog);
// Adds the name of every button of the current screen's object list, in drawing order.
void ListScreenButtons(QWidget& dialog);

// Opens the button form of that row modally on the current object.
void OpenButtonForm(const ButtonFormRow& row);
// The same with a form class of its own.
template <class Form>
void OpenForm(const ButtonFormRow& row) {
    Form form(row);
    form.build();
    form.run();
}
