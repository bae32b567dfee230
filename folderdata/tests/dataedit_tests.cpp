// The data-field editor on the canvas: where it lies and what it shows, Tab and Shift+Tab wrapping
// over the matching fields, the write-back by value kind (refusals keep the old value), no write
// when nothing changed, and the folder it was opened on.
#include <QLineEdit>

#include "platform/forms/canvas.h"

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "folderdata/dataedit.h"
#include "folderdata/folderdata.h"
#include "folderdata_fixture.h"
#include "present/objectload.h"
#include "present/render.h"

namespace {

class DataEditTest : public FolderDataTest {
protected:
    void SetUp() override {
        FolderDataTest::SetUp();
        // Characters 7 pixels wide, the average 6: a name's text ends at x1 + 6 + 7 x length - 1.
        SetTextMeasure([](const std::string&, int, int, const std::string& text) {
            return TextMeasurement{6, 14, 7 * static_cast<int>(text.size()), 14};
        });
        BuildFileSet();
        gDbfChanged = false;
    }
    void TearDown() override {
        SetTextMeasure({});
        FolderDataTest::TearDown();
    }
    QLineEdit* box() { return controls.txtDataField; }
    // Opens the editor on screen-list entry index (1-based) as a click would.
    void OpenOn(int index) {
        gHitObjectIndex = index;
        ReshowDataFieldEditor();
    }
    void Type(const std::string& text) { box()->setText(QString::fromStdString(text)); }
};

TEST_F(DataEditTest, OpensOverTheValueAndTabWrapsOverTheFields) {
    BeginDataFieldEdit();
    ASSERT_FALSE(box()->isHidden());
    EXPECT_EQ(gDataFieldEditIndex, 1);
    // "Name" ends at 20 + 6 + 28 - 1 = 53; the box runs from there to x2 300.
    EXPECT_EQ(box()->x(), 53);
    EXPECT_EQ(box()->y(), 20);
    EXPECT_EQ(box()->width(), 300 - 53 + 1);
    EXPECT_EQ(box()->height(), 14 + 6) << "one line of the font with the box's frame, as the editor sizes it";
    EXPECT_EQ(box()->maxLength(), 20);
    EXPECT_EQ(box()->text(), "Ann");
    const struct {
        bool forward;
        int index;
        const char* shown;
    } steps[] = {{true, 2, "100.00"}, {true, 3, "01/02/95"}, {true, 1, "Ann"}, {false, 3, "01/02/95"}, {false, 2, "100.00"}};
    for (const auto& s : steps) {
        MoveDataFieldEdit(s.forward);
        EXPECT_EQ(gDataFieldEditIndex, s.index);
        EXPECT_EQ(box()->text(), s.shown);
    }
    EXPECT_FALSE(gDbfChanged) << "moving without typing writes nothing";
}

TEST_F(DataEditTest, TypedValuesAreStoredByKindAndRefusalsKeepTheOldValue) {
    const struct {
        int index;
        const char* typed;
        const char* column;
        const char* stored;
        const char* message;  // "" none
    } cases[] = {
        {1, "  Zoe", "F1", "  Zoe               ", ""},
        {2, "$1,234.50", "F2", "   1234.50", ""},
        {2, "12345678901", "F2", "   1234.50", "ERROR:  Number Too Large for Data Field"},
        {2, "abc", "F2", "      0.00", ""},
        {3, "010295", "F3", "19950102", ""},
        {3, "3/4/96", "F3", "19960304", ""},
        {3, "2/30/95", "F3", "19960304", "ERROR:  2/30/95 is not a Date"},
        {3, "", "F3", "        ", ""},
    };
    for (const auto& c : cases) {
        prompter.asked.clear();
        OpenOn(c.index);
        ASSERT_FALSE(box()->isHidden()) << c.typed;
        Type(c.typed);
        SaveDataFieldEdit();
        EXPECT_TRUE(box()->isHidden());
        EXPECT_EQ(FolderText(1, c.column), c.stored) << c.typed;
        if (*c.message) {
            ASSERT_EQ(prompter.asked.size(), 1u) << c.typed;
            EXPECT_EQ(prompter.asked[0].prompt, c.message);
        } else {
            EXPECT_TRUE(prompter.asked.empty()) << c.typed;
        }
    }
    EXPECT_TRUE(gDbfChanged);
}

TEST_F(DataEditTest, UnchangedTextWritesNothing) {
    // The shown text reads back to something else than the stored value (12.5 would store 12.50,
    // "Mary" would lose its blanks), so only a changed text may be written.
    for (long folder : {3L, 9L}) {
        gFolderRec = static_cast<std::int32_t>(folder);
        d4go(gDBF.table, folder);
        const std::string name = FolderText(folder, "F1"), amount = FolderText(folder, "F2");
        for (int index : {1, 2}) {
            OpenOn(index);
            Type(" " + box()->text().toStdString() + " ");
            SaveDataFieldEdit();
        }
        EXPECT_EQ(FolderText(folder, "F1"), name);
        EXPECT_EQ(FolderText(folder, "F2"), amount);
    }
    EXPECT_FALSE(gDbfChanged);
}

TEST_F(DataEditTest, TheValueGoesIntoTheFolderTheEditBeganOn) {
    OpenOn(1);
    d4go(gDBF.table, 5);  // something moved the folders table meanwhile
    Type("Changed");
    SaveDataFieldEdit();
    EXPECT_EQ(TrimBlanks(FolderText(1, "F1")), "Changed");
    EXPECT_EQ(TrimBlanks(FolderText(5, "F1")), "Smithers");
    EXPECT_EQ(d4recno(gDBF.table), 5);
}

TEST_F(DataEditTest, FieldsWithoutMatchingColumnsNeverOpen) {
    // Retyped and resized since the last save: no field's column matches any more.
    for (const ScreenObject& e : gScreenObjects) {
        d4go(gSTU.table, e.recno);
        f4assign(gSTU.dbOptions, "2");
        f4assign_long(gSTU.dbCommon2N, 7);
    }
    d4flush(gSTU.table);
    BeginDataFieldEdit();
    EXPECT_TRUE(box()->isHidden());
    EXPECT_EQ(gHitObjectIndex, 0);
    OpenOn(2);
    EXPECT_TRUE(box()->isHidden());
    gScreenObjects.clear();
    EXPECT_EQ(FindNextDataField(0, true), 0) << "an empty list reads no entry";
    EXPECT_EQ(FindNextDataField(0, false), 0);
}

TEST_F(DataEditTest, ARebuiltListFindsTheEditedFieldAgain) {
    OpenOn(3);
    const std::int32_t rec = gDataFieldEditRec;
    BuildScreenObjectList();
    std::reverse(gScreenObjects.begin(), gScreenObjects.end());
    ResyncDataFieldEdit();
    EXPECT_EQ(gDataFieldEditIndex, 1);
    EXPECT_EQ(gScreenObjects[0].recno, rec);
}

TEST_F(DataEditTest, AnOpenEditorMovesToTheCanvasEntered) {
    forms::Canvas* const first = canvas.get();
    forms::Canvas second;
    second.resize(640, 480);
    second.createSurfaces();
    FixtureCanvasControls secondControls;
    secondControls.build(&second);
    OpenOn(2);
    Type("7.5");
    gCanvas = &second;
    RefreshDataFieldEditor();
    EXPECT_TRUE(controls.txtDataField->isHidden());
    EXPECT_EQ(FolderText(1, "F2"), "      7.50") << "written back on the way";
    ASSERT_FALSE(secondControls.txtDataField->isHidden());
    EXPECT_EQ(secondControls.txtDataField->text(), "7.50");
    EXPECT_EQ(gDataFieldEditIndex, 2);
    // Back, with the editor closed in between: nothing opens.
    SaveDataFieldEdit();
    gCanvas = first;
    RefreshDataFieldEditor();
    EXPECT_TRUE(controls.txtDataField->isHidden());
    ReadCanvasSurfaces();
}

}  // namespace
