// The property-dialog helpers against a dialog carrying the shared control names, and the spin
// buttons' acceleration.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/forms/spinbutton.h"
#include "platform/forms/tests/qt_test_env.h"

namespace {

// A dialog with every shared control.
class PropertyDialog : public QDialog {
public:
    // The helpers receive only the dialog, so a control is tied to them by its object name, which
    // must match letter for letter. Each widget belongs to the dialog or to a child of it and is
    // deleted with it.
    PropertyDialog() {
        auto named = [this](QWidget* w, const QString& n) {
            w->setObjectName(n);
            return w;
        };
        named(new QRadioButton(this), "optSolid");
        named(new QRadioButton(this), "optClear");
        named(new QRadioButton(this), "optInvisible");
        named(new QLineEdit(this), "txtFontName");
        auto* size = new QComboBox(this);
        // FontControls needs this for setEditText, which has no effect on a combo box that is not
        // editable.
        size->setEditable(true);
        named(size, "cboFontSize");
        named(new QCheckBox(this), "chkBold");
        named(new QCheckBox(this), "chkItalic");
        // Radio buttons under one parent exclude each other, so the levels and the positions get
        // parents of their own. Placed directly on the dialog, checking optLevel(2) would clear
        // optSolid.
        auto* levels = new QWidget(this);
        for (int i = 1; i <= 9; ++i) named(new QRadioButton(levels), QString("optLevel(%1)").arg(i));
        auto* position = new QWidget(this);
        named(new QRadioButton(position), "optGlobal");
        named(new QRadioButton(position), "optLocal");
        named(new QLineEdit(this), "txtObjName");
    }
    template <class T>
    T* c(const char* name) {
        return findChild<T*>(name);
    }
};

class DialogHelpers : public ::testing::Test {
protected:
    // The helpers exchange values with the dialog through the global gSTU.object, which outlives a
    // test; a fresh record keeps the values of one test out of the next.
    void SetUp() override { gSTU.object = ObjectRecord{}; }
    PropertyDialog dialog;
};

TEST_F(DialogHelpers, TextureRoundTrip) {
    // The trip does not return every value unchanged: 1, 2 and 3 come back as they were, but 0 has
    // no button of its own, shows as optInvisible and is stored as 3.
    struct Case {
        int stored;
        const char* shown;
        int readBack;
    } cases[] = {{2, "optSolid", 2}, {1, "optClear", 1}, {3, "optInvisible", 3}, {0, "optInvisible", 3}};
    for (const Case& c : cases) {
        gSTU.object.objAttr = c.stored;
        ShowTextureOption(dialog);
        EXPECT_TRUE(dialog.c<QRadioButton>(c.shown)->isChecked()) << c.stored;
        ReadTextureOption(dialog);
        EXPECT_EQ(gSTU.object.objAttr, c.readBack) << c.stored;
    }
}

TEST_F(DialogHelpers, FontControls) {
    gSTU.object.fntName = "Times New Roman";
    gSTU.object.fntSize = 14;
    // The style is a sum, 1 for bold and 2 for italic: 3 checks both boxes, and further down both
    // off gives 0 and italic alone gives 2.
    gSTU.object.fntStyle = 3;
    ShowFontControls(dialog);
    auto* size = dialog.c<QComboBox>("cboFontSize");
    // ShowFontControls fills the empty list itself with the sizes 8 to 99, which makes 99 - 8 + 1
    // = 92 entries.
    ASSERT_EQ(size->count(), 92);
    EXPECT_EQ(size->itemText(0), "8");
    EXPECT_EQ(size->itemText(91), "99");
    EXPECT_EQ(size->currentText(), "14");
    EXPECT_EQ(dialog.c<QLineEdit>("txtFontName")->text(), "Times New Roman");
    EXPECT_TRUE(dialog.c<QCheckBox>("chkBold")->isChecked());
    EXPECT_TRUE(dialog.c<QCheckBox>("chkItalic")->isChecked());

    dialog.c<QCheckBox>("chkBold")->setChecked(false);
    dialog.c<QCheckBox>("chkItalic")->setChecked(false);
    size->setEditText("24");
    dialog.c<QLineEdit>("txtFontName")->setText(QString(40, 'F'));
    ReadFontControls(dialog);
    EXPECT_EQ(gSTU.object.fntStyle, 0);
    EXPECT_EQ(gSTU.object.fntSize, 24);
    EXPECT_EQ(gSTU.object.fntName, std::string(30, 'F')) << "held in the field's 30 characters";
    dialog.c<QCheckBox>("chkItalic")->setChecked(true);
    ReadFontControls(dialog);
    EXPECT_EQ(gSTU.object.fntStyle, 2);
}

TEST_F(DialogHelpers, LevelPositionAndName) {
    gSTU.object.level = 7;
    ShowLevelOption(dialog);
    EXPECT_TRUE(dialog.c<QRadioButton>("optLevel(7)")->isChecked());
    dialog.c<QRadioButton>("optLevel(2)")->setChecked(true);
    ReadLevelOption(dialog);
    EXPECT_EQ(gSTU.object.level, 2);

    gFolderId = 42;
    for (int stored : {0, -3}) {
        gSTU.object.ownFID = stored;
        ShowPositionOption(dialog);
        EXPECT_TRUE(dialog.c<QRadioButton>("optGlobal")->isChecked()) << stored;
    }
    // An owner of 17 shows as Local although the current folder is 42, and the read then stores
    // 42. Showing and reading back therefore moves such an object to the current folder.
    gSTU.object.ownFID = 17;
    ShowPositionOption(dialog);
    EXPECT_TRUE(dialog.c<QRadioButton>("optLocal")->isChecked());
    ReadPositionOption(dialog);
    EXPECT_EQ(gSTU.object.ownFID, 42) << "Local is the current folder";
    dialog.c<QRadioButton>("optGlobal")->setChecked(true);
    ReadPositionOption(dialog);
    EXPECT_EQ(gSTU.object.ownFID, 0);

    gSTU.object.objName = "NEXT BUTTON  ";
    ShowObjectName(dialog);
    EXPECT_EQ(dialog.c<QLineEdit>("txtObjName")->text(), "NEXT BUTTON  ");
    dialog.c<QLineEdit>("txtObjName")->setText("A NAME LONGER THAN TWENTY");
    ReadObjectName(dialog);
    EXPECT_EQ(gSTU.object.objName, "A NAME LONGER THAN T");
}

TEST_F(DialogHelpers, OptionDigits) {
    // Positions count from 1. A letter, a blank, a position past the end and position 0 all give
    // 0, so that result does not tell a stored 0 from no digit at all.
    gSTU.object.options = "1x9 ";
    EXPECT_EQ(OptionDigit(1), 1);
    EXPECT_EQ(OptionDigit(2), 0) << "no digit";
    EXPECT_EQ(OptionDigit(3), 9);
    EXPECT_EQ(OptionDigit(4), 0);
    EXPECT_EQ(OptionDigit(9), 0) << "beyond the options text";
    EXPECT_EQ(OptionDigit(0), 0);
    SetOptionDigit(2, 5);
    SetOptionDigit(1, 37);
    EXPECT_EQ(gSTU.object.options, "359 ") << "a value of two digits keeps its first";
    // The text has 4 characters, so writing position 6 lengthens it: a blank fills position 5 and
    // the 2 follows it.
    SetOptionDigit(6, 2);
    EXPECT_EQ(gSTU.object.options, "359  2");
    EXPECT_EQ(OptionDigit(6), 2);
}

TEST_F(DialogHelpers, SelectComboTextMatchesTrimmedItemsOrFallsBackToTheFirst) {
    QComboBox combo;
    combo.addItems({"None", "  Wipe Right ", "Wipe Left"});
    SelectComboText(combo, "Wipe Right");
    EXPECT_EQ(combo.currentIndex(), 1);
    // Starting from index 2 makes the fallback visible: a search that ignored case, or one that
    // left the selection alone without a match, would stay at 2 instead of going to 0.
    combo.setCurrentIndex(2);
    SelectComboText(combo, "wipe left");
    EXPECT_EQ(combo.currentIndex(), 0) << "the match is exact, case included";
}

TEST_F(DialogHelpers, EntryFieldHelpers) {
    QLineEdit box;
    box.setText("   Name  ");
    SelectAllText(box);
    EXPECT_EQ(box.text(), "Name");
    EXPECT_EQ(box.selectedText(), "Name");

    box.setText(QString(20, 'A'));
    box.deselect();
    const int beeps = forms::beepCount();
    int key = 'B';
    // The key is passed by reference and swallowed by setting it to 0, with one beep. This happens
    // when the field already holds 20 characters and none are selected; with 19 the key still
    // passes.
    LimitTextLength(box, 20, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(forms::beepCount(), beeps + 1);
    key = 8;
    LimitTextLength(box, 20, key);
    EXPECT_EQ(key, 8) << "backspace always passes";
    box.selectAll();
    key = 'C';
    LimitTextLength(box, 20, key);
    EXPECT_EQ(key, 'C') << "a selection is replaced by the key";
    box.setText(QString(19, 'A'));
    box.deselect();
    LimitTextLength(box, 20, key);
    EXPECT_EQ(key, 'C');
    EXPECT_EQ(forms::beepCount(), beeps + 1);
}

TEST(AccelerateRepeat, HeldDownTheDelayFallsToZeroAndAPauseResetsIt) {
    forms::SpinButton spin;
    spin.setDelay(120);
    long long last = 1000000;
    std::vector<int> delays;
    // Each gap of 200 takes 10 off the delay, so 120 reaches 0 at the twelfth click and the last
    // two clicks leave it there.
    for (int click = 0; click < 14; ++click) {
        const long long now = last + 200;
        AccelerateRepeat(spin, last, now);
        last = now;
        delays.push_back(spin.delay());
    }
    EXPECT_EQ(delays, (std::vector<int>{110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0, 0}));
    AccelerateRepeat(spin, last, last + 400);
    EXPECT_EQ(spin.delay(), 120);
    // A gap of 350 still counts as held down, while 351 is a pause and puts the delay back to 120.
    // A delay of 5 with no gap stays 5 and does not turn negative.
    struct Edge {
        int gap, start, after;
    } edges[] = {{349, 50, 40}, {350, 50, 40}, {351, 50, 120}, {0, 5, 5}, {10, 10, 0}};
    for (const Edge& e : edges) {
        spin.setDelay(e.start);
        AccelerateRepeat(spin, 5000, 5000 + e.gap);
        EXPECT_EQ(spin.delay(), e.after) << "gap " << e.gap << " from " << e.start;
    }
}

}  // namespace
