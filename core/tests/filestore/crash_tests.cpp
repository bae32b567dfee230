// Save never loses data: a child process saves a file set with a restructure and is killed with SIGKILL
// at each step of the commit and at random moments; the file set then opens as the old or the new
// generation, never a mix and never less.
#include "filestore_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <random>
#include <thread>

#include "core/filestore_commit.h"

namespace {

// What tells the generations apart: objects rows, folders columns and rows, the folder index, LastScreen.
struct Generation {
    long objects = 0;
    std::size_t folderFields = 0;
    long folders = 0;
    bool indexFindsNewFolder = false;
    int screens = 0;
    bool operator==(const Generation&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Generation& g) {
    return out << "{objects " << g.objects << ", folder fields " << g.folderFields << ", folders " << g.folders
               << ", index " << g.indexFindsNewFolder << ", screens " << g.screens << "}";
}

class CrashSafeSave : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        MakeFileSet("CRASH", {"OLD1", "OLD2"}, {{10, 5, 1, 0, 0, "2", 10}});
        ClearChangeFlags();
        CloseFile();
        fs::create_directories(dir / "pristine");
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir / "pristine" / e.path().filename());
        oldGeneration = Observe();
    }

    void RestorePristine() {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename() == "pristine" || e.path().filename() == "config") continue;
            fs::remove_all(e.path());
        }
        for (const auto& e : fs::directory_iterator(dir / "pristine"))
            fs::copy_file(e.path(), dir / e.path().filename());
    }

    // Opens the file set the way the program does (recovering an interrupted save) and reads it.
    Generation Observe() {
        gScreenCount = 0;
        OpenFile(path("CRASH"));
        Generation g;
        if (!gFileOpen) return g;
        g.objects = d4RecCount(gSTU.table);
        g.folderFields = static_cast<std::size_t>(d4num_fields(gDBF.table));
        g.folders = d4RecCount(gDBF.table);
        g.indexFindsNewFolder = FindFolderByName("NEW3") == 3;
        g.screens = gScreenCount;
        ClearChangeFlags();
        CloseFile();
        return g;
    }

    // The child: opens the set, adds a data field, a folder and screens, and saves; killed on the way.
    [[noreturn]] void SaveInChild(int killAtStep, int killAfterMicroseconds) {
        gDbHandle = d4init_v();
        code4exclusive(gDbHandle, 1);
        OpenFile(path("CRASH"));
        if (!gFileOpen) ::_exit(3);
        AddObjectRow({10, 9, 7, 0, 0, "1", 6, "999"});
        names.clear();
        AddFolder(true, false);
        d4go(gDBF.table, 3);
        f4assign(gDBF.dbGotoFID, "NEW3");
        d4flush(gDBF.table);
        gScreenCount = 7;
        gRestructure = true;
        int step = 0;
        SetSaveStepHook([&](const char*) {
            if (++step == killAtStep) ::kill(::getpid(), SIGKILL);
        });
        if (killAfterMicroseconds >= 0) {
            std::thread([killAfterMicroseconds] {
                std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds));
                ::kill(::getpid(), SIGKILL);
            }).detach();
        }
        const bool saved = SaveFile();
        ::_exit(saved ? 0 : 4);
    }

    // Runs one save in a child; true when it was killed before it ended.
    bool RunChild(int killAtStep, int killAfterMicroseconds) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) SaveInChild(killAtStep, killAfterMicroseconds);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        return WIFSIGNALED(status);
    }

    Generation oldGeneration;
};

TEST_F(CrashSafeSave, KilledAtAnyMomentTheSetIsOldOrNew) {
    RestorePristine();
    ASSERT_FALSE(RunChild(0, -1));
    const Generation newGeneration = Observe();
    ASSERT_NE(newGeneration, oldGeneration);
    EXPECT_EQ(newGeneration, (Generation{2, 5, 3, true, 7}));
    EXPECT_EQ(oldGeneration, (Generation{1, 4, 2, false, 1}));

    // Every step of the save's commit, then random moments across the whole save.
    int killedAtSteps = 0, sawOld = 0, sawNew = 0;
    for (int step = 1; step <= 40; ++step) {
        RestorePristine();
        if (!RunChild(step, -1)) break;  // past the last step: the save completed
        ++killedAtSteps;
        const Generation g = Observe();
        EXPECT_TRUE(g == oldGeneration || g == newGeneration) << "killed at step " << step << ": " << g;
        (g == oldGeneration ? sawOld : sawNew)++;
    }
    EXPECT_GE(killedAtSteps, 8);
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 60000);
    for (int run = 0; run < 25; ++run) {
        RestorePristine();
        const int microseconds = delay(random);
        RunChild(0, microseconds);
        const Generation g = Observe();
        EXPECT_TRUE(g == oldGeneration || g == newGeneration) << "killed after " << microseconds << " us: " << g;
    }
}

TEST_F(CrashSafeSave, AJournalLineThatIsNoExtensionOfTheSetMovesNothing) {
    RestorePristine();
    // Lines that lead out of the staging folder to a file beside the set (which would move above it).
    { std::ofstream(dir / "KEEP.TXT") << "beside the set"; }
    fs::create_directories(dir / ".CRASH.saving");
    { std::ofstream(dir / ".CRASH.saving" / "CRASH.DEF") << "staged"; }
    { std::ofstream(dir / "CRASH.commit") << "\\..\\..\\KEEP.TXT\n/../../KEEP.TXT\n"; }
    const Generation g = Observe();
    EXPECT_EQ(g, oldGeneration);
    std::ifstream kept(dir / "KEEP.TXT");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "beside the set");
    EXPECT_FALSE(fs::exists(dir.parent_path() / "KEEP.TXT"));
    EXPECT_FALSE(fs::exists(dir / "CRASH.commit"));
    EXPECT_FALSE(fs::exists(dir / ".CRASH.saving"));
}

}  // namespace
