// Open, work copies and close; Save, Save As, the restructure and Delete: what reaches the permanent files,
// what a cancelled or failed save keeps, and the repairs of missing tables.
#include "filestore_fixture.h"

#include <chrono>

namespace {

// These tests drive the file store through its global state: the open tables (gSTU, gDBF and the
// others), the change flags and the file name. A typical test builds a saved set with MakeFileSet,
// edits the work tables or sets flags by hand, runs one command, and then checks the globals, the
// texts the prompter recorded and the files on disk. Permanent tables are read back by opening
// them in the current database context, mostly after CloseFile, with the two helpers here or a
// direct d4open. Changes made straight to a work table need their flag set by the test, because
// SaveFile goes by the flags and not by the contents.
class FileStore : public FileStoreTest {
protected:
    std::vector<std::string> FolderNamesOf(const std::string& table) {
        std::vector<std::string> names;
        const Data4 t = d4open(gDbHandle, path(table));
        // EXPECT and an early return stand in for ASSERT, whose macros need a function that
        // returns void. A failed open thus yields an empty list and a recorded failure.
        EXPECT_GT(t, 0) << table;
        if (t <= 0) return names;
        const Field4 f = d4field(t, "dbGotoFID");
        for (int rc = d4top(t); rc == 0 && !d4eof(t); rc = d4skip(t, 1)) names.push_back(TrimBlanks(FieldText(f)));
        d4close(t);
        return names;
    }
    std::vector<std::string> FieldsOf(const std::string& table) {
        const Data4 t = d4open(gDbHandle, path(table));
        EXPECT_GT(t, 0) << table;
        if (t <= 0) return {};
        auto names = FieldNames(t);
        d4close(t);
        return names;
    }
    static fs::file_time_type Stamp(const fs::path& p) { return fs::last_write_time(p); }
};

TEST_F(FileStore, NewFileTakesTheFirstFreeNameAndHasOneFolder) {
    { std::ofstream(dir / "FILE1.STU") << "x"; }
    // FILE1.STU is one byte and no table, yet its presence is enough to take the name, so the
    // numbering moves on to FILE2.
    NewFile();
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(gFileName, "FILE2");
    EXPECT_FALSE(gFileSaved);
    EXPECT_EQ(gFolderCount, 1);
    EXPECT_EQ(gFolderId, 1);
    EXPECT_EQ(TrimBlanks(gFolderName), "FOLDER1");
    EXPECT_EQ(gScreenCount, 1);
    EXPECT_TRUE(exists("FILE2.WST") && exists("FILE2.XST") && exists("FILE2.WDB") && exists("FILE2.XDB"));
    EXPECT_FALSE(exists("FILE2.IST"));  // only the work indexes are built for a new file
    CloseFile();
    // A new file that nobody changed closes without a question, and its work copies go with it.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(gFileOpen);
    EXPECT_FALSE(exists("FILE2.WST"));
}

TEST_F(FileStore, OpenByNameRefusesAMissingFileAndEnds) {
    OpenFile(path("NOSUCH"));
    // Comparing the whole list also proves that no second message followed. The end of the program
    // is counted by the fixture's handler instead of ending the test process.
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"ERROR:  File " + path("NOSUCH") + ".stu not Found"});
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(gFileOpen);
}

TEST_F(FileStore, SaveAsThenOpenRestoresFoldersAndScreens) {
    // The one object stands on screen 3, which is where the screen count of 3 after the reopen
    // comes from.
    MakeFileSet("DEMO", {"ALPHA", "BETA", "GAMMA"}, {{40, 1, 3, 0}});
    // With a flag still set CloseFile would ask to save, and the scripted prompter answers an
    // unscripted Yes/No box with Yes.
    ClearChangeFlags();
    CloseFile();
    for (const char* f : {"DEMO.STU", "DEMO.SCR", "DEMO.DBF", "DEMO.DEF", "DEMO.IST", "DEMO.ISC", "DEMO.IDB", "DEMO.FIN"})
        EXPECT_TRUE(exists(f)) << f;
    EXPECT_FALSE(exists(".DEMO.saving"));
    EXPECT_FALSE(exists("DEMO.commit"));
    // Cleared so that the 3 expected below can come from OpenFile and not from the session that
    // built the set.
    gScreenCount = 0;
    OpenFile(path("DEMO"));
    ASSERT_TRUE(gFileOpen);
    EXPECT_TRUE(gFileSaved);
    EXPECT_EQ(gFolderCount, 3);
    EXPECT_EQ(TrimBlanks(gFolderName), "ALPHA");
    EXPECT_EQ(gScreenCount, 3);  // the highest screen of the objects
    EXPECT_EQ(FindFolderByName("GAMMA"), 3);
}

TEST_F(FileStore, SaveWithOnlyScreensChangedCopiesOnlyTheScreensTable) {
    MakeFileSet("DEMO", {"A"});
    const auto stu = Stamp(dir / "DEMO.STU"), dbf = Stamp(dir / "DEMO.DBF"), scr = Stamp(dir / "DEMO.SCR");
    // The pause puts the next write at a clearly later time. Without it a rewritten DEMO.SCR could
    // carry the same stamp on a file system with coarse times, and the inequality below would
    // fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetScreenRegen(1, 1, 1);
    ASSERT_TRUE(gScrChanged);
    ASSERT_TRUE(SaveFile());
    EXPECT_EQ(Stamp(dir / "DEMO.STU"), stu);
    EXPECT_EQ(Stamp(dir / "DEMO.DBF"), dbf);
    EXPECT_NE(Stamp(dir / "DEMO.SCR"), scr);
    // The backups cover four tables although just one was copied, so a backup is no sign that its
    // table changed.
    for (const char* b : {"DEMO.BST", "DEMO.BSC", "DEMO.BDB", "DEMO.BDE"}) EXPECT_TRUE(exists(b)) << b;
    EXPECT_FALSE(FileChanged());
    EXPECT_TRUE(gFileOpen);
}

TEST_F(FileStore, AddingADataFieldRebuildsTheFoldersTableKeepingValues) {
    // Kind 10 with number 5 becomes column F5 of the folders table; options holds the data type
    // and width the column's size.
    MakeFileSet("DEMO", {"ONE", "TWO"}, {{10, 5, 1, 0, 0, "2", 10}});
    ASSERT_TRUE(d4go(gDBF.table, 2) == 0);
    // The value goes into the work table alone. It reaches DEMO.DBF only if the rebuild copies
    // rows from the work table into the new layout.
    f4assign(d4field(gDBF.table, "F5"), "second");
    d4flush(gDBF.table);
    gDbfChanged = true;
    // The picture 999.9 has one digit after the point, hence the one decimal expected of F9 below.
    AddObjectRow({10, 9, 1, 0, 0, "1", 6, "999.9"});
    gRestructure = true;
    ASSERT_TRUE(SaveFile());
    ClearChangeFlags();
    CloseFile();
    // Three fixed columns come first, then one column for each data object.
    EXPECT_EQ(FieldsOf("DEMO.DBF"), (std::vector<std::string>{"DBVER400", "DBOWNFID", "DBGOTOFID", "F5", "F9"}));
    EXPECT_EQ(FolderNamesOf("DEMO.DBF"), (std::vector<std::string>{"ONE", "TWO"}));
    const Data4 t = d4open(gDbHandle, path("DEMO.DBF"));
    ASSERT_GT(t, 0);
    d4go(t, 2);
    EXPECT_EQ(TrimBlanks(FieldText(d4field(t, "F5"))), "second");
    // Rows that existed before the column was added hold a blank in it.
    EXPECT_EQ(TrimBlanks(FieldText(d4field(t, "F9"))), "");
    EXPECT_EQ(f4decimals(d4field(t, "F9")), 1);
    d4close(t);
    EXPECT_EQ(FieldsOf("DEMO.DEF").size(), 20u);
    EXPECT_FALSE(exists("TMP0001.DBF"));
    EXPECT_FALSE(exists("TMP0001.DEF"));
}

TEST_F(FileStore, AFailedRestructureKeepsThePermanentTablesAndTheFileOpen) {
    MakeFileSet("DEMO", {"ONE"}, {{10, 5, 1, 0, 0, "2", 10}});
    // The whole contents are kept for comparison, since a table rewritten with the same number of
    // rows would pass a weaker check.
    const std::string before = *dosfs::readFile(path("DEMO.DBF"));
    const std::string stuBefore = *dosfs::readFile(path("DEMO.STU"));
    AddObjectRow({10, 9, 1, 0, 0, "7", 6});  // no such data type: the new layout cannot be created
    gRestructure = true;
    EXPECT_FALSE(SaveFile());
    EXPECT_EQ(*dosfs::readFile(path("DEMO.DBF")), before);
    EXPECT_EQ(*dosfs::readFile(path("DEMO.STU")), stuBefore);
    // After the failure the tables are still open and the objects flag still set, so the edits are
    // not lost and a later save has them to write.
    EXPECT_TRUE(gFileOpen);
    EXPECT_TRUE(gStuChanged);
    EXPECT_GT(gSTU.table, 0);
    EXPECT_FALSE(exists("TMP0001.DBF"));
}

TEST_F(FileStore, ImagesOfDeletedFieldsGoOnlyOnceTheSaveIsCommitted) {
    // Kind 5 with number 3 becomes column P3, which holds the name of each folder's image file.
    MakeFileSet("DEMO", {"ONE"}, {{5, 3, 1, 0, 0}});
    const std::string image = "PIC.TGA";  // relative to the file's directory, which is current
    { std::ofstream(image) << "image"; }
    f4assign(d4field(gDBF.table, "P3"), image);
    d4flush(gDBF.table);
    gDbfChanged = true;
    ASSERT_TRUE(SaveFile());

    // Marked deleted, but the save fails: the image stays.
    d4tag_select(gSTU.table, 0);
    // With no tag selected the first record is the image object, the row that MakeFileSet added.
    d4top(gSTU.table);
    // A dbModAct of 1 marks the object as deleted since the last save; the row itself stays until
    // a save handles it.
    f4assign_int(gSTU.dbModAct, 1);
    gRestructure = true;
    AddObjectRow({10, 9, 1, 0, 0, "7", 6});
    prompter.messages.clear();
    EXPECT_FALSE(SaveFile());
    // The question comes before the restructure fails and is answered Yes by default. The file
    // must survive all the same, since the old tables that name it are still in force.
    EXPECT_TRUE(prompter.saw("Delete Image File '" + image + "' from Disk?"));
    EXPECT_TRUE(fs::exists(image));

    // Without the broken field the save completes, and then the image goes.
    d4tag_select(gSTU.table, 0);
    for (int rc = d4top(gSTU.table); rc == 0 && !d4eof(gSTU.table); rc = d4skip(gSTU.table, 1))
        if (f4int(gSTU.dbObjType) == 10) d4delete(gSTU.table);
    d4pack(gSTU.table);
    EXPECT_TRUE(SaveFile());
    EXPECT_FALSE(fs::exists(image));
    ClearChangeFlags();
    CloseFile();
    // Just the three fixed columns are left: P3 went with its object, and F9 never reached a
    // table.
    EXPECT_EQ(FieldsOf("DEMO.DBF").size(), 3u);
}

TEST_F(FileStore, SaveKeepsTheAuthorOnTheSameFolderAndScreen) {
    MakeFileSet("DEMO", {"ONE", "TWO", "THREE"}, {{40, 1, 4, 0}});
    // The position is moved away from the first folder and screen, otherwise a save that reset it
    // to the start would pass unnoticed.
    GoToFileFolderScreen("", "TWO", "3");
    // A set flag makes SaveFile do real work on the tables, which is when the position could be
    // lost.
    gStuChanged = true;
    ASSERT_TRUE(SaveFile());
    EXPECT_EQ(TrimBlanks(gFolderName), "TWO");
    EXPECT_EQ(gFolderRec, 2);
    EXPECT_EQ(gScreenNo, 3);
    EXPECT_EQ(gScreenCount, 4);
}

TEST_F(FileStore, NewFileAfterYesSavesTheChangedFileFirst) {
    MakeFileSet("DEMO", {"ONE"});
    AddFolder(true, false);
    // No object stands on screen 6, so the count cannot be worked out from the objects. It has to
    // travel through the LastScreen entry of DEMO.FIN.
    gScreenCount = 6;
    prompter.messages.clear();
    prompter.answers = {forms::IDYES};
    NewFile();
    EXPECT_EQ(prompter.messages.front(), "Current File has been Modified.  Do You Want to Save it?");
    EXPECT_TRUE(gFileOpen);
    EXPECT_EQ(gFileName, "FILE1");
    // The work copies of the saved file are gone once the new file has taken its place.
    EXPECT_FALSE(exists("DEMO.WST"));
    const auto fin = dosfs::readFile(path("DEMO.FIN"));
    ASSERT_TRUE(fin.has_value());
    EXPECT_NE(fin->find("LastScreen=6"), std::string::npos) << *fin;
    ClearChangeFlags();
    CloseFile();
    OpenFile(path("DEMO"));
    EXPECT_EQ(gFolderCount, 2);
    EXPECT_EQ(gScreenCount, 6);
}

TEST_F(FileStore, ResizedImageFieldsAreRescaledInEveryFolderAfterTheSave) {
    // The corners are inclusive: 109 - 10 + 1 = 100 wide and 69 - 20 + 1 = 50 high, the size the
    // rescale is expected to ask for.
    MakeFileSet("DEMO", {"ONE", "TWO", "THREE"}, {{5, 3, 1, 0, 0, "", 0, "", 10, 20, 109, 69}});
    d4tag_select(gSTU.table, 0);
    d4top(gSTU.table);
    f4assign_int(gSTU.dbModAct, 2);  // resized since the last save
    d4flush(gSTU.table);
    { std::ofstream(dir / "A.TGA") << "a"; }
    { std::ofstream(dir / "C.TGA") << "c"; }
    const char* files[] = {"A.TGA", "GONE.TGA", "C.TGA"};  // the second folder's image no longer exists
    for (long row = 1; row <= 3; ++row) {
        d4go(gDBF.table, row);
        f4assign(d4field(gDBF.table, "P3"), files[row - 1]);
    }
    d4flush(gDBF.table);
    gDbfChanged = true;
    std::vector<std::string> rescaled;
    // The link is replaced by a recorder, so the tests need no real images: the files hold a
    // single letter.
    fileStoreLinks().rescaleImageFile = [&](const std::string& file, int width, int height) {
        rescaled.push_back(file + " " + std::to_string(width) + "x" + std::to_string(height));
        return true;
    };
    ASSERT_TRUE(SaveFile());
    // The files come in folder order, and the missing GONE.TGA is passed over without stopping the
    // rest.
    EXPECT_EQ(rescaled, (std::vector<std::string>{"A.TGA 100x50", "C.TGA 100x50"}));
    d4tag_select(gSTU.table, 0);
    d4top(gSTU.table);
    // The save sets the mark back to 0. If it stayed at 2, the second save below would rescale the
    // same images again.
    EXPECT_EQ(f4int(gSTU.dbModAct), 0);
    rescaled.clear();
    gStuChanged = true;
    ASSERT_TRUE(SaveFile());
    EXPECT_TRUE(rescaled.empty());
}

TEST_F(FileStore, CancelledSaveDialogKeepsTheNewFileOpen) {
    NewFile();
    gDbfChanged = true;
    // No dialog path was scripted, so the prompter cancels the dialog that a file without a saved
    // name brings up.
    EXPECT_FALSE(SaveFile());
    EXPECT_TRUE(gFileOpen);
    EXPECT_FALSE(gFileSaved);
    EXPECT_TRUE(exists(gFileName + ".WST"));
    EXPECT_EQ(prompter.dialogs, std::vector<std::string>{"Save As"});
}

TEST_F(FileStore, ExitKeepsRunningUnlessTheSaveCompletes) {
    NewFile();
    // Kept in a variable because the checks below need the name of the work copies, while
    // gFileName follows a Save As.
    const std::string name = gFileName;
    gDbfChanged = true;
    prompter.answers = {forms::IDCANCEL};
    ExitProgram();
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(gFileOpen);
    // Yes, but the save dialog is cancelled: not a save, so the program goes on.
    prompter.answers = {forms::IDYES};
    ExitProgram();
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(gFileOpen);
    EXPECT_TRUE(exists(name + ".WST"));
    // Yes with a name: saved, then the program ends.
    prompter.answers = {forms::IDYES};
    prompter.dialogPaths = {path("KEPT.STU")};
    ExitProgram();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(exists("KEPT.STU"));
    EXPECT_FALSE(exists("KEPT.WST"));
    gDbHandle = d4init_v();
}

TEST_F(FileStore, CloseAndExitWriteBackAnOpenDataFieldEditBeforeTheyAsk) {
    // Lambdas without captures convert to plain function pointers, so both commands can run
    // through the same steps.
    const struct {
        const char* name;
        void (*command)();
    } cases[] = {{"CLOSED", [] { CloseFile(); }}, {"EXITED", [] { ExitProgram(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFileSet(c.name, {"ONE"});
        // Makes sure that the question below can stem from the editor's write-back and from
        // nothing else.
        ASSERT_FALSE(FileChanged());
        // The data-field editor holds a typed name that only its write-back puts into the folder.
        bool editorOpen = true;
        // Acts as the open editor. It writes back once, and does nothing when called again or when
        // no folders table is open.
        fileStoreLinks().saveDataFieldEdit = [&] {
            if (!editorOpen || !gDBF.table) return;
            editorOpen = false;
            f4assign(gDBF.dbGotoFID, "TYPED");
            d4flush(gDBF.table);
            gDbfChanged = true;
        };
        prompter.messages.clear();
        prompter.answers = {forms::IDYES};
        c.command();
        EXPECT_FALSE(editorOpen);
        // One question, and it appears because the write-back set the flag first. If the flags
        // were tested earlier, the file would count as unchanged and the typed value would be
        // dropped.
        EXPECT_EQ(prompter.messages, std::vector<std::string>{"Current File has been Modified.  Do You Want to Save it?"});
        // ExitProgram gives up the database context, so a new one is needed to read the saved
        // table; after CloseFile the old one is still there.
        if (!gDbHandle) gDbHandle = d4init_v();
        // The lambda refers to editorOpen, which ends with this pass of the loop, so the link must
        // be emptied before then.
        fileStoreLinks().saveDataFieldEdit = nullptr;
        const Data4 saved = d4open(gDbHandle, path(std::string(c.name) + ".DBF"));
        ASSERT_GT(saved, 0);
        d4top(saved);
        EXPECT_EQ(TrimBlanks(FieldText(d4field(saved, "dbGotoFID"))), "TYPED") << "the typed value was saved";
        d4close(saved);
        if (gFileOpen) {
            ClearChangeFlags();
            CloseFile();
        }
    }
    // Delete closes the editor too, and then asks nothing more than whether to delete.
    MakeFileSet("DELETED", {"ONE"});
    bool editorOpen = true;
    fileStoreLinks().saveDataFieldEdit = [&] {
        if (!editorOpen || !gDBF.table) return;
        editorOpen = false;
        gDbfChanged = true;
    };
    prompter.messages.clear();
    prompter.answers = {forms::IDYES};
    DeleteFile();
    EXPECT_FALSE(editorOpen);
    EXPECT_FALSE(gFileOpen);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // rfind with position 0 tests whether the text begins with the words. Although the write-back
    // set a change flag, no save question was asked.
    EXPECT_EQ(prompter.messages[0].rfind("Warning:  All Folders", 0), 0u) << prompter.messages[0];
    EXPECT_FALSE(exists("DELETED.DBF"));
}

TEST_F(FileStore, SaveAsToTheSameFolderSpelledAnotherWayKeepsTheWorkCopies) {
    MakeFileSet("DEMO", {"ONE"});
    // The extra dot makes the path differ as text while it names the same file. Taken for another
    // set, its old work copies would be removed, and those are the very files still in use.
    prompter.dialogPaths = {(dir / "." / "DEMO.STU").string()};
    ASSERT_TRUE(SaveFileAs());
    EXPECT_TRUE(gFileOpen);
    EXPECT_TRUE(exists("DEMO.WST") && exists("DEMO.WDB") && exists("DEMO.XDB"));
    AddFolder(true, false);
    ASSERT_TRUE(SaveFile());
    ClearChangeFlags();
    CloseFile();
    // One folder from the start and one added after the Save As: the work tables were still usable
    // and still saved to DEMO.
    EXPECT_EQ(FolderNamesOf("DEMO.DBF").size(), 2u);
}

TEST_F(FileStore, SaveAsToAnotherFolderMovesTheSetWithAMatchingFolderIndex) {
    MakeFileSet("DEMO", {"ONE", "TWO"}, {{10, 5, 1, 0, 0, "2", 10}});
    fs::create_directories(dir / "other");
    // Adds image column P6 in the same step as the move, so the copy gets a new layout and not
    // just new names.
    AddObjectRow({5, 6});
    gRestructure = true;
    prompter.dialogPaths = {(dir / "other" / "COPY.STU").string()};
    ASSERT_TRUE(SaveFileAs());
    EXPECT_EQ(gFileName, "COPY");
    EXPECT_FALSE(exists("DEMO.WST"));
    EXPECT_TRUE(exists("other/COPY.WST"));
    for (const char* f : {"other/COPY.STU", "other/COPY.IST", "other/COPY.DBF", "other/COPY.IDB", "other/COPY.DEF"})
        EXPECT_TRUE(exists(f)) << f;
    EXPECT_EQ(FindFolderByName("TWO"), 2);
    ClearChangeFlags();
    CloseFile();
    // The folder index beside the new table finds its rows.
    const Data4 t = d4open(gDbHandle, path("other/COPY.DBF"));
    ASSERT_GT(t, 0);
    ASSERT_GT(i4open(t, path("other/COPY.IDB")), 0);
    d4tag_select(t, d4tag(t, "GotoFID"));
    // The key is filled up with blanks because the index holds the full width of a character
    // field.
    EXPECT_EQ(d4seek(t, "TWO            "), 0);
    EXPECT_EQ(d4recno(t), 2);
    EXPECT_NE(d4field(t, "P6"), 0);
    d4close(t);
    // The old permanent files stay as they were.
    EXPECT_EQ(FieldsOf("DEMO.DBF").size(), 4u);
}

TEST_F(FileStore, MissingTablesAreRepairedAndWrittenAtOnce) {
    MakeFileSet("DEMO", {"ONE", "TWO"});
    gDefChanged = true;
    ASSERT_TRUE(SaveFile());  // the second save makes the backups
    ClearChangeFlags();
    CloseFile();
    fs::remove(dir / "DEMO.DEF");
    fs::remove(dir / "DEMO.SCR");
    // Without its backup the screens table can only be re-created, while the definitions table can
    // still be restored. The flag passed to the asker tells the two cases apart.
    fs::remove(dir / "DEMO.BSC");
    std::vector<std::pair<std::string, bool>> asked;
    SetFileMissingAsker([&](const std::string& message, bool restore) {
        asked.emplace_back(message, restore);
        return restore ? kFileMissingRestore : kFileMissingRecreate;
    });
    OpenFile(path("DEMO"));
    ASSERT_TRUE(gFileOpen);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(std::string("File:  DEMO.SCR could not be found"), false));
    EXPECT_EQ(asked[1], std::make_pair(std::string("File:  DEMO.DEF could not be found"), true));
    // The repair writes the permanent tables during the open itself, with no save needed, and
    // DEMO.WDE shows that the work copy followed.
    EXPECT_TRUE(exists("DEMO.SCR") && exists("DEMO.DEF") && exists("DEMO.WDE"));
    EXPECT_GT(gSCR.index, 0);
    EXPECT_EQ(gFolderCount, 2);
}

TEST_F(FileStore, ARepairedFoldersTableGetsAFreshIndex) {
    MakeFileSet("DEMO", {"ONE", "TWO", "THREE"});
    ClearChangeFlags();
    CloseFile();
    // DEMO.IDB stays behind on purpose: it still describes three folders that the re-created table
    // does not have.
    fs::remove(dir / "DEMO.DBF");
    fs::remove(dir / "DEMO.BDB");
    SetFileMissingAsker([](const std::string&, bool) { return kFileMissingRecreate; });
    OpenFile(path("DEMO"));
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(gFolderCount, 1);  // a re-created folders table has its first folder only
    // The stale index of three folders is not used: the one folder is found by its (blank) id row.
    EXPECT_EQ(FindFolderByName("TWO"), 0);
    AddFolder(true, false);
    EXPECT_EQ(gFolderCount, 2);
    // The added folder is found through the index at record 2, so the new index is kept up to date
    // as well as built.
    EXPECT_EQ(FindFolderByName("FOLDER2"), 2);
}

TEST_F(FileStore, MissingIndexesAreRebuiltPermanentAndWork) {
    MakeFileSet("DEMO", {"ONE", "TWO"}, {{40, 1, 2, 1}});
    ClearChangeFlags();
    CloseFile();
    fs::remove(dir / "DEMO.IST");
    fs::remove(dir / "DEMO.IDB");
    OpenFile(path("DEMO"));
    ASSERT_TRUE(gFileOpen);
    EXPECT_TRUE(exists("DEMO.IST") && exists("DEMO.XST") && exists("DEMO.IDB") && exists("DEMO.XDB"));
    EXPECT_EQ(FindFolderByName("TWO"), 2);
    d4tag_select(gSTU.table, gSTU.tagScrnOrder);
    // The object was put on folder 1, screen 2. Finding it by that key shows that the rebuilt
    // index holds real entries and does not merely exist.
    EXPECT_EQ(d4seek(gSTU.table, OwnScreenKey(1, 2)), 0);
}

TEST_F(FileStore, CancelAtAMissingTableStopsTheOpen) {
    MakeFileSet("DEMO", {"ONE"});
    ClearChangeFlags();
    CloseFile();
    fs::remove(dir / "DEMO.DBF");
    SetFileMissingAsker([](const std::string&, bool) { return kFileMissingCancel; });
    OpenFile(path("DEMO"));
    EXPECT_FALSE(gFileOpen);
    // A cancelled open leaves no half-open state: both flags are down and no work copy remains.
    EXPECT_FALSE(gFileSaved);
    EXPECT_FALSE(exists("DEMO.WST"));
}

TEST_F(FileStore, DeleteRemovesEveryFileOfTheSetAndOffersImages) {
    MakeFileSet("DEMO", {"ONE", "TWO"}, {{5, 3}});
    const std::string a = "A.TGA", b = "B.TGA";
    { std::ofstream(a) << "a"; }
    { std::ofstream(b) << "b"; }
    d4go(gDBF.table, 1);
    f4assign(d4field(gDBF.table, "P3"), a);
    d4go(gDBF.table, 2);
    f4assign(d4field(gDBF.table, "P3"), b);
    d4flush(gDBF.table);
    std::vector<std::string> labels;
    // Yes to All at the first image deletes both without asking again.
    SetDelImageAsker([&](const std::string& label) {
        labels.push_back(label);
        return kDelImageYesToAll;
    });
    // This Yes answers the message box about deleting the set; the images are asked about through
    // the asker above.
    prompter.answers = {forms::IDYES};
    DeleteFile();
    // TearDown does not reset this asker, and it refers to a local list, so it has to be removed
    // here.
    SetDelImageAsker(nullptr);
    // Two images went but one label was recorded, so Yes to All at the first covered the second.
    EXPECT_EQ(labels, std::vector<std::string>{"Delete Image File: " + a});
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_FALSE(gFileOpen);
    // Comparing the name without its extension catches leftovers of any kind: tables, indexes,
    // backups and work copies.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().stem().string(), "DEMO") << entry.path();
}

TEST_F(FileStore, DefinitionsFieldsAreTakenByName) {
    MakeFileSet("DEMO", {"ONE"});
    ClearChangeFlags();
    CloseFile();
    // A definitions table whose fields stand in another order than the layout's.
    std::vector<FieldDef> fields{{"dbVer400", 'C', 1, 0}, {"dbSpaces", 'N', 3, 0}, {"dbName", 'C', 20, 0},
                                 {"dbType", 'C', 5, 0},   {"dbFilter", 'C', 255, 0}};
    fs::remove(dir / "DEMO.DEF");
    const Data4 t = CreateTable(gDbHandle, path("DEMO.DEF"), fields);
    ASSERT_GT(t, 0);
    d4close(t);
    OpenFile(path("DEMO"));
    ASSERT_TRUE(gFileOpen);
    // Each handle is asked for the name of its own column, so one taken by position would give
    // itself away in this shuffled table.
    EXPECT_EQ(UpperCase(FieldNameOf(gDEF.dbType)), "DBTYPE");
    EXPECT_EQ(UpperCase(FieldNameOf(gDEF.dbName)), "DBNAME");
    EXPECT_EQ(UpperCase(FieldNameOf(gDEF.dbFilter)), "DBFILTER");
    EXPECT_EQ(UpperCase(FieldNameOf(gDEF.dbSpaces)), "DBSPACES");
    EXPECT_EQ(gDEF.dbHddr1, 0);  // absent fields have no handle
}

TEST_F(FileStore, AnotherProgramHoldingTheWorkCopiesIsNotDisturbed) {
    MakeFileSet("DEMO", {"ONE"});
    ClearChangeFlags();
    // A second context stands for a second program trying the same file set.
    const Code4 mine = gDbHandle;
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
    const auto workBefore = fs::file_size(dir / "DEMO.WST");
    // Both contexts share the globals, so the flag is lowered to make the second one look like a
    // program with nothing open.
    gFileOpen = false;
    OpenFile(path("DEMO"));
    EXPECT_FALSE(gFileOpen);
    EXPECT_TRUE(prompter.saw("STU File Already in Use"));
    EXPECT_TRUE(exists("DEMO.WST"));
    // An unchanged size shows that the refused open did not empty or replace the other program's
    // work copy.
    EXPECT_EQ(fs::file_size(dir / "DEMO.WST"), workBefore);
    d4initUndo(gDbHandle);
    // The first context and the names of its file are put back so that TearDown closes the set
    // that is really open.
    gDbHandle = mine;
    gFileOpen = true;
    gFileName = "DEMO";
    gWorkName = "DEMO";
}

}  // namespace
