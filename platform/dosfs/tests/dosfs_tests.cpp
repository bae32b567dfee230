// Tests of the DOS path layer: drive map, case-insensitive resolution, current directory, wildcards
// and the file operations with the reasons of their failures, and lock files, on a scratch folder tree.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dosfs/dosfs.h"
#include "testsupport/scoped_env.h"
#include "testsupport/test_folder.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so it is flushed and closed before touch returns and the next dosfs
// call reads the full content. An existing file is truncated, which lets a test rewrite its
// settings file. The default content is one byte, the size that the listing test expects.
void touch(const fs::path& p, const std::string& content = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// The drive map and the current directory belong to the whole process, not to a fixture object.
// SetUp therefore points both at a scratch tree, and TearDown puts them back so that the next test
// does not start inside a deleted folder.
class DosfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::FreshTestFolder("dosfs");
        fs::create_directories(root / "drive_c");
        // Holds no trailing separator, so the tests build expected host paths as c + "/Shows/...".
        c = (root / "drive_c").string();
        touch(root / "drive_c/Shows/Demo.APP");
        touch(root / "drive_c/Shows/readme");
        touch(root / "drive_c/Shows/notes.TXT");
        fs::create_directories(root / "drive_c/Shows/Sub.DIR");
        // DATA and Data must exist side by side, which needs a case-sensitive file system. "A"
        // sorts before "a" in byte order, so the spelling "data", which matches neither exactly,
        // resolves to DATA.
        fs::create_directories(root / "drive_c/DATA");
        fs::create_directories(root / "drive_c/Data");
        dosfs::setDrive('C', c);
        // Has to be read before the change below, since TearDown returns to this directory.
        saved = dosfs::currentHostDirectory();
        // A fatal failure here makes gtest skip the test body, so no test runs against a wrong
        // current directory.
        ASSERT_TRUE(dosfs::changeDirectory(c));
    }
    void TearDown() override {
        // Leaves the scratch tree first, because the working directory of the process lies inside
        // it and the tree is deleted two steps later.
        dosfs::changeDirectory(saved);
        // Reading the settings again replaces the map, which drops the scratch folder set for C:
        // as well as a letter that a failed test left mapped.
        dosfs::reloadConfiguration();
        fs::remove_all(root);
    }
    fs::path root;
    std::string c, saved;
};

TEST_F(DosfsTest, ResolvesDosPathsToHostPaths) {
    struct Case {
        const char* dos;
        const char* host;  // relative to drive C's folder; nullptr: unresolvable
    } cases[] = {
        {"C:\\SHOWS\\DEMO.APP", "/Shows/Demo.APP"},         // every component matched ignoring case
        {"c:\\shows\\demo.app", "/Shows/Demo.APP"},
        {"C:\\SHOWS\\NEW.TXT", "/Shows/NEW.TXT"},           // a new file keeps its spelling
        {"C:\\Shows\\New\\Deeper\\x.tga", "/Shows/New/Deeper/x.tga"},
        {"C:\\SHOWS\\", "/Shows"},                          // trailing backslash
        {"C:/shows/Demo.app", "/Shows/Demo.APP"},           // forward slashes too
        {"C:\\SHOWS\\..\\..\\..\\DATA", "/DATA"},            // ".." stops at the drive's root
        {"C:\\.\\SHOWS\\.\\SUB.dir", "/Shows/Sub.DIR"},
        {"C:\\Data", "/Data"},                              // the exact spelling wins
        {"C:\\data", "/DATA"},                              // else the first match in byte order
        {"C:\\", ""},
        {"Q:\\ANY", nullptr},                               // unmapped drive
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dos);
        // A null host and an empty one differ: null expects the empty string that an unmapped
        // drive gives, while "" for "C:\" expects c + "", the drive's own folder.
        if (!k.host)
            EXPECT_EQ(dosfs::hostPath(k.dos), "");
        else
            EXPECT_EQ(dosfs::hostPath(k.dos), c + k.host);
    }
}

TEST_F(DosfsTest, HostAndRelativePathsResolveFromTheCurrentDirectory) {
    EXPECT_EQ(dosfs::hostPath(c + "/shows/demo.app"), c + "/Shows/Demo.APP");
    EXPECT_EQ(dosfs::hostPath(c + "\\SHOWS\\demo.app"), c + "/Shows/Demo.APP");  // "\" after a host folder
    // The relative cases below start from this directory, so a failure ends the test here.
    ASSERT_TRUE(dosfs::changeDirectory("C:\\SHOWS"));
    // Typed as SHOWS but reported as Shows: the current directory takes the spelling stored on
    // disk.
    EXPECT_EQ(dosfs::currentDirectory(), "C:\\Shows");
    EXPECT_EQ(dosfs::hostPath("demo.app"), c + "/Shows/Demo.APP");
    EXPECT_EQ(dosfs::hostPath("C:demo.app"), c + "/Shows/Demo.APP");  // drive-relative
    // From /Shows, ".." leads to the drive's root, where "data" has no exact match and DATA comes
    // first in byte order.
    EXPECT_EQ(dosfs::hostPath("..\\data"), c + "/DATA");
    // The component x does not exist in Data, so it is kept as spelt.
    EXPECT_EQ(dosfs::hostPath("\\Data\\x"), c + "/Data/x");           // root of the current drive
    EXPECT_EQ(dosfs::hostPath(""), c + "/Shows");
    // The system reports its working directory with symbolic links resolved, so this equality also
    // needs a scratch path that contains none.
    EXPECT_EQ(fs::current_path().string(), c + "/Shows");             // started programs inherit it
}

TEST_F(DosfsTest, DosFormOfHostPaths) {
    // D: lies inside C:'s folder, so Shows/Demo.APP is within both drives and could be written as
    // C:\Shows\Demo.APP or D:\Demo.APP.
    dosfs::setDrive('D', c + "/Shows");
    EXPECT_EQ(dosfs::dosPath(c + "/Data/x.tga"), "C:\\Data\\x.tga");
    EXPECT_EQ(dosfs::dosPath(c + "/Shows/Demo.APP"), "D:\\Demo.APP");  // the deepest drive wins
    EXPECT_EQ(dosfs::dosPath(c), "C:\\");
    EXPECT_EQ(dosfs::dosPath("/nowhere/else"), "/nowhere/else");
    dosfs::setDrive('D', "");
}

TEST_F(DosfsTest, EachDriveKeepsItsCurrentDirectory) {
    fs::create_directories(root / "other/Work");
    dosfs::setDrive('E', (root / "other").string());
    ASSERT_TRUE(dosfs::changeDirectory("C:\\SHOWS"));
    ASSERT_TRUE(dosfs::changeDirectory("E:\\WORK"));
    EXPECT_EQ(dosfs::currentDrive(), 'E');
    // E: is current at this point, so the result can only come from the directory remembered for
    // C:, not from the process's working directory.
    EXPECT_EQ(dosfs::hostPath("C:demo.app"), c + "/Shows/Demo.APP");  // C: remembers \SHOWS
    ASSERT_TRUE(dosfs::changeDrive('c'));
    EXPECT_EQ(dosfs::currentDirectory(), "C:\\Shows");
    EXPECT_FALSE(dosfs::changeDrive('Q'));
    // A refused change must leave the state as it was, which the next check confirms.
    EXPECT_FALSE(dosfs::changeDirectory("C:\\NO\\SUCH"));
    EXPECT_EQ(dosfs::currentDirectory(), "C:\\Shows");
    dosfs::setDrive('E', "");
}

TEST_F(DosfsTest, DriveMapComesFromTheSettingsFile) {
    fs::path ini = root / "cfg/corvane.ini";
    // Covers a lower-case key, blanks around "=", CRLF line ends, a trailing slash that is dropped
    // and a key of several letters that must not map L:. The folder media is not created, so a
    // mapping does not depend on its folder existing.
    touch(ini, "[Drives]\r\nc = media\r\nD=/srv/shows/\r\n; comment\r\nLONG=/x\r\n");
    // Must be set before the reload, because the map is otherwise kept from the earlier read.
    ScopedEnv env("CORVANE_INI", ini.string());
    dosfs::reloadConfiguration();
    EXPECT_EQ(dosfs::configFile(), ini.string());
    EXPECT_EQ(dosfs::driveFolder('C').value_or("?"), (root / "cfg/media").string());
    EXPECT_EQ(dosfs::driveFolder('d').value_or("?"), "/srv/shows");
    EXPECT_FALSE(dosfs::driveFolder('L'));

    touch(ini, "[Display]\r\nWidth=800\r\n");  // no [Drives]: C: is drive_c beside the file
    dosfs::reloadConfiguration();
    EXPECT_EQ(dosfs::driveFolder('C').value_or("?"), (root / "cfg/drive_c").string());
    // D: came from the first version of the file and has to be gone: a reload replaces the map and
    // does not merge into it.
    EXPECT_EQ(dosfs::mappedDrives(), std::vector<char>{'C'});
}

TEST(DosfsDirectories, WindowsAndProgramDirectories) {
    {
        ScopedEnv env("XDG_CONFIG_HOME", "/tmp/xdg-test");
        EXPECT_EQ(dosfs::windowsDirectory(), "/tmp/xdg-test/corvane\\");
        // Appending a name gives "/tmp/xdg-test/corvane\ob.ini", with both separators in one text,
        // and hostPath must still split it correctly.
        EXPECT_EQ(dosfs::hostPath(dosfs::windowsDirectory() + "ob.ini"), "/tmp/xdg-test/corvane/ob.ini");
    }
    {
        ScopedEnv env("XDG_CONFIG_HOME", "relative");  // not absolute: ignored
        // The answer changed with no reload in between, so the variable is looked up on each call.
        // HOME must be set, since a std::string cannot be built from a null pointer.
        EXPECT_EQ(dosfs::windowsDirectory(), std::string(std::getenv("HOME")) + "/.config/corvane\\");
    }
    // The test executable is expected in a "tests" folder beside the binary folder: /b/bin gives
    // /b/tests. CORVANE_BIN_DIR must have no trailing slash, or parent_path would only strip the
    // slash.
    EXPECT_EQ(dosfs::programDirectory(), fs::path(CORVANE_BIN_DIR).parent_path().string() + "/tests");
}

TEST(DosfsWildcards, DosMatchingRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "DEMO.APP", true},   {"*.*", "README", true},       {"*", "README", true},
        {"*", "DEMO.APP", false},    {"*.app", "demo.APP", true},   {"*.APP", "DEMO.APPX", false},
        {"D?MO.APP", "DEMO.APP", true}, {"D?MO.APP", "DMO.APP", false}, {"TMP????.DBF", "TMP1.DBF", true},
        {"TMP????.DBF", "TMP00001.DBF", false}, {"I*.ICN", "I0000012.ICN", true}, {"*.T?A", "X.TGA", true},
        {"*.T?A", "X.TA", false},    {"*.TG?", "X.TG", true},       {"A*B.*", "AXXB.C", true},
        {"A*B.*", "AXXC.C", false},  {"*.GZ", "a.tar.gz", true},    {"*.TAR", "a.tar.gz", false},
        {"NAME.", "NAME", true},     {"?", "", true},               {"*.*", ".hidden", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.pattern) + " ~ " + k.name);
        EXPECT_EQ(dosfs::matchesWildcard(k.pattern, k.name), k.match);
    }
}

TEST_F(DosfsTest, FileExistsFindsNormalFilesOnly) {
    EXPECT_TRUE(dosfs::FileExists("C:\\SHOWS\\DEMO.APP"));
    EXPECT_TRUE(dosfs::FileExists("c:\\shows\\*.app"));
    EXPECT_TRUE(dosfs::FileExists("C:\\SHOWS\\NOTES.TX?"));
    EXPECT_TRUE(dosfs::FileExists("C:\\SHOWS\\*"));        // "readme" has no extension
    EXPECT_FALSE(dosfs::FileExists("C:\\SHOWS\\*.DIR"));   // a directory is no file
    EXPECT_FALSE(dosfs::FileExists("C:\\SHOWS\\SUB.DIR"));
    EXPECT_FALSE(dosfs::FileExists("C:\\SHOWS\\*.XYZ"));
    EXPECT_FALSE(dosfs::FileExists("C:\\NONE\\*.*"));
    EXPECT_FALSE(dosfs::FileExists("Q:\\DEMO.APP"));
    // Empty text resolves to the current directory, which is not a normal file.
    EXPECT_FALSE(dosfs::FileExists(""));
    EXPECT_TRUE(dosfs::directoryExists("c:\\shows\\sub.dir"));
}

TEST_F(DosfsTest, ListingCopyRenameDelete) {
    auto list = dosfs::listDirectory("C:\\SHOWS");
    // Fatal, because the checks below index up to list[3]. Ignoring case the order is Demo.APP,
    // notes.TXT, readme, Sub.DIR; plain byte order would put Sub.DIR second.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "Demo.APP");
    EXPECT_EQ(list[3].name, "Sub.DIR");
    EXPECT_TRUE(list[3].isDirectory);
    EXPECT_EQ(list[0].size, 1);
    EXPECT_EQ(dosfs::findFiles("C:\\SHOWS\\*.*").size(), 4u);
    EXPECT_EQ(dosfs::findFiles("C:\\SHOWS\\n*.txt").size(), 1u);

    EXPECT_TRUE(dosfs::copyFile("C:\\SHOWS\\DEMO.APP", "C:\\DATA\\COPY.APP"));
    EXPECT_TRUE(fs::exists(c + "/DATA/COPY.APP"));
    // The target resolves to the existing COPY.APP despite its other spelling, so the overwrite
    // flag of false refuses it.
    EXPECT_FALSE(dosfs::copyFile("C:\\SHOWS\\NOTES.TXT", "C:\\DATA\\copy.app", false));  // exists already
    EXPECT_FALSE(dosfs::copyFile("C:\\SHOWS\\MISSING", "C:\\DATA\\X"));
    EXPECT_NE(dosfs::lastError(), "");
    // The source is found as COPY.APP, while the target matches nothing and so gets the spelling
    // given here.
    EXPECT_TRUE(dosfs::renameFile("C:\\DATA\\copy.app", "C:\\DATA\\Moved.app"));
    EXPECT_TRUE(fs::exists(c + "/DATA/Moved.app"));
    EXPECT_FALSE(fs::exists(c + "/DATA/COPY.APP"));
    EXPECT_TRUE(dosfs::removeFile("C:\\DATA\\MOVED.APP"));
    EXPECT_FALSE(dosfs::removeFile("C:\\DATA\\MOVED.APP"));
    EXPECT_FALSE(dosfs::removeFile("C:\\SHOWS\\SUB.DIR"));  // directories need removeDirectory
    EXPECT_TRUE(dosfs::removeDirectory("C:\\SHOWS\\SUB.DIR"));
    // No temporary files are left behind.
    EXPECT_EQ(dosfs::listDirectory("C:\\DATA").size(), 0u);
}

TEST_F(DosfsTest, WholeFileWritesReplaceAndAppend) {
    ASSERT_TRUE(dosfs::writeFile("C:\\SHOWS\\notes.txt", "new text"));
    EXPECT_EQ(dosfs::readFile("C:\\SHOWS\\NOTES.TXT").value_or("?"), "new text");
    // writeFile renames a new file over the old one, so the old permissions survive only if they
    // are carried over. Owner-only access makes a loss visible in the check after the next write.
    fs::permissions(c + "/Shows/notes.TXT", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(dosfs::writeFile("C:\\SHOWS\\notes.txt", "again"));
    EXPECT_EQ(fs::status(c + "/Shows/notes.TXT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(dosfs::appendFile("C:\\SHOWS\\NOTES.txt", "+more"));
    EXPECT_EQ(dosfs::readFile("C:\\SHOWS\\NOTES.TXT").value_or("?"), "again+more");
    EXPECT_FALSE(dosfs::writeFile("C:\\NO\\SUCH\\DIR\\X", "y"));
    EXPECT_FALSE(dosfs::readFile("C:\\NO\\SUCH"));
    // Still the four entries of SetUp, so the writes to "notes.txt" replaced notes.TXT and added
    // no second spelling.
    EXPECT_EQ(dosfs::listDirectory("C:\\SHOWS").size(), 4u);  // no temporary file remains
    EXPECT_TRUE(dosfs::makeDirectories("C:\\A\\B\\C"));
    EXPECT_TRUE(fs::is_directory(c + "/A/B/C"));
    // One level at a time: an existing directory or a missing parent is a failure.
    EXPECT_TRUE(dosfs::makeDirectory("C:\\A\\D"));
    EXPECT_TRUE(fs::is_directory(c + "/A/D"));
    EXPECT_FALSE(dosfs::makeDirectory("C:\\A\\D"));
    EXPECT_FALSE(dosfs::makeDirectory("C:\\A\\E\\F"));
    EXPECT_FALSE(fs::exists(c + "/A/E"));
    // A copy under exactly the name given, into a directory that exists.
    ASSERT_TRUE(dosfs::copyFileNamed("C:\\SHOWS\\NOTES.TXT", "C:\\a\\d", "Copy.Txt"));
    EXPECT_EQ(dosfs::readFile(c + "/A/D/Copy.Txt").value_or("?"), "again+more");
    // Changes the source so that the second copy can be told from the first, which proves that an
    // existing target is replaced.
    ASSERT_TRUE(dosfs::writeFile("C:\\SHOWS\\notes.txt", "third"));
    ASSERT_TRUE(dosfs::copyFileNamed("C:\\SHOWS\\NOTES.TXT", "C:\\A\\D", "Copy.Txt"));
    EXPECT_EQ(dosfs::readFile(c + "/A/D/Copy.Txt").value_or("?"), "third");
    // The name must be a single plain component; these would name the directory itself, its parent
    // or a path below it.
    for (const char* name : {"", "..", "X\\Y", "X/Y"}) EXPECT_FALSE(dosfs::copyFileNamed("C:\\SHOWS\\NOTES.TXT", "C:\\A\\D", name));
    EXPECT_FALSE(dosfs::copyFileNamed("C:\\SHOWS\\NOTES.TXT", "C:\\A\\NONE", "X"));
    EXPECT_FALSE(dosfs::copyFileNamed("C:\\SHOWS\\NONE", "C:\\A\\D", "X"));
}

// Failed operations name the file and carry the system's own reason.
TEST_F(DosfsTest, FailuresCarryTheSystemsReason) {
    const std::string missing = std::strerror(ENOENT);
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        bool (*operation)();
        const char* names;
    };
    const Case cases[] = {
        {"copy into a missing folder", [] { return dosfs::copyFile("C:\\SHOWS\\README", "C:\\NO\\X.BST"); }, "X.BST"},
        {"write into a missing folder", [] { return dosfs::writeFile("C:\\NO\\X.commit", "y"); }, "X.commit"},
        {"append into a missing folder", [] { return dosfs::appendFile("C:\\NO\\LOG", "y"); }, "LOG"},
        {"flush of a missing file", [] { return dosfs::syncPath("C:\\NO\\X.new"); }, "X.new"},
    };
    // This c is the table row and hides the fixture's c, the folder of drive C.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.operation());
        const std::string& error = dosfs::lastError();
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        // Compares the end of the message with the system's text. The length test comes first
        // because the subtraction is unsigned and would wrap for a shorter message; such a message
        // is compared whole and fails with its text shown.
        EXPECT_EQ(error.size() >= missing.size() ? error.substr(error.size() - missing.size()) : error, missing);
    }
}

// A lock file: one holder at a time, whatever kind of lock the other takes; released, it is gone and free.
TEST_F(DosfsTest, FileLockExcludesEveryOtherHolder) {
    const std::string path = "C:\\SHOWS\\.DEMO.lock", host = c + "/Shows/.DEMO.lock";
    dosfs::FileLock first;
    ASSERT_EQ(first.take(path), dosfs::FileLock::Result::Taken);
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(first.covers("c:\\shows\\.demo.LOCK"));
    EXPECT_FALSE(first.covers("C:\\SHOWS\\README"));
    dosfs::FileLock second;
    // Both objects live in one process, yet they conflict, because BSD and open-file-description
    // locks belong to the separately opened file and not to the process.
    EXPECT_EQ(second.take(path), dosfs::FileLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.held());
    // Another program: BSD locks and POSIX record locks alike are refused while it is held.
    const auto otherCanLock = [&](int how) {
        const pid_t pid = ::fork();
        // The child opens the file anew, since the descriptor inherited from the parent shares the
        // parent's lock. It leaves through _exit, so no destructor runs and its copy of the first
        // lock cannot release the lock or remove the file.
        if (pid == 0) {
            const int fd = ::open(host.c_str(), O_RDWR | O_CREAT, 0644);
            const bool taken = how == 0 ? ::flock(fd, LOCK_EX | LOCK_NB) == 0 : ::lockf(fd, F_TLOCK, 0) == 0;
            ::_exit(taken ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Only a normal exit with code 0 counts as having got the lock; a child ended by a signal
        // counts as refused.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(otherCanLock(0));
    EXPECT_FALSE(otherCanLock(1));
    // Moved, the lock goes with the object; released, the file is removed and the lock is free.
    dosfs::FileLock moved = std::move(first);
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(moved.held());
    moved.release();
    EXPECT_FALSE(fs::exists(host));
    // The object whose take failed can be used again, and it makes the file anew, as the release
    // has just removed it.
    EXPECT_EQ(second.take(path), dosfs::FileLock::Result::Taken);
    EXPECT_TRUE(fs::exists(host));
    second.release();
    EXPECT_TRUE(otherCanLock(1));  // the file the other program makes for its lock is taken as it is
    // A record lock of another program keeps the lock from this one.
    int up[2], down[2];
    // Two pipes set the order: the child reports on "up" that it has tried the lock, and the
    // parent ends the child's hold by closing its end of "down".
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(up[0]);
        ::close(down[1]);
        const int fd = ::open(host.c_str(), O_RDWR | O_CREAT, 0644);
        const char taken = ::lockf(fd, F_TLOCK, 0) == 0 ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = ::write(up[1], &taken, 1);
        char end;
        // Blocks until the parent closes the last write end of "down", which is why the child
        // closed its own copy above. The record lock lasts until the child exits.
        n = ::read(down[0], &end, 1);
        ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    char taken = 'n';
    // Waits for the child's report, so the take below cannot run before the other program has the
    // lock.
    ASSERT_EQ(::read(up[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_EQ(second.take(path), dosfs::FileLock::Result::HeldElsewhere);
    ::close(down[1]);
    ::waitpid(holder, nullptr, 0);
    ::close(up[0]);
    // Runs after waitpid, when the child has ended and the system has dropped its record lock; an
    // earlier attempt could still find it held.
    EXPECT_EQ(second.take(path), dosfs::FileLock::Result::Taken);
    // A lock file in a folder that does not exist cannot be had.
    dosfs::FileLock nowhere;
    // The missing folders are not created for a lock file, and the result differs from
    // HeldElsewhere, so a caller can tell a bad location from a busy lock.
    EXPECT_EQ(nowhere.take("C:\\NO\\SUCH\\.X.lock"), dosfs::FileLock::Result::Unavailable);
    EXPECT_NE(dosfs::lastError(), "");
}

}  // namespace
