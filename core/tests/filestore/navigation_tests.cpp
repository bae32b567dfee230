// Folders, screens and navigation: the keywords at the ends of a view, screen limits, exact folder names,
// adding, deleting and renaming folders and screens, and the screens-table rows.
#include "filestore_fixture.h"

namespace {

class Navigation : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        MakeFileSet("NAV", {"FOLDER1", "FOLDER2", "FOLDER3", "FOLDER10", "LAST"});
        gScreenCount = 5;
    }
    void At(const std::string& folder, int screen) {
        GoToFileFolderScreen("", folder, std::to_string(screen));
        ASSERT_EQ(TrimBlanks(gFolderName), folder);
        ASSERT_EQ(gScreenNo, screen);
    }
};

TEST_F(Navigation, TargetsMoveOrStayAsTheKeywordsSay) {
    struct Case {
        const char* fromFolder;
        int fromScreen;
        const char* folder;
        const char* screen;
        const char* toFolder;
        int toScreen;
    } cases[] = {
        {"FOLDER2", 3, "<FIRST>", "<LAST>", "FOLDER1", 5},
        {"FOLDER2", 3, "<LAST>", "<FIRST>", "LAST", 1},
        {"FOLDER2", 3, "<next>", "<NEXT>", "FOLDER3", 4},
        {"LAST", 2, "<NEXT>", "4", "LAST", 4},           // next on the last folder stays, screen still applies
        {"FOLDER1", 2, "<PREVIOUS>", "4", "FOLDER1", 2},  // previous on the first drops the whole target
        {"FOLDER3", 5, "", "<NEXT>", "FOLDER3", 5},       // next on the last screen stays
        {"FOLDER3", 1, "", "<PREVIOUS>", "FOLDER3", 1},
        {"FOLDER3", 2, "", "7", "FOLDER3", 2},            // beyond the screen count
        {"FOLDER3", 2, "", "0", "FOLDER3", 2},
        {"FOLDER3", 2, "", "-3", "FOLDER3", 2},
        {"FOLDER3", 2, "", "SOON", "FOLDER3", 2},
        {"FOLDER3", 2, "", "3.6", "FOLDER3", 4},          // to the nearest whole number
        {"FOLDER3", 2, "nosuch", "3", "FOLDER3", 3},      // unknown name: folder stays, screen applies
        {"FOLDER3", 2, "  folder1 ", "", "FOLDER1", 2},   // trimmed, any case
        {"FOLDER3", 2, "FOLDER1", "", "FOLDER1", 2},      // a whole name: never FOLDER10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fromFolder) + " " + c.folder + " " + c.screen);
        At(c.fromFolder, c.fromScreen);
        GoToFileFolderScreen("", c.folder, c.screen);
        EXPECT_EQ(TrimBlanks(gFolderName), c.toFolder);
        EXPECT_EQ(gScreenNo, c.toScreen);
        EXPECT_EQ(gFolderRec, FindFolderByName(c.toFolder));
        EXPECT_EQ(d4recno(gDBF.table), gFolderRec);
    }
}

TEST_F(Navigation, FolderNamesMatchWholeNames) {
    EXPECT_EQ(FindFolderByName("FOLDER1"), 1);
    EXPECT_EQ(FindFolderByName("FOLDER10"), 4);
    EXPECT_EQ(FindFolderByName("folder10"), 4);
    EXPECT_EQ(FindFolderByName("FOLDER"), 0);
    EXPECT_EQ(FindFolderByName("FOLDER100"), 0);
    EXPECT_EQ(FindFolderByName(""), 0);
    // Position and tag of the folders table are restored.
    d4go(gDBF.table, 3);
    FindFolderByName("LAST");
    EXPECT_EQ(d4recno(gDBF.table), 3);
    EXPECT_EQ(d4tag_selected(gDBF.table), 0);
}

TEST_F(Navigation, ScreenLimits) {
    gScreenCount = 98;
    AddScreen();
    EXPECT_EQ(gScreenCount, 99);
    EXPECT_EQ(gScreenNo, 99);
    AddScreen();
    EXPECT_EQ(gScreenCount, 99);
    EXPECT_TRUE(prompter.saw("Only 99 Screens Allowed"));

    gScreenCount = 5;
    At("FOLDER1", 3);
    DeleteScreen();
    EXPECT_TRUE(prompter.saw("Only the Last Screen in the File may be Deleted"));
    EXPECT_EQ(gScreenCount, 5);
    gScreenCount = 1;
    gScreenNo = 1;
    DeleteScreen();
    EXPECT_TRUE(prompter.saw("Cannot Delete Only Screen In File"));
}

TEST_F(Navigation, DeleteScreenDropsItsObjectsAndMarksImageFields) {
    AddObjectRow({40, 1, 5, 1});
    AddObjectRow({40, 2, 5, 0});
    AddObjectRow({40, 3, 4, 0});
    AddObjectRow({5, 4, 5, 0});
    SetScreenRegen(2, 5, 1);
    ClearChangeFlags();
    At("FOLDER1", 5);
    DeleteScreen();
    EXPECT_EQ(gScreenCount, 4);
    EXPECT_EQ(gScreenNo, 4);
    EXPECT_TRUE(gRestructure && gStuChanged && gScrChanged);
    std::vector<std::pair<int, int>> rows;  // (number, dbModAct)
    d4tag_select(gSTU.table, 0);
    for (int rc = d4top(gSTU.table); rc == 0 && !d4eof(gSTU.table); rc = d4skip(gSTU.table, 1))
        rows.emplace_back(f4int(gSTU.dbObjNum), f4int(gSTU.dbModAct));
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{3, 0}, {4, 1}}));
    EXPECT_EQ(d4RecCount(gSCR.table), 0);
}

TEST_F(Navigation, AddFolderProposesTheNextIdAndName) {
    ClearChangeFlags();
    names = {"folder2", "new one"};  // a duplicate first, then a fresh name
    AddFolder(false, true);
    EXPECT_TRUE(prompter.saw("Duplicate Folder Name 'FOLDER2'."));
    EXPECT_EQ(TrimBlanks(gFolderName), "NEW ONE");
    EXPECT_EQ(gFolderId, 6);
    EXPECT_EQ(gFolderCount, 6);
    EXPECT_TRUE(gDbfChanged);
    // Cancelled: nothing added.
    AddFolder(false, true);
    EXPECT_EQ(gFolderCount, 6);
    EXPECT_EQ(TrimBlanks(gFolderName), "NEW ONE");
    // Without a prompt the default name is FOLDER + the first free number from the new id.
    AddFolder(true, false);
    EXPECT_EQ(gFolderCount, 7);
    EXPECT_EQ(FindFolderByName("FOLDER7"), 7);
    EXPECT_EQ(TrimBlanks(gFolderName), "NEW ONE");
}

TEST_F(Navigation, ANewFolderMarksTheIconsOfScreensWithGlobalObjects) {
    AddObjectRow({40, 1, 2, 0});  // global, screen 2
    AddObjectRow({40, 2, 3, 1});  // local to folder 1, screen 3
    gUseIcons = 2;
    AddFolder(true, false);
    gUseIcons = 0;
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    EXPECT_EQ(d4seek(gSCR.table, OwnScreenKey(6, 2)), 0);
    EXPECT_EQ(f4int(gSCR.dbRegen), 1);
    EXPECT_NE(d4seek(gSCR.table, OwnScreenKey(6, 3)), 0);
    EXPECT_EQ(d4RecCount(gSCR.table), 1);
}

TEST_F(Navigation, ADeletedFolderTakesItsObjectsAndScreenRows) {
    AddObjectRow({40, 1, 1, 5});
    AddObjectRow({40, 2, 2, 5});
    AddObjectRow({40, 3, 1, 4});
    SetScreenRegen(5, 2, 1);
    SetScreenRegen(4, 2, 1);
    At("LAST", 1);
    ASSERT_EQ(gFolderId, 5);
    DeleteFolder(true);
    EXPECT_EQ(gFolderCount, 4);
    EXPECT_EQ(FindFolderByName("LAST"), 0);
    EXPECT_EQ(d4RecCount(gSTU.table), 1);
    EXPECT_EQ(d4RecCount(gSCR.table), 1);
    // The next folder gets id 5 again and inherits nothing.
    AddFolder(true, false);
    EXPECT_FALSE(ScreenFlag(5, 2));
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    EXPECT_NE(d4seek(gSCR.table, OwnScreenKey(5, 2)), 0);
    // The last folder cannot go.
    while (gFolderCount > 1) DeleteFolder(false);
    DeleteFolder(false);
    EXPECT_TRUE(prompter.saw("The Last Folder In a File May Not Be Deleted"));
}

TEST_F(Navigation, RenameFolderStoresCapitalsAndRefusesDuplicates) {
    At("FOLDER2", 1);
    names = {"FOLDER2", "folder3", "renamed"};
    RenameFolder();
    EXPECT_TRUE(prompter.saw("Duplicate Folder Name 'FOLDER2'."));  // its own name counts too
    EXPECT_TRUE(prompter.saw("Duplicate Folder Name 'FOLDER3'."));
    EXPECT_EQ(TrimBlanks(gFolderName), "RENAMED");
    EXPECT_EQ(gFolderName.size(), 15u);
    EXPECT_EQ(FindFolderByName("RENAMED"), 2);
    EXPECT_TRUE(gDbfChanged);
}

TEST_F(Navigation, ScreenRowsAreMadeOnlyToSetAMark) {
    ClearChangeFlags();
    SetScreenFlag(2, 3, false);
    SetScreenRegen(2, 3, 0);
    EXPECT_EQ(d4RecCount(gSCR.table), 0);
    EXPECT_FALSE(gScrChanged);
    SetScreenFlag(2, 3, true);
    EXPECT_TRUE(ScreenFlag(2, 3));
    EXPECT_EQ(d4RecCount(gSCR.table), 1);
    LoadScreenRecord();
    EXPECT_EQ(gSCR.record.regen, 1);  // a new row starts with its icon to be regenerated
    SetScreenRegen(2, 3, 7);
    EXPECT_EQ(f4int(gSCR.dbRegen), 1);
    ClearScreenFlags();
    EXPECT_FALSE(ScreenFlag(2, 3));
}

TEST_F(Navigation, ViewCountsAndPositions) {
    EXPECT_EQ(FolderCountInView(), 5);
    long id = 0;
    std::string name;
    d4go(gDBF.table, 2);
    ASSERT_TRUE(FolderAtViewPosition(4, id, name));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(TrimBlanks(name), "FOLDER10");
    EXPECT_EQ(d4recno(gDBF.table), 2);
    EXPECT_FALSE(FolderAtViewPosition(6, id, name));
    // A search view decides which folders the steps reach; names still reach every folder.
    relate4query_set(gFolderView, "dbOwnFID > 2");
    gViewFolderCount = -1;
    EXPECT_EQ(FolderCountInView(), 3);
    GoToFileFolderScreen("", "<FIRST>", "");
    EXPECT_EQ(TrimBlanks(gFolderName), "FOLDER3");
    GoToFileFolderScreen("", "FOLDER1", "");
    EXPECT_EQ(TrimBlanks(gFolderName), "FOLDER1");
    relate4query_set(gFolderView, "");
}

TEST_F(Navigation, SaveReopensOnTheSameFolderAndScreenWithTheViewBuiltAgain) {
    const auto viewNames = [] {
        std::vector<std::string> names;
        for (int rc = relate4top(gFolderView); rc == r4success; rc = relate4skip(gFolderView, 1))
            names.push_back(TrimBlanks(FieldText(gDBF.dbGotoFID)));
        return names;
    };
    At("FOLDER3", 2);
    ASSERT_EQ(relate4query_set(gFolderView, "dbOwnFID > 1"), 0);
    ASSERT_EQ(relate4sort_set(gFolderView, "dbGotoFID"), 0);
    gViewFolderCount = -1;
    ASSERT_EQ(viewNames(), (std::vector<std::string>{"FOLDER10", "FOLDER2", "FOLDER3", "LAST"}));
    d4go(gDBF.table, gFolderRec);
    gDbfChanged = true;
    ASSERT_TRUE(SaveFile());
    // The reopened file set has a new folder view: no search, no sort, every folder counted.
    EXPECT_EQ(TrimBlanks(gFolderName), "FOLDER3");
    EXPECT_EQ(gScreenNo, 2);
    EXPECT_EQ(FolderCountInView(), 5);
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"FOLDER1", "FOLDER2", "FOLDER3", "FOLDER10", "LAST"}));
}

TEST_F(Navigation, GoingToAnotherFileOpensItAtTheTarget) {
    ClearChangeFlags();
    CloseFile();
    MakeFileSet("OTHER", {"X", "Y"});
    gScreenCount = 3;
    gDbfChanged = true;
    ASSERT_TRUE(SaveFile());
    ClearChangeFlags();
    CloseFile();
    OpenFile(path("NAV"));
    ASSERT_EQ(gFileName, "NAV");
    // The file target is trimmed and taken in capitals, like the folder and screen targets.
    GoToFileFolderScreen(" other ", "Y", "2");
    EXPECT_EQ(gFileName, "OTHER");
    EXPECT_EQ(gWorkName, "OTHER");
    EXPECT_TRUE(exists("OTHER.WST"));
    EXPECT_EQ(TrimBlanks(gFolderName), "Y");
    EXPECT_EQ(gScreenNo, 2);
    EXPECT_FALSE(exists("NAV.WST"));
    prompter.messages.clear();
    GoToFileFolderScreen("missing", "", "");
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"File 'MISSING' Not Found"});
    EXPECT_EQ(gFileName, "OTHER");
}

TEST_F(Navigation, AFileTargetInCapitalsStillFindsAndSavesALowerCaseSet) {
    ClearChangeFlags();
    CloseFile();
    MakeFileSet("lower", {"X", "Y"});
    ClearChangeFlags();
    CloseFile();
    OpenFile(path("NAV"));
    GoToFileFolderScreen("lower", "Y", "");
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(gFileName, "LOWER");
    EXPECT_EQ(TrimBlanks(gFolderName), "Y");
    AddFolder(true, false);
    ASSERT_TRUE(SaveFile());
    ClearChangeFlags();
    CloseFile();
    // The save went into the set's own files: no second set spelt in capitals.
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (UpperCase(entry.path().filename().string()) == "LOWER.DBF") ++tables;
    EXPECT_EQ(tables, 1);
    const Data4 t = d4open(gDbHandle, path("lower.DBF"));
    ASSERT_GT(t, 0);
    EXPECT_EQ(d4RecCount(t), 3);
    d4close(t);
}

}  // namespace
