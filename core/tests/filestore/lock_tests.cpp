// A second program on a file set that another holds open with unsaved changes: every road that opens a set
// (by name, File > Open, a Goto to another file, Save As over it) is refused with "STU File Already in Use"
// before it touches anything of the set, the holder's work copies and a save under way are left as they are,
// and the holder's save reaches the disk, where Perl's XBase reads it.
#include <functional>
#include <map>

#include "filestore_fixture.h"
#include "other_program.h"

namespace {

class SecondProgram : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        MakeFileSet("OTHER", {"MINE"});
        ClearChangeFlags();
        CloseFile();
        MakeFileSet("DEMO", {"ONE", "TWO"});
        ClearChangeFlags();
        CloseFile();
        prompter.messages.clear();
    }

    // Every file of the set name (its staged save included) by name, with the length and a digest of its bytes.
    std::map<std::string, std::string> FilesOf(const std::string& name) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string relative = fs::relative(entry.path(), dir).string();
            if (!entry.is_regular_file() || (relative.rfind(name + ".", 0) != 0 && relative.rfind("." + name, 0) != 0))
                continue;
            const std::string bytes = *dosfs::readFile(entry.path().string());
            files[relative] = std::to_string(bytes.size()) + " bytes, digest " +
                              std::to_string(std::hash<std::string>{}(bytes));
        }
        files.erase("." + name + ".lock");
        return files;
    }

    // The folder names of a folders table as Perl's XBase reads them, joined by commas.
    std::string FoldersReadByPerl(const std::string& table) {
        const std::string script = R"PERL(
use strict; use XBase;
my $t = XBase->new(shift) or die XBase->errstr;
my @names;
for my $i (0 .. $t->last_record) {
  my ($deleted, $name) = $t->get_record($i, "dbGotoFID");
  push @names, $name =~ s/\s+$//r unless $deleted;
}
print join(",", @names), "\n";
)PERL";
        { std::ofstream(dir / "folders.pl") << script; }
        std::string out = Run("perl " + path("folders.pl") + " " + path(table) + " 2>&1");
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    static bool HavePerlXBase() { return Run("perl -MXBase -e 'print 1' 2>/dev/null") == "1"; }
};

TEST_F(SecondProgram, EveryRoadIsRefusedWhileAnotherProgramHoldsTheSet) {
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    struct Road {
        const char* what;
        bool fromAnotherFile;  // the road starts with the file OTHER open, and stays there when refused
        std::function<void()> open;
    };
    const Road roads[] = {
        {"a .STU by name", false, [this] { OpenFile(path("DEMO")); }},
        {"File > Open", true,
         [this] {
             prompter.dialogPaths = {path("DEMO.STU")};
             OpenFile("");
         }},
        {"a Goto to another file", true, [] { GoToFileFolderScreen("DEMO", "TWO", "1"); }},
        {"Save As over it", true,
         [this] {
             prompter.dialogPaths = {path("DEMO.STU")};
             SaveFileAs();
         }},
    };
    std::string folders = "ONE,TWO";
    int nextFolder = 3;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        OtherProgram holder(path("DEMO"));
        ASSERT_TRUE(holder.ready());
        const auto held = FilesOf("DEMO");  // the holder's work copies, its change in them
        ASSERT_TRUE(held.count("DEMO.WDB"));
        if (road.fromAnotherFile) {
            OpenFile(path("OTHER"));
            ASSERT_TRUE(gFileOpen);
        }
        prompter.messages.clear();
        road.open();
        EXPECT_EQ(prompter.messages, std::vector<std::string>{"STU File Already in Use"});
        EXPECT_EQ(gFileOpen, road.fromAnotherFile);
        if (road.fromAnotherFile) EXPECT_EQ(gFileName, "OTHER");
        EXPECT_EQ(FilesOf("DEMO"), held);
        ClearChangeFlags();
        CloseFile();

        // The holder's save is whole: the folder it added is on disk.
        EXPECT_TRUE(holder.startSave());
        folders += ",FOLDER" + std::to_string(nextFolder++);
        EXPECT_EQ(FoldersReadByPerl("DEMO.DBF"), folders);
    }
    // With no other program on it, the set opens as that program saved it.
    OpenFile(path("DEMO"));
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(gFolderCount, 6);
}

TEST_F(SecondProgram, ASaveUnderWayIsNotRecoveredByTheSecond) {
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    std::string folders = "ONE,TWO";
    int nextFolder = 3;
    // Paused with the new generation staged, then with its journal written: what a recovery would drop or finish.
    for (const char* step : {"staged", "journal"}) {
        SCOPED_TRACE(step);
        OtherProgram holder(path("DEMO"), step);
        ASSERT_TRUE(holder.ready());
        ASSERT_TRUE(holder.startSave());
        const auto midSave = FilesOf("DEMO");
        ASSERT_TRUE(midSave.count(".DEMO.saving/DEMO.DBF")) << "the save stands with its generation staged";
        prompter.messages.clear();
        OpenFile(path("DEMO"));
        EXPECT_EQ(prompter.messages, std::vector<std::string>{"STU File Already in Use"});
        EXPECT_FALSE(gFileOpen);
        EXPECT_EQ(FilesOf("DEMO"), midSave);
        EXPECT_TRUE(holder.resumeSave());
        folders += ",FOLDER" + std::to_string(nextFolder++);
        EXPECT_EQ(FoldersReadByPerl("DEMO.DBF"), folders);
    }
}

TEST_F(SecondProgram, FileNewPassesOverTheNameAnotherProgramWorksOn) {
    OtherProgram holder("");  // File > New in the same folder: FILE1, changed, never saved
    ASSERT_TRUE(holder.ready());
    const auto held = FilesOf("FILE1");
    ASSERT_TRUE(held.count("FILE1.WDB"));
    NewFile();
    EXPECT_EQ(gFileName, "FILE2");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(FilesOf("FILE1"), held);
}

}  // namespace
