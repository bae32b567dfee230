// The focus-loss checks of the button forms, with the focus moved away and with Enter pressed while
// the box still has the focus, and the key rules and length limits of their boxes.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "buttondialogs_fixture.h"
#include "editor/editor_globals.h"
#include "platform/forms/application.h"
#include "platform/forms/spinbutton.h"

namespace {

using Names = std::vector<std::string>;

// Drives the button forms through tables of cases: what a box does with a bad value when it loses
// the focus, which keys and how many characters it takes, and how far its spin button goes. The
// tests share one pattern: fill gSTU.object with a known record, open the form by name, and act on
// the live dialog inside the callback, which also closes it. EditOf lets plain boxes and combo
// boxes go through the same steps. Values that are needed after the dialog has closed are copied
// out or read from gSTU.object.
struct CheckCase {
    const char* form;
    const char* box;
    const char* typed;
    const char* message;  // nullptr: none
    const char* shown;    // in the box after the check
    std::int32_t (*stored)(const ObjectRecord&);
    std::int32_t expected;
};

// These readers match CheckCase::stored, so a table row can name the record field its box ends up
// in. The commonN slots are shared between forms, so a reader has meaning just for the forms it is
// paired with in kChecks.
std::int32_t Loops(const ObjectRecord& o) { return o.commonN[0]; }
std::int32_t Speed(const ObjectRecord& o) { return o.commonN[1]; }  // Animation, Place Image, Place Text
std::int32_t Shadow(const ObjectRecord& o) { return o.commonN[2]; }
// The delay is kept in thousandths of a second: 1.23456 typed is shown as 1.235 and stored as
// 1235, and the limit of 99999.99 is stored as 99999990.
std::int32_t LinkDelay(const ObjectRecord& o) { return o.linkDel; }
std::int32_t FontSize(const ObjectRecord& o) { return o.fntSize; }

const char* const kSpeedMessage = "Invalid Speed Value";
const char* const kSizeMessage = "Invalid Font Size";

// The same box name can have different limits: txtSpeed takes 99 on frmAnimationButton but is cut
// to 9 on frmPlaceImage. Empty boxes differ too: txtLoops complains and becomes 1, while txtShadow
// stays empty without a message and stores 0.
const CheckCase kChecks[] = {
    {"frmAnimationButton", "txtSpeed", "0", kSpeedMessage, "1", Speed, 1},
    {"frmAnimationButton", "txtSpeed", "99", nullptr, "99", Speed, 99},
    {"frmAnimationButton", "txtLoops", "0", "Invalid Number of Loops", "1", Loops, 1},
    {"frmAnimationButton", "txtLoops", "", "Invalid Number of Loops", "1", Loops, 1},
    {"frmAnimationButton", "txtLoops", "999", nullptr, "999", Loops, 999},
    {"frmPlaceImage", "txtSpeed", "0", kSpeedMessage, "1", Speed, 1},
    {"frmPlaceImage", "txtSpeed", "99", kSpeedMessage, "9", Speed, 9},
    {"frmPlaceText", "txtSpeed", "10", kSpeedMessage, "9", Speed, 9},
    {"frmPlaceText", "txtShadow", "26", "Invalid Shadow Setting", "25", Shadow, 25},
    {"frmPlaceText", "txtShadow", "25", nullptr, "25", Shadow, 25},
    {"frmPlaceText", "txtShadow", "", nullptr, "", Shadow, 0},
    {"frmWrite", "txtLinkDelay", "100000", "Link Delay Cannot Exceed 99,999.99 Seconds", "99999.99", LinkDelay,
     99999990},
    {"frmMenuButton", "txtLinkDelay", "1.23456", nullptr, "1.235", LinkDelay, 1235},
    {"frmKeypad", "txtLinkDelay", "", nullptr, "0.0", LinkDelay, 0},
    // Every form checks its font size, those that once took any size too.
    {"frmSoundButton", "cboFontSize", "0", kSizeMessage, "1", FontSize, 1},
    {"frmKeyboard", "cboFontSize", "", kSizeMessage, "1", FontSize, 1},
    {"frmTaskSwitch", "cboFontSize", "0", kSizeMessage, "1", FontSize, 1},
    {"frmRun", "cboFontSize", "00", kSizeMessage, "1", FontSize, 1},
    {"frmAnswer", "cboFontSize", "0", kSizeMessage, "1", FontSize, 1},
    {"frmPlaceWindow", "cboFontSize", "0", kSizeMessage, "1", FontSize, 1},
    {"frmVideo", "cboFontSize", "72", nullptr, "72", FontSize, 72},
};

// The box must exist and be a line edit or an editable combo box, since neither pointer is tested
// before it is dereferenced. The reference belongs to the dialog and ends with it.
QLineEdit& EditOf(QDialog& d, const char* name) {
    QWidget* w = Find<QWidget>(d, name);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return *combo->lineEdit();
    return *qobject_cast<QLineEdit*>(w);
}

class ButtonChecks : public ButtonDialogTest {};

// Runs the whole table twice, because a value can leave a box in two ways: the focus moves to
// another box, or Enter accepts the form while the focus is still in it. Both must give the same
// messages and the same stored value.
TEST_F(ButtonChecks, FocusLossChecksReplaceTheValueAlsoWhenEnterIsPressedInTheBox) {
    for (const bool enter : {false, true}) {
        for (const CheckCase& c : kChecks) {
            SCOPED_TRACE(testing::Message() << c.form << " " << c.box << " '" << c.typed << "'"
                                            << (enter ? " Enter" : " focus moved"));
            // A fresh record for each case keeps a value stored by the case before from passing as
            // this one's result.
            gSTU.object = DistinctRecord(0);
            gSTU.object.ownFID = gFolderId;
            dialogs.messages.clear();
            gDialogAccepted = false;
            std::string shown;
            Open(c.form, [&](QDialog& d) {
                if (d.findChild<QWidget*>("cmdOptions")) Click(d, "cmdOptions");
                QWidget* target = Find<QWidget>(d, c.box);
                QLineEdit& box = EditOf(d, c.box);
                // The check hangs on losing the focus, so the box has to have it before the text
                // is changed.
                FocusTo(*target);
                box.clear();
                TypeInto(*target, c.typed);
                if (enter) {
                    // No click on OK follows here: the key press alone must run the check, store
                    // the corrected value and accept the form.
                    Key(box, Qt::Key_Return, "\r");
                } else {
                    FocusTo(*Find<QWidget>(d, "txtObjName"));
                    // The text is copied while the dialog is still open. The Enter path has no
                    // such moment, as the key closes the form, which is why the comparison below
                    // is left out for it.
                    shown = box.text().toStdString();
                    Click(d, "cmdOK");
                }
            });
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(gDialogAccepted);
            if (!enter) {
                EXPECT_EQ(shown, c.shown);
            }
            // The whole list is compared, so a check that reports the same problem twice, once on
            // focus loss and again on OK, fails as well.
            EXPECT_EQ(dialogs.messages, c.message ? Names{c.message} : Names{});
            EXPECT_EQ(c.stored(gSTU.object), c.expected);
        }
    }
}

// In these cases beeps equals the length of typed less the length of kept, one for each refused
// key. For "1x234" the x is refused, 123 fills the three places and the 4 is refused: two beeps.
struct KeyCase {
    const char* form;
    const char* box;
    std::string typed;
    std::string kept;
    int beeps;
    int holds;  // characters the box keeps of a paste
};

const KeyCase kKeys[] = {
    {"frmVideo", "txtStartAddress", "12a4", "124", 1, 20},
    {"frmVideo", "txtStopAddress", std::string(22, '7'), std::string(20, '7'), 2, 20},
    {"frmAnimationButton", "txtLoops", "1x234", "123", 2, 3},
    {"frmAnimationButton", "txtSpeed", "9.9", "99", 1, 2},
    {"frmPlaceText", "txtShadow", "-12", "12", 1, 2},
    {"frmRun", "txtCommand", std::string(50, 'c'), std::string(48, 'c'), 2, 48},  // dbFileName keeps 48
    {"frmSerial", "txtStatusFile", std::string(50, 's'), std::string(48, 's'), 2, 48},
    {"frmSerial", "txtCommand", std::string(51, 'c'), std::string(50, 'c'), 1, 50},
    {"frmPlaceImage", "txtImageName", std::string(50, 'i'), std::string(48, 'i'), 2, 48},
    {"frmTaskSwitch", "txtSWTask", std::string(55, 't'), std::string(50, 't'), 5, 50},
    {"frmKeyboard", "txtParameters", std::string(51, 'p'), std::string(50, 'p'), 1, 50},
    {"frmCapture", "cboImageField", std::string(25, 'f'), std::string(20, 'f'), 5, 20},  // dbFldName keeps 20
    {"frmAnswer", "cboAnswerField", std::string(21, 'f'), std::string(20, 'f'), 1, 20},
    {"frmAnswer", "cboTableName", std::string(21, 'n'), std::string(20, 'n'), 1, 20},
    {"frmKeypad", "cboAnswerFile", std::string(50, 'k'), std::string(48, 'k'), 2, 48},
    {"frmView", "cboSearchName", std::string(52, 'q'), std::string(50, 'q'), 2, 50},
    {"frmCompare", "txtCompareValue", std::string(21, 'v'), std::string(20, 'v'), 1, 20},
};

TEST_F(ButtonChecks, BoxesTakeTheirKeysAndNoMoreThanTheirFieldsKeep) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(testing::Message() << c.form << " " << c.box);
        gSTU.object = DistinctRecord(0);
        Open(c.form, [&](QDialog& d) {
            QLineEdit& box = EditOf(d, c.box);
            box.clear();
            // beepCount is a running total, so the test measures the difference, starting after
            // the box has been cleared.
            const int before = forms::beepCount();
            TypeInto(*Find<QWidget>(d, c.box), c.typed);
            EXPECT_EQ(box.text().toStdString(), c.kept);
            EXPECT_EQ(forms::beepCount() - before, c.beeps);
            // Pasted text stops at the field's width too.
            box.setText(QString(60, 'z'));
            // Sixty characters exceed the largest limit in the table, 50. Setting the text
            // directly does not pass through the key rules, so even a box for digits takes the
            // letters and the length alone is tested.
            EXPECT_EQ(box.text().size(), c.holds);
            Click(d, "cmdCancel");
        });
    }
}

TEST_F(ButtonChecks, SpinButtonsStepWithinTheirRangesFasterWhenHeld) {
    // Each case presses more often than its range has room for, so it tests the stop at the limit
    // as well as the steps. From 997, five presses up must end at 999, not 1002. The lower limit
    // is 1 for loops and speed but 0 for the shadow.
    const struct {
        const char* form;
        const char* spin;
        const char* box;
        const char* start;
        int presses;  // up when positive
        const char* reached;
    } cases[] = {
        {"frmAnimationButton", "spnLoops", "txtLoops", "997", 5, "999"},
        {"frmAnimationButton", "spnLoops", "txtLoops", "2", -4, "1"},
        {"frmAnimationButton", "spnSpeed", "txtSpeed", "97", 4, "99"},
        {"frmPlaceImage", "spnSpeed", "txtSpeed", "8", 3, "9"},
        {"frmPlaceText", "spnSpeed", "txtSpeed", "2", -3, "1"},
        {"frmPlaceText", "spnShadow", "txtShadow", "1", -3, "0"},
        {"frmPlaceText", "spnShadow", "txtShadow", "23", 4, "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " " << c.spin << " " << c.presses);
        gSTU.object = DistinctRecord(0);
        Open(c.form, [&](QDialog& d) {
            auto* spin = Find<forms::SpinButton>(d, c.spin);
            Find<QLineEdit>(d, c.box)->setText(c.start);
            for (int i = 0; i < std::abs(c.presses); ++i) {
                c.presses > 0 ? spin->pressUp() : spin->pressDown();
                // Releasing after each press makes them separate presses instead of one long hold.
                // The smallest case has three, enough for the shortened delay checked below,
                // provided they follow one another quickly.
                spin->release();
            }
            EXPECT_EQ(TextOf(d, c.box), c.reached);
            // Presses within 350 ms of each other shorten the repeat delay from 120 ms.
            EXPECT_LT(spin->delay(), 120);
            // Cancel closes the form, so the stepped value does not have to pass the checks made
            // on OK.
            Click(d, "cmdCancel");
        });
    }
}

}  // namespace
