// A save that meets a full disk or a read-only folder on the way: the message names the file and the system's
// reason, the permanent files stay wholly old, nothing of the attempt is left behind, and the changes are kept
// for a later save. Each case runs in a child process with mounts of its own (a small tmpfs, a read-only bind
// mount), skipped where mounting is not permitted.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "core/filestore_commit.h"
#include "filestore_fixture.h"

namespace {

constexpr int kNotPermitted = 77;

class FailingSave : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        MakeFileSet("DEMO", {"ONE", "TWO"}, {{40, 1, 1, 0}});
        ClearChangeFlags();
        CloseFile();
    }

    // Runs body in a child with a mount namespace of its own, so that its mounts end with it. The child's
    // failures are reported where they happen; its exit status says whether there were any.
    void InOwnMounts(const std::function<void()>& body) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                std::printf("mount namespace: %s\n", std::strerror(errno));
                std::fflush(nullptr);
                ::_exit(kNotPermitted);
            }
            body();
            std::fflush(nullptr);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == kNotPermitted) GTEST_SKIP() << "mounting is not permitted here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
    }

    // Copies the set into folder (made when missing) and opens it there with one folder more, unsaved.
    static void OpenChangedCopy(const fs::path& from, const fs::path& folder) {
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.is_regular_file() && entry.path().filename().string().rfind("DEMO.", 0) == 0)
                fs::copy_file(entry.path(), folder / entry.path().filename());
        OpenFile((folder / "DEMO").string());
        ASSERT_TRUE(gFileOpen);
        AddFolder(true, false);
        ASSERT_TRUE(gDbfChanged);
    }

    // The permanent files of the set in folder, by name.
    static std::map<std::string, std::string> Permanent(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const char* ext : {".STU", ".SCR", ".DBF", ".DEF", ".IST", ".ISC", ".IDB", ".FIN"})
            files[ext] = dosfs::readFile((folder / ("DEMO" + std::string(ext))).string()).value_or("");
        return files;
    }

    // Files an attempt could leave behind: staged generations, journals, copies beside their targets.
    static std::vector<std::string> LeftOvers(const fs::path& folder) {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".saving") != std::string::npos || name.find(".commit") != std::string::npos ||
                name.find(".new") != std::string::npos || name.find(".~") != std::string::npos)
                left.push_back(name);
        }
        return left;
    }

    // Fills the file system of folder until it has no room left.
    static void FillUp(const fs::path& folder) {
        std::FILE* f = std::fopen((folder / "filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
};

TEST_F(FailingSave, AFullDiskNamesTheCauseAndKeepsTheSetOld) {
    // The disk runs full before the backups, before the new generation is staged, and before its journal.
    for (const char* step : {"closed", "backups", "staged"}) {
        SCOPED_TRACE(step);
        InOwnMounts([&] {
            const fs::path disk = dir / "disk";
            fs::create_directories(disk);
            if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
                std::printf("tmpfs: %s\n", std::strerror(errno));
                std::fflush(nullptr);
                ::_exit(kNotPermitted);
            }
            OpenChangedCopy(dir, disk);
            const auto before = Permanent(disk);
            SetSaveStepHook([&](const char* at) {
                if (std::string(at) == step) FillUp(disk);
            });
            prompter.messages.clear();
            EXPECT_FALSE(SaveFile());
            SetSaveStepHook(nullptr);
            ASSERT_EQ(prompter.messages.size(), 1u);
            const std::string& message = prompter.messages[0];
            EXPECT_EQ(message.rfind("Path/File access error: ", 0), 0u) << message;
            EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
            EXPECT_NE(message.find("DEMO."), std::string::npos) << message;
            EXPECT_EQ(Permanent(disk), before) << "the permanent files are wholly old";
            EXPECT_TRUE(gFileOpen);
            EXPECT_TRUE(gDbfChanged) << "the changes are kept";

            // With room again, the next save completes and leaves nothing of the failed one behind.
            fs::remove(disk / "filler");
            EXPECT_TRUE(SaveFile());
            EXPECT_EQ(LeftOvers(disk), std::vector<std::string>{});
            ClearChangeFlags();
            CloseFile();
            OpenFile((disk / "DEMO").string());
            EXPECT_EQ(gFolderCount, 3);
            ClearChangeFlags();
            CloseFile();
        });
    }
}

TEST_F(FailingSave, AReadOnlyFolderNamesTheCauseAndTheSetReopensOld) {
    InOwnMounts([&] {
        const fs::path folder = dir / "shows";
        OpenChangedCopy(dir, folder);
        const auto before = Permanent(folder);
        bool mounted = false;
        SetSaveStepHook([&](const char* at) {
            if (std::string(at) != "closed") return;
            mounted = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                      ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        });
        prompter.messages.clear();
        const bool saved = SaveFile();
        SetSaveStepHook(nullptr);
        if (!mounted) {
            std::printf("read-only bind mount: %s\n", std::strerror(errno));
            std::fflush(nullptr);
            ::_exit(kNotPermitted);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(prompter.messages.size(), 1u);
        const std::string& message = prompter.messages[0];
        EXPECT_EQ(message.rfind("Path/File access error: ", 0), 0u) << message;
        EXPECT_NE(message.find(std::strerror(EROFS)), std::string::npos) << message;
        EXPECT_NE(message.find("DEMO."), std::string::npos) << message;
        EXPECT_EQ(Permanent(folder), before);

        // Closed without saving and opened again once the folder is writable: the set as it was.
        ClearChangeFlags();
        CloseFile();
        ASSERT_EQ(::umount2(folder.c_str(), MNT_DETACH), 0) << std::strerror(errno);
        prompter.messages.clear();
        OpenFile((folder / "DEMO").string());
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
        ASSERT_TRUE(gFileOpen);
        EXPECT_EQ(gFolderCount, 2);
        EXPECT_EQ(Permanent(folder), before);
        EXPECT_EQ(LeftOvers(folder), std::vector<std::string>{});
        ClearChangeFlags();
        CloseFile();
    });
}

// What an interrupted save or open leaves beside the set's files is removed when the set is next opened;
// files of other sets and the set's own files stay.
TEST_F(FailingSave, LeftOversOfAnInterruptedSaveAreRemovedAtTheNextOpen) {
    const char* leftOvers[] = {"DEMO.BST.new", "DEMO.BST.new.~4242-1", "DEMO.commit.~4242-2", "DEMO.WST.~4242-3",
                               "demo.isc.new.~17-9", "DEMO.FIN.new"};
    const char* kept[] = {"DEMO2.STU.new", "DEMO.TXT.~4242-1", "DEMO.BST.new.~x-1", "NOTES.commit.~1-1"};
    for (const char* name : leftOvers) std::ofstream(dir / name) << "left";
    for (const char* name : kept) std::ofstream(dir / name) << "kept";
    OpenFile(path("DEMO"));
    ASSERT_TRUE(gFileOpen);
    for (const char* name : leftOvers) EXPECT_FALSE(exists(name)) << name;
    for (const char* name : kept) EXPECT_TRUE(exists(name)) << name;
    EXPECT_TRUE(exists("DEMO.STU") && exists("DEMO.IST") && exists("DEMO.DBF"));
}

}  // namespace
