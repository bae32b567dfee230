// Tests of the common services: the disk-error question and its three answers, the device command
// strings, media commands through the registration point, DOS programs and the file directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/base/services.h"
#include "core/base/tests/core_doubles.h"
#include "testsupport/file_bytes.h"
#include "testsupport/scripted_prompter.h"
#include "testsupport/test_folder.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/process/mci.h"

namespace fs = std::filesystem;

namespace {

// Runs the common services against a temporary folder posing as drive C, with the program's save,
// exit and end routines replaced by recording fakes. The fixture maps the drive, makes Shows the
// current directory and clears the termination and change flags. A test then sets its globals,
// calls a service and inspects the questions asked, the fakes' log or the files left behind.
// TearDown takes back the links, the error source and the directory, since these are process-wide.
// The decoder, media command and button tests need no folder and stand outside the fixture.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::FreshTestFolder("services");
        fs::create_directories(root / "c/Obwin");
        fs::create_directories(root / "c/Shows");
        dosfs::setDrive('C', (root / "c").string());
        saved = dosfs::currentHostDirectory();
        ASSERT_TRUE(dosfs::changeDirectory("C:\\SHOWS"));
        InstallCoreDoubles();
        gTerminating = false;
        gStuChanged = gScrChanged = gDbfChanged = gDefChanged = false;
    }
    void TearDown() override {
        serviceLinks() = ServiceLinks{};
        // An installed source can refer to a local variable of the finished test, so it must not
        // outlive that test.
        SetDbErrorCodeSource(nullptr);
        // The current directory lies inside root and has to be left before root is deleted.
        dosfs::changeDirectory(saved);
        dosfs::reloadConfiguration();
        fs::remove_all(root);
    }
    std::string read(const fs::path& p) { return testsupport::FileBytes(p); }
    fs::path root;
    std::string saved;
};

TEST_F(ScratchFolder, CheckDbErrorActsOnlyOnFileAccessErrors) {
    ScriptedPrompter prompter;
    int code = -60;
    // Captures code by reference, so each assignment below changes what the next CheckDbError
    // finds.
    SetDbErrorCodeSource([&] { return code; });
    CheckDbError(0);  // success
    // Codes that do not count as file access errors. The boundary is sharp: -121 stays silent
    // here, while -120 in the next test brings up the question.
    for (int other : {-9, -121, -200, 50, 3}) {
        code = other;
        CheckDbError(-1);
    }
    gTerminating = true;  // on the way out nothing is asked
    code = -60;
    CheckDbError(-1);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(gCoreCalls.log.empty());
    EXPECT_FALSE(fs::exists(root / "c/Shows/ERROR.LOG"));
}

TEST_F(ScratchFolder, CheckDbErrorAnswers) {
    struct Case {
        const char* name;
        int answer;
        bool saveSucceeds;
        // The log texts carry state as well as order: "SaveFile(terminating)" shows that
        // gTerminating was set before the save, and a plain "ExitProgram" that no change flag was
        // left by then.
        std::vector<std::string> calls;
        bool terminating;
        std::size_t questions;
    } cases[] = {
        // Yes: the guard is set before the save, then the one exit routine runs with nothing changed.
        {"yes", forms::IDYES, true, {"SaveFile(terminating)", "ExitProgram"}, true, 1},
        // Yes with a failed save: the work copies are kept (no ExitProgram, which deletes them).
        {"yes, save fails", forms::IDYES, false, {"SaveFile(terminating)", "EndProgram(1)"}, true, 2},
        // No: the changes are dropped so that ExitProgram neither asks nor saves.
        {"no", forms::IDNO, true, {"ClearChangeFlags", "ExitProgram"}, true, 1},
        {"cancel", forms::IDCANCEL, true, {}, false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScriptedPrompter prompter;
        // One scripted answer is for the disk-error question; the failed save asks a second one,
        // for which nothing is scripted.
        prompter.answers = {k.answer};
        gCoreCalls = CoreCalls{};
        gCoreCalls.saveSucceeds = k.saveSucceeds;
        gTerminating = false;
        gDefChanged = true;  // only the definitions table changed
        gFileName = "DEMO";
        SetDbErrorCodeSource([] { return -120; });
        // The fake program end throws because it must not return to CheckDbError. Catching it here
        // lets the failed-save case go on to its checks.
        try {
            CheckDbError(-1);
        } catch (const ProgramEnded&) {
        }
        EXPECT_EQ(gCoreCalls.log, k.calls);
        EXPECT_EQ(gTerminating, k.terminating);
        ASSERT_EQ(prompter.asked.size(), k.questions);
        EXPECT_EQ(prompter.asked[0].prompt,
                  "General Disk Access Error #-120!  Terminating Application!  Attempt to Save Data?");
        EXPECT_EQ(prompter.asked[0].flags, forms::MB_YESNOCANCEL | forms::MB_ICONSTOP);
        if (k.questions == 2) {
            EXPECT_EQ(prompter.asked[1].prompt,
                      "The File 'DEMO' Could not be Saved.  Its Work Copies are Kept in C:\\WORK\\");
        }
    }
    // Every question was logged, one line each, in the current directory.
    std::string log = read(root / "c/Shows/ERROR.LOG");
    // Counts hits of the message followed by four blanks; advancing pos keeps find from returning
    // the same hit again. Each of the four cases contributes one, and the failed-save notice has
    // another wording and is not counted.
    std::size_t lines = 0, pos = 0;
    while ((pos = log.find("General Disk Access Error #-120    ", pos)) != std::string::npos) ++lines, ++pos;
    EXPECT_EQ(lines, 4u);
}

// Quoted text is copied as it stands, a plain number is a decimal character code and a number
// ending in H a hexadecimal one. "65 66H" therefore gives A (65) and f (0x66 = 102). A doubled
// quote is no escape: 'it''s' is two quoted texts side by side and yields "its".
TEST(DecodeCommandString, Table) {
    struct Case {
        const char* text;
        // A std::string, because one expected result begins with a zero byte, at which a C string
        // would end.
        std::string decoded;
    } cases[] = {
        {"", ""},
        {"65 66H", "Af"},
        {"'ATZ' 0DH", std::string("ATZ\r")},
        {"  'a b'  ", "a b"},                          // blanks inside quotes kept, outside skipped
        {"1bh", "\x1b"},                               // hex part, any case
        {"x 65", std::string("\0A", 2)},               // no number: code 0
        {"'unclosed text", "unclosed text"},           // runs to the end
        {"'it''s'", "its"},
        {"53H ' 1200 ' 0DH", "S 1200 \r"},
        {"255 FFH", "\xff\xff"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        bool ok = false;
        EXPECT_EQ(DecodeCommandString(k.text, &ok), k.decoded);
        EXPECT_TRUE(ok);
    }
}

// A code has to fit one byte, so 256 and 100H are the first values refused. One bad code discards
// the whole result, including text already decoded such as the A before 256. The 20-digit number
// must be refused too, not wrap round to a small code.
TEST(DecodeCommandString, RefusesCodesAbove255) {
    for (const char* text : {"'A' 256", "100H", "'x' 1FFFFH 0DH", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        ScriptedPrompter prompter;
        bool ok = true;
        EXPECT_EQ(DecodeCommandString(text, &ok), "");
        EXPECT_FALSE(ok);
        ASSERT_EQ(prompter.asked.size(), 1u);
        // rfind with start position 0 tests for the prefix, leaving the rest of the message open.
        EXPECT_EQ(prompter.asked[0].prompt.rfind("Invalid Character Code: ", 0), 0u);
        EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
    }
}

TEST(SendMciCommand, RepliesAndErrorTexts) {
    EXPECT_EQ(SendMciCommand("open x.mpg  style overlapped type MCIMPEG alias clip"),
              "The specified device is not open or is not recognized by MCI.");
    // The command above ran with no interpreter registered and got the text for a device that is
    // not open. This one knows a single command and fails the others with 277; reply and error
    // text both come back without their outer blanks.
    mci::Interpreter interp;
    interp.sendString = [](const std::string& cmd, std::string& reply, void* window) {
        if (cmd == "status clip mode") {
            reply = "  playing  ";
            return 0;
        }
        return 277;
    };
    interp.errorText = [](int e) { return std::string(" A problem occurred in initializing MCI. "); };
    mci::registerInterpreter(interp);
    EXPECT_EQ(SendMciCommand("status clip mode"), "playing");
    EXPECT_EQ(SendMciCommand("bogus"), "A problem occurred in initializing MCI.");
    // Registration is process-wide, so an empty interpreter replaces the one made here.
    mci::registerInterpreter({});
}

TEST_F(ScratchFolder, RunDosProgramRunsTheCommandFromTheProgramDirectory) {
    // A shell script stands in for the DOS program: RTBIND.EXE in the command has to lead to the
    // host file rtbind. It records its working directory and then its arguments, one per line.
    fs::path tool = root / "c/Obwin/rtbind";
    std::ofstream(tool) << "#!/bin/sh\npwd > ran.txt\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> ran.txt\n";
    fs::permissions(tool, fs::perms::owner_all);
    gProgramDir = "C:\\OBWIN";
    // These two decide where the program returns afterwards; with gFileSaved false the directory
    // change would not take place.
    gFileSaved = true;
    gFileDir = "C:\\SHOWS\\";
    std::string error;
    ASSERT_TRUE(RunDosProgram("C:\\OBWIN\\RTBIND.EXE C:\\MASTER\\DEMO.API DEMO 1 1;ls", &error)) << error;
    EXPECT_EQ(read(root / "c/Obwin/crpif.bat"), "C:\\OBWIN\\RTBIND.EXE C:\\MASTER\\DEMO.API DEMO 1 1;ls\r\n");
    // The DOS path reaches the script as a host path, although no such file exists, and "1;ls"
    // arrives as one argument, so the semicolon did not split the command.
    EXPECT_EQ(read(root / "c/Obwin/ran.txt"),
              (root / "c/Obwin").string() + "\n" + (root / "c/MASTER/DEMO.API").string() + "\nDEMO\n1\n1;ls\n");
    EXPECT_EQ(dosfs::currentDirectory(), "C:\\Shows");  // back in the file's directory

    EXPECT_FALSE(RunDosProgram("C:\\OBWIN\\NOPE.EXE", &error));
    EXPECT_NE(error.find("NOPE.EXE"), std::string::npos);
}

TEST_F(ScratchFolder, ChangeToFileDirectory) {
    fs::create_directories(root / "a");
    dosfs::setDrive('A', (root / "a").string());
    struct Case {
        bool saved;
        const char* fileDir;
        const char* current;
    } cases[] = {
        {true, "C:\\SHOWS\\", "C:\\Shows"},
        {true, "A:\\", "A:\\"},            // a drive's root keeps its backslash
        {false, "C:\\SHOWS\\", "A:\\"},    // no permanent tables: stays where it is
        {true, " C:\\OBWIN\\ ", "C:\\Obwin"},
    };
    for (const Case& k : cases) {
        gFileSaved = k.saved;
        gFileDir = k.fileDir;
        ChangeToFileDirectory();
        EXPECT_EQ(dosfs::currentDirectory(), k.current) << k.fileDir;
    }
    // Unmaps the drive, whose folder TearDown is about to delete.
    dosfs::setDrive('A', "");
    gFileSaved = false;
}

TEST(ButtonKinds, EntriesOfTheStartUpTable) {
    const int codes[] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70, 120, 100, 150, 115, 155, 185, 190, 170, 53, 54, 200, 3};
    // The 23 codes fill entries 1 to 23; entry 0 is not touched.
    for (int i = 0; i < 23; ++i) gButtonKinds[i + 1] = codes[i];
    struct Case {
        int kind;
        bool button, extension;
    } cases[] = {{15, true, false}, {70, true, false}, {120, true, true}, {200, true, true},
                 {3, false, true},  {40, false, false}, {0, false, false}};
    // The cases sit where the answers change along the table: 70 is entry 11 and no extension, 120
    // is entry 12 and is one; 200 is entry 22 and a button, 3 is entry 23 and is not. A code
    // absent from the table, such as 40, is neither.
    for (const Case& k : cases) {
        EXPECT_EQ(IsButtonKind(k.kind), k.button) << k.kind;
        EXPECT_EQ(IsExtensionKind(k.kind), k.extension) << k.kind;
    }
    RectRecord r;
    SetRect4(r, 1, 2, 3, 4);
    EXPECT_EQ(r, (RectRecord{1, 2, 3, 4}));
}

}  // namespace
