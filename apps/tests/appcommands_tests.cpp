// The Application commands on a saved file set: New writes the four lines that Open reads back, a file
// that cannot be written or deleted is reported with the state unchanged, and the directory routines
// make and remove exactly their levels, ending when a level cannot be made.
#include <QComboBox>
#include <QPushButton>

#include <fstream>

#include "apps/application.h"
#include "apps/frmAppSetup.h"
#include "apps/master.h"
#include "platform/forms/application.h"
#include "apps_fixture.h"
#include "testsupport/modal_answer.h"

namespace {

using testsupport::answerNextModal;

// Each test starts with no application open but with start values in place, so a command that
// writes a file has known values to write: DEMO, ONE and 1.
class AppCommands : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        MakeFileSet("DEMO", {"ONE", "TWO"});
        // The tests compare this list whole, so nothing recorded during the set-up may stay in it.
        prompter.dialogs.clear();
        gAppOpen = false;
        gAppFile.clear();
        gAppStartFile = "DEMO";
        gAppStartFolder = "ONE";
        gAppStartScreen = "1";
    }
    // Answers the setup dialog: the screen box set to screen, then OK.
    [[nodiscard]] testsupport::ModalAnswer SetupAnswersOK(const std::string& screen = "") {
        // The lambda runs only when the dialog opens, after this function has returned, so it
        // holds screen by value. An empty screen leaves the box as the dialog loaded it.
        return answerNextModal<frmAppSetup>([screen](frmAppSetup& d) {
            if (!screen.empty()) d.cboScreenNum->setEditText(QString::fromStdString(screen));
            d.cmdOK->click();
        });
    }
};

TEST_F(AppCommands, NewWritesTheFourLinesThatOpenReadsBack) {
    prompter.dialogPaths.push_back(path("SHOW.APP"));
    {
        // The answer has to be in place before the command starts and live until it returns, hence
        // the block.
        auto answer = SetupAnswersOK();
        NewApplication();
    }
    ASSERT_EQ(prompter.dialogs, std::vector<std::string>{"Enter Application Name"});
    EXPECT_TRUE(gAppOpen);
    EXPECT_TRUE(dosfs::samePath(gAppFile, path("SHOW.APP")));
    // The start folder carries the blanks of its 15-character field.
    EXPECT_EQ(dosfs::readFile(path("SHOW.APP")).value_or("?"),
              "OB Windows Application File Version 4.0\r\nFile:  DEMO\r\nFolder:  ONE            \r\nScreen:  1\r\n");
    // Emptied so that the values checked after the open can only have come from the file.
    gAppStartFile = gAppStartFolder = gAppStartScreen = "";
    CloseApplication();
    OpenApplication(path("SHOW.txt"));  // the .app of the same base name is read
    EXPECT_TRUE(gAppOpen);
    EXPECT_EQ(gAppStartFile, "DEMO");
    EXPECT_EQ(gAppStartFolder, "ONE            ");
    EXPECT_EQ(gAppStartScreen, "1");
}

TEST_F(AppCommands, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
    // The parent folder does not exist, so the file cannot be created.
    const std::string unwritable = path("no-such-folder/SHOW.APP");
    struct Case {
        const char* command;
        void (*run)();
        bool open;  // an application is open before and after
    } cases[] = {{"New", NewApplication, false}, {"Setup", SetupApplication, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompter.messages.clear();
        prompter.dialogPaths = {unwritable};
        gAppOpen = c.open;
        gAppFile = unwritable;
        {
            // OK in the dialog stores the typed screen in gAppStartScreen. Typing 2 over the 1 of
            // SetUp makes the check below prove that the command puts the old value back.
            auto answer = SetupAnswersOK("2");
            c.run();
        }
        EXPECT_EQ(prompter.messages,
                  std::vector<std::string>{"Could Not Write Application File '" + dosfs::dosPath(unwritable) + "'"});
        EXPECT_EQ(gAppOpen, c.open);
        EXPECT_EQ(gAppStartScreen, "1");
        EXPECT_FALSE(fs::exists(unwritable));
    }
}

TEST_F(AppCommands, SetupAndMasterWithoutAnOpenApplicationOnlyBeep) {
    ASSERT_TRUE(WriteApplicationFile(path("OLD.APP"), "DEMO", "ONE", "1"));
    gAppFile = path("OLD.APP");  // the closed application's file stays named
    gAppOpen = false;
    for (void (*command)() : {SetupApplication, MasterApplication}) {
        // The beep count runs on through the whole program, so only the difference counts.
        const int beeps = forms::beepCount();
        command();  // a dialog would be left unanswered
        EXPECT_EQ(forms::beepCount(), beeps + 1);
    }
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dosfs::readFile(path("OLD.APP")), ApplicationFileText("DEMO", "ONE", "1"));
}

TEST_F(AppCommands, DeleteRemovesOnlyTheApplicationFileAndReportsAFailure) {
    ASSERT_TRUE(WriteApplicationFile(path("SHOW.APP"), "DEMO", "ONE", "1"));
    gAppOpen = true;
    gAppFile = path("SHOW.APP");
    DeleteApplication();
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Delete Application '" + path("SHOW.APP") + "'?"});
    EXPECT_FALSE(gAppOpen);
    EXPECT_FALSE(exists("SHOW.APP"));
    // The start file named in the application stays on disk.
    EXPECT_TRUE(exists("DEMO.STU"));
    // Deleting it again fails: said, and the application stays open.
    gAppOpen = true;
    prompter.messages.clear();
    // gAppFile is not set again: the message naming SHOW.APP shows that the name outlived the
    // first deletion.
    DeleteApplication();
    // The question comes first and the failure second; the size must hold before entry 1 is read.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1], "Could Not Delete Application File '" + path("SHOW.APP") + "'");
    EXPECT_TRUE(gAppOpen);
}

class Directories : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        fs::create_directories(dir / "c");
        // C:\A\B\C now means c/A/B/C in the scratch folder. The mapping is shared by the program,
        // so TearDown has to undo it.
        dosfs::setDrive('C', (dir / "c").string());
    }
    void TearDown() override {
        dosfs::reloadConfiguration();
        AppsTest::TearDown();
    }
    bool Exists(const std::string& sub) const { return fs::is_directory(dir / "c" / sub); }
};

// CreatedLevels counts only the levels that were missing: with A present, B and C are made, which
// gives 2, and removal stops at A.
TEST_F(Directories, MakeDirectoryPathCountsItsLevelsAndRemoveTakesExactlyThose) {
    struct Case {
        const char* present;  // made before
        int levels;
        std::vector<const char*> staying;
    } cases[] = {{"", 3, {}}, {"A", 2, {"A"}}, {"A/B", 1, {"A", "A/B"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present);
        fs::remove_all(dir / "c" / "A");
        if (*c.present) fs::create_directories(dir / "c" / c.present);
        ASSERT_TRUE(MakeDirectoryPath("C:\\A\\B\\C"));
        EXPECT_EQ(CreatedLevels, c.levels);
        EXPECT_TRUE(Exists("A/B/C"));
        // An empty A looks the same on disk whether it was made here or before, so removal relies
        // on what the preceding MakeDirectoryPath recorded. Keep the two calls paired.
        RemoveDirectoryPath("C:\\A\\B\\C");
        EXPECT_FALSE(Exists("A/B/C"));
        for (const char* s : c.staying) EXPECT_TRUE(Exists(s)) << s;
        EXPECT_EQ(Exists("A"), !c.staying.empty());
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Directories, ADirectoryThatHoldsAFileStaysWithItsParents) {
    ASSERT_TRUE(MakeDirectoryPath((dir / "c" / "A" / "B" / "C").string()));  // host paths split at "/"
    EXPECT_EQ(CreatedLevels, 3);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // removal.
    std::ofstream(dir / "c" / "A" / "B" / "keep.txt") << "x";
    RemoveDirectoryPath((dir / "c" / "A" / "B" / "C").string());
    // C is empty and goes; B holds keep.txt and stays, and so does A, which holds B.
    EXPECT_FALSE(Exists("A/B/C"));
    EXPECT_TRUE(fs::exists(dir / "c" / "A" / "B" / "keep.txt"));
    EXPECT_TRUE(Exists("A"));
}

TEST_F(Directories, ALevelThatCannotBeMadeEndsWithTheMessageAndLeavesNothing) {
    std::ofstream(dir / "c" / "F") << "a file";
    // A name of 300 characters is over the usual limit of 255, so A is made first and the next
    // level fails.
    const std::string tooLong = "C:\\A\\" + std::string(300, 'x');
    // The loop variable hides the fixture's path() inside the body. The first path fails at F,
    // which is a file.
    for (const std::string& path : {std::string("C:\\F\\G\\H"), tooLong}) {
        prompter.messages.clear();
        EXPECT_FALSE(MakeDirectoryPath(path));
        EXPECT_EQ(prompter.messages, std::vector<std::string>{"Could Not Create Directory '" + path + "'"});
        EXPECT_EQ(CreatedLevels, 0);
    }
    EXPECT_FALSE(Exists("A")) << "the level made on the way is removed again";
    EXPECT_FALSE(Exists("F/G"));
}

}  // namespace
