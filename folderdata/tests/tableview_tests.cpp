// The table view: its rows, the dashes below the last, separators at 120 twips a character, the
// horizontal scroll by columns, the vertical scroll by folders, the keys, the choice of a folder, and
// the image-name table of a screen.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewSelect.h"
#include "folderdata/search.h"
#include "folderdata/tableview.h"
#include "folderdata_fixture.h"
#include "platform/forms/application.h"
#include "platform/forms/controlevents.h"
#include "present/render.h"
#include "testsupport/modal_answer.h"

namespace {

using testsupport::answerNextModal;

// BuildFileSet is left to each test instead of a SetUp, so that a test can add its own objects
// first, as the one with the image names does.
class TableViewTest : public FolderDataTest {
protected:
    // The view of the current definitions row, answered by check.
    template <class F>
    void OpenTable(F check) {
        // The check runs while the table is open. If it has not closed the form itself, say by OK,
        // Cancel is clicked for it, which also happens when an ASSERT ends the check early, so
        // ShowTableView can return. The definition type must be set before the call, and so must
        // the definitions row where the type uses one.
        auto answer = answerNextModal<frmTableView>([&](frmTableView& f) {
            check(f);
            if (f.isVisible()) f.cmdCancel->click();
        });
        ShowTableView();
    }
    static std::vector<int> SeparatorsX(const frmTableView& f) {
        std::vector<int> xs;
        for (const QFrame* s : f.Sep) xs.push_back(s->x());
        return xs;
    }
    // Ids go on from the fixture's twelve folders, so a count of 8 adds Extra13 to Extra20. The
    // stored folder count no longer holds after that and is reset to -1.
    void AddFolders(int count) {
        for (int i = 0; i < count; ++i) {
            d4append_blank(gDBF.table);
            f4assign_long(gDBF.dbOwnFID, 13 + i);
            f4assign(gDBF.dbGotoFID, "FOLDER" + std::to_string(13 + i));
            f4assign(FolderColumn(kNameField), "Extra" + std::to_string(13 + i));
        }
        d4flush(gDBF.table);
        gViewFolderCount = -1;
    }
};

TEST_F(TableViewTest, FiveFoldersLeaveDashesAndDisabledRowsBelow) {
    BuildFileSet();
    gDefinitionType = "TABLE";
    // A column's text gives its position and, after a comma, its width in characters: "1,10" is
    // the first column, ten wide. Each column is followed by one blank, so Amount starts at the
    // twelfth character.
    d4go(gDEF.table, AddDefinition("TABLE", "T", {{kNameField, "1,10"}, {kAmountField, "2"}}));
    ASSERT_TRUE(SetViewQuery("F2>=100 .AND. F2<1000"));
    // The query was set directly and not by a search, so a count left from before must not be used
    // for the number of rows.
    gViewFolderCount = -1;
    OpenTable([](frmTableView& f) {
        EXPECT_EQ(f.windowTitle(), "Table Spec");
        ASSERT_EQ(f.rowsLoaded(), 5);
        EXPECT_EQ(f.txtTable[0]->text(), "Ann        100.00     ");
        EXPECT_EQ(f.txtTable[3]->text(), "Mary       150.00     ") << "the value trimmed, cut and padded";
        EXPECT_EQ(f.txtTable[5]->text(), QString(48, '-'));
        for (int i = 0; i < 13; ++i) EXPECT_EQ(f.txtTable[static_cast<std::size_t>(i)]->isEnabled(), i < 5) << i;
        // Five folders fit into the thirteen rows, which leaves nothing to scroll.
        EXPECT_FALSE(f.VScroll1->isEnabled());
        EXPECT_EQ(f.captionText(), "Name       Amount     ");
        EXPECT_EQ(f.boundaries(), std::vector<int>{10});
        // 540 + 10 x 120 twips at 15 twips a pixel.
        EXPECT_EQ(SeparatorsX(f), std::vector<int>{116});
        EXPECT_TRUE(f.HScroll1->isEnabled());
        EXPECT_EQ(f.HScroll1->maximum(), 2);
    });
    SetViewQuery("");
}

TEST_F(TableViewTest, OneColumnHasNoSeparatorAndNoHorizontalScroll) {
    BuildFileSet();
    gDefinitionType = "TABLE";
    d4go(gDEF.table, AddDefinition("TABLE", "T", {{kNameField, "1"}}));
    OpenTable([](frmTableView& f) {
        EXPECT_TRUE(f.Sep.empty());
        EXPECT_TRUE(f.boundaries().empty());
        EXPECT_FALSE(f.HScroll1->isEnabled());
        // All twelve folders fit, and the thirteenth box, index 12, shows the dashes.
        EXPECT_EQ(f.rowsLoaded(), 12);
        EXPECT_EQ(f.txtTable[12]->text(), QString(48, '-'));
    });
}

TEST_F(TableViewTest, ColumnsScrollOneAtATimeAndSeparatorsFollow) {
    BuildFileSet();
    gDefinitionType = "TABLE";
    d4go(gDEF.table, AddDefinition("TABLE", "T", {{kNameField, "1,10"}, {kAmountField, "2"}, {kBornField, "3"}}));
    OpenTable([](frmTableView& f) {
        ASSERT_EQ(f.boundaries(), (std::vector<int>{10, 21}));
        // Worked out as for one separator: 540 + 10 x 120 = 1740 twips give pixel 116, and 540 +
        // 21 x 120 = 3060 give 204.
        EXPECT_EQ(SeparatorsX(f), (std::vector<int>{116, 204}));
        // Steps to the right land two past a boundary, on 12 and 23, where the next column's text
        // begins. From 23 a step to the left lands on 11, one past the boundary, and the next on
        // 1. At either end a further key changes nothing.
        const struct {
            int key;
            int firstChar;
        } steps[] = {{forms::vbKeyRight, 12}, {forms::vbKeyRight, 23}, {forms::vbKeyRight, 23},
                     {forms::vbKeyLeft, 11},  {forms::vbKeyLeft, 1},   {forms::vbKeyLeft, 1}};
        for (const auto& s : steps) {
            f.KeyDown(s.key);
            EXPECT_EQ(f.firstCharacter(), s.firstChar);
        }
        f.HScroll1->setValue(3);  // a jump of two moves one column
        EXPECT_EQ(f.firstCharacter(), 12);
        // The boundary at 10 has moved out on the left, so a single separator is left, and the one
        // at 21 now stands where the first one stood.
        EXPECT_EQ(SeparatorsX(f), std::vector<int>{116}) << "21 - 12 + 1 = 10 characters in";
        EXPECT_EQ(f.txtTable[0]->text().left(8), "100.00  ");
        EXPECT_EQ(f.findChild<QLabel*>("lblTableCaption")->text().left(6), "Amount");
    });
}

TEST_F(TableViewTest, TwentyFoldersScrollAfterClearSearchAndKeysMoveTheSelection) {
    BuildFileSet();
    AddFolders(8);
    ClearSearch();
    gDefinitionType = "TABLE";
    d4go(gDEF.table, AddDefinition("TABLE", "T", {{kNameField, "1"}}));
    OpenTable([](frmTableView& f) {
        ASSERT_TRUE(f.VScroll1->isEnabled());
        EXPECT_EQ(f.VScroll1->minimum(), 1);
        // Twenty folders in thirteen rows can start at folder 1 up to folder 8, as 20 - 13 + 1 =
        // 8.
        EXPECT_EQ(f.VScroll1->maximum(), 8);
        EXPECT_EQ(f.VScroll1->pageStep(), 1);
        // The beep counter runs on across the whole program, so the checks compare with its value
        // at this point. The final beeps + 2 also shows that neither the scrolling Down nor the
        // first Page Down beeped.
        const int beeps = forms::beepCount();
        f.KeyDown(forms::vbKeyUp);  // nothing above the first row and nothing to scroll: a beep
        EXPECT_EQ(forms::beepCount(), beeps + 1);
        // No row is selected at first, so thirteen presses are needed to reach row 13. Selected
        // rows count from 1, while txtTable counts from 0.
        for (int i = 0; i < 13; ++i) f.KeyDown(forms::vbKeyDown);
        EXPECT_EQ(f.selectedRow(), 13);
        f.KeyDown(forms::vbKeyDown);  // the last row: the table scrolls one folder
        EXPECT_EQ(f.VScroll1->value(), 2);
        EXPECT_EQ(f.selectedRow(), 13);
        EXPECT_EQ(f.txtTable[0]->text().trimmed(), "Joanne");
        // A full page from folder 2 would pass the end, so the scroll stops at 8 and the last box
        // shows folder 8 + 12 = 20.
        f.KeyDown(forms::vbKeyPageDown);
        EXPECT_EQ(f.VScroll1->value(), 8);
        EXPECT_EQ(f.txtTable[12]->text().trimmed(), "Extra20");
        f.KeyDown(forms::vbKeyPageDown);  // at the end: the last row, already selected: a beep
        EXPECT_EQ(forms::beepCount(), beeps + 2);
        f.KeyDown(forms::vbKeyPageUp);
        f.KeyDown(forms::vbKeyPageUp);
        EXPECT_EQ(f.VScroll1->value(), 1);
        EXPECT_EQ(f.selectedRow(), 1);
        // With the table scrolled back to folder 1, row 3 is the third folder, whose record number
        // OK hands over in gResult. After a scroll the row alone would not tell the record.
        f.SelectRow(3);
        f.cmdOK->click();
    });
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gResult, 3) << "the third folder's record";
}

TEST_F(TableViewTest, OkWithoutARowBeepsAndCancelReturnsToTheFolder) {
    BuildFileSet();
    AddDefinition("TABLE", "Names", {{kNameField, "1"}});
    d4go(gDBF.table, 4);
    // ViewByTable opens two dialogs in turn, first the choice of a definition and then the table,
    // so both answers must be waiting before it is called.
    auto select = answerNextModal<frmViewSelect>([](frmViewSelect& f) { f.cmdOK->click(); });
    auto table = answerNextModal<frmTableView>([](frmTableView& f) {
        const int beeps = forms::beepCount();
        f.cmdOK->click();
        EXPECT_EQ(forms::beepCount(), beeps + 1);
        EXPECT_TRUE(f.isVisible());
        f.cmdCancel->click();
    });
    ViewByTable();
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(d4recno(gDBF.table), 4);
}

TEST_F(TableViewTest, MissingDefinitionColumnIsReportedOnceAndTheColumnsBeforeStaySorted) {
    BuildFileSet();
    // Twenty folders are needed here so that the table can scroll: each of the two scroll steps
    // below fills the rows again, and the missing column must still be reported only once.
    AddFolders(8);
    AddLaterField(4);
    gDefinitionType = "TABLE";
    d4go(gDEF.table, AddDefinition("TABLE", "T", {{kNameField, "2,6"}, {kAmountField, "1"}}));
    OpenTable([](frmTableView& f) {
        // Amount has position 1 and so comes before Name, whose width of 6 plus the blank gives
        // seven characters.
        EXPECT_EQ(f.captionText(), "Amount     Name   ");
        f.VScroll1->setValue(5);
        f.VScroll1->setValue(2);
        EXPECT_EQ(f.txtTable[0]->text(), "250.50     Joanne ");
    });
    int shown = 0;
    for (const Question& q : prompter.asked) shown += q.prompt == "ERROR:  DataBase Not Valid";
    EXPECT_EQ(shown, 1);
}

// The image objects alternate with boxes that must not be listed, and their levels vary. The names
// of the first fill and of the last scroll position are gathered in one set, whose size shows that
// all fifteen images can be reached.
TEST_F(TableViewTest, ImageNamesOfFifteenFieldsScroll) {
    for (int i = 1; i <= 15; ++i) {
        TestObject image;
        image.kind = 5;
        image.name = "Img" + std::to_string(i);
        image.x1 = 10 * i, image.y1 = 200, image.x2 = 10 * i + 30, image.y2 = 240;
        image.level = 1 + i % 3;
        image.objNum = 100 + i;
        AddObject(image);
        TestObject box;
        box.name = "Box" + std::to_string(i);
        box.x1 = 0, box.y1 = 300, box.x2 = 5, box.y2 = 305;
        box.objNum = 200 + i;
        AddObject(box);
    }
    BuildFileSet();
    // P105 is the column of object 105, the image named Img5.
    SetFolderValue("P105", "C:\\PIX\\FIVE.TGA");
    gDefinitionType = "None";
    OpenTable([](frmTableView& f) {
        EXPECT_EQ(f.windowTitle(), "Show Image Names");
        EXPECT_EQ(f.captionText(), "Image                File Name                                         "
                                   "Type       X    Y    Width  Height");
        EXPECT_EQ(f.boundaries(), (std::vector<int>{20, 70, 81, 86, 91, 98}));
        ASSERT_EQ(f.rowsLoaded(), 13);
        ASSERT_TRUE(f.VScroll1->isEnabled());
        // Fifteen images in thirteen rows leave three starting positions: 15 - 13 + 1 = 3.
        EXPECT_EQ(f.VScroll1->maximum(), 3);
        std::vector<std::string> names;
        for (const std::string& r : f.rows()) names.push_back(TrimBlanks(r.substr(0, 21)));
        f.VScroll1->setValue(3);
        for (const std::string& r : f.rows()) names.push_back(TrimBlanks(r.substr(0, 21)));
        // The last two of the second fill follow the first's 13: all 15 seen.
        std::set<std::string> seen(names.begin(), names.end());
        EXPECT_EQ(seen.size(), 15u);
        for (const std::string& r : f.rows()) {
            if (TrimBlanks(r.substr(0, 21)) != "Img5") continue;
            // Width and height are differences of the corners: for the fifth image x runs from 50
            // to 80 and y from 200 to 240, giving 30 and 40. The 35 blanks fill the file name
            // column after its 15 characters, so that the type starts right behind the boundary at
            // 70.
            EXPECT_EQ(r, std::string("Img5                 C:\\PIX\\FIVE.TGA") + std::string(35, ' ') +
                             "Unknown    50   200  30     40       ");
        }
    });
}

}  // namespace
