// Copying from disks in temporary folders: every disk asked for in turn (one whose files are all in
// cleared sections never), compressed files expanded into place with the status label and gauge, a
// cancelled prompt and a missing source ending the copy, the replace question both ways, a
// write-protected file, and the one table of conflict messages.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/shell/szdd.h"
#include "platform/shell/verinstall.h"
#include "setup/forms.h"
#include "setup/tests/setup_fixture.h"
#include "testsupport/scripted_prompter.h"

using namespace setup_test;

namespace {

// Builds disks as folders under root. A test calls addDisk before addFile, since ParseFileLine
// refuses a disk that is not in gDisks, and calls total after gSections and the files are
// complete, since the sums are taken from gFiles.
class Copy : public SetupTest {
protected:
    // Puts a file on a disk folder, compressed under its disk name, and lists it.
    void addFile(int disk, int section, const std::string& dest, const std::string& bytes,
                 const std::string& subdir = "") {
        // The name after the last backslash; without one, rfind gives npos and npos + 1 is 0, so
        // the whole text is taken. "help\obwin\index.html" gives "index.html", stored on the disk
        // as "index.htm_".
        const std::string name = dest.substr(dest.rfind('\\') + 1);
        fs::path folder = root / ("disk" + std::to_string(disk));
        if (!subdir.empty()) folder /= subdir;
        writeBytes(folder / CompressedName(name), shell::compressSzdd(bytes));
        FileEntry e;
        // The size in the line is that of the expanded bytes, not of the compressed file on the
        // disk. An empty result means that the line was accepted; otherwise the helper returns
        // here and the file is not listed.
        ASSERT_EQ(ParseFileLine(std::to_string(disk) + "," + subdir + "," + dest + "," + std::to_string(bytes.size()),
                                section, e),
                  "");
        gFiles.push_back(e);
    }
    void addDisk(int n) {
        const std::string tag = "disk" + std::to_string(n) + ".tag";
        writeBytes(root / ("disk" + std::to_string(n)) / tag, "tag");
        gDisks.push_back({n, "Corvane Disk " + std::to_string(n), tag});
    }
    // Starts again from 0 and leaves out cleared sections, so that gCopiedBytes can reach
    // gTotalBytes when every selected file has been copied.
    void total() {
        SumSectionBytes();
        gTotalBytes = 0;
        for (const SectionEntry& s : gSections)
            if (s.selected) gTotalBytes += s.windowsBytes + s.destBytes;
    }
};

// Answers each disk prompt with the folder of the disk it names, and counts them.
ModalAnswers::Answer diskFolder(const fs::path& root, std::vector<std::string>& asked) {
    // Both references are kept in the returned function, so root and asked must outlive the
    // ModalAnswers object that holds it. A window that is not a disk prompt is left unanswered
    // with false.
    return [&root, &asked](QWidget* w) {
        auto* p = qobject_cast<PromptForDisk*>(w);
        if (!p) return false;
        const std::string disk = p->lblDisk->text().toStdString();
        asked.push_back(disk);
        // In "Disk 2 (Corvane Disk 2)" the character at index 5 is "2", which leads to the folder
        // disk2. This works for disk numbers of one digit.
        p->txtDir->setText(QString::fromStdString((root / ("disk" + disk.substr(5, 1))).string()));
        p->cmdOK->click();
        return true;
    };
}

// Three disks, of which the third serves a cleared section. One prompt is expected, for disk 2,
// and the files must arrive expanded in the destination, in a subfolder of it and in the system
// directory.
TEST_F(Copy, EveryDiskOfASelectedSectionIsAskedForAndItsFilesInstalled) {
    for (int n = 1; n <= 3; ++n) addDisk(n);
    gSections = {{"Program", "Program Files"}, {"Demo", "Showpiece Demo", true}};
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of "ELF" is one. The explicit length 4 covers the byte 0x7f and the three letters.
    const std::string program = std::string("\x7f" "ELF", 4) + std::string(9000, 'o');
    addFile(1, 0, "obwin", program);
    // The two subfolders are independent: the file lies in "help" on the disk and goes to
    // "help\obwin" in the destination.
    addFile(1, 0, "help\\obwin\\index.html", "<html>", "help");
    addFile(2, 0, "$(SYSDIR)\\libobutil.so", std::string(100, 'l'));
    addFile(3, 1, "showpiece\\DEMO.STU", "demo");
    gSections[1].selected = false;  // disk 3 holds only the cleared section
    total();
    std::vector<std::string> asked;
    std::vector<std::string> labels;
    ScriptedPrompter prompter;
    bool ok = false;
    {
        ModalAnswers answers({diskFolder(root, asked)});
        // The label of each file as the status window shows it while that file is copied.
        QTimer watch;
        // The timer fires whenever events are handled during the copy. A text is recorded when it
        // is not empty and differs from the last one, so repeated ticks on the same file add one
        // entry. Outside the copy StatusWindow is null and nothing is recorded.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (StatusDlg* s = StatusWindow())
                if (!s->Label1->text().isEmpty() && (labels.empty() || labels.back() != s->Label1->text().toStdString()))
                    labels.push_back(s->Label1->text().toStdString());
        });
        watch.start(0);
        ok = CopyAllFiles();
    }
    EXPECT_TRUE(ok);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(asked, std::vector<std::string>{"Disk 2 (Corvane Disk 2)"});  // disk 1 is there from the start
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "obwin"), program);
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "help" / "obwin" / "index.html"), "<html>");
    EXPECT_EQ(readBytes(root / "windows" / "SYSTEM" / "libobutil.so"), std::string(100, 'l'));
    EXPECT_FALSE(fs::exists(drive() / "CORVANE" / "showpiece"));
    // Both figures count rounded sizes of selected files, so a file skipped or counted twice would
    // make them differ.
    EXPECT_EQ(gCopiedBytes, gTotalBytes);
    EXPECT_EQ(StatusWindow(), nullptr);  // unloaded at the end
    ASSERT_FALSE(labels.empty());
    // The label shows the destination in upper case, although the file on the drive keeps the name
    // "obwin" as listed.
    EXPECT_EQ(labels[0], "Copying file: \n\rC:\\CORVANE\\OBWIN");
    // The source directory stays at the last disk that was asked for; it is not set back to disk
    // 1.
    EXPECT_EQ(gSourceDir, (root / "disk2").string() + "\\");
}

// Runs the copy twice over the same lists: first with a file missing from disk 1, then with that
// file restored and the prompt for disk 2 cancelled.
TEST_F(Copy, CancelledPromptOrMissingSourceEndsTheCopy) {
    addDisk(1);
    addDisk(2);
    gSections = {{"Program", "Program Files"}};
    addFile(1, 0, "a.txt", "a");
    addFile(2, 0, "b.txt", "b");
    // "a.tx_" is the name of a.txt on the disk, as CompressedName makes it. The entry in gFiles
    // stays, so the copy looks for a file that is not there.
    fs::remove(root / "disk1" / "a.tx_");
    total();
    {
        ScriptedPrompter prompter;
        // No answer for a disk prompt is prepared here: the copy has to stop at the missing file,
        // before it needs disk 2.
        EXPECT_FALSE(CopyAllFiles());
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].prompt,
                  "Error occurred while attempting to copy file.  Could not locate file: \"" + gSourceDir + "a.tx_\"");
        EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONINFORMATION);
    }
    addFile(1, 0, "a.txt", "a");
    // addFile has put the compressed file back on the disk but has also listed it a second time.
    // Dropping that entry leaves a.txt and b.txt, one each, as at the start.
    gFiles.pop_back();
    ModalAnswers answers({[](QWidget* w) {
        auto* p = qobject_cast<PromptForDisk*>(w);
        if (p) p->cmdCancel->click();
        return p != nullptr;
    }});
    EXPECT_FALSE(CopyAllFiles());
    EXPECT_TRUE(gSetupCancelled);
    // Cancelling undoes nothing: what came from disk 1 before the prompt stays installed.
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "a.txt"), "a");
    EXPECT_FALSE(fs::exists(drive() / "CORVANE" / "b.txt"));
}

TEST_F(Copy, ReplaceQuestionWorksBothWays) {
    addDisk(1);
    gSections = {{"Program", "Program Files"}};
    const std::string installed = "new" + shell::versionNote({4, 0, 0, 9});
    const std::string older = "old" + shell::versionNote({4, 0, 0, 1});
    addFile(1, 0, "obwin", older);
    addFile(1, 0, "devprep", older);
    writeBytes(drive() / "CORVANE" / "obwin", installed);
    writeBytes(drive() / "CORVANE" / "devprep", installed);
    total();
    ScriptedPrompter prompter;
    // The answers are used in the order of gFiles: No for obwin, Yes for devprep.
    prompter.answers = {forms::IDNO, forms::IDYES};
    // Declining a replacement is not a failure; the copy goes on with the next file and still
    // returns true.
    ASSERT_TRUE(CopyAllFiles());
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].prompt,
              "The file you are about to install is older than the pre-existing file.\n\rDo you want to replace this "
              "file?");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_YESNO | forms::MB_ICONQUESTION);
    EXPECT_EQ(prompter.asked[0].caption, "SETUP");
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "obwin"), installed);  // No keeps it
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "devprep"), older);    // Yes installs the copy
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drive() / "CORVANE")) names.push_back(e.path().filename());
    // A directory iterator gives its entries in no particular order, so the names are sorted
    // before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"devprep", "obwin"}));  // no copy left behind
    EXPECT_FALSE(fs::exists(drive() / "obwin"));                        // nothing from the drive's root
}

TEST_F(Copy, WriteProtectedFileFailsTheInstallation) {
    addDisk(1);
    gSections = {{"Program", "Program Files"}};
    addFile(1, 0, "OBWIN", "fresh");
    writeBytes(drive() / "CORVANE" / "OBWIN", "installed");
    // Read permission alone makes the installed file count as write-protected, while the test can
    // still read its content.
    fs::permissions(drive() / "CORVANE" / "OBWIN", fs::perms::owner_read);
    total();
    ScriptedPrompter prompter;
    EXPECT_FALSE(CopyAllFiles());
    // Two messages for one failure: the first gives the reason, the second names the source file
    // at which the copy ended.
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].prompt,
              "The file, OBWIN is write-protected.  Please change the attributes of this file and re-install the "
              "program.");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK);
    EXPECT_EQ(prompter.asked[1].prompt,
              "Error occurred while attempting to copy file: \"" + gSourceDir + "OBWIN._\"");
    EXPECT_EQ(prompter.asked[1].caption, "Corvane Setup");
    // Write access is given back so that the file can be removed with the temporary folders; the
    // content must be the one from before the attempt.
    fs::permissions(drive() / "CORVANE" / "OBWIN", fs::perms::owner_all);
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "OBWIN"), "installed");
}

// A result may have several bits set, and the order of the rows decides which text is used.
// VIF_DIFFLANG with VIF_SRCOLD gives the "older" text, and VIF_DIFFTYPE wins over VIF_WRITEPROT.
// VIF_CANNOTDELETE has a text when VIF_TEMPFILE is set too, and none without it.
TEST(VersionConflicts, FirstMatchingRowDecides) {
    using namespace shell;
    const struct {
        std::uint32_t result;
        const char* text;  // nullptr: no message
        bool mayForce;
    } cases[] = {
        {VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE, "The file you are about to install is older than the pre-existing file.", true},
        {VIF_DIFFLANG | VIF_SRCOLD, "The file you are about to install is older than the pre-existing file.", true},
        {VIF_DIFFTYPE | VIF_WRITEPROT,
         "The file you are about to install has a different type, sub-type, or operating system than the "
         "pre-existing file.",
         true},
        {VIF_WRITEPROT | VIF_TEMPFILE,
         "The file, README.WRI is write-protected.  Please change the attributes of this file and re-install the "
         "program.",
         false},
        {VIF_OUTOFSPACE, "Cannot create a temporary file, README.WRIon the R drive.", false},
        {VIF_CANNOTDELETE | VIF_TEMPFILE, "The destination file,  README.WRI cannot be deleted.", false},
        {VIF_CANNOTDELETE, nullptr, false},
        {VIF_CANNOTDELETE | VIF_CANNOTREADSRC, nullptr, false},
        {VIF_CANNOTRENAME, "An access violation occured while creating, deleting, or renaming the file README.WRI.", false},
        {VIF_CANNOTREADSRC, "Cannot read the source file, README.WR_.", false},
        {VIF_OUTOFMEMORY | VIF_CANNOTREADDST,
         "The installation utility ran out of memory while trying to uncompress the file, README.WRI.  Please close "
         "some of your applications and try again.",
         false},
        {VIF_CANNOTCREATE, "Unknow error while copying the file README.WRI.", false},
    };
    for (const auto& c : cases) {
        // The names are passed in lower case, while the expected texts hold them in upper case.
        const ConflictText t = VersionConflictText(c.result, "readme.wr_", "readme.wri");
        EXPECT_EQ(t.mayForce, c.mayForce) << c.result;
        if (c.text) {
            // The text is compared as an optional, so a missing message fails the check instead of
            // being read.
            EXPECT_EQ(t.text, std::optional<std::string>(c.text)) << c.result;
        } else {
            EXPECT_FALSE(t.text.has_value()) << c.result;
        }
    }
}

}  // namespace
