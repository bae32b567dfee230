// The start form: the board choices a settings value selects, the video devices of the table with the
// selected one, the video mode test shown at once on a 16-bit display (its two pictures told apart,
// a click choosing the depth), OK writing ob.ini and the selection marks (read back by python3-dbf),
// and a display that is not 16 bits writing PELDepth=0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "devprep/frmDriverSetup.h"
#include "devprep/frmSetup.h"
#include "devprep/tests/devprep_fixture.h"
#include "imagelib/client/obutil.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "platform/profile/profile.h"
#include "testsupport/scripted_prompter.h"

using namespace devprep_test;

namespace {

// A 15-bit true-colour TGA, top row first: red, green, blue and white pixels side by side, 8 rows.
std::string testPicture() {
    // The header takes 18 bytes and the pixels 4 x 8 x 2 = 64, so the picture has 82 bytes. Type 2
    // is uncompressed true colour, bytes 12 and 14 are the low halves of width and height, byte 16
    // is the bits per pixel, and 0x20 in byte 17 puts the origin at the top left.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 4;
    tga[14] = 8;
    tga[16] = 16;
    tga[17] = 0x20;
    const unsigned words[] = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
    for (int y = 0; y < 8; ++y)
        for (unsigned w : words) {
            // TGA stores a pixel word low byte first, so red, 0x7C00, is written as 00 7C.
            tga += char(w & 0xFF);
            tga += char(w >> 8);
        }
    return tga;
}

// Each test starts with a 16-bit display, a table whose Tape row is marked, the test picture and
// two board settings. The base SetUp must run first, because it writes ob.ini anew and would wipe
// settings stored earlier.
class StartForm : public DevprepTest {
protected:
    static void SetUpTestSuite() { obutil::setLibraryPath(CORVANE_BIN_DIR "/libobutil.so"); }
    void SetUp() override {
        DevprepTest::SetUp();
        gdi::Display::instance().configure(640, 480, 16);
        std::vector<Row> rows = deviceRows("Laser Disc", {"Play", "Stop"}, "COM3", 4800);
        for (const Row& r : deviceRows("Player", {}, "COM1", 2400)) rows.push_back(r);
        for (const Row& r : deviceRows("Tape", {"Play"}, "COM2", 9600)) rows.push_back(r);
        rows.back().selected = true;
        writeTable(rows);
        xbase_test::writeFile(dir.path / "obtest.tga", testPicture());
        profile::WritePrivateProfileString("devices", "DigitalVideoBoard", "OPTIBASE", settings());
        profile::WritePrivateProfileString("devices", "VideoCapture/OverlayBoard", "BRAVADO", settings());
    }
    std::string settings() const { return dir.file("ob.ini"); }
    // The default "?" tells a key that is absent from one that was written with an empty value.
    std::string setting(const char* section, const char* key) {
        return profile::GetPrivateProfileString(section, key, "?", 256, settings());
    }
    // The selection flags of the rows as python3-dbf reads them ("device:T").
    std::vector<std::string> pythonSelections() {
        // Closing the table first lets the reader see its final contents; Python then opens a
        // copy, so serial.ob itself stays as the program left it.
        CloseSerialTable();
        if (!xbase_test::havePythonDbf()) {
            ADD_FAILURE() << "python3-dbf is not installed";
            return {};
        }
        xbase_test::fs::copy_file(table(), dir.path / "copy.dbf");
        int status = 0;
        const std::string out = xbase_test::runPeer(
            "/usr/bin/python3",
            "import dbf, sys\nt = dbf.Table(sys.argv[1])\nt.open()\n"
            "for r in t: print(r.db_device.strip() + ':' + ('T' if r.db_selecte else 'F'))\nt.close()\n",
            {dir.file("copy.dbf")}, status);
        EXPECT_EQ(status, 0) << out;
        return xbase_test::lines(out);
    }
};

TEST_F(StartForm, LoadShowsChoicesAndTheTestAndOkWritesThem) {
    ScriptedPrompter prompter;
    frmSetup form;
    int ended = -1;
    // Both hooks are replaced so that OK records its exit code instead of ending the test program,
    // and the calibration yields a fixed number that can be looked up as FadeLoopDelay.
    form.endProgram = [&](int code) { ended = code; };
    form.calibrate = [] { return 1234; };
    bool testShown = false;
    // Form_Load does not return while the modal test is open, so the checks are queued beforehand
    // and run in the dialog's own event loop. testShown proves afterwards that they ran.
    QTimer::singleShot(0, [&] {
        auto* test = qobject_cast<frmDriverSetup*>(QApplication::activeModalWidget());
        ASSERT_NE(test, nullptr);
        testShown = true;
        EXPECT_EQ(test->windowTitle(), "Video Driver Info");
        test->DrawTestPictures();
        // Red as the 16-bit display shows it in the 65K box; the same words taken as 5-6-5 in the other.
        gdi::DC* right = test->Picture1[0]->hDC();
        gdi::DC* wrong = test->Picture1[1]->hDC();
        const gdi::ColorRef red = right->getPixel(0, 0), white = right->getPixel(3, 7);
        // The limit leaves room for the way 5 bits are widened to 8: a full 31 may come out as
        // 0xF8 rather than 0xFF.
        EXPECT_GE(gdi::redOf(red), 0xF0);
        EXPECT_EQ(gdi::greenOf(red) + gdi::blueOf(red), 0);
        EXPECT_GE(std::min({gdi::redOf(white), gdi::greenOf(white), gdi::blueOf(white)}), 0xF0);
        // Taken as 5-6-5, 0x7C00 splits into red 15 of 31 and green 32 of 63, a mix instead of
        // pure red, and 0x03E0 becomes green 31 of 63, about half strength.
        EXPECT_NE(wrong->getPixel(0, 0), right->getPixel(0, 0));
        EXPECT_NE(wrong->getPixel(1, 0), right->getPixel(1, 0));
        test->Picture1_Click(1);
    });
    form.Form_Load();
    EXPECT_TRUE(testShown);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(gTestDepth, 15);
    EXPECT_TRUE(form.cmdDriver->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Corvane Setup");
    EXPECT_EQ(form.cboDigitalVideo->currentText(), "Optibase");
    EXPECT_EQ(form.cboCaptureBoard->currentText(), "None");
    // None, Laser Disc and Tape; Player has no command row and is not offered.
    ASSERT_EQ(form.cboVideoDevice->count(), 3);
    EXPECT_EQ(form.cboVideoDevice->currentText(), "Tape");

    form.cboVideoDevice->setCurrentIndex(1);  // Laser Disc
    form.cmdOK_Click();
    EXPECT_EQ(ended, 0);
    // The setting went in as OPTIBASE and comes back in the spelling of the list. BRAVADO selected
    // no board, so None replaces it.
    EXPECT_EQ(setting("devices", "DigitalVideoBoard"), "Optibase");
    EXPECT_EQ(setting("devices", "VideoCapture/OverlayBoard"), "None");
    EXPECT_EQ(setting("Misc", "PELDepth"), "15");
    EXPECT_EQ(setting("Misc", "FadeLoopDelay"), "1234");
    // Choosing a device marks each of its rows and clears the mark that Tape had.
    EXPECT_EQ(pythonSelections(),
              (std::vector<std::string>{"Laser Disc:T", "Laser Disc:T", "Player:F", "Tape:F"}));
}

TEST_F(StartForm, OtherDisplayDepthsSkipTheTestAndWriteZero) {
    // The depth must be set before Form_Load looks at it. Nothing is queued here to answer the
    // test dialog, so opening it would hang the test.
    gdi::Display::instance().configure(640, 480, 24);
    frmSetup form;
    form.endProgram = [](int) {};
    form.calibrate = [] { return 1000; };
    form.Form_Load();
    EXPECT_FALSE(form.cmdDriver->isEnabled());
    form.cboVideoDevice->setCurrentIndex(0);  // None unmarks every row
    form.cmdOK_Click();
    EXPECT_EQ(setting("Misc", "PELDepth"), "0");
    EXPECT_EQ(pythonSelections(), (std::vector<std::string>{"Laser Disc:F", "Laser Disc:F", "Player:F", "Tape:F"}));
    gdi::Display::instance().configure(640, 480, 16);
}

TEST_F(StartForm, MissingTableLeavesOnlyNone) {
    xbase_test::fs::remove(table());
    gdi::Display::instance().configure(640, 480, 24);
    ScriptedPrompter prompter;
    frmSetup form;
    form.endProgram = [](int) {};
    form.calibrate = [] { return 1000; };
    form.Form_Load();
    ASSERT_EQ(form.cboVideoDevice->count(), 1);
    EXPECT_EQ(form.cboVideoDevice->currentText(), "None");
    form.cmdOK_Click();
    ASSERT_EQ(prompter.asked.size(), 2u);
    // The first question came from Form_Load and this one from OK; neither step may create the
    // table.
    EXPECT_EQ(prompter.asked[1].prompt, "Could Not Find \"Serial.OB\"");
    EXPECT_FALSE(xbase_test::fs::exists(table()));
    gdi::Display::instance().configure(640, 480, 16);
}

}  // namespace
