// The bundled demo with one of its tables or indexes damaged in turn (cut short, garbled): a damaged table
// is named in a message and the set is not opened; a damaged index is rebuilt from its table, and every
// screen of every folder is drawn as from the intact set. The backups stay byte for byte as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/dc.h"
#include "present/render.h"
#include "show_fixture.h"
#include "testsupport/scoped_env.h"

namespace fs = std::filesystem;

namespace {

using Picture = std::vector<gdi::ColorRef>;

// Opens damaged copies of the demo and compares the outcome with the intact one. Each case goes
// through the same steps: CopyDemo closes the last set and lays down fresh files, one file is
// overwritten, OpenDemo opens the set, and the messages, files and drawn screens are checked.
// Cases share no files, so the damage of one cannot reach the next.
class DamagedSet : public ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        UseOwnSettingsAndDatabase();
        gProgramDir = dir.string();
    }
    // The demo is closed before the base tear-down, while the fixture it was opened under still
    // stands.
    void TearDown() override {
        CloseDemo();
        ShowTest::TearDown();
    }

    // A fresh copy of the demo in dir/demo, made the current directory.
    void CopyDemo() {
        CloseDemo();
        // The last case left the current directory inside dir/demo. It is moved out first, because
        // some systems refuse to delete a directory in use. On the first call there is nothing to
        // delete and remove_all simply does nothing.
        dosfs::changeDirectory(dir.string());
        fs::remove_all(dir / "demo");
        fs::copy(CORVANE_DEMO_DIR, dir / "demo", fs::copy_options::recursive);
        dosfs::changeDirectory((dir / "demo").string());
    }
    void OpenDemo() {
        // Emptied here so that each message found later belongs to this opening, and the screen
        // count below cannot be left over from the last set.
        answers.prompts.clear();
        gScreenCount = 0;
        OpenFile((dir / "demo" / "DEMO").string());
    }
    void CloseDemo() {
        // Makes the call harmless after a refused opening, and when CopyDemo and TearDown both
        // close.
        if (!gFileOpen) return;
        ClearChangeFlags();
        CloseFile();
    }
    std::string Bytes(const std::string& file) const {
        // A file that cannot be read gives "?", so it shows up as a mismatch with real contents
        // and does not stop the test.
        return dosfs::readFile((dir / "demo" / file).string()).value_or("?");
    }

    // The map must hold all four backup extensions, as at() throws for a missing key.
    void ExpectBackupsAsTheyWere(const std::map<std::string, std::string>& were) const {
        for (const char* backup : {".BST", ".BSC", ".BDB", ".BDE"})
            EXPECT_EQ(Bytes(std::string("DEMO") + backup), were.at(backup)) << backup;
    }

    // Every screen of every folder of the open demo, as drawn.
    std::map<std::string, Picture> Screens() {
        // Keys are folder and number, such as "TOUR 2". The result is six pictures of 640 x 480 =
        // 307,200 colours, each read from the window after moving to its screen, so the set must
        // be open.
        std::map<std::string, Picture> shown;
        for (const char* folder : {"WELCOME", "TOUR"})
            for (int screen = 1; screen <= 3; ++screen) {
                GoToFileFolderScreen("", folder, std::to_string(screen));
                Picture& p = shown[std::string(folder) + " " + std::to_string(screen)];
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 640; ++x) p.push_back(gWindowDC->getPixel(x, y));
            }
        return shown;
    }

};

// First takes the pictures and bytes of the undamaged set, then runs the table cases, which must
// be refused, and then the index cases, which must open and look the same.
TEST_F(DamagedSet, TablesAreNamedAndIndexesRebuilt) {
    CopyDemo();
    OpenDemo();
    ASSERT_TRUE(gFileOpen) << (answers.prompts.empty() ? "" : answers.prompts.front());
    ASSERT_TRUE(answers.prompts.empty()) << answers.prompts.front();
    const std::map<std::string, Picture> intact = Screens();
    // If moving between folders did nothing, every picture would be alike and the later
    // comparisons would prove nothing.
    ASSERT_NE(intact.at("WELCOME 1"), intact.at("TOUR 1")) << "the folders' screens differ";
    CloseDemo();
    // Read after one opening and closing of the intact copy. These bytes are both the source for
    // each damaged file and the measure for rebuilt indexes and backups.
    std::map<std::string, std::string> pristine;
    for (const char* ext : {".STU", ".SCR", ".DBF", ".DEF", ".IST", ".ISC", ".IDB", ".BST", ".BSC", ".BDB", ".BDE"})
        pristine[ext] = Bytes(std::string("DEMO") + ext);

    using Damage = std::function<std::string(std::string)>;
    const auto cutTo = [](std::size_t n) { return Damage([n](std::string b) { return b.substr(0, n); }); };
    // Sets n bytes from position at to 0xFF: garble(4, 8) changes bytes 4 to 11. The test against
    // b.size() keeps it inside a short file. Each damage works on its own copy of the string, so
    // pristine stays whole.
    const auto garble = [](std::size_t at, std::size_t n) {
        return Damage([at, n](std::string b) {
            for (std::size_t i = at; i < at + n && i < b.size(); ++i) b[i] = '\xff';
            return b;
        });
    };
    // 10 bytes off the end leave the header as it was, so only the file's length disagrees with
    // it.
    const Damage cutInsideRecords = [](std::string b) { return b.substr(0, b.size() - 10); };
    const Damage cutInHalf = [](std::string b) { return b.substr(0, b.size() / 2); };
    // Raises the byte at offset 4 by 100, so a 20 there becomes 120, while the file keeps its
    // length. The header then promises more records than the file holds.
    const Damage countPastTheEnd = [](std::string b) {
        b[4] = static_cast<char>(b[4] + 100);
        return b;
    };
    // Keeps the length, so this damage cannot be seen from the file size. The file must have at
    // least 64 bytes, as the start position is unsigned.
    const Damage garbledTail = [](std::string b) {
        for (std::size_t i = b.size() - 64; i < b.size(); ++i) b[i] = 'X';
        return b;
    };
    struct Case {
        const char* ext;
        const char* what;
        Damage damage;
    };
    const Case tables[] = {
        {".STU", "cut to 0 bytes", cutTo(0)},
        {".STU", "cut inside its records", cutInsideRecords},
        {".STU", "garbled header", garble(4, 8)},
        {".SCR", "cut to 0 bytes", cutTo(0)},
        {".SCR", "record count past the end", countPastTheEnd},
        {".SCR", "garbled header", garble(8, 4)},
        {".DBF", "cut inside its records", cutInsideRecords},
        {".DBF", "garbled header", garble(4, 8)},
        {".DBF", "record count past the end", countPastTheEnd},
        {".DEF", "cut to 0 bytes", cutTo(0)},
        {".DEF", "cut short", cutInsideRecords},
        {".DEF", "garbled header", garble(8, 4)},
    };
    for (const Case& c : tables) {
        SCOPED_TRACE(std::string(c.ext) + " " + c.what);
        CopyDemo();
        // Made from the saved bytes and kept, so that the file can be compared with it after the
        // opening.
        const std::string damaged = c.damage(pristine[c.ext]);
        ASSERT_TRUE(dosfs::writeFile((dir / "demo" / ("DEMO" + std::string(c.ext))).string(), damaged));
        OpenDemo();
        EXPECT_FALSE(gFileOpen);
        EXPECT_EQ(answers.prompts.size(), 1u);
        // The count above is only an EXPECT, so this guards the access to the first message.
        if (answers.prompts.empty()) continue;
        // Only the start is compared, up to the colon after the file name, because the text behind
        // it may differ with the kind of damage.
        const std::string named = "Invalid File Format Cannot Open File DEMO" + std::string(c.ext) + ": ";
        EXPECT_EQ(answers.prompts[0].substr(0, named.size()), named) << answers.prompts[0];
        EXPECT_EQ(Bytes("DEMO" + std::string(c.ext)), damaged) << "the damaged table is left as it is";
        ExpectBackupsAsTheyWere(pristine);
        // A refused opening must not leave its work copies behind.
        for (const char* work : {"DEMO.WST", "DEMO.WSC", "DEMO.WDB", "DEMO.WDE"})
            EXPECT_FALSE(fs::exists(dir / "demo" / work)) << work;
    }

    const Case indexes[] = {
        {".IST", "cut to 0 bytes", cutTo(0)},
        {".IST", "cut in half", cutInHalf},
        {".IST", "garbled header", garble(0, 16)},
        {".ISC", "cut to 0 bytes", cutTo(0)},
        {".ISC", "cut in half", cutInHalf},
        {".ISC", "garbled tail", garbledTail},
        {".IDB", "cut to 0 bytes", cutTo(0)},
        {".IDB", "garbled tail", garbledTail},
        {".IDB", "garbled header", garble(0, 16)},
    };
    for (const Case& c : indexes) {
        SCOPED_TRACE(std::string(c.ext) + " " + c.what);
        CopyDemo();
        const std::string damaged = c.damage(pristine[c.ext]);
        ASSERT_TRUE(dosfs::writeFile((dir / "demo" / ("DEMO" + std::string(c.ext))).string(), damaged));
        OpenDemo();
        EXPECT_TRUE(gFileOpen);
        // Without an open set there are no screens to draw, so the remaining checks are passed
        // over.
        if (!gFileOpen) continue;
        // Rebuilding an index is silent, unlike a damaged table.
        EXPECT_TRUE(answers.prompts.empty()) << answers.prompts.front();
        const std::map<std::string, Picture> shown = Screens();
        for (const auto& [screen, picture] : intact)
            EXPECT_TRUE(shown.at(screen) == picture) << screen << " is drawn otherwise";
        // The set is still open here, so the rebuilt index must already be on disk after the
        // opening and not only after closing.
        EXPECT_EQ(Bytes("DEMO" + std::string(c.ext)), pristine[c.ext]) << "the index is rebuilt from its table";
        ExpectBackupsAsTheyWere(pristine);
    }
}

}  // namespace
