// The dialogs of the data buttons: View and Print (one form whose caption, third label and third list
// follow gDefinitionType), Answer and Keypad with their answer-file and answer-field lists, Capture,
// Data with its exclusive Add and Delete Folder, Compare and Write.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/fileutil.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "editor/dialogs/buttonforms.h"
#include "editor/dialogs/buttonlists.h"
#include "editor/editor_globals.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/msgbox.h"

namespace {

// Describes the data-button dialogs as constant tables and adds a class only where rows cannot
// express the behaviour. A control row ties a box to the record field it stands for, and a
// ButtonFormRow ties a table of such rows to a button kind and, for all but one dialog, a defaults
// function. The classes pass their row to ButtonDialog and override its hooks: wireKind connects
// signals, loadKind fills lists and corrects loaded values, validate refuses at OK. The
// answer-file dialog also keeps the last file text it acted on, so that its field list follows the
// file.
constexpr int kViewKind = 85, kAnswerKind = 20, kCaptureKind = 120, kDataKind = 100, kCompareKind = 150,
              kKeypadKind = 115, kWriteKind = 170;

// Blanks the search, sort and table names, which kViewControls keeps in Common1C to Common3C; the
// array index is one less than the number in the field's name. Option digit 1, behind Clear
// Search, starts at 1.
void ViewDefaults(ObjectRecord& o) {
    for (int i = 0; i < 3; ++i) o.commonC[i].clear();
    SetOptionDigit(1, 1);
}
// Answer uses two of these strings, commonC[0] for the answer file and commonC[1] for the table
// name, so commonC[2] is left alone.
void AnswerDefaults(ObjectRecord& o) {
    o.commonC[0].clear();
    o.commonC[1].clear();
    SetOptionDigit(1, 1);
}
// Shared by Capture, Keypad and Write, where digit 1 belongs to the Type options, New Folder and
// the Type options in turn; a change here reaches all three dialogs.
void FirstOptionDefault(ObjectRecord&) { SetOptionDigit(1, 1); }
// Starts at index 1 because no Compare box uses Common1C: indexes 1 to 3 are the compare value and
// the Yes and No link buttons. The operator is a number in Common1N, hence commonN[0].
void CompareDefaults(ObjectRecord& o) {
    for (int i = 1; i < 4; ++i) o.commonC[i].clear();
    o.commonN[0] = 0;
}

// The position picks the option digit behind the check box, so two check boxes of one table need
// different positions.
constexpr ControlRow OptionRow(const char* name, const char* caption, int position) {
    return {.name = name, .kind = ControlKind::Check, .caption = caption, .frame = nullptr,
            .field = RecordField::OptionDigit, .position = position};
}

// The third box names its label because frmView::Form_Load looks it up as lblTable to reword it
// for Print; the two names have to stay equal.
const ControlRow kViewControls[] = {
    {.name = "cboSearchName", .kind = ControlKind::Combo, .caption = "Search Name:", .frame = nullptr,
     .maxLength = 50, .field = RecordField::Common1C, .fillList = FillSearchNames},
    {.name = "cboSortName", .kind = ControlKind::Combo, .caption = "Sort Name:", .frame = nullptr, .maxLength = 20,
     .field = RecordField::Common2C, .fillList = FillSortNames},
    {.name = "cboTableName", .kind = ControlKind::Combo, .caption = "Table Name:", .frame = nullptr, .maxLength = 20,
     .field = RecordField::Common3C, .fillList = FillTableNames, .labelName = "lblTable"},
    OptionRow("chkClearSearch", "Clear Search", 1),
    OptionRow("chkClearSort", "Clear Sort", 2),
    OptionRow("chkDelayExecute", "Delay Execute", 3),
    OptionRow("chkORExpression", "OR Expression", 4),
};

// The file and field rows have no fillList because AnswerFileForm fills both, the second depending
// on the first. The file is kept in Common1C, which fillFieldList reads back as commonC[0].
const ControlRow kAnswerControls[] = {
    {.name = "cboTableName", .kind = ControlKind::Combo, .caption = "Table Name:", .frame = nullptr, .maxLength = 20,
     .field = RecordField::Common2C},
    {.name = "cboAnswerFile", .kind = ControlKind::Combo, .caption = "Answer File:", .frame = nullptr,
     .maxLength = 50, .field = RecordField::Common1C},
    {.name = "cboAnswerField", .kind = ControlKind::Combo, .caption = "Answer Field:", .frame = nullptr,
     .maxLength = 20, .field = RecordField::FldName},
    OptionRow("chkNewFolder", "New Folder", 1),
};

// The answer boxes bear the same control names as in kAnswerControls so that one class can serve
// both tables, but the file is kept in FileName here.
const ControlRow kKeypadControls[] = {
    {.name = "cboAnswerFile", .kind = ControlKind::Combo, .caption = "Answer File:", .frame = nullptr,
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "cboAnswerField", .kind = ControlKind::Combo, .caption = "Answer Field:", .frame = nullptr,
     .maxLength = 20, .field = RecordField::FldName},
    OptionRow("chkNewFolder", "New Folder", 1),
    OptionRow("chkMaskedEntry", "Masked Entry", 2),
};

// The three options share digit 1 and differ in value, so one digit holds a single choice: 1 for
// Capture, 2 for Scan, 3 for Import.
const ControlRow kCaptureControls[] = {
    {.name = "cboImageField", .kind = ControlKind::Combo, .caption = "Image Field Name:", .frame = nullptr,
     .maxLength = 20, .field = RecordField::FldName, .fillList = FillScreenImageFields},
    {.name = "optCapture", .kind = ControlKind::Option, .caption = "Capture", .frame = "Type",
     .field = RecordField::OptionDigit, .position = 1, .value = 1},
    {.name = "optScan", .kind = ControlKind::Option, .caption = "Scan", .frame = "Type",
     .field = RecordField::OptionDigit, .position = 1, .value = 2, .disabled = true},
    {.name = "optImport", .kind = ControlKind::Option, .caption = "Import", .frame = "Type",
     .field = RecordField::OptionDigit, .position = 1, .value = 3, .otherwise = true},
};

// Add Folder and Delete Folder have separate digits, so the table alone would let both be set;
// frmDataButton keeps them apart.
const ControlRow kDataControls[] = {
    {.name = "cboFieldName", .kind = ControlKind::Combo, .caption = "Field Name:", .frame = nullptr, .maxLength = 20,
     .field = RecordField::FldName, .fillList = FillScreenDataFields},
    OptionRow("chkAddFolder", "Add Folder", 1),
    OptionRow("chkDeleteFolder", "Delete Folder", 2),
    OptionRow("chkEditData", "Edit Data On", 3),
};

// Both link boxes offer the same list, but their choices are kept apart in Common3C and Common4C.
const ControlRow kCompareControls[] = {
    {.name = "cboCompareField", .kind = ControlKind::Combo, .caption = "Compare Field:", .frame = nullptr,
     .maxLength = 20, .field = RecordField::FldName, .fillList = FillFileDataFields},
    {.name = "cboOperator", .kind = ControlKind::List, .caption = "Operator:", .frame = nullptr,
     .field = RecordField::Common1N, .fillList = FillCompareOperators, .keepUnlisted = true},
    {.name = "txtCompareValue", .kind = ControlKind::Text, .caption = "Compare Value:", .frame = nullptr,
     .maxLength = 20, .field = RecordField::Common2C},
    {.name = "txtCompareFile", .kind = ControlKind::Text, .caption = "Compare File:", .frame = nullptr,
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "cboYesLinkButton", .kind = ControlKind::Combo, .caption = "Yes Link Button:", .frame = nullptr,
     .maxLength = 20, .field = RecordField::Common3C, .fillList = FillScreenButtons},
    {.name = "cboNoLinkButton", .kind = ControlKind::Combo, .caption = "No Link Button:", .frame = nullptr,
     .maxLength = 20, .field = RecordField::Common4C, .fillList = FillScreenButtons},
};

// As in Capture, the Type options share digit 1; FirstOptionDefault gives it the value of
// Overwrite.
const ControlRow kWriteControls[] = {
    {.name = "txtFilename", .kind = ControlKind::Text, .caption = "Text File Name:", .frame = nullptr,
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "cboDataField", .kind = ControlKind::Combo, .caption = "Data Field:", .frame = nullptr, .maxLength = 20,
     .field = RecordField::FldName, .fillList = FillFileDataFields},
    {.name = "optOverwrite", .kind = ControlKind::Option, .caption = "Overwrite", .frame = "Type",
     .field = RecordField::OptionDigit, .position = 1, .value = 1},
    {.name = "optAppend", .kind = ControlKind::Option, .caption = "Append", .frame = "Type",
     .field = RecordField::OptionDigit, .position = 1, .value = 2},
    {.name = "optRead", .kind = ControlKind::Option, .caption = "Read", .frame = "Type",
     .field = RecordField::OptionDigit, .position = 1, .value = 3, .otherwise = true},
};

// View and Print: the caption and the third box's label follow gDefinitionType.
class frmView : public ButtonDialog {
public:
    explicit frmView(const ButtonFormRow& row) : ButtonDialog(row) {}

protected:
    // The caption in kViewForm is View's, so the title is set again on each load. Only the exact
    // text PRN selects the Print wording. The base Form_Load still has to be called for the common
    // loading.
    void Form_Load() override {
        const bool print = gDefinitionType == "PRN";
        setWindowTitle(print ? "Enter Print Button Information" : "Enter View Button Information");
        control<QLabel>("lblTable")->setText(print ? "Report Name:" : "Table Name:");
        ButtonDialog::Form_Load();
    }
};

// Answer and Keypad: the authoring files beside the open one (Answer leaves the open file out and
// refuses it), and the data fields of the file named, refilled when another is chosen or typed.
class AnswerFileForm : public ButtonDialog {
public:
    // The row's kind settles the variant once: kind 20 behaves as Answer, any other as Keypad.
    explicit AnswerFileForm(const ButtonFormRow& row) : ButtonDialog(row), answer_(row.kind == kAnswerKind) {}

protected:
    // Has to run before loadKind and the handlers, which use file_ and field_ without testing them
    // for null.
    void wireKind() override {
        file_ = control<QComboBox>("cboAnswerFile");
        field_ = control<QComboBox>("cboAnswerField");
        // The signal comes from a user's choice, not from setEditText, so loading does not set it
        // off. Storing the text first lets the later loss of focus see no change and skip a second
        // refill.
        connect(file_, &QComboBox::activated, this, [this] {
            remembered_ = file_->currentText().toStdString();
            fillFieldList();
        });
        forms::ControlEvents& e = forms::events(*file_);
        e.gotFocus = [this] {
            SelectAllText(*file_->lineEdit());
            remembered_ = file_->currentText().toStdString();
        };
        e.lostFocus = [this] { cboAnswerFile_LostFocus(); };
    }

    // The text shown is saved because clear empties the edit line and the first item added becomes
    // the current one. The field name is set after fillFieldList for the same reason.
    void loadKind() override {
        const QString shown = file_->currentText();
        file_->clear();
        // Keypad may name the open file, so its list includes it; Answer's does not.
        for (const std::string& name : AuthoringFiles(!answer_)) file_->addItem(QString::fromStdString(name));
        file_->setEditText(shown);
        fillFieldList();
        field_->setEditText(QString::fromStdString(gSTU.object.fldName));
    }

    // The open file as answer file is refused again at OK: a box filled without the focus included.
    bool validate() override {
        // Keypad passes at once. For Answer the refusal empties both boxes before the focus
        // returns to the file box.
        if (!answer_ || !NamesOpenFileSet(file_->currentText().toStdString())) return true;
        refuseOpenFile();
        forms::moveFocus(*file_);
        return false;
    }

private:
    // A refused text returns early because refuseOpenFile has already blanked remembered_.
    // Otherwise case and outer blanks do not count: ORDERS on entry and "orders " on exit compare
    // equal, so the field list stays as it is.
    void cboAnswerFile_LostFocus() {
        const std::string text = file_->currentText().toStdString();
        if (answer_ && NamesOpenFileSet(text)) {
            refuseOpenFile();
            return;
        }
        if (UpperCase(TrimBlanks(text)) != UpperCase(TrimBlanks(remembered_))) fillFieldList();
        remembered_ = text;
    }

    // File text, field list and remembered_ go together: a list left behind would belong to the
    // refused file, and an old remembered_ could make a newly typed name look unchanged.
    void refuseOpenFile() {
        forms::MsgBox("Answer File May Not Be The Current File", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        file_->setEditText(QString());
        field_->clear();
        remembered_.clear();
    }

    // FillAnswerFieldList / FillKeypadFieldList: the file from the box once the dialog shows, else from
    // the record.
    void fillFieldList() {
        field_->clear();
        // While loading, the dialog is not visible yet, so the name comes from the member that the
        // variant's own control table uses.
        const std::string file = isVisible() ? file_->currentText().toStdString()
                                             : (answer_ ? gSTU.object.commonC[0] : gSTU.object.fileName);
        // The list was cleared above, so a blank or refused file leaves no fields of the previous
        // one.
        if (TrimBlanks(file).empty() || (answer_ && NamesOpenFileSet(file))) return;
        for (const std::string& name : AnswerFileDataFields(file)) field_->addItem(QString::fromStdString(name));
    }

    const bool answer_;
    QComboBox* file_ = nullptr;
    QComboBox* field_ = nullptr;
    // The file text last acted on; a loss of focus refills the field list only when the box
    // differs from it.
    std::string remembered_;
};

// Data: Add Folder and Delete Folder exclude each other; Add wins when the record holds both.
class frmDataButton : public ButtonDialog {
public:
    explicit frmDataButton(const ButtonFormRow& row) : ButtonDialog(row) {}

protected:
    void wireKind() override {
        auto* add = control<QCheckBox>("chkAddFolder");
        auto* remove = control<QCheckBox>("chkDeleteFolder");
        // A click raises this signal but setChecked does not, so unticking the partner never calls
        // the other handler. Only ticking acts, so both boxes may be off.
        connect(add, &QCheckBox::clicked, remove, [remove](bool on) {
            if (on) remove->setChecked(false);
        });
        connect(remove, &QCheckBox::clicked, add, [add](bool on) {
            if (on) add->setChecked(false);
        });
    }
    // Loading a record raises no clicked signal, so the handlers above cannot settle a record
    // holding both digits. This needs the boxes to hold the record's values already.
    void loadKind() override {
        if (control<QCheckBox>("chkAddFolder")->isChecked()) control<QCheckBox>("chkDeleteFolder")->setChecked(false);
    }
};

}  // namespace

// constinit makes the build fail unless the row is ready before any run-time initialisation, so
// static tables elsewhere can rely on it.
constinit const ButtonFormRow kViewForm{.form = "frmView", .caption = "Enter View Button Information", .kind = kViewKind,
                              .fontNameLength = 20, .optionsPanel = true, .optionsFocus = "cboLinkButton",
                              .defaults = ViewDefaults, .controls = kViewControls};
constinit const ButtonFormRow kAnswerForm{.form = "frmAnswer", .caption = "Enter Answer Button Information",
                                .kind = kAnswerKind, .fontNameLength = 30, .optionsPanel = true,
                                .optionsFocus = "cboLinkButton", .defaults = AnswerDefaults,
                                .controls = kAnswerControls};
constinit const ButtonFormRow kCaptureForm{.form = "frmCapture", .caption = "Enter Capture Button Information",
                                 .kind = kCaptureKind, .fontNameLength = 30, .optionsPanel = true,
                                 .optionsFocus = "cboLinkButton", .defaults = FirstOptionDefault,
                                 .controls = kCaptureControls};
// The one row here without a defaults function.
constinit const ButtonFormRow kDataButtonForm{.form = "frmDataButton", .caption = "Enter Data Button Information",
                                    .kind = kDataKind, .fontNameLength = 30, .optionsPanel = true,
                                    .optionsFocus = "cboLinkButton", .defaults = nullptr,
                                    .controls = kDataControls};
// The one row here that sets linkControls to false: Compare has its own Yes and No link boxes, and
// its options focus names the button image box instead of cboLinkButton.
constinit const ButtonFormRow kCompareForm{.form = "frmCompare", .caption = "Enter Compare Button Information",
                                 .kind = kCompareKind, .fontNameLength = 20, .optionsPanel = true,
                                 .optionsFocus = "txtButtonImage", .defaults = CompareDefaults,
                                 .controls = kCompareControls, .choosers = ChooserOf(kCompareChooser),
                                 .linkControls = false};
constinit const ButtonFormRow kKeypadForm{.form = "frmKeypad", .caption = "Enter Keypad Button Information",
                                .kind = kKeypadKind, .fontNameLength = 20, .optionsPanel = true,
                                .optionsFocus = "cboLinkButton", .defaults = FirstOptionDefault,
                                .controls = kKeypadControls};
constinit const ButtonFormRow kWriteForm{.form = "frmWrite", .caption = "Enter Write Button Information", .kind = kWriteKind,
                               .fontNameLength = 20, .optionsPanel = true, .optionsFocus = "cboLinkButton",
                               .defaults = FirstOptionDefault, .controls = kWriteControls,
                               .choosers = ChooserOf(kWriteChooser)};

void OpenViewForm(const ButtonFormRow& row) { OpenForm<frmView>(row); }
// The row's table has to hold cboAnswerFile and cboAnswerField, which the class looks up by name.
void OpenAnswerFileForm(const ButtonFormRow& row) { OpenForm<AnswerFileForm>(row); }
void OpenDataButtonForm(const ButtonFormRow& row) { OpenForm<frmDataButton>(row); }
