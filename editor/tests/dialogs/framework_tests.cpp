// The button framework driven by rows alone, as the other button forms use it: a form row without an
// Options panel, control rows of every kind bound to their fields, a file chooser row, and the kind
// defaults of a new object.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "core/base/settings.h"
#include "dialogs_fixture.h"
#include "editor/dialogs/buttondialog.h"
#include "editor/editor_globals.h"

namespace {

// Builds one made-up form purely from control, chooser and form rows, registers it under its form
// name, and drives it through Open. A test first fills gSTU.object or calls BeginNewObject,
// because the form loads its controls from that record. The body given to Open then works the
// controls and ends with OK or Cancel, and the checks after it read the stored result. The chooser
// row holds the address of this string, so the directory can change after the rows are built.
std::string gSampleDirectory;

// Supplies the values a new object starts with; the 1 in commonN[0] is what makes chkWait come up
// checked.
void SampleDefaults(ObjectRecord& o) {
    o.fileName = "C:\\NEW.WAV";
    o.commonN[0] = 1;
}

void FillModes(QComboBox& list) { list.addItems({"Once", "Loop", "Never"}); }
void FillWindows(QComboBox& list) { list.addItems({"WINDOW A", "WINDOW B"}); }

// Both option rows name position 2 of the options text and differ only in value, so "12" checks
// optSlow and picking optFast turns it into "11" with the first digit untouched. The tests see
// Common1N as commonN[0] and Common4N as commonN[3].
const ControlRow kSampleControls[] = {
    {.name = "txtFileName", .kind = ControlKind::Text, .caption = "File:", .frame = nullptr, .maxLength = 48,
     .field = RecordField::FileName},
    {.name = "optFast", .kind = ControlKind::Option, .caption = "Fast", .frame = "Mode",
     .field = RecordField::OptionDigit, .position = 2, .value = 1},
    {.name = "optSlow", .kind = ControlKind::Option, .caption = "Slow", .frame = "Mode",
     .field = RecordField::OptionDigit, .position = 2, .value = 2},
    {.name = "cboWindow", .kind = ControlKind::Combo, .caption = "Window:", .frame = nullptr, .maxLength = 20,
     .field = RecordField::WinName, .fillList = FillWindows},
    {.name = "cboRepeat", .kind = ControlKind::List, .caption = "Repeat:", .frame = nullptr,
     .field = RecordField::Common4N, .fillList = FillModes, .keepUnlisted = true},
    {.name = "chkWait", .kind = ControlKind::Check, .caption = "Wait", .frame = nullptr,
     .field = RecordField::Common1N},
};
// The 48 repeats the maxLength of the txtFileName row; the two must agree, or a chosen path could
// differ in limit from a typed one.
const FileChooserRow kSampleChoosers[] = {
    {"txtFileName", "pctMoreFile", "Sound Files (*.WAV)|*.WAV", &gSampleDirectory, "WAV", "*.WAV",
     "Select Sound File", 48},
};
const ButtonFormRow kSampleForm{"frmSample", "Enter Sample Information", 51, 48, false, nullptr, SampleDefaults,
                                kSampleControls, kSampleChoosers};

class ButtonFramework : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        RegisterObjectDialog(kSampleForm.form, [] { OpenButtonForm(kSampleForm); });
    }
};

TEST_F(ButtonFramework, RowsLoadAndStoreTheirFields) {
    gSTU.object = DistinctRecord(51);
    gSTU.object.options = "12";
    gSTU.object.commonN = {1, 0, 0, 7};  // Wait checked; a repeat index beyond the list
    // The copy is taken before Open, since OK writes into gSTU.object itself.
    ObjectRecord expected = gSTU.object;
    Open("frmSample", [](QDialog& d) {
        EXPECT_EQ(d.findChild<QWidget*>("fraOptions"), nullptr);
        EXPECT_EQ(d.findChild<QWidget*>("cmdOptions"), nullptr);
        EXPECT_EQ(TextOf(d, "txtFileName"), "C:\\MEDIA\\CLIP.AVI");
        EXPECT_TRUE(Find<QRadioButton>(d, "optSlow")->isChecked());
        // WINDOW is not an entry of the list, so the editable combo has to show the stored text
        // without selecting anything.
        EXPECT_EQ(TextOf(d, "cboWindow"), "WINDOW");
        EXPECT_EQ(ItemsOf(*Find<QComboBox>(d, "cboWindow")), (std::vector<std::string>{"WINDOW A", "WINDOW B"}));
        EXPECT_EQ(Find<QComboBox>(d, "cboRepeat")->currentIndex(), -1) << "an unlisted index shows no choice";
        EXPECT_TRUE(Find<QCheckBox>(d, "chkWait")->isChecked());
        Click(d, "cmdOK");
    });
    EXPECT_EQ(Dump(gSTU.object), Dump(expected)) << "OK unchanged keeps every field, the unlisted index too";

    Open("frmSample", [](QDialog& d) {
        Find<QLineEdit>(d, "txtFileName")->setText(QString(60, 'F'));  // pasted past the field's width
        Find<QRadioButton>(d, "optFast")->setChecked(true);
        Find<QComboBox>(d, "cboWindow")->setEditText("TYPED WINDOW");
        Find<QComboBox>(d, "cboRepeat")->setCurrentIndex(1);
        Find<QCheckBox>(d, "chkWait")->setChecked(false);
        Click(d, "cmdOK");
    });
    const ObjectRecord& o = gSTU.object;
    // Of the 60 characters set, the first 48 are stored, the maxLength of the row.
    EXPECT_EQ(o.fileName, std::string(48, 'F'));
    EXPECT_EQ(o.options, "11");
    EXPECT_EQ(o.winName, "TYPED WINDOW");
    EXPECT_EQ(o.commonN[3], 1);
    EXPECT_EQ(o.commonN[0], 0);
}

TEST_F(ButtonFramework, NewObjectsTakeTheFormsDefaultsAndChoosersTheirRows) {
    BeginNewObject(51);
    gSampleDirectory = "C:\\SOUNDS";
    Open("frmSample", [this](QDialog& d) {
        // The new-object flag is already cleared while the form is still open.
        EXPECT_FALSE(gNewObject);
        EXPECT_EQ(TextOf(d, "txtFileName"), "C:\\NEW.WAV");
        EXPECT_TRUE(Find<QCheckBox>(d, "chkWait")->isChecked());
        auto* box = Find<QLineEdit>(d, "txtFileName");
        box->clear();
        FocusTo(*box);
        Key(*box, Qt::Key_F4);
        Click(d, "pctMoreFile");
        // A failed ASSERT_EQ returns from this lambda only, before the Cancel click below.
        ASSERT_EQ(dialogs.requests.size(), 2u) << "F4 and the picture";
        for (const forms::CommonDialogRequest& r : dialogs.requests) {
            EXPECT_EQ(r.filter, "Sound Files (*.WAV)|*.WAV");
            EXPECT_EQ(r.dialogTitle, "Select Sound File");
            EXPECT_EQ(r.fileName, "*.WAV");
            EXPECT_EQ(r.defaultExt, "WAV");
        }
        Click(d, "cmdCancel");
    });
    EXPECT_FALSE(gDialogAccepted);
}

}  // namespace
