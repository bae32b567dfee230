// Tests of the shared utilities: the error-log line and its writing, path splitting, the number and key
// helpers, FileExists and the clock-driven DelayLoop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/delay.h"
#include "common/errorlog.h"
#include "common/fileutil.h"
#include "platform/dosfs/dosfs.h"
#include "testsupport/file_bytes.h"
#include "testsupport/test_folder.h"

namespace fs = std::filesystem;

namespace {

// Checks the utilities by fixed input and expected output, with two kinds of test. Tests built on
// this fixture touch files: SetUp maps drive C: onto a fresh host folder and makes its root the
// current directory, so DOS paths and host paths under dir reach the same files. The other tests
// need no folder, but some install a hook or set gFadeLoopDelay, which are shared by the whole
// process. SetUp reads the old current directory before it remaps the drive, and TearDown goes
// back there before the folder is deleted.
class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("common");
        saved = dosfs::currentHostDirectory();
        dosfs::setDrive('C', dir.string());
        ASSERT_TRUE(dosfs::changeDirectory("C:\\"));
    }
    void TearDown() override {
        // LogErrorFailsQuietly takes the write permission away; without it remove_all could not
        // delete the folder's entries.
        fs::permissions(dir, fs::perms::owner_all);
        dosfs::changeDirectory(saved);
        dosfs::reloadConfiguration();
        fs::remove_all(dir);
    }
    std::string read(const fs::path& p) { return testsupport::FileBytes(p); }
    fs::path dir;
    std::string saved;
};

// Builds a broken-down time from calendar values: std::tm counts years from 1900 and months from
// 0, so at(2026, 12, ...) stores 126 and 11. Nothing is normalised, and the weekday and day of the
// year stay 0.
std::tm at(int year, int mon, int day, int h, int m, int s) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

TEST(ErrorLog, LineFormat) {
    struct Case {
        std::tm time;
        const char* stamp;
    } cases[] = {
        {at(2026, 12, 21, 19, 5, 9), "12/21/26  07:05:09 pm"},
        {at(1995, 3, 4, 0, 0, 0), "03/04/95  12:00:00 am"},   // midnight is 12 am
        {at(2000, 1, 1, 12, 30, 1), "01/01/00  12:30:01 pm"},  // noon is 12 pm
        {at(2001, 10, 9, 11, 59, 59), "10/09/01  11:59:59 am"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(LogTimeStamp(k.time), k.stamp);
        // The stamp has a fixed width: 8 for the date, 2 blanks and 11 for the time with am or pm.
        // The log file test below counts on these 21 characters.
        EXPECT_EQ(LogTimeStamp(k.time).size(), 21u);
    }
    EXPECT_EQ(LogLine("General Disk Access Error #-60", cases[0].time),
              "General Disk Access Error #-60    12/21/26  07:05:09 pm");
}

TEST_F(ScratchDir, LogErrorAppendsCrLfLinesInTheCurrentDirectory) {
    std::ofstream(dir / "error.log", std::ios::binary) << "old line\r\n";
    EXPECT_TRUE(LogError("First"));
    EXPECT_TRUE(LogError("Second"));
    std::string log = read(dir / "error.log");  // the existing file, found ignoring case
    // The old 10 bytes, then for each of the two lines a CR LF, a gap of 4 blanks and a stamp of
    // 21, plus the 5 and 6 letters of the messages: 75 in all. The stamps come from the clock, so
    // only their length can be checked.
    ASSERT_EQ(log.size(), std::string("old line\r\n").size() + 2 * 2 + 4 * 2 + 21 * 2 + 5 + 6);
    EXPECT_EQ(log.substr(0, 10), "old line\r\n");
    EXPECT_EQ(log.substr(10, 9), "First    ");
    // The first new line ends at offset 40: 10 old bytes, 5 for the message, 4 blanks and 21 for
    // the stamp.
    EXPECT_EQ(log.substr(10 + 5 + 4 + 21, 2), "\r\n");
    // On a host that tells case apart, a second file in capitals would mean that the existing log
    // had been missed.
    EXPECT_FALSE(fs::exists(dir / "ERROR.LOG"));
}

TEST_F(ScratchDir, LogErrorFailsQuietly) {
    fs::create_directories(dir / "ERROR.LOG");  // a directory in the way: the log cannot be written
    EXPECT_FALSE(LogError("lost"));
    fs::remove(dir / "ERROR.LOG");
    // Read and search permission stay, so the folder can still be entered and listed; only
    // creating a file in it is refused.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_FALSE(LogError("lost"));  // a read-only directory (root writes anyway)
    }
}

TEST(FileNames, SplitPath) {
    struct Case {
        const char* full;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\DIR\\NAME.TGA", "C:\\DIR", "NAME", "TGA"},
        {"NAME.TGA", "NAME", "", "TGA"},             // without "\" the name stays empty
        {"  C:\\A\\B.C.D  ", "C:\\A", "B", "C"},     // the text after the first "." up to the next
        {"C:\\A.B\\NAME", "C:\\A.B", "NAME", ""},    // dots before the last "\" belong to the directory
        {"C:\\X.TGA", "C:", "X", "TGA"},
        {"/home/u/pic.tga", "/home/u", "pic", "tga"},  // host paths split the same way
        {"", "", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.full);
        // The results start as "x", so a part that SplitPath leaves unset fails the rows that
        // expect an empty string.
        std::string full = k.full, dir = "x", name = "x", ext = "x";
        SplitPath(full, dir, name, ext);
        EXPECT_EQ(dir, k.dir);
        EXPECT_EQ(name, k.name);
        EXPECT_EQ(ext, k.ext);
        // SplitPath also trims its first argument in place, which the row with outer blanks shows.
        EXPECT_EQ(full, TrimBlanks(k.full));
    }
}

TEST(FileNames, ParentPath) {
    std::string p = "C:\\SHOWS\\DEMO.APP";
    EXPECT_EQ(ParentPath(p), "C:\\SHOWS");
    // The argument changes too: it is cut after its last backslash and keeps it, while the result
    // comes without it. With no backslash the result is empty and the argument stays whole.
    EXPECT_EQ(p, "C:\\SHOWS\\");
    std::string q = "DEMO.APP";
    EXPECT_EQ(ParentPath(q), "");
    EXPECT_EQ(q, "DEMO.APP");
}

TEST(Numbers, HelpersAndKeys) {
    // Characters are kept one by one, with no check that they form a number: the "a", the blank
    // and the "x" go, while the stray "+E" stays.
    EXPECT_EQ(NumericCharsOnly("a1.5e-3 x+E"), "1.5e-3+E");
    struct Pic {
        const char* picture;
        int places;
    } pics[] = {{"999", 0}, {"999.99", 2}, {"9.9999", 4}, {".9", 1}, {"  9.99", 0}};
    for (const Pic& k : pics) EXPECT_EQ(DecimalPlaces(k.picture), k.places) << k.picture;
    // Static, so that the hook's lambda can count without capturing anything.
    static int beeps = 0;
    SetBeepHook([] { ++beeps; });
    EXPECT_EQ(DigitKeyFilter('7'), '7');
    EXPECT_EQ(DigitKeyFilter(8), 8);
    EXPECT_EQ(DigitKeyFilter('a'), 0);
    EXPECT_EQ(DigitKeyFilter('-'), 0);
    // Only the refused keys "a" and "-" beep; the digit and code 8, the backspace, pass silently.
    EXPECT_EQ(beeps, 2);
    SetBeepHook(nullptr);
    EXPECT_EQ(MinOf(70000, -3), -3);
    EXPECT_EQ(MaxOf(70000, -3), 70000);
    EXPECT_EQ(ObjTypeKey(15), "  15");
    EXPECT_EQ(ObjTypeKey(200), " 200");
    // The key is the first number right-aligned in 8 places and the second in 2, always 10
    // characters. 1234567 and 99 still fit, while 123456789 needs 9 places and 100 needs 3, so
    // each field turns into asterisks.
    EXPECT_EQ(OwnScreenKey(12, 3), "      12 3");
    EXPECT_EQ(OwnScreenKey(1234567, 99), " 123456799");
    EXPECT_EQ(OwnScreenKey(123456789, 100), "**********");  // too wide, as xBase str() shows it
}

TEST_F(ScratchDir, FileExistsTrimsAndAcceptsWildcards) {
    std::ofstream(dir / "Pic.TGA") << "x";
    fs::create_directories(dir / "SUB.TGA");
    std::string name = "  c:\\pic.tga  ";
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(name, "c:\\pic.tga");
    EXPECT_TRUE(FileExists(std::string("C:\\*.TGA")));
    // The pattern above matches this directory as well, but only a file counts as existing.
    EXPECT_FALSE(FileExists(std::string("C:\\SUB.TGA")));
    EXPECT_FALSE(FileExists(std::string("Q:\\X")));
}

TEST_F(ScratchDir, CopyDirectoryFilesCopiesNormalFiles) {
    fs::create_directories(dir / "From/Inner");
    fs::create_directories(dir / "To");
    std::ofstream(dir / "From/a.txt") << "a";
    std::ofstream(dir / "From/B.DAT") << "bb";
    // The source comes without a trailing backslash and the target with one, so both forms are
    // covered; FROM finds the host folder From.
    EXPECT_TRUE(CopyDirectoryFiles("C:\\FROM", "C:\\TO\\"));
    EXPECT_EQ(read(dir / "To/a.txt"), "a");
    EXPECT_EQ(read(dir / "To/B.DAT"), "bb");
    EXPECT_FALSE(fs::exists(dir / "To/Inner"));
}

TEST(Delay, DelayLoopFollowsTheClockAndTheSetting) {
    static int pumped = 0;
    SetPendingMessagesHook([] { ++pumped; });
    // The expected time is fade x units x 1.5 microseconds: 500 x 100 gives 75000, or 75 ms. A
    // zero in either factor means no wait, yet the messages must still run once.
    struct Case {
        int fade;
        int units;
        double ms;
    } cases[] = {{1000, 100, 150.0}, {500, 100, 75.0}, {2000, 20, 60.0}, {1000, 0, 0.0}, {0, 50, 0.0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.fade) + " x " + std::to_string(k.units));
        gFadeLoopDelay = k.fade;
        pumped = 0;
        auto t0 = std::chrono::steady_clock::now();
        DelayLoop(k.units);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // The length is computed exactly; the clock is held only to a lower bound, as a busy machine
        // may wake the wait late.
        EXPECT_EQ(DelayLoopMicroseconds(k.units), static_cast<long long>(k.ms * 1000));
        EXPECT_GE(ms, k.ms);
        EXPECT_EQ(pumped, 1);  // pending messages run once, at the end
    }
    // The last case left the setting at 0, which would make the delays below vanish.
    gFadeLoopDelay = 1000;
    EXPECT_EQ(DelayLoopMicroseconds(500), 750000);  // the calibration target: DelayLoop(500) ~ 750 ms
    // Short delays are not cut: 10 x DelayLoop(1) lasts at least 15 ms.
    auto t0 = std::chrono::steady_clock::now();
    // Each call should take 1.5 ms; cutting it to whole milliseconds would give only 10 ms in
    // total.
    for (int i = 0; i < 10; ++i) DelayLoop(1);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 15.0);
    SetPendingMessagesHook(nullptr);
}

}  // namespace
