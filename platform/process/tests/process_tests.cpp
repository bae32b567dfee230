// Tests of program start: argument vectors reach the child untouched (no shell), working directory,
// exit codes, waiting with a pump, DOS command lines mapped to host programs, and the media registration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/dosfs/dosfs.h"
#include "platform/process/mci.h"
#include "platform/process/process.h"
#include "testsupport/file_bytes.h"
#include "testsupport/scoped_env.h"
#include "testsupport/test_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs real child programs against a temporary folder that serves as drive C: and checks what they
// received from the files they leave behind. SetUp writes a small script that records its
// arguments in its working directory and exits with 3, so one run shows the argument vector, the
// directory and the exit code together. The tests of the word splitter and of the mci calls need
// no child and use no fixture. The focus hook and the mci interpreter are process-wide, so the
// tests that set them clear them before they end.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("process");
        fs::create_directories(dir / "Bin");
        fs::create_directories(dir / "Data");
        // Must come before a DOS path is used: from here C:\DATA means the folder Data below dir,
        // and the tests also rely on names matching in any case.
        dosfs::setDrive('C', dir.string());
        // A child that records its arguments, one per line, in args.txt of its working directory.
        script = dir / "Bin/showargs";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\nexit 3\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    void TearDown() override {
        dosfs::reloadConfiguration();
        fs::remove_all(dir);
    }
    std::string read(const fs::path& p) { return testsupport::FileBytes(p); }
    fs::path dir, script;
};

TEST(CommandLines, SplitIntoWordsWithoutInterpretation) {
    // The third line holds shell operators, a variable and a backquoted command, which come out as
    // plain text. The last two lines tell no word from an empty word: blanks give none, a pair of
    // quotes gives one.
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"RTBIND.EXE  C:\\M\\A.API DEMO 1 1", {"RTBIND.EXE", "C:\\M\\A.API", "DEMO", "1", "1"}},
        {"prog \"two words\" x", {"prog", "two words", "x"}},
        {"a;rm -rf $HOME `id` | more > out", {"a;rm", "-rf", "$HOME", "`id`", "|", "more", ">", "out"}},
        {"  ", {}},
        {"\"\"", {""}},
    };
    for (const Case& k : cases) EXPECT_EQ(process::splitCommandLine(k.line), k.words) << k.line;
}

TEST_F(ProcessTest, ArgumentsReachTheChildUntouched) {
    process::StartRequest r;
    r.argv = {"C:\\BIN\\SHOWARGS", "x $(touch y)", "a;b", "*"};  // a DOS path names the program too
    r.workingDirectory = "C:\\DATA";
    process::ProcessId id = process::startProgram(r);
    ASSERT_GT(id, 0);
    // 3 is the script's own exit status, which shows that it ran to its end. The wait comes before
    // the file checks, because args.txt may be incomplete while the child runs.
    EXPECT_EQ(process::waitForExit(id, [] {}), 3);
    EXPECT_EQ(read(dir / "Data/args.txt"), "x $(touch y)\na;b\n*\n");
    // A shell would have run touch y in the working directory while expanding the second argument.
    EXPECT_FALSE(fs::exists(dir / "Data/y"));
    EXPECT_FALSE(process::isRunning(id));
}

TEST_F(ProcessTest, WaitingRunsThePumpAndReportsEnds) {
    int pumped = 0;
    process::StartRequest r;
    r.argv = {"sleep", "0.2"};  // found in PATH
    r.state = process::WindowState::Hidden;
    process::ProcessId id = process::startProgram(r);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(process::isRunning(id));
    EXPECT_EQ(process::waitForExit(id, [&] { ++pumped; }), 0);
    // 0.2 s at about 10 ms between polls allows some 20 pump calls; asking for 5 leaves room for a
    // slow machine.
    EXPECT_GE(pumped, 5);

    r.argv = {"/bin/sh", "-c", "kill -9 $$"};
    EXPECT_EQ(process::waitForExit(process::startProgram(r), [] {}), 128 + 9);
    r.argv = {"no-such-program-anywhere"};
    EXPECT_EQ(process::startProgram(r), 0);
    EXPECT_NE(process::lastError(), "");
    r.argv = {"true"};
    r.workingDirectory = "C:\\NO\\SUCH";
    EXPECT_EQ(process::startProgram(r), 0);
}

TEST_F(ProcessTest, StartsWithoutFocusHandTheFocusBack) {
    int hooks = 0;
    process::setFocusHook([&] { ++hooks; });
    process::StartRequest r;
    r.argv = {"true"};
    r.state = process::WindowState::Minimized;
    r.takeFocus = false;
    process::waitForExit(process::startProgram(r), [] {});
    r.takeFocus = true;
    process::waitForExit(process::startProgram(r), [] {});
    // Two programs were started, one of them with takeFocus false, so the hook must have run once.
    EXPECT_EQ(hooks, 1);
    // The hook refers to the local variable hooks, which is gone after this test, so it must be
    // cleared here.
    process::setFocusHook({});
}

TEST_F(ProcessTest, DosCommandLinesRunFromAnArgumentVector) {
    // The program is found as typed (extension dropped), its path arguments become host paths.
    auto argv = process::dosCommandArguments("C:\\BIN\\SHOWARGS.EXE C:\\DATA\\Demo.API DEMO 'x y' $(id)");
    // Single quotes don't group words, so 'x y' gives the two words 'x and y', and the total is 1
    // program + 2 + 2 + 1 = 6.
    ASSERT_EQ(argv.size(), 6u);
    EXPECT_EQ(argv[0], script.string());
    EXPECT_EQ(argv[1], (dir / "Data/Demo.API").string());
    EXPECT_EQ(argv[2], "DEMO");
    EXPECT_EQ(argv[3], "'x");
    EXPECT_EQ(argv[5], "$(id)");

    EXPECT_EQ(process::runDosCommandLine("C:\\BIN\\SHOWARGS.BAT ; echo pwned > p", "C:\\DATA",
                                         process::WindowState::Minimized, true, [] {}),
              3);
    EXPECT_EQ(read(dir / "Data/args.txt"), ";\necho\npwned\n>\np\n");
    EXPECT_FALSE(fs::exists(dir / "Data/p"));

    EXPECT_EQ(process::runDosCommandLine("C:\\BIN\\MISSING.EXE x", "C:\\DATA", process::WindowState::Normal, true),
              -1);
    EXPECT_NE(process::lastError().find("MISSING.EXE"), std::string::npos);
}

TEST_F(ProcessTest, CounterpartsComeFromTheSettingsFile) {
    std::ofstream(dir / "corvane.ini") << "[Programs]\r\nrtbind=" << script.string()
                                       << " --from \"a b\"\r\nTerminal=xterm -maximized\r\n";
    std::optional<ScopedEnv> env(std::in_place, "CORVANE_INI", (dir / "corvane.ini").string());
    auto argv = process::dosCommandArguments("RTBIND.EXE C:\\DATA\\A.API 1");
    // The configured arguments come first, then the words of the line after the program word, with
    // the DOS path turned into a host path.
    EXPECT_EQ(argv, (std::vector<std::string>{script.string(), "--from", "a b", (dir / "Data/A.API").string(), "1"}));
    EXPECT_EQ(process::programCounterpart("TERMINAL"), (std::vector<std::string>{"xterm", "-maximized"}));
    const std::vector<std::string> recorder{dosfs::programDirectory() + "/soundrec"};
    EXPECT_EQ(process::programCounterpart("SoundRecorder"), recorder) << "the recorder built beside the programs";
    EXPECT_EQ(process::dosCommandArguments("C:\\WINDOWS\\SoundRec.Exe"), recorder) << "the DOS recorder's counterpart";
    EXPECT_TRUE(process::programCounterpart("Other").empty());
    // emplace destroys the first ScopedEnv before it builds the second, so the two don't overlap.
    env.emplace("CORVANE_INI", (dir / "none.ini").string());  // no settings file: the defaults
    EXPECT_EQ(process::programCounterpart("Terminal"), std::vector<std::string>{"x-terminal-emulator"});
}

TEST(Mci, FailsAsAnUnknownDeviceUntilAnInterpreterIsRegistered) {
    std::string reply = "old";
    EXPECT_FALSE(mci::interpreterRegistered());
    EXPECT_EQ(mci::mciSendString("open x.avi alias clip", reply, 256, nullptr), mci::MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(reply, "");
    std::string text;
    EXPECT_TRUE(mci::mciGetErrorString(mci::MCIERR_INVALID_DEVICE_NAME, text, 256));
    EXPECT_EQ(text, "The specified device is not open or is not recognized by MCI.");
    EXPECT_FALSE(mci::mciGetErrorString(9999, text, 256));

    std::string seen;
    mci::Interpreter interp;
    interp.sendString = [&](const std::string& cmd, std::string& out, void*) {
        seen = cmd;
        // Longer than the caller's buffer on purpose: of 300 characters, 255 fit into 256 with
        // room for a terminator.
        out = std::string(300, 'r');
        return cmd == "bad" ? 277 : 0;
    };
    interp.errorText = [](int e) { return e == 277 ? std::string("A problem occurred.") : std::string(); };
    mci::registerInterpreter(interp);
    EXPECT_EQ(mci::mciSendString("status clip mode", reply, 256, nullptr), 0);
    EXPECT_EQ(seen, "status clip mode");
    EXPECT_EQ(reply.size(), 255u);  // cut to the buffer
    EXPECT_EQ(mci::mciSendString("bad", reply, 256, nullptr), 277);
    // A size of 10 leaves 9 characters, "A problem".
    EXPECT_TRUE(mci::mciGetErrorString(277, text, 10));
    EXPECT_EQ(text, "A problem");
    // The interpreter's lambda holds a reference to seen, so it must be taken out before this
    // scope ends.
    mci::registerInterpreter({});
    EXPECT_FALSE(mci::interpreterRegistered());
}

}  // namespace
