// The file store's own forms shown for real: the missing-table dialog, the delete-image dialog and Quick
// Jump, answered by clicking their buttons; and the DOS shell waiting for the terminal program.
#include "filestore_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "core/frmQuickJump.h"
#include "testsupport/modal_answer.h"

namespace {

// Once the next modal dialog is up, runs act on it; the dialog is closed on every road.
[[nodiscard]] testsupport::ModalAnswer WhenModal(std::function<void(QWidget*)> act) {
    // The caller must hold the returned object in a variable until the dialog has run, and must
    // arm it first, because the call that shows the dialog blocks.
    return testsupport::answerNextModal<QWidget>([act](QWidget& dialog) { act(&dialog); });
}

void Click(QWidget* dialog, const char* button) {
    auto* b = dialog->findChild<QPushButton*>(button);
    // A failed ASSERT leaves just this function. The dialog is then closed by the modal helper, so
    // a wrong button name fails the test instead of hanging it.
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// An own suite name gives these tests their own scratch folders, since the fixture builds the
// folder name from suite and test name.
class FileStoreForms : public FileStoreTest {};

TEST_F(FileStoreForms, FileMissingButtonsAnswerAndRestoreFollowsTheBackup) {
    struct Case {
        const char* button;
        bool restoreEnabled;
        int answer;
    } cases[] = {{"cmdRestore", true, kFileMissingRestore},
                 {"cmdRecreate", false, kFileMissingRecreate},
                 {"cmdCancel", true, kFileMissingCancel}};
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so the check below cannot pass if the dialog
        // never came up.
        bool enabled = !c.restoreEnabled;
        std::string text, caption;
        auto answer = WhenModal([&](QWidget* d) {
            caption = d->windowTitle().toStdString();
            text = d->findChild<QLabel*>("lblMessage")->text().toStdString();
            enabled = d->findChild<QPushButton*>("cmdRestore")->isEnabled();
            Click(d, c.button);
        });
        // Lowered for each case, so that the flag seen afterwards was set by this dialog and not
        // by an earlier one.
        gCancelled = false;
        EXPECT_EQ(ShowFileMissing("File:  X.DEF could not be found", c.restoreEnabled), c.answer) << c.button;
        EXPECT_EQ(caption, "File Open Error");
        EXPECT_EQ(text, "File:  X.DEF could not be found");
        EXPECT_EQ(enabled, c.restoreEnabled);
        EXPECT_EQ(gCancelled, c.answer == kFileMissingCancel);
    }
}

TEST_F(FileStoreForms, DelImageFileButtonsAnswer) {
    struct Case {
        const char* button;
        int answer;
    } cases[] = {{"cmdYes", kDelImageYes}, {"cmdYestoAll", kDelImageYesToAll}, {"cmdNo", kDelImageNo}};
    for (const auto& c : cases) {
        std::string label;
        auto answer = WhenModal([&](QWidget* d) {
            label = d->findChild<QLabel*>("lblFile")->text().toStdString();
            Click(d, c.button);
        });
        EXPECT_EQ(ShowDelImageFile("PIC.TGA"), c.answer) << c.button;
        // The function is given the bare file name and puts the words before it itself.
        EXPECT_EQ(label, "Delete Image File: PIC.TGA");
    }
}

TEST_F(FileStoreForms, QuickJumpGoesToTheChosenFolderAndScreen) {
    MakeFileSet("JUMP", {"A", "B", "C"});
    // No object lies beyond screen 1, so the count is raised by hand to make screen 3 a valid
    // target.
    gScreenCount = 3;
    std::vector<std::string> files;
    auto jump = WhenModal([&](QWidget* d) {
        auto* file = d->findChild<QComboBox*>("cboFileName");
        for (int i = 0; i < file->count(); ++i) files.push_back(file->itemText(i).toStdString());
        EXPECT_EQ(file->currentText().toStdString(), "<Current>");
        // The text is typed in and not picked from the list, so the form has to look the folder up
        // by its name.
        d->findChild<QComboBox*>("cboFolderName")->setEditText("C");
        d->findChild<QComboBox*>("cboScreenNum")->setEditText("3");
        Click(d, "cmdOK");
    });
    QuickJump();
    // The current file is listed under its own name, while the box shows a keyword that is not an
    // entry of the list.
    EXPECT_EQ(files, std::vector<std::string>{"JUMP"});
    EXPECT_EQ(TrimBlanks(gFolderName), "C");
    EXPECT_EQ(gScreenNo, 3);
    // Cancel changes nothing.
    auto cancel = WhenModal([&](QWidget* d) { Click(d, "cmdCancel"); });
    QuickJump();
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(TrimBlanks(gFolderName), "C");
}

TEST_F(FileStoreForms, QuickJumpReadsAnotherFileFromTheFilesDirectory) {
    // The object on screen 4 is what gives OTHER its four screens in the list checked below.
    MakeFileSet("OTHER", {"X", "Y"}, {{40, 1, 4, 1}});
    ClearChangeFlags();
    CloseFile();
    MakeFileSet("JUMP", {"A"});
    fs::create_directories(dir / "elsewhere");
    dosfs::changeDirectory((dir / "elsewhere").string());  // not the file's directory
    std::vector<std::string> folders, screens;
    std::string screenText;
    auto answer = WhenModal([&](QWidget* d) {
        auto* file = d->findChild<QComboBox*>("cboFileName");
        const int other = file->findText("OTHER");
        ASSERT_GE(other, 0);
        file->setCurrentIndex(other);
        // In Qt setCurrentIndex does not send activated, which stands for a choice by the user.
        // Without the emit the form would not read OTHER.
        emit file->activated(other);
        auto* folder = d->findChild<QComboBox*>("cboFolderName");
        for (int i = 0; i < folder->count(); ++i) folders.push_back(TrimBlanks(folder->itemText(i).toStdString()));
        auto* screen = d->findChild<QComboBox*>("cboScreenNum");
        for (int i = 0; i < screen->count(); ++i) screens.push_back(screen->itemText(i).toStdString());
        screenText = screen->currentText().toStdString();
        Click(d, "cmdCancel");
    });
    QuickJump();
    // No message means that OTHER was found although the current directory is a different one.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(folders, (std::vector<std::string>{"<First>", "<Last>", "<Next>", "<Previous>", "X", "Y"}));
    EXPECT_EQ(screens, (std::vector<std::string>{"<First>", "<Last>", "<Next>", "<Previous>", "1", "2", "3", "4"}));
    EXPECT_EQ(screenText, "1");
}

TEST_F(FileStoreForms, QuickJumpPagingStaysWithTheCurrentFilesFolders) {
    MakeFileSet("OTHER", {"X", "Y", "Z"});
    ClearChangeFlags();
    CloseFile();
    MakeFileSet("JUMP", {"A", "B", "C", "D", "E"});
    // With two names to a page, three folders in OTHER and five in JUMP both need paging.
    gMaxDispFolder = 2;
    auto itemsOf = [](QComboBox* box) {
        std::vector<std::string> items;
        for (int i = 0; i < box->count(); ++i) items.push_back(TrimBlanks(box->itemText(i).toStdString()));
        return items;
    };
    // Chooses an entry as a user would, sending the signal by hand. A missing text ends this
    // lambda alone, not the test.
    auto pick = [](QComboBox* box, const std::string& text) {
        const int i = box->findText(QString::fromStdString(text));
        ASSERT_GE(i, 0) << text;
        box->setCurrentIndex(i);
        emit box->activated(i);
    };
    std::vector<std::string> other, next, back;
    int backIndex = -1;
    auto answer = WhenModal([&](QWidget* d) {
        auto* file = d->findChild<QComboBox*>("cboFileName");
        auto* folder = d->findChild<QComboBox*>("cboFolderName");
        pick(file, "OTHER");
        other = itemsOf(folder);
        pick(folder, kNextPageEntry);  // pages the current file's folders, not OTHER's
        next = itemsOf(folder);
        pick(folder, kPreviousPageEntry);
        back = itemsOf(folder);
        backIndex = folder->currentIndex();
        folder->hidePopup();
        Click(d, "cmdCancel");
    });
    QuickJump();
    // The fixture does not reset this global, so a page size of 2 would carry over into later
    // tests.
    gMaxDispFolder = 1000;
    // X and Y fill the first page, and the next-page entry stands for the remaining Z.
    EXPECT_EQ(other, (std::vector<std::string>{"<First>", "<Last>", "<Next>", "<Previous>", "X", "Y", kNextPageEntry}));
    // The second page has entries both ways: A and B lie before it, E after it.
    EXPECT_EQ(next, (std::vector<std::string>{kPreviousPageEntry, "C", "D", kNextPageEntry}));
    // Paged back: the names without keywords or previous-page entry, the first one selected.
    EXPECT_EQ(back, (std::vector<std::string>{"A", "B", kNextPageEntry}));
    EXPECT_EQ(backIndex, 0);
}

TEST_F(FileStoreForms, RestructureLeavesUnrelatedTemporaryNamesAlone) {
    MakeFileSet("DEMO", {"ONE"});
    { std::ofstream(dir / "TMP0001.DBF") << "someone else's"; }
    AddObjectRow({10, 4, 1, 0, 0, "2", 8});
    gRestructure = true;
    ASSERT_TRUE(SaveFile());
    // The taken name was neither overwritten nor cleaned up as if it were the save's own, and no
    // temporary table of the next number was left behind.
    EXPECT_EQ(*dosfs::readFile(path("TMP0001.DBF")), "someone else's");
    EXPECT_FALSE(exists("TMP0002.DBF"));
    EXPECT_FALSE(exists("TMP0002.DEF"));
}

TEST_F(FileStoreForms, DosShellWaitsForTheTerminalAndAsksToSaveFirst) {
    const fs::path ini = dir / "corvane.ini";
    const fs::path marker = dir / "shell-ran";
    {
        // The short sleep comes before the marker is made, so a DosShell that did not wait would
        // return while the marker is still missing.
        std::ofstream(ini) << "[Programs]\r\nTerminal=/bin/sh -c \"sleep 0.2; touch " << marker.string() << "\"\r\n";
    }
    const char* old = std::getenv("CORVANE_INI");
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string keep = old ? old : "";
    ::setenv("CORVANE_INI", ini.string().c_str(), 1);
    // The settings file named by the variable takes effect when the configuration is loaded again.
    dosfs::reloadConfiguration();
    MakeFileSet("DEMO", {"ONE"});
    gDbfChanged = true;
    prompter.answers = {forms::IDCANCEL};
    DosShell();
    EXPECT_TRUE(prompter.saw("Current File has been Modified.  Do You Want to Save it Before Shelling to DOS?"));
    // Cancel stops the command before the shell starts.
    EXPECT_FALSE(fs::exists(marker));
    prompter.answers = {forms::IDNO};
    DosShell();
    EXPECT_TRUE(fs::exists(marker));  // the shell had ended when DosShell returned
    // No runs the shell without saving, and the changes still count as unsaved afterwards.
    EXPECT_TRUE(gDbfChanged);
    // A value typed into the open data-field editor is written back first, and so is asked about.
    gDbfChanged = false;
    fs::remove(marker);
    prompter.messages.clear();
    // The flag is down when DosShell starts and goes up only in this write-back, so the question
    // below proves the order of the two.
    fileStoreLinks().saveDataFieldEdit = [] { gDbfChanged = true; };
    prompter.answers = {forms::IDCANCEL};
    DosShell();
    fileStoreLinks().saveDataFieldEdit = nullptr;
    EXPECT_TRUE(prompter.saw("Current File has been Modified.  Do You Want to Save it Before Shelling to DOS?"));
    EXPECT_FALSE(fs::exists(marker));
    if (old) ::setenv("CORVANE_INI", keep.c_str(), 1);
    else ::unsetenv("CORVANE_INI");
    // Loaded once more so that later tests do not run with the terminal entry of this one.
    dosfs::reloadConfiguration();
}

}  // namespace
