// The 21 button forms through their registered openers, one table row each: captions, controls,
// frames and labels; a new object's defaults; an existing object OK'd unchanged keeps its row byte for
// byte; Cancel writes nothing; font-name lengths, the font-size key filter and the Options focus; and
// every property dialog's first focus and Tab order.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <map>
#include <set>

#include "buttondialogs_fixture.h"
#include "core/dialoghelpers.h"
#include "editor/editor_globals.h"
#include "editor/objectkinds.h"
#include "platform/forms/application.h"
#include "present/objectload.h"

namespace {

using Names = std::vector<std::string>;

// Fills the function columns of rows that change nothing, so the tests can call both columns
// without testing for null.
void Nothing(ObjectRecord&) {}

// The fixture column shapes the record a form is opened on; the defaults column then turns a copy
// of it into the record expected after OK. Tests of existing objects use the fixture alone. Both
// are plain function pointers, so the lambdas in the table cannot capture.
struct FormCase {
    const char* form;
    // Goes into the record and to BeginNewObject, so it has to be the kind code that belongs to
    // the form.
    int kind;
    const char* caption;
    int fontNameLength;        // characters txtFontName takes
    const char* optionsFocus;  // where Options puts the focus; nullptr: no Options panel
    void (*fixture)(ObjectRecord&);   // a distinct record's values this form shows as they are
    void (*defaults)(ObjectRecord&);  // what a new object's OK stores on top of the fixture
    // Has a default so that rows without a message can leave it out; such rows then require that
    // no message appears at all.
    const char* notice = nullptr;     // shown when the form opens for a new object
};

// A fixture value has to be one the form can show and give back, or the unchanged OK would alter
// the row. A default should differ from the fixture, or the test could not tell a stored default
// from a value left alone.
const FormCase kForms[] = {
    {"frmMenuButton", 185, "Enter Menu Button Information", 20, "cboLinkButton", Nothing,
     [](ObjectRecord& o) { o.commonN[0] = 0; }},
    {"frmSoundButton", 51, "Enter Sound Button Information", 20, "cboLinkButton",
     [](ObjectRecord& o) { o.options = "1"; }, Nothing},
    {"frmVideo", 60, "Enter Video Button Information", 20, "cboLinkButton",
     [](ObjectRecord& o) {
         // "1" is a value the form writes back as it stands.
         o.options = "1";
         // One of the two entries of the form's fixed MPEG command list. The distinct record's own
         // text is not in that list and could not come back at OK.
         o.commonC[3] = "Play";
     },
     // Blank commands show as "None" and are stored so: the action takes "None" for no command.
     [](ObjectRecord& o) { o.commonC = {"None", "", "", "None", o.commonC[4], o.commonC[5]}; }},
    {"frmDocumentButton", 75, "Enter Document Button Information", 30, "cboLinkButton", Nothing, Nothing},
    {"frmAnimationButton", 55, "Enter Animation Button Information", 30, "cboLinkButton",
     [](ObjectRecord& o) {
         o.options = "1";
         // All four numbers differ. The defaults replace the first two by 1, so 12 and 44 must
         // come through OK untouched.
         o.commonN = {4, 25, 12, 44};
     },
     [](ObjectRecord& o) { o.commonN[0] = o.commonN[1] = 1; }},
    {"frmRun", 48, "Enter Run Button Information", 20, "cboLinkButton", [](ObjectRecord& o) { o.options = "1"; },
     [](ObjectRecord& o) { o.options = "1"; }},
    {"frmQuit", 45, "Enter Quit Button Information", 20, "txtButtonImage", Nothing, Nothing},
    {"frmDisplayMode", 70, "Enter Display Mode Button Information", 20, "cboLinkButton", Nothing, Nothing,
     "This Feature is only Applicable to DOS Run-Time Applications"},
    {"frmKeyboard", 190, "Enter Keyboard Button Information", 30, "cboLinkButton", Nothing,
     [](ObjectRecord& o) {
         // The first text and the first number are reset; the other texts and numbers keep their
         // distinct values, which shows the form leaves them alone.
         o.commonC[0].clear();
         o.commonN[0] = 0;
     }},
    {"frmSerial", 155, "Enter Serial Port Button Information", 20, "cboLinkButton", Nothing,
     [](ObjectRecord& o) { o.commonC[0] = o.commonC[1] = ""; }},
    {"frmTaskSwitch", 200, "Task Switch Button", 20, "cboLinkButton", Nothing,
     [](ObjectRecord& o) { o.commonC[0].clear(); }},
    {"frmPlaceImage", 53, "Enter Place Image Button Information", 20, "cboLinkButton",
     [](ObjectRecord& o) {
         // The opposite of the "1" that a new object stores, so the default has to be written to
         // pass.
         o.options = "0";
         o.commonN = {4, 7, 12, 44};
     },
     [](ObjectRecord& o) {
         // Index 0 is the "None" entry of the transition list.
         o.commonN[0] = 0;
         o.commonN[1] = 1;
         o.options = "1";
     }},
    {"frmPlaceText", 54, "Enter Place Text Button Information", 20, "cboLinkButton",
     [](ObjectRecord& o) {
         o.options = "0";
         o.commonN = {4, 7, 12, 44};
     },
     [](ObjectRecord& o) {
         // The third number drops from 12 to 0 as well, where Place Image keeps it; 44 stays in
         // both.
         o.commonN = {0, 1, 0, 44};
         o.options = "1";
     }},
    {"frmPlaceWindow", 3, "Enter Place Window Information", 20, nullptr, Nothing, Nothing},
    {"frmView", 85, "Enter View Button Information", 20, "cboLinkButton", [](ObjectRecord& o) { o.options = "0101"; },
     [](ObjectRecord& o) {
         o.commonC[0] = o.commonC[1] = o.commonC[2] = "";
         // Against the fixture's "0101" just the first digit changes. The other three keep what
         // the record held, so a new object does not reset the whole string.
         o.options = "1101";
     }},
    {"frmAnswer", 20, "Enter Answer Button Information", 30, "cboLinkButton",
     [](ObjectRecord& o) { o.options = "0"; },
     [](ObjectRecord& o) {
         o.commonC[0] = o.commonC[1] = "";
         o.options = "1";
     }},
    {"frmCapture", 120, "Enter Capture Button Information", 30, "cboLinkButton",
     [](ObjectRecord& o) { o.options = "2"; }, [](ObjectRecord& o) { o.options = "1"; }},
    {"frmDataButton", 100, "Enter Data Button Information", 30, "cboLinkButton",
     [](ObjectRecord& o) { o.options = "011"; }, Nothing},
    {"frmCompare", 150, "Enter Compare Button Information", 20, "txtButtonImage", Nothing,
     [](ObjectRecord& o) {
         // The first text is left out on purpose: it keeps the record's value while the next three
         // are blanked. The number 0 selects the first operator, "=  Is Equal To".
         o.commonC[1] = o.commonC[2] = o.commonC[3] = "";
         o.commonN[0] = 0;
     }},
    {"frmKeypad", 115, "Enter Keypad Button Information", 20, "cboLinkButton",
     [](ObjectRecord& o) { o.options = "01"; }, [](ObjectRecord& o) { o.options = "11"; }},
    {"frmWrite", 170, "Enter Write Button Information", 20, "cboLinkButton",
     [](ObjectRecord& o) { o.options = "2"; }, [](ObjectRecord& o) { o.options = "1"; }},
};

class ButtonForms : public ButtonDialogTest {
protected:
    // The row's own changes come last so that they win over the distinct values. The folder is set
    // because OK writes the current one for a Local object, and any other number would make an
    // unchanged OK look like an edit.
    ObjectRecord Fixture(const FormCase& c) const {
        ObjectRecord o = DistinctRecord(c.kind);
        o.ownFID = gFolderId;  // Local stores the current folder
        c.fixture(o);
        return o;
    }
};

TEST_F(ButtonForms, ANewObjectTakesItsFormsDefaultsAndOKStoresThem) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.form);
        ObjectRecord expected = Fixture(c);
        // The form gets the record before the defaults are applied to the expected copy, so the
        // defaults can reach gSTU.object just through the form.
        gSTU.object = expected;
        c.defaults(expected);
        gNewObject = true;
        // Reset for each row; the true left by the row before would otherwise hide an OK that did
        // nothing.
        gDialogAccepted = false;
        dialogs.messages.clear();
        dialogs.flags.clear();
        Open(c.form, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
            // The flag is used up while the form loads, well before OK, so a later dialog is not
            // taken for a new object's.
            EXPECT_FALSE(gNewObject);
            // Place Window has no such panel, so the search may give null.
            if (auto* options = d.findChild<QWidget*>("fraOptions")) {
                EXPECT_FALSE(options->isVisible()) << "collapsed";
                EXPECT_FALSE(options->isEnabled());
            }
            Click(d, "cmdOK");
        });
        EXPECT_TRUE(gDialogAccepted);
        // Whole records are compared as text, so a field the form should not have touched fails
        // the test as well.
        EXPECT_EQ(Dump(gSTU.object), Dump(expected));
        if (c.notice) {
            EXPECT_EQ(dialogs.messages, Names{c.notice});
            ASSERT_EQ(dialogs.flags.size(), 1u);
            // The mask keeps the icon bits of the message box flags, so the button choice is not
            // compared.
            EXPECT_EQ(dialogs.flags[0] & 0x70, forms::MB_ICONINFORMATION);
        } else {
            EXPECT_EQ(dialogs.messages, Names{});
        }
    }
}

TEST_F(ButtonForms, AnExistingObjectOKdUnchangedKeepsItsRowByteForByte) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.form);
        // The round trip is store, load, OK and store again. Loading from the row first means the
        // form sees the values as the table holds them, with whatever padding or trimming the
        // table applies.
        StoreNewRow(Fixture(c));
        const std::string before = RowBytes();
        LoadObjectRecord();
        dialogs.messages.clear();
        gDialogAccepted = false;
        Open(c.form, [](QDialog& d) { Click(d, "cmdOK"); });
        EXPECT_TRUE(gDialogAccepted);
        EXPECT_EQ(dialogs.messages, Names{}) << "no notice for an existing button";
        StoreObjectRecord();
        EXPECT_EQ(RowBytes(), before);
    }
}

TEST_F(ButtonForms, CancelWritesNothingForNewAndExistingObjects) {
    // Every box, check box and option of the form changed before Cancel.
    const auto changeEverything = [](QDialog& d) {
        // The collapsed panel is disabled, and with it the boxes inside. It is opened first so
        // that the loop below does not skip them; Place Window has no button to click.
        if (d.findChild<QWidget*>("cmdOptions")) Click(d, "cmdOptions");
        // Disabled boxes are passed over because an author could not type there, such as the sound
        // form's file box while Stop Sound is checked.
        for (QLineEdit* box : d.findChildren<QLineEdit*>())
            if (box->isEnabled()) box->setText("7");
        for (QCheckBox* check : d.findChildren<QCheckBox*>()) check->toggle();
        // Options in a group exclude each other, so the choice moves along the group and each move
        // runs the form's own handlers.
        for (QRadioButton* option : d.findChildren<QRadioButton*>())
            if (!option->isChecked()) option->setChecked(true);
        // Editable lists have already been changed through their inner line edit. Index 1 needs a
        // second entry to exist.
        for (QComboBox* list : d.findChildren<QComboBox*>())
            if (!list->isEditable() && list->count() > 1) list->setCurrentIndex(1);
        Click(d, "cmdCancel");
    };
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.form);
        StoreNewRow(Fixture(c));
        const std::string before = RowBytes();
        // Kept for the second half, where a new object's Cancel must not have added a row.
        const long rows = d4RecCount(gSTU.table);
        LoadObjectRecord();
        // Taken after loading, since that is the state Cancel has to leave in memory.
        const std::string loaded = Dump(gSTU.object);
        gDialogAccepted = false;
        Open(c.form, changeEverything);
        EXPECT_FALSE(stayedOpen);
        EXPECT_FALSE(gDialogAccepted);
        EXPECT_EQ(Dump(gSTU.object), loaded);

        // The same changes again, now on an object without a row: the table must keep both its row
        // count and the bytes of the row stored above.
        BeginNewObject(c.kind);
        Open(c.form, changeEverything);
        EXPECT_FALSE(gDialogAccepted) << "a new object's Cancel creates nothing";
        EXPECT_EQ(d4RecCount(gSTU.table), rows);
        EXPECT_EQ(RowBytes(), before);
    }
}

TEST_F(ButtonForms, FontNameLengthFontSizeKeysAndTheOptionsFocus) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.form);
        gSTU.object = Fixture(c);
        Open(c.form, [&](QDialog& d) {
            auto* name = Find<QLineEdit>(d, "txtFontName");
            name->clear();
            // Forty keys exceed both limits in the table, 20 and 30, so the resulting length is
            // the box's own. They go in as key presses because that is how an author meets the
            // limit.
            TypeInto(*name, std::string(40, 'f'));
            EXPECT_EQ(name->text().size(), c.fontNameLength);

            auto* size = Find<QComboBox>(d, "cboFontSize");
            size->setEditText("");
            // The counter runs on through all forms, so the difference is what counts.
            const int beeps = forms::beepCount();
            // The keys go 1, a, 2, point, 3, 4. The letter and the point are refused, 1, 2 and 3
            // fill the box, and 4 is refused as a fourth digit: text "123" and three beeps.
            TypeInto(*size, "1a2.34");
            EXPECT_EQ(size->currentText(), "123") << "digits only, three at most";
            EXPECT_EQ(forms::beepCount() - beeps, 3);

            // True for Place Window alone, whose level and position controls sit on the form
            // itself.
            if (!c.optionsFocus) {
                EXPECT_EQ(d.findChild<QWidget*>("cmdOptions"), nullptr);
                EXPECT_EQ(d.findChild<QWidget*>("fraOptions"), nullptr);
            } else {
                Click(d, "cmdOptions");
                // Lets pending events run, so that the panel is shown and the focus has settled
                // before either is read.
                forms::DoEvents();
                EXPECT_TRUE(Find<QWidget>(d, "fraOptions")->isVisible());
                ASSERT_NE(d.focusWidget(), nullptr);
                EXPECT_EQ(d.focusWidget(), Find<QWidget>(d, c.optionsFocus));
            }
            Click(d, "cmdCancel");
        });
    }
}

// The controls, frames and captions each form adds to the shared ones.
struct LayoutCase {
    const char* form;
    // Object names exactly as findChild takes them. "optLevel(1)" is one plain name, with no
    // indexing behind it.
    Names controls;
    Names frames;
    // Compared whole, blanks included: "Stop Sound   " needs its three trailing blanks and " Clear
    // Screen" its leading one.
    Names texts;  // labels and button captions
};

// Quit's three columns are empty, so it is checked for the shared parts alone. Place Window names
// the first and last of its levels: the options count from 1 to 9 and their labels from 0 to 8.
const LayoutCase kLayouts[] = {
    {"frmMenuButton", {"cboOption"}, {"Menu Information"}, {"Menu Option:"}},
    {"frmSoundButton", {"txtFilename", "pctMoreFile", "chkStopSound", "optRecordPlay"}, {"Sound File"},
     {"Stop Sound   ", "Record/Play"}},
    {"frmVideo",
     {"cboCommand", "txtStartAddress", "txtStopAddress", "chkAutoExec", "cboMPEGCommand", "txtFilename", "pctMoreFile",
      "txtMPEGWindow"},
     {"Analog Video", "MPEG/AVI Information"},
     {"Command:", "Start Address:", "Stop Address:", "  Automatic Execute", "File:", "MPEG/AVI Window:"}},
    {"frmDocumentButton", {"txtWindowName", "txtFilename", "pctMoreFile"}, {"Document Information"},
     {"Window Name:", "Text File Name:"}},
    {"frmAnimationButton",
     {"txtFilename", "pctMoreFile", "txtAniWin", "txtLoops", "spnLoops", "txtSpeed", "spnSpeed", "chkLeaveLastFrame",
      "cmdPlay"},
     {"Animation Info"},
     {"File Name:", "Ani Window:", "# of Loops:", "Speed:", "Leave Last Frame", "Play"}},
    {"frmRun", {"txtCommand", "pctMoreFile", "chkClearScreen"}, {"Run Information"}, {"Command Line:", " Clear Screen"}},
    {"frmQuit", {}, {}, {}},
    {"frmDisplayMode", {"cboDisplayMode"}, {"Display Mode Information"}, {"Display Mode:"}},
    {"frmKeyboard", {"txtWindowName", "cboAction", "txtParameters"}, {"Keyboard Information"},
     {"Window Name:", "Action:", "Parameters:"}},
    {"frmSerial", {"txtCommand", "txtDevice", "txtStatusFile"}, {"Serial Port Information"},
     {"Command Line:", "Device Name:", "Serial Status File:"}},
    {"frmTaskSwitch", {"txtSWTask"}, {"Task Information"}, {"Task:"}},
    {"frmPlaceImage",
     {"cboFadeEffect", "txtSpeed", "spnSpeed", "txtWindowName", "txtImageName", "pctMoreFile", "chkClearWindow"},
     {"Transition", "Image Information"},
     {"Draw Effect:", "Speed:", "Window Name:", "Image Name:", "Clear Window"}},
    {"frmPlaceText",
     {"cboFadeEffect", "txtSpeed", "spnSpeed", "txtWindowName", "txtFilename", "pctMoreFile", "chkClearWindow",
      "txtShadow", "spnShadow"},
     {"Transition", "Text Information"},
     {"Draw Effect:", "Speed:", "Window Name:", "Text File Name:", "Clear Window", "Shadow:"}},
    {"frmPlaceWindow", {"optLocal", "optGlobal", "optLevel(1)", "optLevel(9)", "lblLevel(0)", "lblLevel(8)"},
     {"Position", "Level"},
     {"Window Name:", "Local", "Global"}},
    {"frmView",
     {"cboSearchName", "cboSortName", "cboTableName", "lblTable", "chkClearSearch", "chkClearSort", "chkDelayExecute",
      "chkORExpression"},
     {},
     {"Search Name:", "Sort Name:", "Table Name:", "Clear Search", "Clear Sort", "Delay Execute", "OR Expression"}},
    {"frmAnswer", {"cboTableName", "cboAnswerFile", "cboAnswerField", "chkNewFolder"}, {},
     {"Table Name:", "Answer File:", "Answer Field:", "New Folder"}},
    {"frmCapture", {"cboImageField", "optCapture", "optScan", "optImport"}, {"Type"},
     {"Image Field Name:", "Capture", "Scan", "Import"}},
    {"frmDataButton", {"cboFieldName", "chkAddFolder", "chkDeleteFolder", "chkEditData"}, {},
     {"Field Name:", "Add Folder", "Delete Folder", "Edit Data On"}},
    {"frmCompare",
     {"cboCompareField", "cboOperator", "txtCompareValue", "txtCompareFile", "pctMoreFiles", "cboYesLinkButton",
      "cboNoLinkButton"},
     {},
     {"Compare Field:", "Operator:", "Compare Value:", "Compare File:", "Yes Link Button:", "No Link Button:"}},
    {"frmKeypad", {"cboAnswerFile", "cboAnswerField", "chkNewFolder", "chkMaskedEntry"}, {},
     {"Answer File:", "Answer Field:", "New Folder", "Masked Entry"}},
    {"frmWrite", {"txtFilename", "pctMoreText", "cboDataField", "optOverwrite", "optAppend", "optRead"}, {"Type"},
     {"Text File Name:", "Data Field:", "Overwrite", "Append", "Read"}},
};

// Expected on every form in the table, Place Window included.
const Names kShared = {"txtObjName", "cmdOK", "cmdCancel", "txtFontName", "pctMoreFont", "cboFontSize", "chkBold",
                       "chkItalic"};
// Expected wherever there is an Options button. Place Window has some of these names too, but
// lists them in its own row because it lacks the panel.
const Names kOptionsPanel = {"cmdOptions",   "fraOptions",  "optLevel(1)", "lblLevel(0)",    "optLocal",
                             "optGlobal",    "optSolid",    "optClear",    "optInvisible",   "chkShowName",
                             "chkClickable", "txtLinkDelay", "txtButtonImage", "pctMore", "cboLinkButton"};

TEST_F(ButtonForms, EachFormCarriesItsControlsFramesAndCaptions) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.form);
        gSTU.object = DistinctRecord(0);
        Open(c.form, [&](QDialog& d) {
            const bool options = std::string(c.form) != "frmPlaceWindow";
            // The row's copy grows by the shared names, so a missing control is reported the same
            // way whichever list it came from.
            Names wanted = c.controls;
            wanted.insert(wanted.end(), kShared.begin(), kShared.end());
            if (options) wanted.insert(wanted.end(), kOptionsPanel.begin(), kOptionsPanel.end());
            for (const std::string& name : wanted)
                EXPECT_NE(d.findChild<QWidget*>(QString::fromStdString(name)), nullptr) << name;
            if (!options) {
                // These serve a button's link, picture or shown name. Place Window places a
                // window, so finding one of them would mean it got the button panel.
                for (const char* absent : {"cboLinkButton", "txtButtonImage", "txtLinkDelay", "chkShowName"})
                    EXPECT_EQ(d.findChild<QWidget*>(absent), nullptr) << absent;
            }

            // Sets are enough because the check is for presence: order, repeats and further
            // captions on the form do not matter.
            std::set<std::string> frames, texts;
            for (QGroupBox* box : d.findChildren<QGroupBox*>()) frames.insert(box->title().toStdString());
            for (QLabel* label : d.findChildren<QLabel*>()) texts.insert(label->text().toStdString());
            // The common base class takes in check boxes, option buttons and command buttons, so
            // "Leave Last Frame" and "Play" are found by one search.
            for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) texts.insert(button->text().toStdString());
            for (const std::string& frame : c.frames) EXPECT_TRUE(frames.count(frame)) << frame;
            EXPECT_TRUE(frames.count("Font Attributes"));
            for (const std::string& text : c.texts) EXPECT_TRUE(texts.count(text)) << text;
            EXPECT_TRUE(texts.count(options ? "Button Name:" : "Window Name:"));
            Click(d, "cmdCancel");
        });
    }
}

// Every property dialog, opened for a new object, has the focus on its first entry, where an author
// starts typing; Tab goes through the entries, then to OK and Cancel, then round to the first.
TEST_F(ButtonForms, EveryDialogOpensOnItsFirstEntryWithItsCommandButtonsLastInTheTabOrder) {
    // The dialogs that start somewhere other than the name box. A kind missing here is expected to
    // open on txtObjName, so a new dialog with another first entry needs a line.
    const std::map<std::string, std::string> firstEntry = {
        {"frmText", "txtText"}, {"frmBox", "opt2D"}, {"frmCircle", "optLocal"}, {"frmVideoWindow", "optLocal"}};
    // Runs over the registered object kinds and not over kForms, so the text, box, circle and
    // video window dialogs are covered as well.
    for (const ObjectKind& kind : ObjectKinds()) {
        SCOPED_TRACE(kind.dialog);
        BeginNewObject(kind.code);
        Open(kind.dialog, [&](QDialog& d) {
            QWidget* focus = d.focusWidget();
            ASSERT_NE(focus, nullptr);
            const auto special = firstEntry.find(kind.dialog);
            EXPECT_EQ(focus->objectName().toStdString(), special == firstEntry.end() ? "txtObjName" : special->second);
            // The Tab order from the focus round to it, by the named controls that take Tab (Options, where
            // a form has it, is left out: it sits beside the name box).
            Names order;
            QWidget* w = focus;
            // The focus chain is a ring, so the walk ends when it is back at the start. The test
            // comes after the body because w equals focus on entry.
            do {
                const std::string name = w->objectName().toStdString();
                // The bit test accepts any policy that includes Tab, such as strong focus. Unnamed
                // widgets are the inner parts of composite controls and are skipped. Disabled or
                // hidden controls still count, so a collapsed panel's entries have to come before
                // OK too.
                if ((w->focusPolicy() & Qt::TabFocus) && !name.empty() && name != "cmdOptions") order.push_back(name);
                w = w->nextInFocusChain();
            } while (w && w != focus);
            // Guards the end() - 2 below, and asks for at least one entry besides OK and Cancel.
            ASSERT_GT(order.size(), 2u);
            EXPECT_EQ(Names(order.end() - 2, order.end()), (Names{"cmdOK", "cmdCancel"}));
            Click(d, "cmdCancel");
        });
    }
}

}  // namespace
