// The Animation dialog's preview on an animation control loaded through the control host, as the
// canvas carries it: FLI files written here (and decoded by ffmpeg as a check of the files), the
// properties the preview sets, the control hidden afterwards, a file the control cannot play, and
// Escape, Play and Cancel while it plays.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <memory>

#include "buttondialogs_fixture.h"
#include "editor/dialogs/dialogs.h"
#include "editor/editor_globals.h"
#include "platform/anim/flc.h"
#include "platform/anim/tests/ffmpeg_frames.h"
#include "platform/anim/tests/flic_writer.h"
#include "platform/cchost/controlwidget.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/surface.h"

namespace {

using Names = std::vector<std::string>;

// A FLI file is 320 by 200 by format. The control is resized to 64 by 48 in SetUp, so these
// numbers play no part in the expected positions.
constexpr int kWidth = 320, kHeight = 200;

// A FLI of frames solid pictures, one colour each, speed in 1/70 s.
fliwriter::Bytes SolidFli(int frames, int speed) {
    fliwriter::Writer writer(kWidth, kHeight, false, speed);
    // The loop runs frames + 1 times, and f % frames makes the last picture repeat the first: four
    // frames give colours 1, 2, 3, 4, 1. The palette goes into the first frame alone, so later
    // frames are drawn with it. The modulo needs frames to be at least 1.
    for (int f = 0; f <= frames; ++f) {  // the ring frame last
        writer.beginFrame();
        if (f == 0) writer.chunk(anim::kColor64, fliwriter::colourChunk(fliwriter::testPalette(true)));
        writer.chunk(anim::kByteRun,
                     fliwriter::byteRunChunk(fliwriter::Image(kWidth, kHeight, static_cast<std::uint8_t>(f % frames + 1))));
        writer.endFrame();
    }
    // The count passed on leaves out the ring frame, which serves the step from the last picture
    // back to the first.
    return writer.finish(frames);
}

class AnimationPreview : public ButtonDialogTest {
protected:
    // Drive C is mapped to the test directory first, so that C:\SPIN.FLI typed into the dialog
    // names the file written here. SPIN.FLI shows a frame for 1/70 s, LONG.FLI for a whole second.
    void SetUp() override {
        ButtonDialogTest::SetUp();
        dosfs::setDrive('C', dir.string());
        write("SPIN.FLI", SolidFli(4, 1));
        write("LONG.FLI", SolidFli(4, 70));
        { std::ofstream(dir / "NOTES.FLI") << "this is a text, no animation\r\n"; }
        canvas = std::make_unique<QWidget>();
        canvas->resize(640, 480);
        canvas->show();
        animate = new cchost::ControlWidget(QStringLiteral(CORVANE_BIN_DIR "/libanimctl.so"),
                                            QStringLiteral("VBAnimation"), canvas.get());
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(animate->isValid()) << animate->errorText().toStdString();
        animate->setObjectName("Animate");
        animate->resize(64, 48);
        animate->setProperty(QStringLiteral("Visible"), false);
        // The dialog reaches the control through this link alone. The lambda holds this, so the
        // link must be dropped before the fixture's widgets go.
        editorDialogLinks().canvasAnimate = [this] { return animate; };
        // Kind 55 is the animation button. Options "0" leaves Leave Last Frame unchecked, and
        // commonN starts with the loops (3) and then the speed (2).
        gSTU.object = DistinctRecord(55);
        gSTU.object.options = "0";
        gSTU.object.winName = "ANIWIN";
        gSTU.object.commonN = {3, 2, 0, 0};
    }
    void TearDown() override {
        // The links go before the canvas: deleting the canvas deletes its child control as well,
        // and canvasAnimate would then return a dangling pointer.
        editorDialogLinks() = EditorDialogLinks{};
        canvas.reset();
        dosfs::reloadConfiguration();
        ButtonDialogTest::TearDown();
    }
    void write(const std::string& name, const fliwriter::Bytes& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the whole file is on
        // disk before anything opens it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    QVariant prop(const char* name) const { return animate->property(QString::fromLatin1(name)); }
    // Runs act once, while the preview started by the next Play plays.
    void WhilePlaying(std::function<void()> act) {
        // Call this before clicking Play. That click returns only when the preview is over, so act
        // has to be run by the timer, from the events handled during playback.
        pending = std::move(act);
        poll.setInterval(5);
        poll.callOnTimeout([this] {
            // A second call in the same test connects a further handler to the same timer.
            // Whichever runs first empties pending, and the others return here, so act still runs
            // once.
            if (!pending || !prop("Play").toBool()) return;
            // Stopped before act runs, because act may process events itself and would otherwise
            // let the timer fire again inside it.
            poll.stop();
            std::function<void()> act = std::move(pending);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly for
            // the check above.
            pending = nullptr;
            act();
        });
        poll.start();
    }

    std::unique_ptr<QWidget> canvas;
    // Owned by its Qt parent, not by the fixture.
    cchost::ControlWidget* animate = nullptr;
    QTimer poll;
    std::function<void()> pending;
};

TEST_F(AnimationPreview, TheWrittenFilesAreAnimationsFfmpegDecodes) {
    const auto frames = fliwriter::ffmpegFrames(path("SPIN.FLI"), kWidth, kHeight);
    ASSERT_GE(frames.size(), 4u);
    // Only the first four frames are compared, as a decoded ring frame would repeat the first
    // colour.
    for (std::size_t f = 1; f < 4; ++f) EXPECT_NE(frames[f], frames[f - 1]) << "frame " << f;
    EXPECT_EQ(fliwriter::ffmpegFrames(path("NOTES.FLI"), kWidth, kHeight).size(), 0u);
}

TEST_F(AnimationPreview, PlayShowsTheFileCentredWithTheButtonsLoopsAndSpeedThenHidesTheControl) {
    // The -1 values, fullScreen and visible start out different from what is expected, so a
    // preview that never plays fails the test.
    struct Seen {
        int endLoop = -1, speed = -1, left = -1, top = -1;
        bool fullScreen = true, hide = true, visible = false;
        std::string animation;
    } seen;
    Open("frmAnimationButton", [&](QDialog& d) {
        Find<QLineEdit>(d, "txtFilename")->setText("C:\\SPIN.FLI");
        WhilePlaying([&] {
            // The values are assigned by position and must keep the order of the members of Seen;
            // two swapped integers would still compile.
            seen = {prop("EndLoop").toInt(),        prop("Speed").toInt(),    prop("Left").toInt(),
                    prop("Top").toInt(),            prop("FullScreen").toBool(), prop("HideAnimation").toBool(),
                    prop("Visible").toBool(),       prop("Animation").toString().toStdString()};
        });
        Click(d, "cmdPlay");
        // Click has returned, so the preview has already run its loops and ended by itself.
        EXPECT_FALSE(prop("Play").toBool());
        EXPECT_FALSE(prop("Visible").toBool()) << "hidden after the preview";
        EXPECT_TRUE(d.isVisible());
        Click(d, "cmdCancel");
    });
    EXPECT_EQ(seen.endLoop, 2) << "3 loops: EndLoop 2, as the button plays them";
    EXPECT_EQ(seen.speed, 30);
    // Half of the 640 by 480 canvas less half of the 64 by 48 control: 320 - 32 = 288 across, 240
    // - 24 = 216 down.
    EXPECT_EQ(seen.left, 320 - 32);
    EXPECT_EQ(seen.top, 240 - 24);
    EXPECT_FALSE(seen.fullScreen) << "a named window";
    EXPECT_TRUE(seen.hide) << "Leave Last Frame unchecked";
    EXPECT_TRUE(seen.visible);
    // Compares the files themselves, so the control may hold the path in another spelling than the
    // one typed.
    EXPECT_TRUE(fs::equivalent(seen.animation, dir / "SPIN.FLI")) << seen.animation;
    EXPECT_EQ(dialogs.messages, Names{});
}

// A main window wider and taller than the display shows the picture at its top left and the dialog over
// its own middle: the preview is centred on the picture, not on the window.
TEST_F(AnimationPreview, ACanvasLargerThanItsPictureCentresThePreviewOnThePicture) {
    const gdi::Display& display = gdi::Display::instance();
    // The display is shared by the whole process, so its settings are kept and put back at the
    // end.
    const int oldWidth = display.width(), oldHeight = display.height(), oldDepth = display.depth();
    gdi::Display::instance().configure(640, 480, 16);
    auto wide = std::make_unique<forms::Canvas>();
    // Centring on this window would give 640 - 32 = 608 and 512 - 24 = 488, well apart from the
    // 288 and 216 expected for the 640 by 480 picture.
    wide->resize(1280, 1024);
    wide->show();
    animate->setParent(wide.get());
    int left = -1, top = -1;
    Open("frmAnimationButton", [&](QDialog& d) {
        Find<QLineEdit>(d, "txtFilename")->setText("C:\\SPIN.FLI");
        WhilePlaying([&] {
            left = prop("Left").toInt();
            top = prop("Top").toInt();
        });
        Click(d, "cmdPlay");
        Click(d, "cmdCancel");
    });
    // Moved back before wide is destroyed, since Qt deletes children with their parent and the
    // fixture still uses the control.
    animate->setParent(canvas.get());
    wide.reset();
    gdi::Display::instance().configure(oldWidth, oldHeight, oldDepth);
    EXPECT_EQ(left, 320 - 32);
    EXPECT_EQ(top, 240 - 24);
}

TEST_F(AnimationPreview, AFileTheControlCannotPlayAndABlankNameAreReported) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"C:\\NOTES.FLI", "Animation File Specified is Invalid"},
        {"   ", "No Animation File Specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Both cases share one fixture, so the first message must not count towards the second.
        dialogs.messages.clear();
        Open("frmAnimationButton", [&](QDialog& d) {
            Find<QLineEdit>(d, "txtFilename")->setText(c.file);
            Click(d, "cmdPlay");
            EXPECT_FALSE(prop("Visible").toBool());
            EXPECT_TRUE(d.isVisible());
            Click(d, "cmdOK");
        });
        // Exactly one message: Play reports the name, and the OK that follows neither repeats the
        // report nor refuses the dialog.
        EXPECT_EQ(dialogs.messages, Names{c.message});
        EXPECT_TRUE(gDialogAccepted);
    }
}

TEST_F(AnimationPreview, EscapeASecondPlayOrClosingStopsThePreviewWhichKeepsTheDialogOpen) {
    for (const char* stop : {"Escape", "Play", "close"}) {
        SCOPED_TRACE(stop);
        // 999 loops of LONG.FLI will not run out during the test, so only the stop under test can
        // end the preview.
        gSTU.object.commonN = {999, 99, 0, 0};
        gSTU.object.winName = "";  // full screen
        bool fullScreen = false, stillOpen = false, stillPlaying = false;
        Open("frmAnimationButton", [&](QDialog& d) {
            Find<QLineEdit>(d, "txtFilename")->setText("C:\\LONG.FLI");
            // All of this runs inside the cmdPlay click further down, which has not returned yet.
            WhilePlaying([&] {
                fullScreen = prop("FullScreen").toBool();
                // Neither Cancel nor OK end the dialog or the preview while it plays.
                Click(d, "cmdCancel");
                Click(d, "cmdOK");
                // Lets any close queued by the two clicks take effect before the dialog's state is
                // read.
                forms::DoEvents();
                stillOpen = d.isVisible();
                stillPlaying = prop("Play").toBool();
                if (std::string(stop) == "Escape") {
                    // sendEvent delivers at once and does not take ownership, so the event can
                    // live on the stack.
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(&d, &press);
                } else if (std::string(stop) == "Play") {
                    // Enters the Play handler again while the first click is still in it; this
                    // second click must stop the preview, not start another.
                    Click(d, "cmdPlay");
                } else {
                    // During a preview a close request ends the preview only, and the dialog stays
                    // visible.
                    d.close();
                }
            });
            Click(d, "cmdPlay");
            EXPECT_FALSE(prop("Play").toBool());
            EXPECT_FALSE(prop("Visible").toBool());
            EXPECT_TRUE(d.isVisible()) << "the stop did not close the dialog";
            Click(d, "cmdCancel");
        });
        EXPECT_TRUE(fullScreen) << "a blank window plays full screen";
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(stillPlaying);
        EXPECT_FALSE(stayedOpen) << "Cancel closes it once the preview is over";
        // The OK clicked during playback must leave no trace: the later Cancel decides the result.
        EXPECT_FALSE(gDialogAccepted);
    }
}

TEST_F(AnimationPreview, WithoutAnAnimationControlPlayDoesNothing) {
    // With no control to ask for, Play gives no message, unlike the case of a file that cannot be
    // played, and OK still accepts the dialog.
    editorDialogLinks().canvasAnimate = nullptr;
    Open("frmAnimationButton", [&](QDialog& d) {
        Find<QLineEdit>(d, "txtFilename")->setText("C:\\SPIN.FLI");
        Click(d, "cmdPlay");
        Click(d, "cmdOK");
    });
    EXPECT_TRUE(gDialogAccepted);
    EXPECT_EQ(dialogs.messages, Names{});
}

}  // namespace
