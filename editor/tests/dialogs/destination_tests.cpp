// The Goto dialog's reading of destinations: the link list of a destination in the open file (through
// its work tables and sorted view) and in other files of its directory, the refused names, the folder
// pages, and the tables left where they were.
#include "editor/dialogs/destination.h"

#include "goto_fixture.h"

namespace {


class Destinations : public GotoTest {};

TEST_F(Destinations, ButtonsOfTheDestinationScreenInTableOrder) {
    struct Case {
        const char *file, *folder, *screen;
        Names buttons;
    } cases[] = {
        // The open file: the current folder is C (id 1) on screen 2; the view is A, B, C, D, E. Global
        // and local rows come in table order (OBJ9 was added after the local ones).
        {"<Current>", "A", "1", {"OBJ1", "OBJ5", "OBJ9"}},
        {"", "e", "1", {"OBJ1", "OBJ2", "OBJ9"}},          // a typed folder in any case, as navigation finds it
        {"  <Current> ", " E ", " 1 ", {"OBJ1", "OBJ2", "OBJ9"}},  // trimmed
        {"MAIN", "<First>", "2", {"OBJ6"}},                // the open file's own name; first in the view: A
        {"main", "<Last>", "<First>", {"OBJ1", "OBJ2", "OBJ9"}},  // last in the view: E
        {"<Current>", "<Next>", "2", {"OBJ6"}},            // after C in the view: D
        {"<Current>", "<Previous>", "1", {"OBJ1", "OBJ9"}},  // before C: B
        {"", "", "2", {"OBJ6", "OBJ8"}},                   // a blank folder is the current one
        {"<Current>", "C", "", {"OBJ6", "OBJ8"}},          // a blank screen the current one
        {"<Current>", "<Current>", "<Next>", {}},          // screen 3 has no buttons
        {"<Current>", "NOSUCH", "1", {"OBJ1", "OBJ9"}},    // an unknown folder: the global buttons
        {"<Current>", "", "", {}},                         // three blanks: back to the bookmark
        // Another file of the directory, read from its saved tables.
        {"OTHER", "X2", "1", {"OBJ11", "OBJ12"}},
        {"other", "x1", "4", {"OBJ14"}},                   // the deleted OBJ15 left out
        {"OTHER", "<Last>", "<Last>", {"OBJ13"}},          // LAST screen is the open file's count, 3
        {"OTHER", "<Next>", "1", {"OBJ11", "OBJ12"}},      // the row after the first: X2
        {"OTHER", "", "4", {"OBJ14"}},                     // a blank folder is the first, X1
        // Files that cannot be read or are no base names of the directory.
        {"NOSTU", "X1", "1", {}},
        {"BADSTU", "X1", "1", {}},
        {"MISSING", "X1", "1", {}},
        {"..\\OTHER", "X1", "1", {}},
        {"C:OTHER", "X1", "1", {}},
        {"OTH*", "X1", "1", {}},
    };
    const long objectRow = 3, folderRow = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " / " << c.folder << " / " << c.screen);
        d4tag_select(gSTU.table, gSTU.tagObjOrder);
        d4go(gSTU.table, objectRow);
        d4go(gDBF.table, folderRow);
        EXPECT_EQ(Trimmed(DestinationButtons(c.file, c.folder, c.screen)), c.buttons);
        EXPECT_EQ(d4recno(gSTU.table), objectRow);
        EXPECT_EQ(d4tag_selected(gSTU.table), gSTU.tagObjOrder);
        EXPECT_EQ(d4recno(gDBF.table), folderRow);
        EXPECT_EQ(code4errorcode(gDbHandle), 0) << "no failed open leaves its error behind";
    }
}

TEST_F(Destinations, NamesAreFullWidthAndTheOpenFileIsRecognisedByName) {
    const Names names = DestinationButtons("", "A", "1");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "OBJ1" + std::string(16, ' ')) << "the field's 20 characters";
    struct Case {
        const char* text;
        bool open;
    } cases[] = {{"", true}, {"<Current>", true}, {"<CURRENT>", true}, {"Main", true}, {" MAIN ", true},
                 {"OTHER", false}, {"MAIN2", false}};
    for (const Case& c : cases) EXPECT_EQ(NamesOpenFile(c.text), c.open) << c.text;
    for (const char* refused : {"..", ".", "A\\B", "A/B", "C:X", "X?", "*", "", "..X"}) EXPECT_FALSE(IsBaseName(refused)) << refused;
    for (const char* accepted : {"OTHER", "my show", "A.B"}) EXPECT_TRUE(IsBaseName(accepted)) << accepted;
}

TEST_F(Destinations, FolderPagesCountViewPositionsAndStopAtTheLastFolder) {
    gMaxDispFolder = 2;
    const long row = d4recno(gDBF.table);
    struct Case {
        long start;
        Names names;
        bool more;
    } cases[] = {{1, {"A", "B"}, true}, {3, {"C", "D"}, true}, {5, {"E"}, false}, {6, {}, false}};
    for (const Case& c : cases) {
        FolderPage page;
        ASSERT_TRUE(ReadFolderPage("", c.start, page));
        EXPECT_EQ(Trimmed(page.names), c.names) << c.start;
        EXPECT_EQ(page.more, c.more) << c.start;
        EXPECT_EQ(d4recno(gDBF.table), row);
    }
    gMaxDispFolder = 5;
    FolderPage all;
    ASSERT_TRUE(ReadFolderPage("", 1, all));
    EXPECT_EQ(all.names.size(), 5u);
    EXPECT_FALSE(all.more) << "exactly a page of folders: nothing follows";
    gMaxDispFolder = 0;
    EXPECT_EQ(FolderPageSize(), 1);

    gMaxDispFolder = 2;
    FolderPage other;
    ASSERT_TRUE(ReadFolderPage("OTHER", 3, other));
    EXPECT_EQ(Trimmed(other.names), Names{"X3"}) << "another file pages by record number";
    EXPECT_FALSE(other.more);
    EXPECT_FALSE(ReadFolderPage("MISSING", 1, other));
    EXPECT_FALSE(ReadFolderPage("..\\OTHER", 1, other));
    EXPECT_EQ(OtherFileScreenCount("OTHER"), 4);
    EXPECT_EQ(OtherFileScreenCount("BADSTU"), 0);
    EXPECT_EQ(OtherFileScreenCount("NOSTU"), 0);
    EXPECT_EQ(code4errorcode(gDbHandle), 0);
}

}  // namespace
