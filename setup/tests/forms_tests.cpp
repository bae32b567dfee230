// The installer's windows on Qt's offscreen platform: the backdrop's 63 bands and title, dialog
// placement and sunken borders, the destination dialog's checks, the Options dialog's figures and
// shared titles, the gauge split between its two faces, and the program-group commands the DDE label
// sends.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "platform/forms/ddelink.h"
#include "setup/forms.h"
#include "setup/sequence.h"
#include "setup/tests/setup_fixture.h"
#include "testsupport/scripted_prompter.h"

using namespace setup_test;

namespace {

// Checks the installer's windows from outside: widgets are rendered to images and single pixels
// compared, button handlers are called or clicked, and the labels, setup globals and recorded
// message boxes are read afterwards. The dialogs take their texts and figures from those globals,
// so a test fills them before it builds the dialog. Tests on the fixture get the globals reset for
// them, while the plain ones set what they need themselves. The last test stands in for the
// program manager with a DDE server that records each command.
QRgb pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y); }

TEST(SetupWindow, BackdropHas63BandsAndTheTitleWithItsShadow) {
    gBackgroundTitle = "Corvane 4.0";
    ::Setup window;
    window.resize(640, 480);  // b = 7: the first band 7 rows, every other 8
    const QImage image = window.grab().toImage();
    // Each band is 4 darker in blue than the one above, and the rows are picked at band edges: row
    // 6 ends band 0, rows 7 to 14 are band 1. Row 479 lies in band (479 - 7) / 8 + 1 = 60, so its
    // blue is 255 - 4 x 60 = 15. Column 600 is well to the right of the area searched for the
    // title below.
    const struct {
        int y;
        int blue;
    } rows[] = {{0, 255}, {6, 255}, {7, 251}, {14, 251}, {15, 247}, {479, 15}};
    for (const auto& r : rows) EXPECT_EQ(image.pixel(600, r.y), qRgb(0, 0, r.blue)) << "row " << r.y;
    EXPECT_EQ(::Setup::bandHeight(480), 7);
    EXPECT_EQ(::Setup::bandBlue(62), 7u);
    // Glyph shapes depend on the font at hand, so the title is checked by counting pixels and not
    // by position. The bands behind it here are all strongly blue, so pure white can only be the
    // text and pure black its shadow.
    int white = 0, black = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) {
            white += image.pixel(x, y) == qRgb(255, 255, 255);
            black += image.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 20);
    // A small window: its bands run out at 63 x b + 62 rows and black follows.
    window.resize(200, 126);  // b = 2: bands end at row 126 + 62 - ... beyond the window
    EXPECT_EQ(pixel(&window, 100, 0), qRgb(0, 0, 255));
}

TEST(SetupWindow, DialogsArePlacedOverItAndDrawSunkenBorders) {
    ::Setup window;
    window.setGeometry(0, 0, 800, 510);
    gSetupWindow = &window;
    gSetupTitle = "Corvane Setup";
    gDefaultDir = "C:\\CORVANE";
    GetDestination dialog(&window);
    dialog.place();
    EXPECT_EQ(dialog.x(), (800 - dialog.width()) / 2);
    // The dialog is centred across, but sits at 85 percent of the centred height, cut to a whole
    // pixel: a dialog 210 high would go to 0.85 x 300 / 2 = 127.
    EXPECT_EQ(dialog.y(), int(0.85 * (510 - dialog.height()) / 2));
    EXPECT_EQ(dialog.windowTitle(), "Corvane Setup");
    EXPECT_EQ(dialog.lblWelcome->text(), "Welcome to Corvane Setup");
    EXPECT_EQ(dialog.txtPath->text(), "C:\\CORVANE");
    dialog.show();
    const QImage image = dialog.grab().toImage();
    const QRect box = dialog.txtPath->geometry();
    const int midY = box.center().y(), midX = box.center().x();
    // The border is two pixels wide and drawn by the dialog outside the text box, grey at left and
    // top, white at right and bottom. QRect's right() and bottom() are the last pixels inside, so
    // adding 1 already lands on the border.
    for (int k : {1, 2}) {
        EXPECT_EQ(image.pixel(box.left() - k, midY), qRgb(128, 128, 128)) << k;
        EXPECT_EQ(image.pixel(midX, box.top() - k), qRgb(128, 128, 128)) << k;
        EXPECT_EQ(image.pixel(box.right() + k, midY), qRgb(255, 255, 255)) << k;
        EXPECT_EQ(image.pixel(midX, box.bottom() + k), qRgb(255, 255, 255)) << k;
    }
    dialog.hide();
    // The global points to a window local to this test and must be cleared before that window
    // goes.
    gSetupWindow = nullptr;
}

using Destination = SetupTest;

TEST_F(Destination, AcceptsALowerCasePathAndRefusesABadOne) {
    ScriptedPrompter prompter;
    {
        GetDestination dialog;
        // This path has a space in it and brings up the message; the same dialog then takes a
        // second path, so a refusal leaves it usable.
        dialog.txtPath->setText("c:\\my dir");
        dialog.cmdContinue_Click();
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].prompt, "Invalid Path");
        EXPECT_EQ(prompter.asked[0].caption, "Corvane Setup Error");
        EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
        dialog.txtPath->setText("c:\\corvane\\shows");
        dialog.cmdContinue_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The destination is stored in upper case and with a closing backslash, though neither was
        // typed.
        EXPECT_EQ(gDestDir, "C:\\CORVANE\\SHOWS\\");
        EXPECT_FALSE(gSetupCancelled);
        EXPECT_EQ(dialog.txtPath->text(), "c:\\corvane\\shows");  // the box keeps what was typed
    }
    GetDestination dialog;
    dialog.cmdExit_Click();
    EXPECT_TRUE(gSetupCancelled);
}

TEST_F(Destination, OptionsShowSizesAndSpaceAndShareTitles) {
    // The third value marks a section as optional. Program lacks it and gets no check box, so box
    // i belongs to section i + 1 here. Two sections share a title on purpose.
    gSections = {{"Program", "Program Files"}, {"Demo", "Showpiece Demo", true}, {"Media", "Media", true},
                 {"More", "Showpiece Demo", true}};
    gSections[0].destBytes = 40960;
    gSections[0].windowsBytes = 8192;
    gSections[1].destBytes = 4096;
    gSections[1].windowsBytes = 8192;
    gSections[2].destBytes = 1;
    gSections[3].destBytes = 1024;
    Options dialog;
    ASSERT_EQ(dialog.chkOption.size(), 3u);
    EXPECT_EQ(dialog.chkOption[0]->text(), "Showpiece Demo");
    EXPECT_TRUE(dialog.chkOption[0]->isChecked());
    // A box shows destination and Windows bytes together, (4096 + 8192) / 1024 = 12. The next one
    // has a single byte and still shows 1K, because sizes are rounded up.
    EXPECT_EQ(dialog.lblSize[0]->text(), "12K");
    EXPECT_EQ(dialog.lblSize[1]->text(), "1K");
    EXPECT_EQ(dialog.lblRequiredDest->text(), " 46K");  // (40960 + 4096 + 1 + 1024 + 1023) \ 1024
    // The Windows figure is summed separately from the destination's: 8192 + 8192 = 16384 bytes.
    EXPECT_EQ(dialog.lblRequiredWin->text(), " 16K");
    EXPECT_EQ(gTotalBytes, 40960 + 8192 + 4096 + 8192 + 1 + 1024);
    EXPECT_TRUE(dialog.lblAvailableDest->text().endsWith("K"));
    EXPECT_TRUE(dialog.lblAvailableDest->text().startsWith(" "));
    dialog.chkOption[0]->click();  // clears both sections titled "Showpiece Demo"
    EXPECT_FALSE(gSections[1].selected);
    EXPECT_FALSE(gSections[3].selected);
    EXPECT_FALSE(dialog.chkOption[2]->isChecked());
    // Only Program and the one byte of Media remain selected. The destination then needs 40961
    // bytes, just over 40K, which rounds up to 41K.
    EXPECT_EQ(gTotalBytes, 40960 + 8192 + 1);
    EXPECT_EQ(dialog.lblRequiredDest->text(), " 41K");
    dialog.cmdCancel->click();
    EXPECT_TRUE(gSetupCancelled);
}

TEST(StatusWindow, GaugeShowsItsFilledPartInTheTwinsColours) {
    StatusDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Copying Files");
    dialog.DrawGauge(42);
    const QImage face = dialog.Gauge->pixmap().toImage();
    // The split is cut to a whole pixel, as in 200 x 42 / 100 = 84. The checks below look one
    // pixel to each side of it and leave the split column itself alone.
    const int width = face.width(), split = width * 42 / 100;
    EXPECT_EQ(face.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(face.pixel(split - 1, 2), qRgb(0, 0, 255));
    EXPECT_EQ(face.pixel(split + 1, 2), qRgb(255, 255, 255));
    EXPECT_EQ(face.pixel(width - 2, face.height() - 2), qRgb(255, 255, 255));
    // At half the text " 50%" is centred across the split: white on the blue part, black on the white.
    dialog.DrawGauge(50);
    const QImage half = dialog.Gauge->pixmap().toImage();
    const int middle = width / 2;
    bool whiteOnBlue = false, blackOnWhite = false;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < face.height(); ++y) {
            // Glyph edges are smoothed: text shows as red well above the blue face's 0, or below the white's 255.
            whiteOnBlue = whiteOnBlue || (x < middle && qRed(half.pixel(x, y)) > 160);
            blackOnWhite = blackOnWhite || (x >= middle && qRed(half.pixel(x, y)) < 96);
        }
    EXPECT_TRUE(whiteOnBlue);
    EXPECT_TRUE(blackOnWhite);
    // The second face only supplies the other colours for the drawing and must stay hidden.
    EXPECT_FALSE(dialog.InvisGauge->isVisible());
    dialog.Cmd_Cancel->click();
    EXPECT_TRUE(gSetupCancelled);
    // No fixture resets the flag for this test, so it is cleared here, or later tests in the same
    // process could start out cancelled.
    gSetupCancelled = false;
}

TEST(ProgramGroup, CommandsGoQuotedOverTheLabel) {
    std::vector<std::string> seen;
    // The server keeps a reference to the local list, so it has to be unregistered before the test
    // ends. Returning true reports each command as carried out.
    forms::registerDdeServer("ProgMan", [&](const std::string& topic, const std::string& command) {
        seen.push_back(topic + " " + command);
        return true;
    });
    ::Setup window;
    MakeProgramGroup(window, "Corvane", "obwin.grp");
    // CommandWord quotes a path only when it needs it: the first stays bare, the one with a space
    // is quoted. Quotes inside a command's argument are then doubled, so Say "hi" travels as Say
    // ""hi"". ReplaceItem goes before AddItem, so that an item of that name is replaced and not
    // doubled.
    AddProgramItem(window, CommandWord("C:\\CORVANE\\obwin.exe") + " " + CommandWord("/home/my dir/x"), "Say \"hi\"");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Progman [CreateGroup(\"Corvane\",\"obwin.grp\")]",
                        "Progman [ReplaceItem(\"Say \"\"hi\"\"\")]",
                        "Progman [AddItem(\"C:\\CORVANE\\obwin.exe \"\"/home/my dir/x\"\"\",\"Say \"\"hi\"\"\",,)]",
                    }));
    // The link is closed again once the commands are sent, and the label does not keep the last
    // command as its text.
    EXPECT_EQ(window.lblDDE->LinkMode(), forms::kLinkNone);
    EXPECT_EQ(window.lblDDE->text(), "Used for DDE with Program Manager");
    forms::registerDdeServer("ProgMan", {});
}

}  // namespace
