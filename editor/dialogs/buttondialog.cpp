// The button dialog framework: the form row's life cycle (defaults, collapsed upper part, Options, OK
// after the pending checks), the control rows bound to record fields, the file choosers, the Options
// panel, the link-button list and the size of a new button.
#include "editor/dialogs/buttondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/measure.h"
#include "editor/dialogs/numbertext.h"
#include "editor/editor_globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/spinbutton.h"
#include "present/render.h"
#include "core/tools.h"

// Turns a table of control rows into a working property dialog and carries values between its
// widgets and the current object record, gSTU.object. build() creates the widgets and the event
// wiring, Form_Load() fills them from the record, and saveControls() copies them back; loading and
// saving dereference widgets looked up by name, so build() has to come first. One ControlRow
// drives all three stages: its kind picks the widget and its field picks the record member through
// TextField() or NumberField(). The file choosers and the Options panel work the same way, by
// widget name, and skip a control the form does not have.
const FileChooserRow kButtonImageChooser{
    "txtButtonImage", "pctMore", "Image Files (*.TGA)|*.TGA", &gTGAPath, "TGA", "*.TGA", "Select Image File", 48,
    true};

namespace {

// Limits for the controls that are not described by a ControlRow. build() applies four of them
// through HoldAtMost(), and SaveButtonOptions() cuts the link button and image texts to the same
// lengths, so a limit changed here moves both the box and the stored text.
constexpr int kObjectNameLength = 20;
constexpr int kLinkDelayLength = 8;
constexpr int kLinkButtonLength = 20;
constexpr int kButtonImageLength = 48;
constexpr int kFontNameWidth = 30;

// Returns a pointer into the record so that reading and writing share one mapping; null means the
// field holds no text. The names count from 1 and the array from 0, so Common3C is commonC[2]. A
// field added here also needs a width in FieldWidth(), because WriteText() cuts to that width and
// a width of 0 would store an empty string.
std::string* TextField(ObjectRecord& o, RecordField f) {
    switch (f) {
    case RecordField::FileName: return &o.fileName;
    case RecordField::WinName: return &o.winName;
    case RecordField::FldName: return &o.fldName;
    case RecordField::Common1C: return &o.commonC[0];
    case RecordField::Common2C: return &o.commonC[1];
    case RecordField::Common3C: return &o.commonC[2];
    case RecordField::Common4C: return &o.commonC[3];
    case RecordField::Common5C: return &o.commonC[4];
    case RecordField::Common6C: return &o.commonC[5];
    default: return nullptr;
    }
}

// The numeric counterpart of TextField(). An OptionDigit field also gives null, because it is
// reached by its position through OptionDigit() and SetOptionDigit(); ReadNumber() and
// WriteNumber() therefore test for it before they come here.
std::int32_t* NumberField(ObjectRecord& o, RecordField f) {
    switch (f) {
    case RecordField::Common1N: return &o.commonN[0];
    case RecordField::Common2N: return &o.commonN[1];
    case RecordField::Common3N: return &o.commonN[2];
    case RecordField::Common4N: return &o.commonN[3];
    default: return nullptr;
    }
}

// A number field or option digit of the current object.
std::int32_t ReadNumber(const ControlRow& row) {
    // A field that is neither an option digit nor a number falls through to 0 instead of failing.
    if (row.field == RecordField::OptionDigit) return OptionDigit(row.position);
    const std::int32_t* n = NumberField(gSTU.object, row.field);
    return n ? *n : 0;
}

// An option digit has room for 0 to 9 only, so 12 is stored as 9 and -3 as 0. Other number fields
// take the value unchanged, and a row bound to no number field writes nothing.
void WriteNumber(const ControlRow& row, std::int32_t value) {
    if (row.field == RecordField::OptionDigit) {
        SetOptionDigit(row.position, std::clamp(value, 0, 9));
    } else if (std::int32_t* n = NumberField(gSTU.object, row.field)) {
        *n = value;
    }
}

std::string ReadText(const ControlRow& row) {
    const std::string* t = TextField(gSTU.object, row.field);
    return t ? *t : std::string();
}

// Cuts to the field's width even though the box is limited as well, so the record keeps its limit
// however the text got into the control.
void WriteText(const ControlRow& row, const std::string& text) {
    if (std::string* t = TextField(gSTU.object, row.field)) *t = text.substr(0, FieldWidth(row.field));
}

std::int32_t ToInt32(double value) {
    if (!(value > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (!(value < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::lround(value));
}

// The directory of a chosen path: the path less its last component and the separator before it; a
// bare drive keeps its root ("C:" becomes "C:\").
std::string ChosenDirectory(const std::string& path) {
    // Both separators count, because host paths and DOS paths may come through here.
    // "C:\pics\a.tga" gives "C:\pics", while a plain "a.tga" has no directory and gives an empty
    // string.
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return std::string();
    std::string dir = path.substr(0, cut);
    // "C:\a.tga" is cut to "C:", which on its own means the drive's current directory; the added
    // backslash makes it the root.
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    if (dir.empty()) dir = path.substr(0, 1);  // the host root "/"
    return dir;
}

// A box never holds more than its field keeps, pasted text included; typing stops earlier where the
// form's limit is shorter.
void HoldAtMost(QWidget& control, int width) {
    // The casts let callers pass whatever widget a row made: a check box or option button is left
    // alone, and so is a combo box without an edit line, whose lineEdit() is null.
    if (auto* box = qobject_cast<QLineEdit*>(&control)) box->setMaxLength(width);
    if (auto* combo = qobject_cast<QComboBox*>(&control); combo && combo->lineEdit()) combo->lineEdit()->setMaxLength(width);
}

}  // namespace

// The one source of text widths, used both to limit the box and to cut the text on saving. 0
// stands for a field without a text width, which layRows() takes as the sign to use the row's own
// maxLength for numbers and seconds.
int FieldWidth(RecordField field) {
    switch (field) {
    case RecordField::FileName: return 48;
    case RecordField::WinName:
    case RecordField::FldName:
    case RecordField::Common2C:
    case RecordField::Common3C:
    case RecordField::Common4C:
    case RecordField::Common5C: return 20;
    case RecordField::Common1C:
    case RecordField::Common6C: return 50;
    default: return 0;
    }
}

// Returns true only when a chosen path was put into the box. With no such box, a cancelled chooser
// or a path that is too long, it returns false and leaves both the box and the remembered
// directory as they were.
bool RunFileChooser(QWidget& dialog, const FileChooserRow& row) {
    auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(row.box));
    if (!box) return false;
    // This chooser object is shared through frmTools(), so all the properties used here are set
    // before each showing; one left out would keep the value of its previous use.
    forms::CommonDialog& chooser = frmTools().Dialog;
    const std::string named = TrimBlanks(box->text().toStdString());
    // The directory of the path already in the box wins over the remembered one. A name typed
    // without a directory gives an empty start and does not fall back to the remembered directory.
    const std::string start = named.empty() ? (row.directory ? *row.directory : std::string()) : ChosenDirectory(named);
    chooser.filter = row.filter;
    chooser.filterIndex = 1;
    chooser.initDir = start.empty() ? std::string() : dosfs::hostPath(start);
    chooser.defaultExt = row.defaultExt;
    chooser.flags = forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY;
    // fileName carries data both ways: the pattern goes in here and the chosen host path comes out
    // of ShowOpen().
    chooser.fileName = row.fileName;
    chooser.dialogTitle = row.title;
    // Cancel ends the chooser quietly; so does any other failure of it.
    if (chooser.ShowOpen() != forms::kDialogOk || chooser.fileName.empty()) return false;
    // The box and the remembered directory hold DOS paths while the chooser works with host paths,
    // so the length below is measured on the converted text, the form that is kept.
    const std::string chosen = dosfs::dosPath(chooser.fileName);
    // A path that is too long is refused, not cut, since a shortened path would name a different
    // file. With a limit of 48, 48 characters pass and 49 are refused; a limit of 0 switches the
    // test off.
    if (row.maxLength > 0 && static_cast<int>(chosen.size()) > row.maxLength) {
        forms::MsgBox("File Name Cannot Exceed " + std::to_string(row.maxLength) + " Characters:  " + chosen,
                      forms::MB_OK | forms::MB_ICONEXCLAMATION);
        return false;
    }
    box->setText(QString::fromStdString(chosen));
    // Remembered only after success, so the next chooser that shares this directory and has an
    // empty box starts here.
    if (row.directory) *row.directory = ChosenDirectory(chosen);
    return true;
}

// ---- ButtonDialog -------------------------------------------------------------------------------------

ButtonDialog::ButtonDialog(const ButtonFormRow& row) : PropertyDialog(row.form, row.caption, DialogParent()), row_(row) {}

// Order matters here: the kind's own controls, the rows and the Options panel must all exist
// before the choosers and length limits look them up by name, and wireKind() comes last so that it
// can reach any of them.
void ButtonDialog::build() {
    auto* outer = new QVBoxLayout(this);
    // Ties the dialog's size to its layout's size hint. This is what makes the window shrink and
    // grow when setFullHeight() hides or shows the Options panel, with no height computed
    // anywhere.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* upper = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* name = new QHBoxLayout;
    QLineEdit* objectName = textBox("txtObjName", kObjectNameLength);
    QLabel* nameCaption = label(QString::fromLatin1(row_.nameLabel));
    nameCaption->setBuddy(objectName);
    name->addWidget(nameCaption);
    name->addWidget(objectName);
    left->addLayout(name);
    addKindControls(*left);
    layRows(*left);
    left->addWidget(fontPanel(row_.fontNameLength));
    upper->addLayout(left);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    if (row_.optionsPanel) {
        cmdOptions = commandButton("cmdOptions", "Options");
        connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
        buttons->addWidget(cmdOptions);
    }
    buttons->addStretch();
    upper->addLayout(buttons);
    outer->addLayout(upper);
    if (row_.optionsPanel) outer->addWidget(optionsPanel());

    // Every chooser of the form: its picture, and F4 in its box.
    std::vector<const FileChooserRow*> choosers{&kButtonImageChooser};
    // Pointers to these rows are captured by the handlers below, so row_.choosers must neither
    // move nor change while the dialog lives.
    for (const FileChooserRow& c : row_.choosers) choosers.push_back(&c);
    for (const FileChooserRow* c : choosers) {
        // On a form without the Options panel the button image chooser finds no picture and no
        // box, and both lookups simply skip it.
        if (auto* picture = control<QToolButton>(c->picture))
            connect(picture, &QToolButton::clicked, this, [this, c] { RunFileChooser(*this, *c); });
        if (auto* box = control<QLineEdit>(c->box); box && c->f4)
            forms::events(*box).keyDown = [this, c](int& key, int) {
                if (key != forms::vbKeyF4) return;
                // Zeroing the key marks F4 as consumed before the chooser opens.
                key = 0;
                RunFileChooser(*this, *c);
            };
    }
    // Covers the controls that do not come from rows; layRows() has already limited its own. Names
    // the form lacks are skipped.
    for (const auto& [name, width] : {std::pair{"txtObjName", kObjectNameLength}, {"txtFontName", kFontNameWidth},
                                      {"txtButtonImage", kButtonImageLength}, {"cboLinkButton", kLinkButtonLength}})
        if (auto* w = control<QWidget>(name)) HoldAtMost(*w, width);
    wireKind();
}

// Creates the controls that LoadButtonOptions() and SaveButtonOptions() look up by name, so
// renaming one here silently drops it from loading and saving. Adding a widget to the grid also
// makes it a child of fraOptions, which is why hiding or disabling that box affects the whole
// panel.
QGroupBox* ButtonDialog::optionsPanel() {
    auto* options = new QGroupBox(this);
    options->setObjectName("fraOptions");
    auto* grid = new QGridLayout(options);
    auto* panels = new QHBoxLayout;
    panels->addWidget(levelPanel());
    panels->addWidget(positionPanel());
    panels->addWidget(texturePanel(true));
    grid->addLayout(panels, 0, 0, 1, 4);
    grid->addWidget(checkBox("chkShowName", "Show Name", options), 1, 0);
    grid->addWidget(checkBox("chkClickable", "Clickable", options), 1, 1);
    QLineEdit* delay = textBox("txtLinkDelay", kLinkDelayLength, KeyRule::DigitsAndPoint);
    forms::events(*delay).lostFocus = [this] { ValidateLinkDelay(*this); };
    grid->addWidget(label("Link Delay:", options), 2, 0);
    grid->addWidget(delay, 2, 1);
    grid->addWidget(label("(sec)", options), 2, 2);
    QLineEdit* image = textBox("txtButtonImage", kButtonImageLength);
    QToolButton* more = pictureButton("pctMore");
    grid->addWidget(label("Button Image:", options), 3, 0);
    grid->addWidget(image, 3, 1, 1, 2);
    grid->addWidget(more, 3, 3);
    QComboBox* link = comboBox("cboLinkButton", true, kLinkButtonLength);
    grid->addWidget(label("Link Button:", options), 4, 0);
    grid->addWidget(link, 4, 1, 1, 2);
    return options;
}

// Take rows A and B loose, C in frame F, D loose and E in F. A and B share one grid, F follows
// with C, D starts a second loose grid below it, and E still joins C inside F because frames are
// remembered by name.
void ButtonDialog::layRows(QBoxLayout& into) {
    // Rows keep their order: a frame is laid where its first row comes, loose rows in a grid between.
    std::map<std::string, QGridLayout*> frames;
    QGridLayout* loose = nullptr;
    for (const ControlRow& r : row_.controls) {
        QGridLayout* grid = nullptr;
        QWidget* parent = this;
        if (r.frame) {
            auto it = frames.find(r.frame);
            if (it == frames.end()) {
                QGroupBox* box = frame(QString::fromLatin1(r.frame));
                into.addWidget(box);
                // The cast relies on frame() giving the box a grid layout; another layout type
                // there would break the rows laid inside it.
                it = frames.emplace(r.frame, static_cast<QGridLayout*>(box->layout())).first;
            }
            grid = it->second;
            parent = grid->parentWidget();
            // Ends the current loose grid, so that a later loose row is laid below this frame and
            // not back in the grid above it.
            loose = nullptr;
        } else {
            if (!loose) {
                loose = new QGridLayout;
                into.addLayout(loose);
            }
            grid = loose;
        }
        // Read once, before anything is added, so that the caption, the control and whatever
        // follows it share a line. Reading it again after the caption would put the box one line
        // lower.
        const int line = grid->rowCount();
        // The caption before a control, named when the row names it.
        const auto caption = [&](QWidget* control) {
            if (!r.caption) return;
            QLabel* text = label(QString::fromLatin1(r.caption), parent);
            if (r.labelName) text->setObjectName(QString::fromLatin1(r.labelName));
            text->setBuddy(control);
            grid->addWidget(text, line, 0);
        };
        QWidget* made = nullptr;
        switch (r.kind) {
        case ControlKind::Text:
        case ControlKind::Number:
        case ControlKind::Seconds: {
            QLineEdit* box = textBox(r.name, r.maxLength, r.keys);
            if (r.check) checkOnFocusLoss(*box, *r.check);
            caption(box);
            grid->addWidget(box, line, 1);
            // The spin button, the chooser picture and the "(sec)" unit all go into column 2, so a
            // row should ask for just one of them; two would land in the same cell.
            if (r.spin) grid->addWidget(spinButton(r.spin, *box, r.low, r.high), line, 2);
            // The names are compared as strings because comparing the two character pointers would
            // compare addresses. build() later finds the picture made here by its name and
            // connects it.
            for (const FileChooserRow& c : row_.choosers)
                if (std::string(c.box) == r.name) grid->addWidget(pictureButton(c.picture), line, 2);
            if (r.kind == ControlKind::Seconds) grid->addWidget(label("(sec)", parent), line, 2);
            made = box;
            break;
        }
        case ControlKind::Check:
            made = checkBox(r.name, r.caption, parent);
            grid->addWidget(made, line, 0, 1, 2);
            break;
        case ControlKind::Option:
            made = optionButton(r.name, r.caption, parent);
            grid->addWidget(made, line, 0, 1, 2);
            break;
        case ControlKind::Command:
            made = commandButton(r.name, r.caption);
            grid->addWidget(made, line, 1);
            break;
        case ControlKind::List:
        case ControlKind::ListText:
        case ControlKind::Combo: {
            QComboBox* combo = comboBox(r.name, r.kind == ControlKind::Combo, r.maxLength, r.keys);
            caption(combo);
            grid->addWidget(combo, line, 1, 1, 2);
            made = combo;
            break;
        }
        }
        // made is used without a test, so a new control kind must set it in the switch above.
        if (r.disabled) made->setEnabled(false);
        // The record's width takes precedence over the form's maxLength. Numbers and seconds have
        // no text width, so their maxLength is applied in the branch below.
        if (const int width = FieldWidth(r.field); width > 0) HoldAtMost(*made, width);
        else if (r.maxLength > 0 && (r.kind == ControlKind::Number || r.kind == ControlKind::Seconds))
            HoldAtMost(*made, r.maxLength);
    }
}

void ButtonDialog::loadControlRows() {
    for (const ControlRow& r : row_.controls) {
        switch (r.kind) {
        case ControlKind::Text: control<QLineEdit>(r.name)->setText(QString::fromStdString(ReadText(r))); break;
        case ControlKind::Number: {
            std::int32_t value = ReadNumber(r);
            // Keeps the text within the range of its spin button. With a range of 1 to 10 a stored
            // 0 is shown as 1, and saving then writes that 1.
            if (r.spin) value = std::clamp(value, r.low, r.high);
            control<QLineEdit>(r.name)->setText(QString::number(value));
            break;
        }
        case ControlKind::Seconds:
            // The record keeps milliseconds and the box shows seconds; saveControlRows() converts
            // back with TextToMilliseconds().
            control<QLineEdit>(r.name)->setText(QString::fromStdString(MillisecondsText(ReadNumber(r))));
            break;
        case ControlKind::Check: {
            const std::int32_t digit = ReadNumber(r);
            // A stored 2 shows as checked only when the row sets checkedWhenNonZero. Saving writes
            // 1 or 0, so other digits do not survive OK.
            control<QCheckBox>(r.name)->setChecked(r.checkedWhenNonZero ? digit != 0 : digit == 1);
            break;
        }
        case ControlKind::Option:
            if (ReadNumber(r) == r.value) control<QRadioButton>(r.name)->setChecked(true);
            break;
        case ControlKind::Command: break;
        case ControlKind::List: {
            auto* list = control<QComboBox>(r.name);
            // Cleared before filling so that loading the form again does not double the entries.
            list->clear();
            if (r.fillList) r.fillList(*list);
            const std::int32_t index = ReadNumber(r);
            // With five entries and a stored index of 7, a keepUnlisted row selects nothing, and
            // saving then leaves the 7 alone; without keepUnlisted the last entry, 4, is selected
            // and will be saved.
            if (index >= 0 && index < list->count()) list->setCurrentIndex(index);
            else list->setCurrentIndex(r.keepUnlisted || list->count() == 0 ? -1 : std::clamp(index, 0, list->count() - 1));
            break;
        }
        case ControlKind::ListText: {
            auto* list = control<QComboBox>(r.name);
            list->clear();
            if (r.fillList) r.fillList(*list);
            // Both sides are trimmed, so blanks around the stored text or a list entry do not
            // prevent a match. Where entries repeat, the first one is taken.
            const QString stored = QString::fromStdString(TrimBlanks(ReadText(r)));
            int index = -1;
            for (int i = 0; i < list->count() && index < 0; ++i)
                if (list->itemText(i).trimmed() == stored) index = i;
            // The stored text is added as an entry of its own, so pressing OK keeps it. Without
            // keepUnlisted the first entry is selected instead and replaces the stored text on
            // saving.
            if (index < 0 && r.keepUnlisted && !stored.isEmpty()) {
                list->addItem(stored);
                index = list->count() - 1;
            }
            list->setCurrentIndex(index >= 0 ? index : (list->count() > 0 ? 0 : -1));
            break;
        }
        case ControlKind::Combo: {
            auto* combo = control<QComboBox>(r.name);
            combo->clear();
            if (r.fillList) r.fillList(*combo);
            // Set after filling, because the first entry added to an empty editable combo box
            // becomes current and takes over the edit text.
            combo->setEditText(QString::fromStdString(ReadText(r)));
            break;
        }
        }
    }
    // An option group whose stored digit none of its options stands for shows its catch-all option.
    for (const ControlRow& r : row_.controls) {
        // Options with the same field and position form a group. If a group has the values 0 and 1
        // and the record holds 7, no option was checked in the first pass, so the one marked
        // otherwise is checked here, and saving writes that option's value.
        if (r.kind != ControlKind::Option || !r.otherwise) continue;
        const std::int32_t stored = ReadNumber(r);
        const bool matched = std::any_of(row_.controls.begin(), row_.controls.end(), [&](const ControlRow& o) {
            return o.kind == ControlKind::Option && o.field == r.field && o.position == r.position && o.value == stored;
        });
        if (!matched) control<QRadioButton>(r.name)->setChecked(true);
    }
}

// The reverse of loadControlRows(), row by row in the same order. A control kind added to one
// needs its case in the other.
void ButtonDialog::saveControlRows() {
    for (const ControlRow& r : row_.controls) {
        switch (r.kind) {
        case ControlKind::Text: WriteText(r, control<QLineEdit>(r.name)->text().toStdString()); break;
        case ControlKind::Number:
            WriteNumber(r, ToInt32(NumericValue(control<QLineEdit>(r.name)->text().toStdString())));
            break;
        case ControlKind::Seconds: WriteNumber(r, TextToMilliseconds(control<QLineEdit>(r.name)->text().toStdString())); break;
        case ControlKind::Check: WriteNumber(r, control<QCheckBox>(r.name)->isChecked() ? 1 : 0); break;
        case ControlKind::Option:
            // Only the checked option writes. The others in its group share the same field and
            // would overwrite its value.
            if (control<QRadioButton>(r.name)->isChecked()) WriteNumber(r, r.value);
            break;
        case ControlKind::Command: break;
        case ControlKind::List: {
            const int index = control<QComboBox>(r.name)->currentIndex();
            // An index of -1 means nothing is selected, and the stored number stays; this is how
            // an unlisted value kept on loading survives OK.
            if (index >= 0) WriteNumber(r, index);
            break;
        }
        case ControlKind::ListText: {
            auto* list = control<QComboBox>(r.name);
            if (list->currentIndex() >= 0) WriteText(r, list->currentText().toStdString());
            break;
        }
        case ControlKind::Combo: WriteText(r, control<QComboBox>(r.name)->currentText().toStdString()); break;
        }
    }
}

void ButtonDialog::Form_Load() {
    // Defaults go into the record before any control is loaded, so the form shows them like stored
    // values. Clearing the flag keeps a later load from resetting the object again.
    if (gNewObject) {
        if (row_.newObjectNotice) forms::MsgBox(row_.newObjectNotice, forms::MB_OK | forms::MB_ICONINFORMATION);
        if (row_.defaults) row_.defaults(gSTU.object);
        gNewObject = false;
    }
    EnableOptionsPanel(*this, false);
    setFullHeight(false);
    ShowObjectName(*this);
    loadControlRows();
    loadKind();
    ShowFontControls(*this);
    if (row_.optionsPanel) LoadButtonOptions(*this);
    // These two are disabled individually, so they stay disabled when cmdOptions_Click() enables
    // the panel around them: Qt does not re-enable a child that was disabled explicitly.
    // SaveButtonOptions() still reads them.
    if (!row_.linkControls)
        for (const char* name : {"cboLinkButton", "txtLinkDelay"})
            if (auto* w = control<QWidget>(name)) w->setEnabled(false);
}

// saveKind() runs after the rows, so where both write the same field the kind's value is the one
// kept.
void ButtonDialog::saveControls() {
    ReadObjectName(*this);
    saveControlRows();
    saveKind();
    ReadFontControls(*this);
    if (row_.optionsPanel) SaveButtonOptions(*this);
}

// Enabling comes before the focus call because a disabled widget does not accept focus. The panel
// only opens here; Form_Load() is what collapses it.
void ButtonDialog::cmdOptions_Click() {
    EnableOptionsPanel(*this, true);
    setFullHeight(true);
    if (auto* focus = control<QWidget>(row_.optionsFocus ? row_.optionsFocus : "cboLinkButton")) focus->setFocus();
}

void ButtonDialog::setFullHeight(bool full) {
    if (auto* options = control<QWidget>("fraOptions")) options->setVisible(full);
}

// LoadButtonOptions() calls this between clearing the list and setting the stored name, so entries
// added here cannot displace that name.
void ButtonDialog::fillLinkButtons() { ListScreenButtons(*this); }

// ---- the Options panel ------------------------------------------------------------------------------------

void LoadButtonOptions(ButtonDialog& dialog) {
    const ObjectRecord& o = gSTU.object;
    auto find = [&dialog](const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name)); };
    if (auto* delay = qobject_cast<QLineEdit*>(find("txtLinkDelay")))
        delay->setText(QString::fromStdString(MillisecondsText(o.linkDel)));
    if (auto* image = qobject_cast<QLineEdit*>(find("txtButtonImage"))) image->setText(QString::fromStdString(o.buttImg));
    if (auto* show = qobject_cast<QCheckBox*>(find("chkShowName"))) show->setChecked(o.showName != 0);
    if (auto* click = qobject_cast<QCheckBox*>(find("chkClickable"))) click->setChecked(o.clickOK != 0);
    ShowTextureOption(dialog);
    ShowPositionOption(dialog);
    ShowLevelOption(dialog);
    // Only nine level options are addressed, so a stored 0 selects optLevel(1) and a stored 12
    // selects optLevel(9). The record itself changes only when the options are saved.
    const QString level = QString("optLevel(%1)").arg(std::clamp(o.level, 1, 9));
    if (auto* option = dialog.findChild<QRadioButton*>(level); option && !option->isChecked()) option->setChecked(true);
    if (auto* link = qobject_cast<QComboBox*>(find("cboLinkButton"))) {
        link->clear();
        dialog.fillLinkButtons();
        link->setEditText(QString::fromStdString(o.linkButt));
    }
}

// A control the dialog lacks leaves its field untouched, so the function works on dialogs that
// carry only some of these controls.
void SaveButtonOptions(QWidget& dialog) {
    ObjectRecord& o = gSTU.object;
    if (auto* link = dialog.findChild<QComboBox*>("cboLinkButton"))
        o.linkButt = link->currentText().toStdString().substr(0, kLinkButtonLength);
    if (auto* delay = dialog.findChild<QLineEdit*>("txtLinkDelay")) o.linkDel = TextToMilliseconds(delay->text().toStdString());
    if (auto* image = dialog.findChild<QLineEdit*>("txtButtonImage"))
        o.buttImg = image->text().toStdString().substr(0, kButtonImageLength);
    if (auto* show = dialog.findChild<QCheckBox*>("chkShowName")) o.showName = show->isChecked() ? 1 : 0;
    if (auto* click = dialog.findChild<QCheckBox*>("chkClickable")) o.clickOK = click->isChecked() ? 1 : 0;
    ReadTextureOption(dialog);
    ReadPositionOption(dialog);
    ReadLevelOption(dialog);
}

void EnableOptionsPanel(QWidget& dialog, bool on) {
    if (auto* options = dialog.findChild<QWidget*>("fraOptions")) options->setEnabled(on);
}

void ValidateLinkDelay(QWidget& dialog) {
    if (auto* delay = dialog.findChild<QLineEdit*>("txtLinkDelay")) RunRangeCheck(*delay, kLinkDelayCheck);
}

void BrowseButtonImage(QWidget& dialog) { RunFileChooser(dialog, kButtonImageChooser); }

// Appends without clearing, so the caller must empty the list first. Entries follow the order of
// gScreenObjects, and buttons with equal names appear once for each.
void ListScreenButtons(QWidget& dialog) {
    auto* link = dialog.findChild<QComboBox*>("cboLinkButton");
    if (!link) return;
    for (const ScreenObject& entry : gScreenObjects)
        if (IsButtonKind(entry.kind)) link->addItem(QString::fromStdString(entry.name));
}

// Keeps the upper left corner and moves the lower right one. With bevel 2, bezel offset 1 and a
// name measuring 40 by 16 at (10, 20), edge is 2 * (2 + 1) = 6, x2 is 10 + 6 + 40 + 6 = 62 and y2
// is 20 + 6 + 16 + 4 = 46. The name is trimmed first so that padding blanks do not widen the
// button.
void SizeButtonToName() {
    ObjectRecord& o = gSTU.object;
    const TextMeasurement name = MeasureObjectText(TrimBlanks(o.objName));
    const int edge = 2 * (gButtonBevelWidth + gButtonBezelOffset);
    o.x2 = o.x1 + edge + name.width + 6;
    o.y2 = o.y1 + edge + name.height + 4;
}

void OpenButtonForm(const ButtonFormRow& row) { OpenForm<ButtonDialog>(row); }
