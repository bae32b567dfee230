// DOS output of mastering: every file converted in the master directory without touching other files of
// its base name, SETUP.OB with its lines though the run-time copy brought the template, temp.app renamed
// and rtbind run once after the last file; a failed conversion or builder run ends without completion.
#include "apps/application.h"
#include "apps/master.h"
#include "dos_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Each test starts with HOME as the open file set while SHOW and TOUR are the files to master.
// Because the open file is not among those converted, the checks on gSTU at the end of the tests
// concern tables that mastering must hand back, not the ones it made.
class DosMastering : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        MakeFileSet("HOME", {"ONE"});
        ClearChangeFlags();
        gProgramDir = dir.string();
        prompter.messages.clear();
        std::ofstream(dir / "serial.ob") << "serial devices";
        // Both backgrounds share a base name with something the conversion handles: SHOW.TGA with
        // the file SHOW, crconv.TGA with its temporary copies. Renaming or deleting by base name
        // instead of by full name would lose one of them.
        std::ofstream(dir / "SHOW.TGA") << "a background named as its file";
        std::ofstream(dir / "crconv.TGA") << "a background named as the temporary copies";
        gBackgroundPath = dir.string();
        WriteWindowsFile(
            path("SHOW"), {{{"dbObjType", "40"}, {"dbFntName", "Arial"}, {"dbFntSize", "12"}}},
            {{{"dbOwnFID", "1"}, {"dbBackGrnd", "SHOW.TGA"}}, {{"dbOwnFID", "1"}, {"dbBackGrnd", "crconv.TGA"}}});
        WriteWindowsFile(path("TOUR"), {{{"dbObjType", "15"}, {"dbFntName", "Arial"}, {"dbFntSize", "12"}}});
        ASSERT_TRUE(WriteApplicationFile(path("SHOW.APP"), "SHOW", "ONE            ", "1"));
        gAppFile = path("SHOW.APP");
        gAppStartFile = "SHOW";
        // The folder name is padded with blanks here, yet the builder is expected to receive plain
        // "ONE", so the padding has to be trimmed before the arguments are built.
        gAppStartFolder = "ONE            ";
        gAppStartScreen = "1";
        gMasterDir = path("MASTER");
        fs::create_directories(gMasterDir);
    }
    std::string Master(const std::string& name) const { return (fs::path(gMasterDir) / name).string(); }
    Names MasterFileNames() const {
        Names names;
        for (const auto& e : fs::directory_iterator(gMasterDir))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before comparing. The
        // sort goes by character code, which puts crconv.TGA and serial.ob after the upper-case
        // names.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DosMastering, ConvertsEveryFileThenRenamesTempAppAndRunsTheBuilderOnce) {
    EXPECT_TRUE(MasterFiles({"SHOW", "TOUR"}, kMasterDos));
    EXPECT_EQ(prompter.messages, Names{"Mastering Complete"});
    // The list is complete, so a leftover temp.app or temporary crconv table fails here as surely
    // as a missing file. One font file is enough, since SHOW and TOUR both use Arial 12.
    EXPECT_EQ(MasterFileNames(), (Names{"ALDE11N.FPK", "README.TXT", "SETUP.OB", "SHOW.APP", "SHOW.DBF", "SHOW.DEF",
                                        "SHOW.SCR", "SHOW.STU", "SHOW.TGA", "TOUR.DBF", "TOUR.DEF", "TOUR.SCR",
                                        "TOUR.STU", "crconv.TGA", "serial.ob"}));
    for (const char* file : {"SHOW.STU", "TOUR.STU"}) EXPECT_EQ(Layout(Master(file)).at(0), "DB_VER300 C 1") << file;
    EXPECT_EQ(dosfs::readFile(Master("SHOW.TGA")).value_or("?"), "a background named as its file");
    EXPECT_EQ(dosfs::readFile(Master("crconv.TGA")).value_or("?"), "a background named as the temporary copies");
    // The two fallbacks differ on purpose: if neither file could be read, "?" and "!" would still
    // compare unequal.
    EXPECT_EQ(dosfs::readFile(Master("SHOW.APP")).value_or("?"), dosfs::readFile(path("DOSRT/temp.app")).value_or("!"))
        << "temp.app renamed";
    const std::string setup = dosfs::readFile(Master("SETUP.OB")).value_or("?");
    // Equality with the template plus three lines catches a template copied over the finished file
    // as well as lines added twice.
    EXPECT_EQ(setup, dosfs::readFile(path("DOSRT/SETUP.OB")).value() +
                         "OB_DESKCOLOR=0\r\nOB_SHOW_IMG_OUTLINE=YES\r\nOB_FRAMEWIDTH=8\r\n");
    // Two files were converted but only two programs ran: one generator run for the shared font,
    // then the builder last. The size is asserted because both entries are indexed below.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].program, "glyphgen");
    EXPECT_EQ(runs[1].program, "rtbind.exe");
    EXPECT_EQ(runs[1].arguments, (Names{dosfs::hostPath(Master("SHOW.API")), "SHOW", "ONE", "1"}));
    ASSERT_GT(gSTU.table, 0) << "the open file's tables are open again";
}

TEST_F(DosMastering, AFailedStepEndsWithoutCompletion) {
    struct Case {
        const char* what;
        int builderExit;
        bool badFolderId;
        Names messages;
        std::size_t builderRuns;
    } cases[] = {
        {"the builder fails",
         1,
         false,
         {"Mastering Stopped: The DOS Application Builder Ended with Code 1, '" +
          dosfs::hostPath(path("STOP1/SHOW.API")) + "' Was Not Built"},
         1},
        {"a file cannot be converted",
         0,
         true,
         {"Folder Id 300 Cannot be Written in the DOS Layout of File 'SHOW'",
          "Mastering Stopped: File 'SHOW' Could Not Be Converted to the DOS Layout"},
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases get STOP1, STOP2 and so on, and the first case's message spells out STOP1, so
        // reordering the cases breaks that expectation.
        gMasterDir = path("STOP" + std::to_string(++n));
        fs::create_directories(gMasterDir);
        // This overwrites the screens of SHOW for the rest of the test. Any case added after this
        // one would meet folder id 300 too.
        if (c.badFolderId) WriteScreens(path("SHOW"), {{{"dbOwnFID", "300"}}});
        exitCode = c.builderExit;
        runs.clear();
        prompter.messages.clear();
        EXPECT_FALSE(MasterFiles({"SHOW", "TOUR"}, kMasterDos));
        EXPECT_EQ(prompter.messages, c.messages);
        std::size_t builderRuns = 0;
        // Other programs may be recorded in runs as well, so only rtbind.exe is counted. A failed
        // conversion must leave this at 0.
        for (const ProgramRun& r : runs) builderRuns += r.program == "rtbind.exe";
        EXPECT_EQ(builderRuns, c.builderRuns);
        ASSERT_GT(gSTU.table, 0);
    }
}

}  // namespace
