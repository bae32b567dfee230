// The media, system and place actions run through ExecuteButton on an offscreen canvas: messages and
// the button as the current object afterwards, Place Image and Place Text pixels in the window and the
// persistent bitmap, keyboard boxes, Run's program check and start, Serial Port bytes through a pty,
// Sound buttons, Video's window checks, AVI frames in pctAVI, ReelMagic clips in pctReelMagic, Escape in
// each clip's wait, software MPEG refusals, the MPEG board's wave files, analog commands on a pty, the
// video command table, the document window, and the Animation action's refusals, its full-screen link
// rule and its plays on the canvas's Animate and by the own player.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "clips.h"
#include "common/fileutil.h"
#include "core/base/serialdevices.h"
#include "common/serialtable.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/boards/mpegboard.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/dc.h"
#include "platform/mci/audio.h"
#include "platform/mci/interpreter.h"
#include "platform/mci/player.h"
#include "platform/anim/flc.h"
#include "platform/anim/tests/flic_writer.h"
#include "platform/cchost/controlwidget.h"
#include "present/canvasmetrics.h"
#include "platform/mci/media.h"
#include "present/render.h"
#include "present/show/animate.h"
#include "present/show/buttons.h"
#include "present/show/document.h"
#include "present/show/install.h"
#include "present/show/media_actions.h"
#include "present/show/system_actions.h"
#include "core/tools.h"
#include "pty_pair.h"
#include "show_fixture.h"
#include "testsupport/modal_answer.h"
#include "testsupport/scoped_env.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Extra fields of a row that TestButton does not carry.
struct Extra {
    // The cases fill this struct by position, so the order of the members matters: {"NOPE",
    // "A.AVI", "None", "", "", "Play"} puts "None" in common1C and "Play" in common4C.
    std::string window, file, common1C, common2C, common3C, common4C;
    long common1N = 0, common2N = 0, common3N = 0;
    // While this is false, Add leaves the three number fields as AddButton wrote them, instead of
    // overwriting them with zeros.
    bool setNumbers = false;
};

// The colour tests use ranges, not exact values, because 15-bit pictures, 16-bit displays and
// lossy video all shift a pure colour slightly.
bool reddish(gdi::ColorRef c) { return gdi::redOf(c) > 200 && gdi::greenOf(c) < 60 && gdi::blueOf(c) < 60; }
bool bluish(gdi::ColorRef c) { return gdi::blueOf(c) > 200 && gdi::redOf(c) < 60 && gdi::greenOf(c) < 60; }
// The desk is a half-bright green (0, 128, 0), which passes here but fails greenish, so the bare
// screen is not mistaken for the green animation frame.
bool greenDesk(gdi::ColorRef c) { return gdi::greenOf(c) > 100 && gdi::redOf(c) < 40 && gdi::blueOf(c) < 40; }
bool greenish(gdi::ColorRef c) { return gdi::greenOf(c) > 200 && gdi::redOf(c) < 60 && gdi::blueOf(c) < 60; }

// 'r', 'g', 'b' for the animation colours, '.' for anything else.
char colourLetter(gdi::ColorRef c) { return reddish(c) ? 'r' : greenish(c) ? 'g' : bluish(c) ? 'b' : '.'; }
// QImage pixels and device context pixels have different channel orders, so a grabbed pixel is
// rebuilt as a ColorRef before it is classified.
char pixelLetter(QRgb c) { return colourLetter(gdi::rgb(qRed(c), qGreen(c), qBlue(c))); }

// What a sampler saw, one letter per change, the other colours left out.
struct ColourTrail {
    std::string letters;
    void see(char c) {
        // Samples red, red, desk, red, green give "rg": repeats of the last letter and other
        // colours add nothing, so the trail does not depend on how often the timer fires during a
        // frame.
        if (c != '.' && (letters.empty() || letters.back() != c)) letters += c;
    }
};

// An uncompressed 15-bit TGA of one colour (5 bits a channel), top row first.
void writeTga(const fs::path& path, int w, int h, int r5, int g5, int b5) {
    std::string bytes(18, '\0');
    // Type 2 is uncompressed true colour. Width and height follow at offsets 12 to 15, low byte
    // first, then 16 bits a pixel, and 0x20 marks the top row as first.
    bytes[2] = 2;
    bytes[12] = char(w & 0xFF), bytes[13] = char(w >> 8), bytes[14] = char(h & 0xFF), bytes[15] = char(h >> 8);
    bytes[16] = 16;
    bytes[17] = 0x20;
    // Five bits a channel with red on top: pure red 31, 0, 0 gives 0x7C00, stored as 00 7C, and
    // pure blue gives 0x001F, stored as 1F 00.
    const unsigned pixel = unsigned(r5 << 10 | g5 << 5 | b5);
    for (int i = 0; i < w * h; ++i) bytes += char(pixel & 0xFF), bytes += char(pixel >> 8);
    std::ofstream(path, std::ios::binary) << bytes;
}

// The fixture of the action tests. It builds buttons and windows as rows of the show's table, runs
// them with Click, and compares messages, pixels and files afterwards. Much of what the actions
// use is global state, so SetUp and TearDown put it into a known condition around each test.
class Actions : public ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        InstallShowActions();
        mci::setAudioMode(mci::AudioMode::Silent);
        OpenFileSet(1);
        // The file directory ends in a separator because ButtonFilePath joins names straight onto
        // it; the program directory has none because RunAction adds its own before crpif.bat.
        gFileDir = dir.string() + "/";
        gProgramDir = dir.string();
        gDigitalVideoBoard = 0;
    }
    void TearDown() override {
        // Players and the MPEG board are closed before the base fixture goes, so that no clip of
        // this test is left running into the next one.
        mci::closeAllDevices();
        boards::MP_Close();
        // The box table and its count outlive a test. Cleared together, they let the next test
        // start again at instance 0.
        gKeyboardWindowCount = 0;
        gKeyboardWindows.clear();
        // The command table is loaded once per run, so without this a later test would see the
        // rows of an earlier one.
        ForgetVideoDeviceCommands();
        ShowTest::TearDown();
    }
    long Add(TestButton b, const Extra& e = {}) {
        const long recno = AddButton(b);
        // AddButton writes what TestButton carries; the row is then visited again for the
        // remaining fields and flushed, so that the action reads them from the table.
        d4go(gSTU.table, recno);
        f4assign(gSTU.dbWinName, e.window);
        f4assign(gSTU.dbFileName, e.file);
        f4assign(gSTU.dbCommon1C, e.common1C);
        f4assign(gSTU.dbCommon2C, e.common2C);
        f4assign(gSTU.dbCommon3C, e.common3C);
        f4assign(gSTU.dbCommon4C, e.common4C);
        if (e.setNumbers) {
            f4assign_long(gSTU.dbCommon1N, e.common1N);
            f4assign_long(gSTU.dbCommon2N, e.common2N);
            f4assign_long(gSTU.dbCommon3N, e.common3N);
        }
        d4flush(gSTU.table);
        return recno;
    }
    long PlaceWindow(const std::string& name, int x1, int y1, int x2, int y2, int level = 3) {
        TestButton w;
        // Kind 3 is what the keyboard, image and text actions look for. Tests that need an
        // animation, document or video window take this row and change its object type afterwards.
        w.kind = 3;
        w.name = name;
        w.x1 = x1, w.y1 = y1, w.x2 = x2, w.y2 = y2;
        w.attr = 0;
        const long recno = AddButton(w);
        d4go(gSTU.table, recno);
        f4assign_int(gSTU.dbLevel, level);
        d4flush(gSTU.table);
        return recno;
    }
    // Runs the button as a click would; afterwards the button must be the current object again.
    void Click(long recno) {
        MakeCurrent(recno);
        // The name is copied first, because an action may load another object into gSTU.object
        // while it runs. Record number and name are both checked, as the table could be back on
        // the button while the loaded object is still the window.
        const std::string name = gSTU.object.objName;
        ExecuteButton();
        EXPECT_EQ(d4recno(gSTU.table), recno) << "the button is not the current object again";
        EXPECT_EQ(gSTU.object.objName, name);
    }
    // Reads the persistent bitmap, where Window reads the visible surface. Tests compare both,
    // since a picture drawn on one alone would be lost or missing at the next repaint.
    gdi::ColorRef Buffer(int x, int y) const { return gBufferDC->getPixel(x, y); }
    // A file that does not exist reads as an empty string, which lets the waiting loops below poll
    // for a file before a started program has created it.
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// ---- messages of every action that does not find its window --------------------------------------

TEST_F(Actions, MissingWindowsAreRefusedWithTheirMessages) {
    // This window exists but has the wrong kind for the document case, which must therefore fail
    // on the kind and not just on the name.
    PlaceWindow("OTHER", 300, 300, 340, 340);
    struct Case {
        int kind;
        Extra extra;
        std::string options;
        std::string message;
    } cases[] = {
        {60, {"NOPE", "A.AVI", "None", "", "", "Play"}, "", "Selected MPEG/AVI Window Not Found"},
        {75, {"OTHER", "DOC.TXT"}, "", "Selected Document Window Not Found"},  // a place window is no document window
        {55, {"  Nope ", "A.FLI"}, "", "Animation Window 'Nope' Not Found"},
        {53, {"NOPE", "A.TGA"}, "1", "Selected Placement Window Not Found"},
        {54, {"NOPE", "A.TXT"}, "1", "Selected Placement Window Not Found"},
        {190, {"NOPE", "", "x"}, "", "Selected Placement Window Not Found"},
        {155, {"", "", "'x'", "NoSuchDevice"}, "", "Specified Device not Found"},
        {200, {"", "", "   "}, "", "Task not Found: ''"},  // a blank title finds no window
        {200, {"", "", " No Such Window Title 4711 "}, "", "Task not Found: 'No Such Window Title 4711'"},
    };
    Present();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        TestButton b;
        b.kind = k.kind;
        b.name = "B" + std::to_string(k.kind);
        b.options = k.options;
        const long recno = Add(b, k.extra);
        // The prompts add up over clicks, so they are cleared for each case; exactly one message
        // must then follow.
        answers.prompts.clear();
        Click(recno);
        ASSERT_EQ(answers.prompts.size(), 1u);
        EXPECT_EQ(answers.prompts[0], k.message);
    }
}

TEST_F(Actions, AnimationSetsItsResultOnRefusals) {
    PlaceWindow("ANIM", 100, 100, 420, 300);
    d4go(gSTU.table, 1);
    // Type 83 makes the first row, the window just added, the one the Animation action accepts for
    // the name "ANIM".
    f4assign_int(gSTU.dbObjType, 83);
    d4flush(gSTU.table);
    // The file exists but holds plain text, so the last case is refused for its content and not
    // because it is missing.
    std::ofstream(dir / "BAD.FLI") << "not an animation";
    TestButton b;
    b.kind = 55;
    struct Case {
        std::string window, file;
        bool ownPlayer;
        const char* message;
    } cases[] = {
        {"NOPE", "BAD.FLI", false, "Animation Window 'NOPE' Not Found"},
        {"", "BAD.FLI", true, "Animation Window '' Not Found"},  // the own player needs a window
        {"ANIM", "BAD.FLI", true, "Animation File Specified is Invalid"},
    };
    Present();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        // Flag 0 with 8 bits a pixel chooses the own player; flag 1 with 16 bits chooses the
        // control. Both globals are put back after the loop.
        obutil::SETPALETTEFLAG(k.ownPlayer ? 0 : 1);
        gPelDepth = k.ownPlayer ? 8 : 16;
        const long recno = Add(b, Extra{k.window, k.file});
        MakeCurrent(recno);
        answers.prompts.clear();
        // Starting from 0 shows that the -1 expected below was written by this very call.
        gResult = 0;
        AnimationAction();
        EXPECT_EQ(gResult, -1);  // the button is drawn raised again
        EXPECT_EQ(d4recno(gSTU.table), recno);
        ASSERT_EQ(answers.prompts.size(), 1u);
        EXPECT_EQ(answers.prompts[0], k.message);
    }
    gPelDepth = 16;
    obutil::SETPALETTEFLAG(1);
    // A second open of the own player after the refused one still works: the player was closed.
    EXPECT_EQ(obutil::PLAYFLI((dir / "BAD.FLI").string().c_str(), 0, 0, gDrawDC, 2), -1);
}

// ---- Animation: plays on the canvas's Animate and by the own player ---------------------------------

// An FLI of three 40 x 30 frames, red, green and blue, with the ring frame back to red.
fliwriter::Bytes threeColourFli() {
    fliwriter::Writer w(40, 30, false, 5);
    fliwriter::Image prev(40, 30);
    // Four frames are written for a count of three: the colour index f % 3 + 1 runs 1, 2, 3, 1,
    // and the fourth is the ring frame that leads from blue back to the first picture.
    for (int f = 0; f <= 3; ++f) {
        fliwriter::Image cur(40, 30, static_cast<std::uint8_t>(f % 3 + 1));
        w.beginFrame();
        if (f == 0) {
            // The palette uses 6-bit channels, 63 being full brightness: entry 0 is black, 1 red,
            // 2 green and 3 blue.
            w.chunk(anim::kColor64, fliwriter::colourChunk({{0, {0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0, 63}}}));
            w.chunk(anim::kByteRun, fliwriter::byteRunChunk(cur));
        } else {
            // Later frames hold just the lines that differ from the one before, so prev has to
            // follow cur at the end of each round.
            w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(prev, cur));
        }
        w.endFrame();
        prev = cur;
    }
    return w.finish(3);
}

class AnimationPlays : public Actions {
protected:
    void SetUp() override {
        Actions::SetUp();
        const fliwriter::Bytes fli = threeColourFli();
        std::ofstream(dir / "RGB.FLI", std::ios::binary).write(reinterpret_cast<const char*>(fli.data()), std::streamsize(fli.size()));
        // The program directory points at the built binaries only while the control is created,
        // and is cleared again before a test runs.
        dosfs::setProgramDirectory(CORVANE_BIN_DIR);
        animate = CreateAnimateControl(gCanvas);
        dosfs::setProgramDirectory("");
        // The control is required here because every test of this fixture reads its properties;
        // the message names the library that was looked for.
        ASSERT_TRUE(animate) << AnimationControlLibrary();
        window = PlaceWindow("ANIM", 100, 120, 420, 320);
        d4go(gSTU.table, window);
        f4assign_int(gSTU.dbObjType, 83);
        d4flush(gSTU.table);
    }
    void TearDown() override {
        // The control was created on the canvas, so it is deleted while the canvas still exists.
        delete animate;
        // The own player's test and the timer checks change these globals, so the values the other
        // tests expect are restored here even after a failed expectation.
        obutil::SETPALETTEFLAG(1);
        gPelDepth = 16;
        frmTools().tmrMisc.setInterval(1000);
        Actions::TearDown();
    }
    long AnimationButton(const std::string& windowName, long loops, long speed, bool leaveLast) {
        TestButton b;
        b.kind = 55;
        // The first options digit is Leave Last Frame; loops go into common1N and speed into
        // common2N. The button sits at x 500 to 600, clear of the window at 100 to 420.
        b.options = leaveLast ? "1" : "0";
        b.x1 = 500, b.x2 = 600;
        return Add(b, Extra{windowName, "RGB.FLI", "", "", "", "", loops, speed, 0, true});
    }
    // Runs sample every 5 ms while the button's action runs.
    void ClickSampling(long button, const std::function<void()>& sample) {
        // The action handles events while it plays, so this timer fires during the Click call. It
        // is a local and ends with it, so no sample is taken after the play.
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, sample);
        // Sampling every 5 ms against frames of 60 or 80 ms gives a dozen or more looks at each
        // frame, so none is missed on the way.
        sampler.start(5);
        Click(button);
    }
    cchost::ControlWidget* animate = nullptr;
    long window = 0;
};

TEST_F(AnimationPlays, OnTheControlInItsWindowLoopByLoopKeepingTheLastFrameWhenAsked) {
    Present();
    const int top = VerticalOrigin();
    struct Case {
        // Each case plays two loops of the three frames. The third sends Escape once red, green
        // and blue have been seen, so its trail has to end after one loop.
        bool leaveLast;
        std::string escapeAfter;   // Escape once these frames were seen; empty: none
        const char* trail;
    } cases[] = {
        {true, "", "rgbrgb"},      // two loops, ending on frame 2
        {false, "", "rgbrgb"},
        {true, "rgb", "rgb"},      // the first loop's last frame is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaveLast ? "Leave Last Frame" : "removed at the end") + (c.escapeAfter.empty() ? "" : ", Escape"));
        // Redraws the screen so that a last frame kept by the case before cannot count for this
        // one.
        DisplayScreen();
        // The lower-case name has to find the window stored as "ANIM".
        const long button = AnimationButton("anim", 2, 5, c.leaveLast);
        ColourTrail trail;
        QRect placed;
        QVariant speed, endLoop, endFrame, fullScreen;
        bool escaped = false;
        const auto start = Clock::now();
        ClickSampling(button, [&] {
            // The control is hidden before and after the play. Skipping those moments keeps placed
            // at the playing position and not at the parked one.
            if (animate->isHidden()) return;
            placed = animate->geometry();
            animate->property(QStringLiteral("Speed"), speed);
            animate->property(QStringLiteral("EndLoop"), endLoop);
            animate->property(QStringLiteral("EndFrame"), endFrame);
            animate->property(QStringLiteral("FullScreen"), fullScreen);
            // The middle of the 40 x 30 picture, well away from its edges.
            trail.see(pixelLetter(animate->grab().toImage().pixel(20, 15)));
            // Sent once only: the trail may stay "rgb" over several samples while the blue frame
            // is up.
            if (!escaped && !c.escapeAfter.empty() && trail.letters == c.escapeAfter) {
                escaped = true;
                ButtonKeyDown(27);
            }
        });
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_TRUE(answers.prompts.empty());
        EXPECT_EQ(trail.letters, c.trail);
        EXPECT_EQ(placed, QRect(100, 120 - top, 40, 30));
        EXPECT_EQ(speed, QVariant(60));        // speed 5: 5 x 10 + 10 ms
        // Two loops were asked for, yet the control is told to run one: the action repeats single
        // loops itself, which is what lets Escape end the play after the first.
        EXPECT_EQ(endLoop, QVariant(1));
        // Frames count from 0, so 2 is the third and last.
        EXPECT_EQ(endFrame, QVariant(2));
        EXPECT_EQ(fullScreen, QVariant(false));
        if (escaped) {
            // Two full loops would take 6 x 60 = 360 ms; the limit is 340 ms.
            EXPECT_LT(took, 4 * 60 + 100);   // not the six frames of two loops
        }
        // The control goes away; the last frame stays in the window and its bitmap, or not at all.
        EXPECT_TRUE(animate->isHidden());
        // Between plays the control is parked left of the canvas as well as hidden, and its file
        // is unloaded.
        EXPECT_EQ(animate->x(), -800);
        EXPECT_EQ(animate->property(QStringLiteral("Animation")), QVariant(QString()));
        // The point lies inside the picture placed at 100, 120. The last frame is blue, so blue
        // there means it was kept, on the visible surface and in the bitmap alike.
        EXPECT_EQ(bluish(Window(110, 130 - top)), c.leaveLast);
        EXPECT_EQ(bluish(Buffer(110, 130 - top)), c.leaveLast);
        EXPECT_EQ(gResult, -1);
    }
}

TEST_F(AnimationPlays, FullScreenReportsAGotoLinkWithoutDelayAndKeepsTheLastFrameOnACanvasSizedWindow) {
    TestButton go;
    // Kind 15 is a Goto button and kind 51 a Sound button. The cases link to one or the other,
    // because only a Goto without delay may skip drawing the animation button released.
    go.kind = 15;
    go.name = "GO";
    go.x1 = 300, go.x2 = 360;
    AddButton(go);
    TestButton sound;
    sound.kind = 51;
    sound.name = "SND";
    sound.x1 = 300, sound.x2 = 360, sound.y1 = 200, sound.y2 = 230;
    AddButton(sound);
    TestButton blankGo = go;  // a Goto button without a name: no blank link names it
    blankGo.name = "";
    blankGo.y1 = 300, blankGo.y2 = 330;
    AddButton(blankGo);
    // A blank window name asks for the full screen. The two buttons differ in Leave Last Frame
    // alone.
    const long button = AnimationButton("", 1, 1, false), kept = AnimationButton("", 1, 1, true);
    for (long recno : {button, kept}) {
        d4go(gSTU.table, recno);
        f4assign(gSTU.dbObjName, "PLAY" + std::to_string(recno));
    }
    d4flush(gSTU.table);
    animate->setProperty(QStringLiteral("FSDelay"), 0);  // no pause before the full-screen picture
    Present();
    const int top = VerticalOrigin();
    struct Case {
        long button;
        const char* link;
        long delay;
        int result;  // gResult: 0 = not drawn released before the link runs
    } cases[] = {
        {button, "go", 0, 0},      // a Goto link without delay
        {button, "GO", 300, -1},   // with a delay the button is drawn released first
        {button, "SND", 0, -1},    // a link that is no Goto
        {button, "", 0, -1},       // no link at all
        {kept, "GO", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " after " + std::to_string(c.delay) + (c.button == kept ? ", Leave Last Frame" : ""));
        DisplayScreen();
        MakeCurrent(c.button);
        gLinkButton = c.link;
        gLinkDelay = c.delay;
        QVariant fullScreen;
        QRect placed;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            // Read even while the control is hidden, since it stays hidden in a full-screen play;
            // the geometry is taken only when it shows, so placed stays null in that case.
            animate->property(QStringLiteral("FullScreen"), fullScreen);
            if (!animate->isHidden()) placed = animate->geometry();
        });
        sampler.start(5);
        // Neither 0 nor -1, so both expected results must be written by the action.
        gResult = 7;
        // Called directly, not through Click, so that gResult and the current record are read
        // right after the action itself.
        AnimationAction();
        sampler.stop();
        EXPECT_TRUE(answers.prompts.empty());
        EXPECT_EQ(gResult, c.result);
        EXPECT_EQ(d4recno(gSTU.table), c.button);
        if (c.button == kept) {
            // Played in a window covering the canvas, whose last frame stays on both surfaces.
            EXPECT_EQ(fullScreen, QVariant(false));
            EXPECT_EQ(placed, QRect(0, 0, CanvasWidth(), CanvasHeight()));
            EXPECT_TRUE(bluish(Window(10, 10))) << "window";
            EXPECT_TRUE(bluish(Buffer(10, 10))) << "bitmap";
        } else {
            EXPECT_EQ(fullScreen, QVariant(true));
            EXPECT_TRUE(placed.isNull());   // the control itself stays off the canvas
            EXPECT_FALSE(bluish(Window(10, 10 - top)));
        }
        EXPECT_TRUE(animate->isHidden());
    }
    // The link is global and would otherwise be followed by the buttons of a later test.
    gLinkButton.clear();
    gLinkDelay = 0;
}

// An 8-bit TGA whose map holds black, red, green, blue and the desk's green: drawn on an 8-bit
// display it makes those the screen's colours and keeps the palette (the own player's case).
void writePaletteTga(const fs::path& path) {
    std::string bytes(18, '\0');
    bytes[1] = 1;    // a colour map
    bytes[2] = 1;    // colour-mapped
    // Offsets 5 and 6 hold the number of map entries, low byte first: 0 and 1 make 256. Each entry
    // has 24 bits, and the picture is 8 x 8 with one byte a pixel.
    bytes[5] = 0, bytes[6] = 1;   // 256 entries
    bytes[7] = 24;
    bytes[12] = 8, bytes[14] = 8;
    bytes[16] = 8;
    bytes[17] = 0x20;
    const int map[5][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 128, 0}};
    for (int i = 0; i < 256; ++i) {
        const int* rgb = map[i < 5 ? i : 0];
        // Map entries are stored blue, green, red. Indexes from 5 up repeat black.
        bytes += char(rgb[2]), bytes += char(rgb[1]), bytes += char(rgb[0]);
    }
    // The 64 bytes are the 8 x 8 pixels, all of index 4, the desk's green, so the picture does not
    // show against the screen.
    bytes += std::string(64, '\4');
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(AnimationPlays, ByTheOwnPlayerFrameByFrameOnTheMiscTimer) {
    // An 8-bit display.
    gdi::Display::instance().configure(640, 480, 8);
    obutil::SETPELDEPTH(0);
    gPelDepth = 8;
    // The surfaces are created anew after the change to 8 bits. The old context pointers are
    // cleared first and then read again, so that nothing draws through a context of the former
    // surfaces.
    canvas->createSurfaces();
    gWindowDC = gBufferDC = gDrawDC = nullptr;
    ReadCanvasSurfaces();
    gDrawDC = gWindowDC;
    writePaletteTga(dir / "PAL8.TGA");
    Present();
    const int top = VerticalOrigin();
    for (bool leaveLast : {true, false}) {
        SCOPED_TRACE(leaveLast ? "Leave Last Frame" : "removed at the end");
        DisplayScreen();
        // Drawn far from the animation window, just to make its palette the screen's. The next
        // line checks that the palette is now to be kept, the condition for the own player.
        ASSERT_EQ(obutil::SHOWTGA(gDrawDC, 600, 400, 0, (dir / "PAL8.TGA").string().c_str(), 1), 0);
        ASSERT_EQ(obutil::OKToSetPalette(), 0);
        const long button = AnimationButton("ANIM", 2, 4, leaveLast);
        ColourTrail trail;
        int interval = 0;
        bool controlShown = false;
        const auto start = Clock::now();
        ClickSampling(button, [&] {
            // The interval is sampled during the play, so the value checked later is the one in
            // force while frames were shown.
            interval = frmTools().tmrMisc.interval();
            // Stays true once the control has been seen, so even one short appearance fails the
            // test.
            controlShown = controlShown || !animate->isHidden();
            trail.see(colourLetter(Window(120, 135 - top)));
        });
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_TRUE(answers.prompts.empty());
        // The first picture at the open, then per loop the second, the third and the ring frame.
        EXPECT_EQ(trail.letters, "rgbrgbr");
        EXPECT_EQ(interval, 80);              // speed 4: 4 x 10 + 40 ms
        // Seven ticks of 80 ms make 560 ms; 40 ms are allowed for the timer's coarseness.
        EXPECT_GE(took, 7 * 80 - 40);         // six frames and the tick that ends the play
        EXPECT_FALSE(controlShown);
        EXPECT_FALSE(frmTools().tmrMisc.running());
        // This player's last picture is the ring frame, so red stays in the window, where the
        // control leaves blue.
        EXPECT_EQ(reddish(Window(120, 135 - top)), leaveLast);
        EXPECT_EQ(reddish(Buffer(120, 135 - top)), leaveLast);
        EXPECT_TRUE(greenDesk(Window(150, 135 - top)));   // beside the 40 x 30 picture
    }
}

// ---- Document -------------------------------------------------------------------------------------

TEST_F(Actions, DocumentShowsTheFileOverItsWindowAndClosesWithOk) {
    // The three lines end in LF, CR LF and nothing. The box has to show them alike, each ended by
    // one LF, the last one included.
    std::ofstream(dir / "NOTES.TXT", std::ios::binary) << "first line\nsecond line\r\nlast";
    const long docWindow = PlaceWindow("DOCWIN", 60, 80, 459, 379);
    d4go(gSTU.table, docWindow);
    // Type 80 makes the place window a document window; without it the click would end in the
    // refusal checked further up.
    f4assign_int(gSTU.dbObjType, 80);
    d4flush(gSTU.table);
    TestButton b;
    b.kind = 75;
    b.x1 = 500, b.x2 = 600;
    const long button = Add(b, Extra{"docwin", "NOTES.TXT"});
    // The canvas is shown so that its position on the screen is settled before the expected corner
    // is computed.
    canvas->show();
    Present();
    const QPoint corner = gCanvas->mapToGlobal(QPoint(60, 80 - VerticalOrigin()));
    // The expectations inside the callback count only if the document really opened, which this
    // flag proves afterwards.
    bool answered = false;
    // Set up before the click, because Click does not return until the document is closed, and the
    // callback closes it with OK.
    auto document = testsupport::answerNextModal<frmDocument>([&](frmDocument& d) {
        answered = true;
        EXPECT_EQ(d.windowTitle().toStdString(), "NOTES.TXT");
        EXPECT_EQ(d.pos(), corner);
        // Both corners count as part of the window here: 459 - 60 + 1 = 400 and 379 - 80 + 1 =
        // 300. A keyboard box takes the plain differences instead.
        EXPECT_EQ(d.size(), QSize(400, 300));
        EXPECT_EQ(d.txtDocument->toPlainText().toStdString(), "first line\nsecond line\nlast\n");
        d.cmdOK->click();
    });
    Click(button);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(answers.prompts.empty());
    EXPECT_EQ(gDocumentFile, "NOTES.TXT");
}

// ---- Place Image and Place Text ------------------------------------------------------------------

TEST_F(Actions, PlaceImageIntoTheWindowAndItsBitmap) {
    // One image is smaller than the 60 x 40 window and the other larger, so the test can tell
    // clearing the rest of the window from drawing beyond its edge.
    writeTga(dir / "RED.TGA", 20, 10, 31, 0, 0);
    writeTga(dir / "BLUE.TGA", 100, 80, 0, 0, 31);
    PlaceWindow("PW", 100, 100, 159, 139);
    PlaceWindow("pw ", 300, 300, 359, 339);  // the same name, later in drawing order
    TestButton b;
    b.kind = 53;
    b.name = "PUT";
    b.x1 = 500, b.x2 = 600;
    auto place = [&](const char* file, const char* clear) {
        // The option digit is Clear Window.
        b.options = clear;
        return Add(b, Extra{"PW", file, "", "", "", "", 0, 1, 0, true});
    };
    const long redClear = place("RED.TGA", "1"), blueKeep = place("BLUE.TGA", "0"), redKeep = place("RED.TGA", "0");
    for (bool presenting : {true, false}) {
        SCOPED_TRACE(presenting ? "presenting" : "Try It");
        // The loop runs the same clicks in both modes and expects the same pixels.
        gPreviewing = presenting;
        DisplayScreen();
        Click(redClear);
        EXPECT_TRUE(reddish(Window(105, 105)));
        EXPECT_TRUE(reddish(Buffer(105, 105)));
        EXPECT_TRUE(greenDesk(Window(150, 130)));  // beside the small image the screen shows
        EXPECT_TRUE(greenDesk(Window(305, 305)));  // the second window of that name is not used

        Click(blueKeep);
        // The image is larger than the window: what lies outside shows on both surfaces too.
        for (auto [x, y] : {std::pair{150, 130}, std::pair{190, 170}}) {
            EXPECT_TRUE(bluish(Window(x, y))) << x << "," << y;
            EXPECT_TRUE(bluish(Buffer(x, y))) << x << "," << y;
        }
        Click(redKeep);  // Clear Window off: drawn over the old content
        EXPECT_TRUE(reddish(Window(105, 105)));
        EXPECT_TRUE(bluish(Window(150, 130)));
        Click(redClear);  // on: the rest of the window shows the screen again
        EXPECT_TRUE(greenDesk(Window(150, 130)));
        EXPECT_TRUE(greenDesk(Buffer(150, 130)));
    }
    EXPECT_TRUE(answers.prompts.empty());
}

TEST_F(Actions, PlaceTextWithShadowBelowTheWindowAndNoFurtherThanTheCanvas) {
    {
        // The inner block closes both streams at its end, so the files are complete before a
        // button reads them.
        std::ofstream text(dir / "LINES.TXT", std::ios::binary);
        for (int i = 0; i < 20; ++i) text << "MMMMMMMM " << i << "\r\n";
        std::ofstream huge(dir / "HUGE.TXT", std::ios::binary);
        for (int i = 0; i < 300000; ++i) huge << "line " << i << "\n";
    }
    PlaceWindow("TW", 50, 50, 250, 110);  // room for about five lines
    TestButton b;
    b.kind = 54;
    b.options = "1";
    // The 3 in common3N is the shadow distance in pixels, to the right and down.
    const long shadowed = Add(b, Extra{"TW", "LINES.TXT", "", "", "", "", 0, 1, 3, true});
    Present();
    Click(shadowed);
    EXPECT_TRUE(answers.prompts.empty()) << answers.prompts[0];
    int text = 0, shadowFollows = 0, below = 0;
    for (int y = 50; y < 470; ++y)
        for (int x = 50; x < 250; ++x) {
            const gdi::ColorRef c = Window(x, y);
            if (gdi::redOf(c) > 200 && gdi::greenOf(c) > 200 && gdi::blueOf(c) < 60) {  // the window's yellow
                ++text;
                // The window ends at y 110; starting at 120 leaves out strokes that merely touch
                // its lower edge.
                if (y > 120) ++below;
                const gdi::ColorRef s = Window(x + 3, y + 3);
                // The shadow pixel may itself be covered by a neighbouring letter, so a bright one
                // counts as well as a black one.
                if (s == gdi::rgb(0, 0, 0) || gdi::redOf(s) > 200) ++shadowFollows;
            }
            EXPECT_EQ(Window(x, y), Buffer(x, y)) << x << "," << y;
        }
    EXPECT_GT(text, 200);
    EXPECT_GT(below, text / 2);                 // 20 lines, most of them below the window
    // One stroke pixel in ten may miss, for places where something else lies over the shadow.
    EXPECT_GT(shadowFollows, text * 9 / 10);    // black at +3, +3 under every stroke

    const long huge = Add(b, Extra{"TW", "HUGE.TXT", "", "", "", "", 0, 1, 0, true});
    const auto start = Clock::now();
    Click(huge);
    // The file has 300,000 lines. Drawing them all would take far longer, so the time limit shows
    // that the text stops at the lower edge of the canvas.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));

    const long missing = Add(b, Extra{"TW", "NONE.TXT", "", "", "", "", 0, 1, 0, true});
    Click(missing);
    ASSERT_EQ(answers.prompts.size(), 1u);
    EXPECT_EQ(answers.prompts[0], "Invalid File Name Specified");
    // The window is cleared before the file is opened, so a missing file leaves the plain desk and
    // not the former text.
    EXPECT_TRUE(greenDesk(Window(60, 60)));  // the window was cleared all the same

    answers.prompts.clear();
    // A file name of blanks means clearing alone and must bring no message.
    const long clearOnly = Add(b, Extra{"TW", "  ", "", "", "", "", 0, 1, 0, true});
    Click(clearOnly);
    EXPECT_TRUE(answers.prompts.empty());
}

// ---- Keyboard -------------------------------------------------------------------------------------

TEST(KeyboardText, Edits) {
    // Besides the plain edits the table has the edges: an empty parameter, back space on an empty
    // text, a lone line feed, which goes as a single character, and action 9, which no case
    // handles and which leaves the text as it was.
    struct Case {
        std::string text;
        int action;
        std::string parameter, result;
    } cases[] = {
        {"", 1, "Abc", "A"}, {"A", 1, "", "A"}, {"A", 2, "x", "A "}, {"A", 3, "", "A\r\n"},
        {"A\r\n", 4, "", "A"}, {"AB", 4, "", "A"}, {"", 4, "", ""}, {"\n", 4, "", ""}, {"A", 9, "", "A"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(EditKeyboardText(k.text, k.action, k.parameter), k.result) << k.action << " on '" << k.text << "'";
}

TEST_F(Actions, KeyboardBoxesOverPlaceWindows) {
    PlaceWindow("KB1", 40, 40, 240, 90);
    PlaceWindow("KB2", 40, 200, 240, 250);
    TestButton b;
    b.kind = 190;
    auto key = [&](const char* window, int action, const char* parameter) {
        // The action number goes into common1N and the parameter into common1C.
        return Add(b, Extra{window, "", parameter, "", "", "", action, 0, 0, true});
    };
    const long init1 = key("KB1", 0, ""), put = key("kb1", 1, "  Zebra"), space = key("KB1", 2, ""),
               newline = key("KB1", 3, ""), back = key("KB1", 4, ""), create = key("KB1", 5, "typed.txt"),
               append = key("KB1", 6, "typed.txt"), init2 = key("KB2", 0, ""),
               blanks = key("KB1", 1, "    ");
    Present();
    // The click still enters KB1 in the table as instance 0 with a hidden box; it just types
    // nothing. The initialising click that follows finds that entry.
    Click(put);  // never initialised on this showing: nothing
    Click(init1);
    QLineEdit* box = KeyboardBox(0);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->geometry(), QRect(40, 40, 200, 50));
    EXPECT_EQ(box->text(), "");
    // Step by step: "Z", "Z ", "Z Z", then CR LF, then "Z" on the new line. The first back space
    // removes that Z, the second the whole line break, and the blank parameter adds nothing, which
    // leaves "Z Z".
    for (long r : {put, space, put, newline, put, back, back, blanks}) Click(r);
    EXPECT_EQ(gKeyboardWindows[0].text, "Z Z");
    EXPECT_EQ(box->text().toStdString(), "Z Z");
    // The caret has to stand behind the last of the three characters, where the next one will
    // appear.
    EXPECT_EQ(box->cursorPosition(), 3);
    Click(create);
    Click(append);
    EXPECT_EQ(read(dir / "typed.txt"), "Z ZZ Z");  // back to back, no line break

    Click(init2);
    EXPECT_EQ(gKeyboardWindowCount, 2);
    // The second window takes the next instance, so each has its own box on the canvas.
    EXPECT_EQ(gKeyboardWindows[1].instance, 1);
    EXPECT_FALSE(KeyboardBox(1)->isHidden());

    // Typing into a box changes nothing; Escape reaches the canvas.
    std::vector<int> keys;
    gCanvas->onKeyDown = [&](int code, int) { keys.push_back(code); };
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q"), escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the box, so the event filter is tested whether or not the box has the
    // focus.
    QApplication::sendEvent(box, &letter);
    QApplication::sendEvent(box, &escape);
    EXPECT_EQ(box->text().toStdString(), "Z Z");
    EXPECT_EQ(keys, std::vector<int>{27});
    // The handler refers to the local vector and has to be gone before that is.
    gCanvas->onKeyDown = nullptr;

    DisplayScreen();  // every showing of the screen needs its boxes initialised again
    EXPECT_TRUE(box->isHidden());
    Click(put);
    // The text survived the new showing, and the click on the uninitialised box added nothing to
    // it.
    EXPECT_EQ(gKeyboardWindows[0].text, "Z Z");
    EXPECT_TRUE(answers.prompts.empty());
}

// ---- Menu -----------------------------------------------------------------------------------------

TEST_F(Actions, MenuButtonsRunTheirMenuCommands) {
    TestButton b;
    b.kind = 185;
    auto menu = [&](long option) { return Add(b, Extra{"", "", "", "", "", "", option, 0, 0, true}); };
    const long autoShow = menu(5);
    Present();
    // Without the program's dispatchers Auto Show still toggles, on the first click and off on the second.
    menuActionLinks() = MenuActionLinks{};
    // The test starts from whatever the flag is, so it does not rely on a default or on an earlier
    // test.
    const bool before = gAutoShow;
    Click(autoShow);
    EXPECT_EQ(gAutoShow, !before);
    Click(autoShow);
    EXPECT_EQ(gAutoShow, before);

    std::vector<std::string> ran;
    // Starts as the hourglass, so the default pointer expected at the end can only come from the
    // dispatcher having seen it.
    forms::Pointer pointerSeen = forms::Pointer::Hourglass;
    menuActionLinks().printScreen = [&] { ran.push_back("print screen"); };
    menuActionLinks().printReport = [&] { ran.push_back("print report"); };
    menuActionLinks().printImage = [&] { ran.push_back("print image"); };
    menuActionLinks().screenMenuCommand = [&](int i) {
        pointerSeen = gCanvas->mousePointer();
        ran.push_back("screen " + std::to_string(i));
    };
    menuActionLinks().imageMenuCommand = [&](int i) { ran.push_back("image " + std::to_string(i)); };
    // Option 9 has no case, so ten clicks give nine entries; an extra or repeated command would
    // show in the list.
    for (long option = 0; option <= 9; ++option) Click(menu(option));
    EXPECT_EQ(ran, (std::vector<std::string>{"print screen", "print report", "print image", "screen 8", "screen 6",
                                             "image 0", "image 2", "image 3", "image 9"}));
    EXPECT_EQ(pointerSeen, forms::Pointer::Default);  // the dispatchers refuse while the hourglass shows
    EXPECT_EQ(gAutoShow, before);                     // option 5 went to the Image menu's own command
    // The links capture locals of this test by reference, so they are emptied before those go out
    // of scope.
    menuActionLinks() = MenuActionLinks{};
}

// ---- Run ------------------------------------------------------------------------------------------

TEST(RunMarker, OnlyBelowByte10000) {
    const std::string marker = "This program requires";
    struct Case {
        std::size_t at;  // 1-based position of the marker
        bool windows;
    } cases[] = {{1, true}, {9999, true}, {10000, false}, {12000, false}};
    for (const Case& k : cases) {
        // With at - 1 filler bytes in front, the marker starts at the 1-based position at: no
        // filler for 1, and 9998 bytes for 9999, the last position that counts.
        std::string bytes(k.at - 1, 'M');
        bytes += marker;
        EXPECT_EQ(IsWindowsProgram(bytes), k.windows) << k.at;
    }
    // A marker cut off at the end of the bytes is no match.
    EXPECT_FALSE(IsWindowsProgram(std::string(500, 'x') + "This program requir"));
}

TEST_F(Actions, RunStartsDosProgramsThroughCrpifAndRefusesWhatItCannotRun) {
    fs::create_directories(dir / "tools");
    const fs::path tool = dir / "tools" / "stamp";
    // The script records its working directory and its arguments, the two things the start has to
    // get right.
    std::ofstream(tool) << "#!/bin/sh\npwd > stamped.txt\necho \"$@\" >> stamped.txt\n";
    fs::permissions(tool, fs::perms::owner_all);
    // Turning this on makes RunAction write folder.txt with gFolderRec, so the file has to hold
    // "1" and a line end.
    gAdvDevelop = true;
    gFolderRec = 1;
    TestButton b;
    b.kind = 48;
    // The command is in DOS form and upper case while the file on disk is tools/stamp, so the name
    // has to be resolved to the host file first.
    const long dosRun = Add(b, Extra{"", "TOOLS\\STAMP one two"});
    const long missing = Add(b, Extra{"", "TOOLS\\ABSENT"});
    dosfs::changeDirectory(dir.string());
    Present();
    Click(dosRun);
    EXPECT_TRUE(answers.prompts.empty());
    EXPECT_EQ(read(dir / "crpif.bat"), "TOOLS\\STAMP one two\r\n");
    EXPECT_EQ(read(dir / "folder.txt"), "1\r\n");
    const fs::path stamped = dir / "tools" / "stamped.txt";
    // Both lines written: one reading of the file, so that a file growing between two readings does
    // not end the wait early.
    auto oneLineOrLess = [&] {
        const std::string text = read(stamped);
        // The two searches agree when there is no line break or exactly one. They differ once the
        // second line has been ended, and then the file is complete.
        return text.find('\n') == text.rfind('\n');
    };
    // The started program runs on its own, so its output is waited for, at most 200 x 10 ms, about
    // two seconds.
    for (int i = 0; i < 200 && oneLineOrLess(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read(stamped), (dir / "tools").string() + "\none two\n");  // in its own directory
    EXPECT_EQ(dosfs::currentHostDirectory(), dir.string());             // the show's directory again

    // The file of the first run is removed, so that its absence afterwards shows the refused
    // program never got as far as writing it.
    fs::remove(dir / "crpif.bat");
    Click(missing);
    ASSERT_EQ(answers.prompts.size(), 1u);
    EXPECT_EQ(answers.prompts[0], "ERROR:  File TOOLS\\ABSENT Not Found!");
    EXPECT_FALSE(fs::exists(dir / "crpif.bat"));
    EXPECT_EQ(dosfs::currentHostDirectory(), dir.string());

    // A program carrying the Windows marker starts by itself, without crpif.bat, with or without
    // Clear Screen; so does a DOS program with Clear Screen.
    const fs::path winTool = dir / "tools" / "winstamp";
    // The marker stands in a comment of the script, which is enough, since only the bytes of the
    // file are searched. The output goes to the script's own path with ".txt" added.
    std::ofstream(winTool) << "#!/bin/sh\n# This program requires a desktop\necho \"$@\" > \"$0.txt\"\n";
    fs::permissions(winTool, fs::perms::owner_all);
    answers.prompts.clear();
    struct Case {
        const char* commandLine;
        const char* options;
        fs::path stamp;
    } cases[] = {
        {"TOOLS\\WINSTAMP minimized", "0", dir / "tools" / "winstamp.txt"},
        {"TOOLS\\WINSTAMP normal", "1", dir / "tools" / "winstamp.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Without this the stamp of the case before would end the wait at once.
        fs::remove(c.stamp);
        b.options = c.options;
        Click(Add(b, Extra{"", c.commandLine}));
        for (int i = 0; i < 200 && read(c.stamp).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // strchr finds the blank after the program name; what follows it are the arguments the
        // script must have echoed.
        EXPECT_EQ(read(c.stamp), std::string(std::strchr(c.commandLine, ' ') + 1) + "\n");
        EXPECT_FALSE(fs::exists(dir / "crpif.bat"));
        EXPECT_EQ(dosfs::currentHostDirectory(), dir.string());
    }
    // The DOS name of a host program: the marker is looked for in the file the start runs.
    b.options = "0";
    fs::remove(cases[0].stamp);
    // No file named winstamp.exe exists. If the marker were looked for under that name, the
    // program could not be read or would be run through crpif.bat.
    Click(Add(b, Extra{"", "tools\\winstamp.exe dosname"}));
    for (int i = 0; i < 200 && read(cases[0].stamp).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read(cases[0].stamp), "dosname\n");
    EXPECT_FALSE(fs::exists(dir / "crpif.bat"));

    b.options = "1";
    // The same DOS program as at first, now with Clear Screen: it still starts in its own
    // directory, but no crpif.bat is written.
    fs::remove(stamped);
    Click(Add(b, Extra{"", "TOOLS\\STAMP cleared"}));
    for (int i = 0; i < 200 && read(stamped).find('\n') == read(stamped).rfind('\n'); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read(stamped), (dir / "tools").string() + "\ncleared\n");
    EXPECT_FALSE(fs::exists(dir / "crpif.bat"));
    EXPECT_TRUE(answers.prompts.empty());
    // Back to off, so that later Run tests do not write folder.txt.
    gAdvDevelop = false;
}

// ---- Serial Port ----------------------------------------------------------------------------------

TEST_F(Actions, SerialPortSendsTheDecodedCommandAndLogsTheAnswer) {
    // The linked pair of terminals needs socat, so without it the test is skipped and not failed.
    if (!PtyPair::haveSocat()) GTEST_SKIP() << "socat is not installed";
    PtyPair pty(dir.string());
    ASSERT_TRUE(pty.ok());
    // The configuration maps COM3 to one end of the pair; the test plays the device at the other
    // end. It has to be reloaded after the variable is set, or the former mapping would stay in
    // use.
    std::ofstream(dir / "corvane.ini") << "[SerialPorts]\r\nCOM3=" << pty.ours() << "\r\n";
    ScopedEnv ini("CORVANE_INI", (dir / "corvane.ini").string());
    dosfs::reloadConfiguration();
    // The name is padded with blanks as a table field would be, while the buttons write " deck "
    // and "DECK"; both must match it.
    gSerialDevices = {SerialDevice{"Deck                ", "COM3", "19200", "N", "8", "1"}};
    gSerialDeviceCount = 1;
    gSerialReadDelay = 200;
    TestButton b;
    b.kind = 155;
    // Quoted text is sent as it is, and 0DH and 1bh are hexadecimal bytes: "PLAY", carriage
    // return, Escape. The other command writes the carriage return as decimal 13.
    const long logged = Add(b, Extra{"", "status.txt", "'PLAY' 0DH 1bh", " deck "});
    const long quiet = Add(b, Extra{"", "  ", "'STOP' 13", "DECK"});
    Present();
    std::thread device([&] {
        // The answer comes 50 ms into the 200 ms reading time, so it must be caught by waiting and
        // is not there beforehand.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty.writePeer("OK 42");
    });
    auto start = Clock::now();
    Click(logged);
    const auto took = Clock::now() - start;
    device.join();
    EXPECT_TRUE(answers.prompts.empty()) << answers.prompts[0];
    EXPECT_EQ(pty.readPeer(100), "PLAY\r\x1b");
    EXPECT_EQ(read(dir / "status.txt"), "OK 42\r\n");
    // The reading lasts the full delay even though the answer came early, because more bytes could
    // still follow.
    EXPECT_GE(took, std::chrono::milliseconds(200));

    start = Clock::now();
    Click(quiet);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150));  // no status file: no wait
    EXPECT_EQ(pty.readPeer(100), "STOP\r");
    EXPECT_EQ(read(dir / "status.txt"), "OK 42\r\n");
    // The port object belongs to the tools form and outlives the test, so it is closed before the
    // pair of terminals goes away.
    frmTools().ComPort.setPortOpen(false);
    dosfs::reloadConfiguration();
}

// ---- Video ----------------------------------------------------------------------------------------

TEST(AnalogCommands, TemplateBytes) {
    // An address is put in with a blank on either side: "53H %s 0DH" with 1200 gives the letter S
    // (hexadecimal 53), " 1200 " and a carriage return.
    struct Case {
        std::string pattern, start, stop, bytes;
    } cases[] = {
        {"53H %s 0DH", "1200", "", "S 1200 \r"},                   // the letter S, blank, 1200, blank, CR
        {"'SE' %s 'TO' %s 0DH", "10", "20", "SE 10 TO 20 \r"},    // start, then stop
        {"'PL' 0DH", "10", "20", "PL\r"},                          // no address at all
        {"53H %s 0DH", "12'00", "", "S 12'00 \r"},                 // a quote in an address stays a quote
        {"%s", "7", "", " 7 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pattern);
        // Starts as false, so success has to be reported by the call.
        bool ok = false;
        const std::string got = VideoCommandBytes(k.pattern, k.start, k.stop, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(got, k.bytes);
    }
}

TEST_F(Actions, VideoCommandTableTakesTheFirstTenSelectedRows) {
    Data4 table = CreateSerialTable(gDbHandle, (dir / "serial.ob").string());
    ASSERT_GT(table, 0);
    const Field4 selected = d4field(table, "DB_SELECTE"), action = d4field(table, "DB_ACTION"),
                 command = d4field(table, "DB_COMMAND"), port = d4field(table, "DB_COMPORT");
    for (int i = 0; i < 13; ++i) {
        d4append_blank(table);
        // Row 1 is left out, so the ten places go to rows 0 and 2 to 10, and entry 1 holds ACT2.
        f4assign(selected, i == 1 ? "F" : "T");  // twelve selected rows, one not
        f4assign(action, "ACT" + std::to_string(i));
        f4assign(command, "'C" + std::to_string(i) + "'");
        f4assign(port, "COM2");
    }
    // The table is closed first, so that the loader can open the finished file itself.
    d4close(table);
    LoadVideoDeviceCommands();
    EXPECT_EQ(TrimBlanks(gVideoCommands[0].action), "ACT0");
    EXPECT_EQ(TrimBlanks(gVideoCommands[1].action), "ACT2");
    EXPECT_EQ(TrimBlanks(gVideoCommands[9].action), "ACT10");  // ten entries; ACT11 and ACT12 are not taken
    EXPECT_EQ(TrimBlanks(gVideoCommands[9].port), "COM2");
    // With the file gone, a second load can only succeed by keeping what it has; after forgetting,
    // the same call has to report the missing file.
    fs::remove(dir / "serial.ob");
    LoadVideoDeviceCommands();  // once per run: the table is kept
    EXPECT_EQ(TrimBlanks(gVideoCommands[9].action), "ACT10");
    ForgetVideoDeviceCommands();
    LoadVideoDeviceCommands();
    ASSERT_EQ(answers.prompts.size(), 1u);
    EXPECT_EQ(answers.prompts[0], "SERIAL.OB not found");
    EXPECT_EQ(gVideoCommands[0].action, "NONE");
}

TEST_F(Actions, AnalogVideoCommandsGoToTheChosenDevicesPort) {
    if (!PtyPair::haveSocat()) GTEST_SKIP() << "socat is not installed";
    PtyPair pty(dir.string());
    ASSERT_TRUE(pty.ok());
    std::ofstream(dir / "corvane.ini") << "[SerialPorts]\r\nCOM4=" << pty.ours() << "\r\n";
    ScopedEnv ini("CORVANE_INI", (dir / "corvane.ini").string());
    dosfs::reloadConfiguration();
    {
        // The chosen device's settings row and command rows, and a command row of another device.
        Data4 table = CreateSerialTable(gDbHandle, (dir / "serial.ob").string());
        ASSERT_GT(table, 0);
        // The first row has no action and carries the device choice. The OTHER row offers a
        // different PLAY command, which would send WRONG if the device were not checked.
        struct Row {
            const char *device, *selected, *action, *command;
        } rows[] = {
            {"LASER", "T", "", ""},
            {"OTHER", "F", "PLAY", "'WRONG' 0DH"},
            {"LASER", "T", "PLAY", "53H %s 0DH"},
            {"LASER", "T", "SEARCH", "'SE' %s 'TO' %s 0DH"},
        };
        for (const Row& r : rows) {
            d4append_blank(table);
            f4assign(d4field(table, "DB_DEVICE"), r.device);
            f4assign(d4field(table, "DB_SELECTE"), r.selected);
            f4assign(d4field(table, "DB_ACTION"), r.action);
            f4assign(d4field(table, "DB_COMMAND"), r.command);
            f4assign(d4field(table, "DB_COMPORT"), "COM4");
            // 2400 baud and two stop bits are unlike the settings of the serial test above, so
            // finding them on the terminal later shows they came from this table.
            f4assign_long(d4field(table, "DB_BAUD"), 2400);
            f4assign(d4field(table, "DB_PARITY"), "N");  // a pty keeps no parity and 8 data bits
            f4assign_long(d4field(table, "DB_DATA"), 8);
            f4assign_long(d4field(table, "DB_STOP"), 2);
        }
        d4close(table);
    }
    TestButton b;
    b.kind = 60;
    auto analog = [&](const char* action, const char* start, const char* stop) {
        // "None" turns the digital side off, so only the analog command runs and the window that
        // does not exist brings no message.
        return Add(b, Extra{"NO WINDOW", "", action, start, stop, "None"});
    };
    struct Case {
        long button;
        std::string bytes;
    } cases[] = {
        {analog(" PLAY ", " 1200 ", ""), "S 1200 \r"},          // the letter S, blank, 1200, blank, CR
        {analog("SEARCH", "10", "20"), "SE 10 TO 20 \r"},      // start, then stop address
        {analog("play", "1200", ""), ""},                        // the action name is compared exactly
        {analog("PLAY", "12'00", ""), "S 12'00 \r"},            // an address goes in as it stands
    };
    Present();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Click(c.button);
        // A message here is unexpected, and each one is reported with its text.
        for (const std::string& p : answers.prompts) ADD_FAILURE() << p;
        answers.prompts.clear();
        EXPECT_EQ(pty.readPeer(100), c.bytes);
    }
    // The port stays open with the device's settings.
    EXPECT_TRUE(frmTools().ComPort.portOpen());
    EXPECT_EQ(frmTools().ComPort.commPort(), 4);
    const std::string stty = pty.stty();
    EXPECT_NE(stty.find("speed 2400"), std::string::npos) << stty;
    // The leading blank matters: stty prints "-cstopb" when the setting is off, and that would
    // match without it.
    EXPECT_NE(stty.find(" cstopb"), std::string::npos) << stty;
    frmTools().ComPort.setPortOpen(false);
    dosfs::reloadConfiguration();
}

class VideoClips : public Actions {
protected:
    void SetUp() override {
        Actions::SetUp();
        // A skip during set-up keeps the test body from running at all.
        if (!cliptest::havePeers()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
        // A program loads the media module at its first clip; loaded here, that load is no part of
        // the time a play takes.
        mci::countVideoFrames("");
    }
    long VideoButton(const std::string& window, const std::string& file, const std::string& digital = "Play") {
        TestButton b;
        b.kind = 60;
        b.x1 = 500, b.x2 = 600;
        return Add(b, Extra{window, file, "None", "", "", digital});
    }
    long VideoWindow(const std::string& name, char kind, int x1, int y1, int x2, int y2) {
        const long recno = PlaceWindow(name, x1, y1, x2, y2);
        d4go(gSTU.table, recno);
        f4assign_int(gSTU.dbObjType, 2);
        // The option letter tells what the window accepts: '1' MPEG and '2' AVI.
        f4assign(gSTU.dbOptions, std::string(1, kind));
        d4flush(gSTU.table);
        return recno;
    }
};

TEST_F(VideoClips, SoundButtonsPlayWithoutWaitingAndStopSoundStopsThem) {
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i sine=frequency=440:duration=2 -c:a pcm_s16le", "TONE.WAV"));
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i sine=frequency=880:duration=2 -c:a pcm_s16le", "HIGH.WAV"));
    TestButton b;
    b.kind = 51;
    b.x1 = 500, b.x2 = 600;
    auto soundButton = [&](const char* file, const char* options) {
        b.options = options;
        return Add(b, Extra{"", file});
    };
    // Option "1" is Stop Sound; "0" and an empty option both play. The blanks around HIGH.WAV have
    // to be trimmed before the file is opened.
    const long stop = soundButton("", "1"), tone = soundButton("TONE.WAV", "0"), high = soundButton("  HIGH.WAV ", "");
    Present();
    mci::MultimediaControl& sound = frmTools().Sound;
    Click(stop);  // nothing plays: harmless, nothing is said or opened
    EXPECT_TRUE(answers.prompts.empty());
    EXPECT_EQ(sound.Mode(), "");
    for (long button : {tone, high}) {
        const auto start = Clock::now();
        Click(button);
        // The tone lasts two seconds, so returning within half a second shows that the click does
        // not wait for it.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));  // the two seconds play on
        EXPECT_EQ(sound.Error, 0) << sound.ErrorMessage;
        EXPECT_EQ(sound.Mode(), "playing");
        mci::Player* player = mci::playerOfAlias(sound.alias());
        ASSERT_TRUE(player);
        // For the second button this also shows that the control has a player open while the first
        // tone would still be sounding.
        EXPECT_NEAR(double(player->length()), 2000.0, 50.0);  // milliseconds of the file now open
    }
    Click(stop);
    EXPECT_EQ(sound.Mode(), "stopped");
    EXPECT_FALSE(sound.Wait || sound.Notify);
    EXPECT_TRUE(answers.prompts.empty());
    // The control belongs to the tools form, so its device is closed before other tests use it.
    sound.Command("Close");
}

TEST_F(VideoClips, OptibaseWaveFilePlaysOnUntilTheNextClipClosesIt) {
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i sine=duration=2 -c:a pcm_s16le", "VOICE.WAV"));
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i testsrc=size=64x48:rate=25:duration=0.3 -c:v mpeg1video -f mpeg", "SHORT.MPG"));
    gDigitalVideoBoard = 2;
    // The timer normally runs at one second; 50 ms lets the short clip's end be noticed quickly.
    // It is set back at the end of the test.
    frmTools().tmrMisc.setInterval(50);
    const long wave = VideoButton("NO WINDOW", "VOICE.WAV"), clip = VideoButton("NO WINDOW", "SHORT.MPG");
    Present();
    auto start = Clock::now();
    Click(wave);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));  // returns at once
    const mci::Player* voice = mci::playerOfAlias("sound");
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->mode(), "playing");
    // The counter runs over the whole program, so only the difference from here is checked.
    const int closes = boards::mpegBoardCloses();
    Click(clip);
    EXPECT_FALSE(mci::playerOfAlias("sound"));  // "close sound" came first
    EXPECT_EQ(boards::mpegBoardCloses(), closes + 1);
    EXPECT_TRUE(answers.prompts.empty());
    frmTools().tmrMisc.setInterval(1000);
    gDigitalVideoBoard = 0;
}

TEST_F(VideoClips, WindowKindsAreChecked) {
    // Neither clip file is created: the kind of the window has to be checked before anything is
    // opened, or another message would come first.
    VideoWindow("MPG", '1', 10, 10, 170, 130);
    VideoWindow("AVI", '2', 200, 10, 360, 130);
    struct Case {
        std::string window, file, digital, message;
    } cases[] = {
        {"MPG", "X.AVI", "Play", "Cannot Play an AVI File in an MPEG Window"},
        {"AVI", "X.MPG", "Play", "Cannot Play an MPEG File in an AVI Window"},
        {"AVI", "X.MPS", "Play", "Cannot Play an MPEG File in an AVI Window"},
        {"AVI", "X.AVI", "None", ""},  // nothing plays, nothing said
    };
    Present();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window + " " + k.file);
        answers.prompts.clear();
        Click(VideoButton(k.window, k.file, k.digital));
        EXPECT_EQ(answers.prompts.size(), k.message.empty() ? 0u : 1u);
        if (!k.message.empty() && !answers.prompts.empty()) EXPECT_EQ(answers.prompts[0], k.message);
    }
}

TEST_F(VideoClips, AviPlaysInPctAviToItsEnd) {
    const std::string clip = "RED.AVI";
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i color=c=red:size=80x60:rate=25:duration=0.6 -c:v mjpeg", clip));
    // The widget carries the object name of the form's AVI box and starts hidden, so the test can
    // see it being shown, sized and hidden again.
    auto* pctAVI = new QWidget(gCanvas);
    pctAVI->setObjectName("pctAVI");
    pctAVI->hide();
    VideoWindow("AVI", '2', 100, 100, 259, 219);
    const long button = VideoButton("avi", clip);
    Present();
    for (int board : {0, 1}) {  // with the ReelMagic board too, an AVI clip plays through the AVI device
        SCOPED_TRACE(board);
        gDigitalVideoBoard = board;
        QImage during;
        bool visible = false;
        // Taken 300 ms into a clip of 600 ms, so the picture is grabbed in the middle of the play.
        QTimer::singleShot(300, [&] {
            visible = !pctAVI->isHidden();
            during = pctAVI->grab().toImage();
        });
        const auto start = Clock::now();
        Click(button);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_TRUE(answers.prompts.empty());
        EXPECT_TRUE(visible);
        ASSERT_FALSE(during.isNull());
        // The 80 x 60 clip is stretched to the window: 259 - 100 + 1 = 160 by 219 - 100 + 1 = 120.
        EXPECT_EQ(during.size(), QSize(160, 120));
        const QRgb centre = during.pixel(80, 60);
        EXPECT_GT(qRed(centre), 200);
        EXPECT_LT(qGreen(centre), 60);
        EXPECT_EQ(pctAVI->geometry(), QRect(100, 100, 160, 120));
        EXPECT_TRUE(pctAVI->isHidden());
        EXPECT_NEAR(took, cliptest::probeDurationMs(clip), 100);  // the end is seen within the poll
        EXPECT_FALSE(mci::playerOfAlias("clip"));
    }
    gDigitalVideoBoard = 0;
    // Removed so that no widget of that name is left on the canvas.
    delete pctAVI;
}

TEST_F(VideoClips, ReelMagicPlaysInPctReelMagicToItsEndOrEscape) {
    // The short clip is allowed to run out, while the one of three seconds is long enough for
    // Escape to make a clear difference.
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i color=c=blue:size=64x48:rate=25:duration=0.6 -c:v mpeg1video -f mpeg", "BLUE.MPG"));
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i color=c=blue:size=64x48:rate=25:duration=3 -c:v mpeg1video -f mpeg", "LONG.MPG"));
    auto* pct = new QWidget(gCanvas);
    pct->setObjectName("pctReelMagic");
    pct->hide();
    gDigitalVideoBoard = 1;
    VideoWindow("MPG", '1', 100, 110, 259, 229);
    const long toEnd = VideoButton("MPG", "BLUE.MPG"), escaped = VideoButton("MPG", "LONG.MPG");
    Present();
    const int top = VerticalOrigin();
    struct Case {
        long button;
        bool escape;
        std::int64_t expectMs;
    } cases[] = {{toEnd, false, cliptest::probeFrames("BLUE.MPG") * 40}, {escaped, true, 300}};   // 25 a second
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape ? "Escape" : "to its end");
        QImage during;
        QRect placed;
        QColor background;
        QTimer::singleShot(250, [&] {
            // If the box is not up yet, placed and during stay empty and the checks below fail,
            // with no stale picture taken for the clip.
            if (pct->isHidden()) return;
            placed = pct->geometry();
            background = pct->palette().color(QPalette::Window);
            during = pct->grab().toImage();
        });
        if (c.escape) QTimer::singleShot(300, [] { ButtonKeyDown(27); });
        const auto start = Clock::now();
        Click(c.button);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_TRUE(answers.prompts.empty());
        // The box takes a fixed size here, not that of the 160 x 120 window: at 15 twips a pixel,
        // 5250 / 15 = 350 and 3585 / 15 = 239. Only its corner comes from the window.
        EXPECT_EQ(placed, QRect(100, 110 - top, 350, 239));   // 5250 x 3585 twips
        EXPECT_EQ(background, QColor(0, 128, 128));           // the screen has no background image
        ASSERT_FALSE(during.isNull());
        EXPECT_EQ(pixelLetter(during.pixel(175, 120)), 'b');
        EXPECT_NEAR(took, c.expectMs, 150);
        EXPECT_TRUE(pct->isHidden());
        EXPECT_FALSE(mci::playerOfAlias("clip"));
    }
    gDigitalVideoBoard = 0;
    delete pct;
}

TEST_F(VideoClips, SoftwareMpegRefusedByPutIsClosedSoTheNextClipPlays) {
    const std::string voice = "VOICE.MPG", picture = "PICTURE.MPG";
    // A file with the MPEG extension but sound alone: there is no picture to place in the window,
    // which is why it is refused only after it has been opened.
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i sine=duration=0.3 -c:a mp2 -f mpeg", voice));
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i color=c=blue:size=64x48:rate=25:duration=0.2 -c:v mpeg1video -f mpeg", picture));
    VideoWindow("MPG", '1', 10, 10, 170, 130);
    const long refused = VideoButton("MPG", voice), plays = VideoButton("MPG", picture);
    Present();
    Click(refused);
    ASSERT_EQ(answers.prompts.size(), 1u);
    EXPECT_EQ(answers.prompts[0], "Invalid MPEG File");
    // A clip left open would keep the alias "clip" and stand in the way of the next play.
    EXPECT_FALSE(mci::playerOfAlias("clip"));
    answers.prompts.clear();
    // 0.2 seconds at 25 pictures a second are five pictures, with four steps of 40 ms between
    // them: 160 ms.
    const auto start = Clock::now();
    Click(plays);
    EXPECT_TRUE(answers.prompts.empty());
    // Five pictures stepped at 25 a second.
    EXPECT_NEAR(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 160, 60);
}

TEST_F(VideoClips, EscapeEndsAviPlaysAndSoftwareMpegSteppingAtOnce) {
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i testsrc=size=80x60:rate=25:duration=3 -c:v mjpeg", "LONG.AVI"));
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i testsrc=size=64x48:rate=25:duration=3 -c:v mpeg1video -f mpeg", "LONG.MPG"));
    auto* pctAVI = new QWidget(gCanvas);
    pctAVI->setObjectName("pctAVI");
    pctAVI->hide();
    VideoWindow("AVI", '2', 100, 100, 259, 219);
    VideoWindow("MPG", '1', 300, 100, 459, 219);
    const long avi = VideoButton("AVI", "LONG.AVI"), mpeg = VideoButton("MPG", "LONG.MPG");
    Present();
    for (long button : {avi, mpeg}) {
        SCOPED_TRACE(button == avi ? "AVI" : "software MPEG");
        bool playing = false;
        QTimer::singleShot(300, [&] {
            // Looked up just before Escape is sent, so the test knows that a clip was open and was
            // ended by the key.
            playing = mci::playerOfAlias("clip") != nullptr;
            ButtonKeyDown(27);
        });
        const auto start = Clock::now();
        Click(button);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_TRUE(playing);
        EXPECT_GE(took, 300);
        // The end has to follow within 150 ms of the key, on both ways of playing.
        EXPECT_LT(took, 300 + 150);            // not the three seconds of the clip
        EXPECT_FALSE(mci::playerOfAlias("clip"));
        EXPECT_TRUE(pctAVI->isHidden());
        EXPECT_TRUE(answers.prompts.empty());
    }
    delete pctAVI;
}

TEST_F(VideoClips, EscapeEndsTheBoardPlayerAndClosesItOnce) {
    const std::string clip = "LONG.MPG";
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i testsrc=size=64x48:rate=25:duration=3 -c:v mpeg1video -f mpeg", clip));
    // With this board the clip plays without a window, so the name NONE brings no message.
    gDigitalVideoBoard = 2;  // OPTIBASE: no window needed
    frmTools().tmrMisc.setInterval(50);
    const long button = VideoButton("NONE", clip);
    Present();
    const int closes = boards::mpegBoardCloses();
    bool playingSeen = false;
    QTimer::singleShot(300, [&] {
        playingSeen = MpegBoardPlaying();
        ButtonKeyDown(27);
    });
    const auto start = Clock::now();
    Click(button);
    EXPECT_TRUE(playingSeen);
    // The margin is wide because the end is noticed on a timer tick, yet it is half the clip's
    // three seconds.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    // Exactly one close: Escape and the normal end of the play must not both close the board.
    EXPECT_EQ(boards::mpegBoardCloses(), closes + 1);
    EXPECT_FALSE(boards::mpegBoardOpen());
    EXPECT_TRUE(answers.prompts.empty());
    frmTools().tmrMisc.setInterval(1000);
    gDigitalVideoBoard = 0;
}

}  // namespace
