// The grid, display-effect, colour-choice and sound dialogs on Qt's offscreen platform: the focus-loss
// checks with their messages and the values put back, what OK stores, the display effect's delay rule
// and its effect lists (a typed name selects, anything else keeps the selection), the spin limits, the
// two colour targets, and the sound dialog's browse, play (its wait ending at the sound's end, Stop, a
// failed open, OK) and record (the recorder started and not waited for).
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/tools.h"
#include "editor/canvasedit.h"
#include "editor/dialogs/smalldialogs.h"
#include "image_fixture.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/spinbutton.h"
#include "platform/mci/audio.h"
#include "platform/mci/interpreter.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "testsupport/modal_answer.h"
#include "testsupport/scoped_env.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM wave of silence lasting ms.
void WriteWave(const fs::path& file, int ms) {
    // Sizes for the header come first. 300 ms at 8000 samples a second gives 2400 samples and, at
    // two bytes each, 4800 data bytes. The product rate * ms is taken in 32 unsigned bits, so ms
    // must not exceed 536,870.
    const std::uint32_t rate = 8000, samples = rate * ms / 1000, data = samples * 2;
    std::string b = "RIFF";
    // Wave headers are little-endian. Shifting the bytes out one at a time, lowest first, gives
    // the same file on a host of either byte order.
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF)); };
    const auto u16 = [&](std::uint16_t v) { b.push_back(char(v & 0xFF)); b.push_back(char(v >> 8)); };
    // The RIFF length counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then the samples. The 300 ms file says 4836.
    u32(36 + data);
    b += "WAVEfmt ";
    // Format chunk in its fixed order: length 16, PCM, one channel, sample rate, bytes per second,
    // bytes per sample frame, bits per sample. The comma operator runs the calls left to right, so
    // the fields cannot change places.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    b += "data";
    u32(data);
    b.append(data, '\0');
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before a test plays it.
    std::ofstream(file, std::ios::binary) << b;
}

class SmallDialogs : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        TestObject box;
        box.x1 = 10, box.y1 = 10, box.x2 = 50, box.y2 = 50;
        row = AddObject(box);
        // The dialogs work on gSTU.object, so the new row is made current and loaded into it
        // before a test changes fields there.
        d4go(gSTU.table, row);
        LoadObjectRecord();
        // No sound device is needed, yet the play test still depends on a sound taking its own
        // length in this mode.
        mci::setAudioMode(mci::AudioMode::Silent);
        mci::installMediaInterpreter();
    }
    // Leaving a box: it had the focus, then OK takes it.
    static void Leave(QLineEdit& box, QWidget& next) {
        forms::moveFocus(box);
        forms::moveFocus(next);
    }
    // Reads the object's row back from the table, so a test sees what was really written and not
    // just the record in memory. That record is put back afterwards, but the table is left
    // standing on this row, unlike with EditorTest::Row.
    ObjectRecord Stored() {
        d4go(gSTU.table, row);
        const ObjectRecord keep = gSTU.object;
        LoadObjectRecord();
        ObjectRecord stored = gSTU.object;
        gSTU.object = keep;
        return stored;
    }
    long row = 0;
};

TEST_F(SmallDialogs, TheGridDialogChecksItsBoxesAndOkStoresThem) {
    gGridColWidth = 40, gGridRowHeight = 30, gSnapToCol = true, gSnapToRow = false;
    // The answer has to be armed before the form is shown, because ShowGridForm returns only after
    // the dialog has been closed from inside this lambda.
    auto ok = testsupport::answerNextModal<frmGrid>([&](frmGrid& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Enter Grid Information");
        EXPECT_EQ(d.txtColWidth->text().toStdString(), "40");
        EXPECT_EQ(d.txtRowHeight->text().toStdString(), "30");
        EXPECT_TRUE(d.chkSnapToCol->isChecked());
        EXPECT_FALSE(d.chkSnapToRow->isChecked());
        // 3 lies below the minimum of 5, so losing the focus brings the message and puts 5 in the
        // box.
        d.txtColWidth->setText("3");
        Leave(*d.txtColWidth, *d.txtRowHeight);
        EXPECT_EQ(d.txtColWidth->text().toStdString(), "5");
        // The row box must hold the focus when OK is clicked, since its check hangs on losing it.
        // Without that the 4 would reach OK unchecked.
        forms::moveFocus(*d.txtRowHeight);
        d.txtRowHeight->setText("4");
        d.chkSnapToRow->setChecked(true);
        d.cmdOK->click();  // OK takes the focus first: the row check runs before the values are read
    });
    ShowGridForm();
    // The whole list is compared, so it also proves that each box complained just once, the column
    // before the row.
    EXPECT_EQ(files.prompts, (std::vector<std::string>{"Minimum Column Width is 5", "Minimum Row Height is 5"}));
    EXPECT_EQ(files.flags[0], forms::MB_OK | forms::MB_ICONEXCLAMATION);
    EXPECT_EQ(gGridColWidth, 5);
    EXPECT_EQ(gGridRowHeight, 5);
    EXPECT_TRUE(gSnapToRow);
    EXPECT_TRUE(gGridVisible);
    auto cancel = testsupport::answerNextModal<frmGrid>([](frmGrid& d) {
        d.txtColWidth->setText("99");
        d.cmdCancel->click();
    });
    ShowGridForm();
    // Cancel still has an effect: it turns the grid off, while the sizes stay as the earlier OK
    // left them.
    EXPECT_FALSE(gGridVisible);
    EXPECT_EQ(gGridColWidth, 5) << "Cancel stores nothing";
}

TEST_F(SmallDialogs, TheDisplayEffectDialogShowsStoresAndRefusesAsItsRulesSay) {
    // Delays are typed in seconds and stored in milliseconds, so 2.5 becomes 2500 and 0.001
    // becomes 1. A disappear delay of 0 passes beside an appear delay of 2.5, but another one must
    // be strictly greater: 2.5 against 2.5 is refused, as is 0.5 against 1. The last two numbers
    // are not looked at in refused cases.
    struct Case {
        const char* appear;
        const char* disappear;
        bool accepted;
        std::int32_t drawDel, eraseDel;
    } cases[] = {
        {"2.5", "0", true, 2500, 0},
        {"2.5", "2.5", false, 0, 0},
        {"0", "0.001", true, 0, 1},
        {"1", "0.5", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.appear) + " / " + c.disappear);
        // Set afresh each round, since an accepted round changes the record. The speeds 0 and 7
        // differ on purpose: the first must be raised to 1 and the second left alone.
        gSTU.object.drawDel = 2500, gSTU.object.eraseDel = 0, gSTU.object.drawSpee = 0, gSTU.object.eraseSpe = 7;
        gSTU.object.drawFade = 3, gSTU.object.eraseFad = 25;
        files.prompts.clear();
        auto up = testsupport::answerNextModal<frmDisplayEffect>([&](frmDisplayEffect& d) {
            EXPECT_EQ(d.txtAppDelay->text().toStdString(), "2.5");
            EXPECT_EQ(d.txtDisDelay->text().toStdString(), "0.0");
            EXPECT_EQ(d.txtAppFadeSpeed->text().toStdString(), "1") << "a stored 0 shows as 1";
            EXPECT_EQ(d.cboAppFadeEffect->count(), 26);
            EXPECT_EQ(d.cboAppFadeEffect->currentIndex(), 3);
            // With 26 entries the indexes run from 0 to 25, so this is the last effect of the
            // list.
            EXPECT_EQ(d.cboDisFadeEffect->currentIndex(), 25);
            d.txtAppDelay->setText(c.appear);
            d.txtDisDelay->setText(c.disappear);
            d.cmdOK->click();
            EXPECT_EQ(d.isVisible(), !c.accepted) << "a refused OK keeps the dialog";
            // A refused OK leaves the modal loop running. Without this Cancel,
            // ShowDisplayEffectForm would not return and the test would hang.
            if (d.isVisible()) d.cmdCancel->click();
        });
        ShowDisplayEffectForm();
        const ObjectRecord stored = Stored();
        if (c.accepted) {
            EXPECT_TRUE(files.prompts.empty());
            EXPECT_EQ(stored.drawDel, c.drawDel);
            EXPECT_EQ(stored.eraseDel, c.eraseDel);
            EXPECT_EQ(stored.drawSpee, 1) << "and is stored as 1";
            EXPECT_EQ(stored.eraseSpe, 7);
            EXPECT_EQ(stored.drawFade, 3);
            EXPECT_EQ(stored.eraseFad, 25);
        } else {
            EXPECT_EQ(files.prompts, std::vector<std::string>{"Disappear Delay Must be Greater than Appear Delay"});
        }
    }
}

TEST_F(SmallDialogs, EffectListsTakeATypedNameAndOtherwiseKeepTheirSelection) {
    gSTU.object.drawFade = 2, gSTU.object.eraseFad = 4;
    auto up = testsupport::answerNextModal<frmDisplayEffect>([&](frmDisplayEffect& d) {
        // setEditText changes the text of a combo box but not its current index, so the dialog
        // itself has to match the typed name to an entry. The lower-case form checks that the
        // match ignores case.
        d.cboAppFadeEffect->setEditText(d.cboAppFadeEffect->itemText(7).toLower());
        d.cboDisFadeEffect->setEditText("no such effect");
        d.txtAppFadeSpeed->setText("0");
        Leave(*d.txtAppFadeSpeed, *d.txtDisFadeSpeed);
        EXPECT_EQ(d.txtAppFadeSpeed->text().toStdString(), "1");
        // From 1, eight presses reach 9 and the other four must change nothing. Each press is
        // released so that it counts as a separate click.
        for (int i = 0; i < 12; ++i) d.Spin1->pressUp(), d.Spin1->release();
        EXPECT_EQ(d.txtAppFadeSpeed->text().toStdString(), "9") << "the spin stops at 9";
        d.txtDisFadeSpeed->setText("2");
        // The first press takes 2 down to 1, and the remaining four must leave it there.
        for (int i = 0; i < 5; ++i) d.Spin2->pressDown(), d.Spin2->release();
        EXPECT_EQ(d.txtDisFadeSpeed->text().toStdString(), "1") << "and at 1";
        d.txtDisDelay->setText("123456");
        Leave(*d.txtDisDelay, *d.txtAppDelay);
        EXPECT_EQ(d.txtDisDelay->text().toStdString(), "99999.99");
        d.cmdOK->click();
    });
    ShowDisplayEffectForm();
    // The unknown effect name brings no message; only the speed of 0 and the oversized delay do,
    // in the order the boxes were left.
    EXPECT_EQ(files.prompts, (std::vector<std::string>{"Invalid Fade Speed", "Delay Cannot Exceed 99,999.99"}));
    const ObjectRecord stored = Stored();
    EXPECT_EQ(stored.drawFade, 7) << "the typed name, in any case";
    EXPECT_EQ(stored.eraseFad, 4) << "not a name: the selection stays, never -1";
    EXPECT_EQ(stored.drawSpee, 9);
    EXPECT_EQ(stored.eraseSpe, 1);
    // 99999.99 seconds times 1000, to the exact millisecond. A result cut off one short by
    // floating-point arithmetic would fail here.
    EXPECT_EQ(stored.eraseDel, 99999990);
}

TEST_F(SmallDialogs, TheColourChoiceSetsItsTargetAndClosingKeepsThePreviousOne) {
    gColorTarget = 0;
    // Target 1 goes first because the value starts at 0, so each round has to change it. With 0
    // first, a button that did nothing would pass.
    for (int target : {1, 0}) {
        auto up = testsupport::answerNextModal<frmColorChange>([&](frmColorChange& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Change Datafield Color");
            EXPECT_EQ(d.cmdForeBack[0]->text().toStdString(), "ForeGround");
            EXPECT_EQ(d.cmdForeBack[1]->text().toStdString(), "BackGround");
            d.cmdForeBack[target]->click();
        });
        ShowColorChangeForm("Change Datafield Color");
        EXPECT_EQ(gColorTarget, target);
    }
    // Starting from 1 makes a close that falls back to 0 visible.
    gColorTarget = 1;
    auto closed = testsupport::answerNextModal<frmColorChange>([](frmColorChange& d) { d.reject(); });
    ShowColorChangeForm("");
    EXPECT_EQ(gColorTarget, 1);
}

TEST_F(SmallDialogs, TheSoundDialogBrowsesAndGivesTheNameBackOnOk) {
    std::string name = "R:\\SOUNDS\\OLD.WAV";
    // The picker answers with a host path, and the dialog must turn it into the R: form, where R:
    // stands for the test's folder.
    files.paths = {Path("chosen.wav")};
    auto ok = testsupport::answerNextModal<frmRecSound>([&](frmRecSound& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Record Sound");
        EXPECT_EQ(d.txtSoundFile->text().toStdString(), "R:\\SOUNDS\\OLD.WAV");
        d.pctMore_Click();
        EXPECT_EQ(d.txtSoundFile->text().toStdString(), "R:\\chosen.wav");
        d.cmdOK->click();
    });
    EXPECT_TRUE(ShowRecordSoundDialog(name));
    EXPECT_EQ(name, "R:\\chosen.wav");
    ASSERT_EQ(files.dialogs.size(), 1u);
    // This refers into files.dialogs and is dead once that vector is cleared below.
    const forms::CommonDialogRequest& r = files.dialogs[0];
    EXPECT_EQ(r.filter, "Sound Files (*.WAV)|*.WAV");
    EXPECT_EQ(r.dialogTitle, "Select Sound File");
    EXPECT_EQ(r.defaultExt, "WAV");
    EXPECT_EQ(r.fileName, "*.WAV");
    EXPECT_EQ(r.flags, forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY);
    EXPECT_EQ(r.initDir, dosfs::hostPath("R:\\SOUNDS"));
    // A sound at a drive's root starts the picker at that root, even while the drive's current directory
    // lies deeper.
    fs::create_directories(dir / "SUB");
    // Cutting the file name off R:\TOP.WAV can leave a bare "R:", which in DOS means the drive's
    // current directory. With that set to SUB, such a slip would open the picker in the wrong
    // place.
    ASSERT_TRUE(dosfs::changeDirectory("R:\\SUB"));
    files.dialogs.clear();
    // This dialog is never shown. The queue of paths is used up, so the picker is cancelled and
    // just its request is kept for checking.
    frmRecSound atRoot;
    atRoot.txtSoundFile->setText("R:\\TOP.WAV");
    atRoot.pctMore_Click();
    // The current directory outlives the dialog, so it is set back before the remaining checks.
    dosfs::changeDirectory("R:\\");
    ASSERT_EQ(files.dialogs.size(), 1u);
    // Both sides are made canonical, so a trailing separator or a symbolic link in the temp path
    // makes no difference.
    EXPECT_EQ(fs::weakly_canonical(files.dialogs[0].initDir), fs::weakly_canonical(dir));
    auto cancel = testsupport::answerNextModal<frmRecSound>([](frmRecSound& d) {
        d.txtSoundFile->setText("other");
        d.cmdCancel->click();
    });
    EXPECT_FALSE(ShowRecordSoundDialog(name));
    EXPECT_EQ(name, "R:\\chosen.wav");
}

TEST_F(SmallDialogs, PlayWaitsUntilTheSoundEndsOrStopOrOkEndsItAndAFailedOpenSaysSo) {
    WriteWave(dir / "short.wav", 300);
    // Twenty seconds is far beyond the 3000 ms limit below, so a wait that ends in time must have
    // been ended by Stop and not by the sound.
    WriteWave(dir / "long.wav", 20000);
    using Clock = std::chrono::steady_clock;
    auto up = testsupport::answerNextModal<frmRecSound>([&](frmRecSound& d) {
        d.txtSoundFile->setText("R:\\short.wav");
        const auto start = Clock::now();
        // cmdPlay_Click does not return until the sound is over but keeps handling events, so a
        // timer set beforehand is the way to look at the dialog, or act on it, during play.
        QTimer::singleShot(100, [&] { EXPECT_EQ(d.pnlStatus->text().toStdString(), "Playing"); });
        d.cmdPlay_Click();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // The limit is 250 and not the full 300 ms, which leaves room for coarse timing while
        // still catching a call that returns at once.
        EXPECT_GE(took, 250);
        EXPECT_LT(took, 3000) << "the wait ends at the sound's end";
        EXPECT_EQ(d.pnlStatus->text().toStdString(), "");

        d.txtSoundFile->setText("R:\\long.wav");
        QTimer::singleShot(200, [&] { d.cmdStop_Click(); });
        const auto stopAt = Clock::now();
        d.cmdPlay_Click();
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopAt).count(), 3000);
        EXPECT_FALSE(d.playing());

        d.txtSoundFile->setText("R:\\missing.wav");
        // Cleared so that the count below covers this open alone.
        files.prompts.clear();
        d.cmdPlay_Click();
        EXPECT_EQ(files.prompts.size(), 1u) << "the failed open is shown";
        EXPECT_FALSE(d.playing());

        d.txtSoundFile->setText("R:\\long.wav");
        QTimer::singleShot(200, [&] { d.cmdOK->click(); });
        d.cmdPlay_Click();  // OK ends the wait and closes; nothing of the dialog is touched afterwards
    });
    std::string name;
    EXPECT_TRUE(ShowRecordSoundDialog(name));
    EXPECT_EQ(name, "R:\\long.wav");
    // The sound control belongs to frmTools() and not to the dialog, so it is closed here rather
    // than left holding the long sound for later tests.
    frmTools().Sound.Command("Close");
}

TEST_F(SmallDialogs, RecordStartsTheRecorderTheSettingsNameWithoutWaitingForIt) {
    // Points the user's configuration at a folder of the test, so an ob.ini of whoever runs the
    // tests cannot supply a recorder in the first case.
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    dosfs::setProgramDirectory(dir.string());  // where ob.ini is looked for first
    const fs::path recorder = dir / "recorder.sh";
    // The script leaves a file as proof that it ran, then sleeps for 3 seconds. Waiting for it
    // would break the 1500 ms limit below.
    std::ofstream(recorder) << "#!/bin/sh\ntouch '" << (dir / "started").string() << "'\nsleep 3\n";
    // A script can be started by its path only with execute permission, which a newly written file
    // lacks.
    fs::permissions(recorder, fs::perms::owner_all);
    struct Case {
        const char* ini;  // ob.ini in the program directory; nullptr: none anywhere
        bool started;
        const char* message;
    };
    // Kept in a named string because the case table holds a bare pointer into it, which must stay
    // valid through the loop.
    const std::string named = "[Misc]\r\nSoundRecord=" + recorder.string() + "\r\n";
    // No setting at all is passed over in silence. A setting that names a missing program brings
    // the message, and one that names a real program starts it.
    const Case cases[] = {
        {nullptr, false, nullptr},
        {"[Misc]\r\nSoundRecord=R:\\NOWHERE\\REC.EXE\r\n", false, "Sound Recorder Not Found"},
        {named.c_str(), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no ob.ini");
        fs::remove(dir / "ob.ini");
        // The marker is removed each round, so it can only come from the click under test.
        fs::remove(dir / "started");
        if (c.ini) std::ofstream(dir / "ob.ini") << c.ini;
        files.prompts.clear();
        auto up = testsupport::answerNextModal<frmRecSound>([&](frmRecSound& d) {
            const auto start = std::chrono::steady_clock::now();
            d.cmdRecord_Click();
            EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
                      1500) << "not waited for";
            d.cmdCancel->click();
        });
        std::string name;
        ShowRecordSoundDialog(name);
        // The recorder runs on its own, so its marker may appear after the dialog has closed. This
        // looks every 10 ms for about 2 seconds at most, and only where a start is expected.
        if (c.started)
            for (int i = 0; i < 200 && !fs::exists(dir / "started"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(fs::exists(dir / "started"), c.started);
        EXPECT_EQ(files.prompts, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // The program directory is shared by the whole process and would otherwise still name this
    // test's folder.
    dosfs::setProgramDirectory("");
}

}  // namespace
