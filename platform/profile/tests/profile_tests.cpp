// Tests of the profile calls: lookups (case, trimming, quotes, buffer cuts, integers), writes that
// keep every other byte of the file, end new lines in CR LF and delete keys and sections, and files
// read once per change while every change, ours or another program's, is seen by the next call.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/inifile.h"
#include "platform/profile/profile.h"
#include "testsupport/file_bytes.h"
#include "testsupport/scoped_env.h"
#include "testsupport/test_folder.h"

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("profile");
        fs::create_directories(dir / "Sets");
        dosfs::setDrive('C', dir.string());
        file = "C:\\SETS\\TEST.INI";
        host = (dir / "Sets/TEST.INI").string();
    }
    void TearDown() override {
        dosfs::reloadConfiguration();
        fs::remove_all(dir);
    }
    void put(const std::string& bytes) { std::ofstream(host, std::ios::binary) << bytes; }
    std::string bytes() { return testsupport::FileBytes(host); }
    fs::path dir;
    std::string file, host;
};

const char* kSample =
    "; settings\r\n"
    "[PathInfo]\r\n"
    "ImageSavePath = C:\\IMAGES  \r\n"
    "\tFLIPath=\"C:\\FLI FILES\"\r\n"
    "Quoted='it''s'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "[ misc ]\n"
    "FadeLoopDelay= 1200 \n"
    "Neg=-45\n"
    "Junk=12abc\n"
    "Word=abc\n"
    "Big=99999999999\n"
    "VideoCapture/OverlayBoard=BRAVADO\n"
    "dup=first\n"
    "DUP=second\n"
    "[Misc]\r\n"
    "Later=hidden\r\n";

TEST_F(ProfileTest, StringLookups) {
    put(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        int size;
        const char* expected;
    } cases[] = {
        {"PathInfo", "ImageSavePath", "", 64, "C:\\IMAGES"},   // trimmed
        {"PATHINFO", "imagesavepath", "", 64, "C:\\IMAGES"},   // case-insensitive
        {"PathInfo", "FLIPath", "", 64, "C:\\FLI FILES"},      // quotes stripped, inner blank kept
        {"PathInfo", "Quoted", "", 64, "it''s"},
        {"PathInfo", "Half", "", 64, "\"open"},                // one quote alone stays
        {"PathInfo", "Empty", "dflt", 64, ""},                 // present but empty: no default
        {"PathInfo", "NoEquals", "dflt", 64, "dflt"},          // a line without "=" is no value
        {"PathInfo", "Missing", "dflt  ", 64, "dflt"},         // the default loses its trailing blanks
        {"Nowhere", "x", "d", 64, "d"},
        {"PathInfo", "ImageSavePath", "", 5, "C:\\I"},         // bufferSize - 1 characters
        {"PathInfo", "ImageSavePath", "", 1, ""},
        {"PathInfo", "Missing", "default", 4, "def"},          // the default is cut too
        {"misc", "VideoCapture/OverlayBoard", "", 64, "BRAVADO"},  // keys may contain "/"
        {"Misc", "dup", "", 64, "first"},                      // the first of two keys
        {"Misc", "Later", "none", 64, "none"},                 // only the first section of a name counts
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.section) + "/" + k.key);
        EXPECT_EQ(profile::GetPrivateProfileString(k.section, k.key, k.def, k.size, file), k.expected);
    }
    EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "ImageSavePath", "d", 64, "C:\\SETS\\NONE.INI"), "d");
}

TEST_F(ProfileTest, IntegerLookups) {
    put(kSample);
    struct Case {
        const char* key;
        long def;
        long expected;
    } cases[] = {
        {"FadeLoopDelay", 1000, 1200}, {"Neg", 0, -45},           {"Junk", 7, 12},
        {"Word", 7, 0},                {"Missing", 1000, 1000},   {"Big", 0, 2147483647},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(profile::GetPrivateProfileInt("Misc", k.key, k.def, file), k.expected);
    }
    EXPECT_EQ(profile::GetPrivateProfileInt("PathInfo", "Empty", 5, file), 5);  // empty value: the default
    put("[FileValues]\r\nLastIconFile=70000\r\n");
    EXPECT_EQ(profile::GetPrivateProfileInt("FileValues", "LastIconFile", 1, file), 70000);  // whole, 32 bits
}

TEST_F(ProfileTest, WritesEditOneLineAndKeepTheRest) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;    // nullptr: remove the section
        const char* value;  // nullptr: remove the key
        const char* after;
    } cases[] = {
        {"new file", nullptr, "Misc", "A", "1", "[Misc]\r\nA=1\r\n"},
        {"replace keeps spelling and place", "; c\n[MISC]\n  a = old ; x\nB=2\n", "misc", "A", "new",
         "; c\n[MISC]\na=new\r\nB=2\n"},
        {"new key after the last line of its section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key in a last section without line end", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\r\ny=2\r\n"},
        {"new section at the end", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new section after text without line end", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\r\n[B]\r\nk=v\r\n"},
        {"delete a key", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", nullptr, "[A]\r\ny=2\r\n"},
        {"delete a missing key changes nothing", "[A]\nx=1\n", "A", "q", nullptr, "[A]\nx=1\n"},
        {"delete a section", "[A]\r\nx=1\r\n; c\r\n[B]\r\ny=2\r\n", "a", nullptr, nullptr, "[B]\r\ny=2\r\n"},
        {"key with a slash", "", "Devices", "VideoCapture/OverlayBoard", "none",
         "[Devices]\r\nVideoCapture/OverlayBoard=none\r\n"},
        {"empty value", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove(host);
        if (k.before) put(k.before);
        std::optional<std::string_view> key, value;
        if (k.key) key = k.key;
        if (k.value) value = k.value;
        EXPECT_TRUE(profile::WritePrivateProfileString(k.section, key, value, file));
        EXPECT_EQ(bytes(), k.after);
    }
}

TEST_F(ProfileTest, RefusesTextsThatWouldBreakTheFile) {
    put("[A]\r\nx=1\r\n");
    EXPECT_FALSE(profile::WritePrivateProfileString("A", "x", "two\r\nlines", file));
    EXPECT_FALSE(profile::WritePrivateProfileString("A", "k=v", "1", file));
    EXPECT_FALSE(profile::WritePrivateProfileString("A]", "k", "1", file));
    EXPECT_FALSE(profile::WritePrivateProfileString("A", "[k", "1", file));
    EXPECT_EQ(bytes(), "[A]\r\nx=1\r\n");
    EXPECT_FALSE(profile::WritePrivateProfileString("A", "k", "1", "C:\\NO\\SUCH\\DIR\\X.INI"));
}

TEST_F(ProfileTest, BareNamesLiveInTheWindowsDirectory) {
    ScopedEnv env("XDG_CONFIG_HOME", (dir / "xdg").string());
    EXPECT_TRUE(profile::WritePrivateProfileString("FileValues", "LastIconFile", "5", "ob.ini"));
    EXPECT_TRUE(fs::exists(dir / "xdg/corvane/ob.ini"));
    EXPECT_EQ(profile::GetPrivateProfileInt("FileValues", "LastIconFile", 1, "OB.INI"), 5);
}

TEST_F(ProfileTest, SectionAndKeyNames) {
    put(kSample);
    EXPECT_EQ(profile::GetPrivateProfileSectionNames(file), (std::vector<std::string>{"PathInfo", "misc"}));
    auto keys = profile::GetPrivateProfileKeys("MISC", file);
    ASSERT_EQ(keys.size(), 7u) << "dup and DUP count once";
    EXPECT_EQ(keys[5], "VideoCapture/OverlayBoard");
    EXPECT_EQ(keys[6], "dup");
}

// Waits until the file counts as settled for a settle time of 20 ms.
void letSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

TEST_F(ProfileTest, ReadsAFileOncePerChangeAndSeesEveryChange) {
    const auto usual = profile::setSettleTime(std::chrono::milliseconds(20));
    put("[Misc]\r\nA=1\r\nB=2\r\n");
    letSettle();
    const auto first = profile::fileReads();
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 0, file), 1);
    EXPECT_EQ(profile::GetPrivateProfileInt("misc", "b", 0, file), 2);
    EXPECT_EQ(profile::GetPrivateProfileString("Misc", "C", "none", 64, file), "none");
    EXPECT_EQ(profile::GetPrivateProfileKeys("Misc", file).size(), 2u);
    EXPECT_EQ(profile::fileReads() - first, 1u) << "one read for four calls on an unchanged file";

    // Our own write is seen by the next read.
    ASSERT_TRUE(profile::WritePrivateProfileString("Misc", "A", "5", file));
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 0, file), 5);

    // Another program's changes: the file rewritten in place to the same size with its modification
    // time put back, replaced by another file, and removed.
    letSettle();
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "B", 0, file), 2);
    struct stat old {};
    ASSERT_EQ(::stat(host.c_str(), &old), 0);
    {
        std::fstream inPlace(host, std::ios::in | std::ios::out | std::ios::binary);
        inPlace.seekp(static_cast<std::streamoff>(bytes().find("A=5") + 2));
        inPlace.put('7');
    }
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 0, file), 7);

    letSettle();
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 0, file), 7);
    std::ofstream(host + ".new", std::ios::binary) << "[Misc]\r\nA=8\r\nB=2\r\n";
    fs::rename(host + ".new", host);
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 0, file), 8);

    letSettle();
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 0, file), 8);
    fs::remove(host);
    EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 42, file), 42);
    EXPECT_TRUE(profile::GetPrivateProfileSectionNames(file).empty());
    profile::setSettleTime(usual);
}

// Two changes within one tick of the file times cannot be told apart, so a file changed this recently
// is read again at every call.
TEST_F(ProfileTest, AFreshlyChangedFileIsReadAtEveryCall) {
    put("[Misc]\r\nA=1\r\n");
    const auto first = profile::fileReads();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(profile::GetPrivateProfileInt("Misc", "A", 0, file), 1);
    EXPECT_EQ(profile::fileReads() - first, 3u);
}

TEST(IniText, ByteOrderMarkAndRoundTrip) {
    profile::IniText ini("\xEF\xBB\xBF[A]\nk=v\n");
    EXPECT_EQ(ini.value("a", "K").value_or("?"), "v");
    ini.setValue("A", "k", "w");
    EXPECT_EQ(ini.bytes(), "\xEF\xBB\xBF[A]\nk=w\r\n");
    // A text that ends in a lone CR gets its LF, so the added line stays a line of its own.
    profile::IniText cr("[A]\r");
    cr.setValue("A", "k", "v");
    EXPECT_EQ(cr.bytes(), "[A]\r\nk=v\r\n");
    EXPECT_EQ(cr.value("A", "k").value_or("?"), "v");
}

}  // namespace
