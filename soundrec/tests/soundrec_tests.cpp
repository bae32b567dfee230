// The recorder program's window on Qt's offscreen platform with the tone as its input: two seconds
// recorded and saved through the Save As dialog make a 16-bit PCM WAV file that ffprobe finds about two
// seconds long and sox hears at about 440 Hz; Save As without a recording, or cancelled, writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "soundrec/frmSoundRecorder.h"
#include "platform/mci/audio.h"
#include "platform/mci/interpreter.h"
#include "testsupport/command_output.h"
#include "testsupport/scoped_env.h"
#include "testsupport/scripted_prompter.h"

namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command) { return testsupport::CommandOutput(command); }

// The shell's command -v exits with 0 when it finds the program; both output streams are dropped
// so that the probe leaves nothing in the test log.
bool Have(const char* program) { return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

class SoundRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps two runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("corvane-soundrec-" + std::to_string(QCoreApplication::applicationPid()));
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the settings are on disk
        // before CORVANE_INI names the file.
        std::ofstream(dir / "corvane.ini") << "[Capture]\r\nSoundInput=tone\r\n";
        // Held in a member because the variable has to outlast SetUp and cover the test body,
        // where the window is made.
        ini = std::make_unique<ScopedEnv>("CORVANE_INI", (dir / "corvane.ini").string());
        mci::setAudioMode(mci::AudioMode::Silent);
        mci::installMediaInterpreter();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Keeps Qt's events and timers running for about ms milliseconds of the steady clock, as a
    // plain sleep would stall them. The 5 ms naps avoid a busy loop, and the last round may run
    // slightly over.
    static void Pump(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    fs::path dir;
    std::unique_ptr<ScopedEnv> ini;
    ScriptedPrompter prompter;
};

TEST_F(SoundRecorder, TwoSecondsOfTheToneAreSavedAsAPcmWaveOfThatLengthAndPitch) {
    if (!Have("ffprobe") || !Have("sox")) GTEST_SKIP() << "ffprobe and sox are needed";
    frmSoundRecorder window;
    window.cmdRecord->click();
    ASSERT_TRUE(window.recorder().recording());
    EXPECT_EQ(window.recorder().kind(), audioin::InputKind::Tone);
    Pump(2000);
    window.cmdStop->click();
    // Pump and the clicks are not exact to the millisecond, so 1.75 to 2.25 seconds pass.
    EXPECT_NEAR(window.recorder().seconds(), 2.0, 0.25);
    const std::string file = (dir / "tone.wav").string();
    prompter.dialogAnswer = [&](forms::CommonDialogRequest& r) {
        r.fileName = file;
        return forms::kDialogOk;
    };
    // Called directly, since click() would not hand back the result.
    ASSERT_TRUE(window.cmdSaveAs_Click());
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].filter, "Sound Files (*.WAV)|*.WAV");
    EXPECT_FALSE(window.unsaved());
    const std::string probe = Output("ffprobe -v error -show_entries stream=codec_name:format=duration -of "
                                  "default=noprint_wrappers=1 '" + file + "'");
    EXPECT_NE(probe.find("codec_name=pcm_s16le"), std::string::npos) << probe;
    const auto at = probe.find("duration=");
    ASSERT_NE(at, std::string::npos) << probe;
    // "duration=" is 9 characters long, so atof starts at the number and stops at the line's end:
    // "duration=2.010000" gives 2.01.
    EXPECT_NEAR(std::atof(probe.c_str() + at + 9), 2.0, 0.25);
    // sox prints its stat report on standard error, which 2>&1 brings into the captured output.
    const std::string stat = Output("sox '" + file + "' -n stat 2>&1");
    const auto rough = stat.find("Rough   frequency:");
    ASSERT_NE(rough, std::string::npos) << stat;
    // The label, with its three spaces, is 18 characters; atof skips the blanks that follow it.
    EXPECT_NEAR(std::atof(stat.c_str() + rough + 18), 440.0, 15.0) << stat;
}

TEST_F(SoundRecorder, SaveAsWithoutARecordingOrCancelledWritesNothing) {
    frmSoundRecorder window;
    EXPECT_FALSE(window.cmdSaveAs_Click());
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Nothing Has Been Recorded");
    window.cmdRecord->click();
    Pump(200);
    window.cmdStop->click();
    EXPECT_FALSE(window.cmdSaveAs_Click()) << "the dialog cancelled";
    EXPECT_TRUE(window.unsaved());
    // One dialog in total: the first call, with nothing recorded, ended at its message without
    // opening one.
    EXPECT_EQ(prompter.dialogs.size(), 1u);
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".wav") << e.path();
}

}  // namespace
