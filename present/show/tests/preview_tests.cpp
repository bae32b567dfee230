// The presentation window on the offscreen platform: the virtual display scaled to fit with its aspect
// kept, presses mapped back to canvas pixels, the picture carried across the switch both ways, and
// Escape ending a presentation (or cancelling a running action).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

#include "core/base/globals.h"
#include "platform/gdi/dc.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/preview.h"
#include "core/tools.h"
#include "show_fixture.h"

namespace {

// Opens the presentation window through TogglePreviewWindow or StartPresentation and checks what
// moves with it: the current canvas, the drawing contexts, the timers and the picture. Drawing
// goes to a virtual 640 x 480 display that the window scales to its own size, so some cases read
// display pixels through the contexts and others grab the window and read scaled ones.
// previewLinks connects the window with the main side; mainSide is set before the first toggle and
// the links are cleared after the window has closed. Escape is handed to Form_KeyDown as code 27,
// and its effect depends on gPreviewing and on what is running.
class PreviewTest : public ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        // With a vertical origin of 40, row r of the main canvas is row r + 40 of the display. A
        // switch that ignored the origin would show in the picture test.
        canvas->setScaleTop(40);
        canvas->resize(600, 400);
        previewLinks().mainSide = [this] { return MainCanvasSide{canvas.get(), 20, 20, nullptr}; };
    }
    void TearDown() override {
        // A case may end with the window still open. It has to close while the canvas and the
        // links it returns to exist, so this comes before both are taken down.
        if (PreviewForm()) {
            gPreviewing = false;
            TogglePreviewWindow();
        }
        // Delivers what is still queued while the links and the canvas are there to receive it.
        QApplication::processEvents();
        previewLinks() = PreviewLinks{};
        ShowTest::TearDown();
    }
    static void Paint(forms::Canvas& c, const gdi::Rect& r, gdi::ColorRef colour) {
        // Fills the window and the buffer surface alike, so the colour is the same whichever of
        // them a later copy reads.
        for (const auto& s : {c.windowSurfacePtr(), c.bufferSurfacePtr()}) gdi::DC(s).fillRect(r, colour);
    }
};

TEST_F(PreviewTest, FillsTheMonitorWithTheDisplayScaledAndCentred) {
    TogglePreviewWindow();
    frmPreview* p = PreviewForm();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isFullScreen());
    EXPECT_EQ(gCanvas, p->canvas);
    // The display keeps its size and an origin of 0 whatever the size of the monitor.
    EXPECT_EQ(p->canvas->scaleWidth(), 640);
    EXPECT_EQ(p->canvas->scaleHeight(), 480);
    EXPECT_EQ(p->canvas->scaleTop(), 0);

    struct Case {
        int w, h;
        QRect area;
    };
    // The scale is the smaller of w / 640 and h / 480, and the rest is split evenly. For 1920 x
    // 1080 that is the smaller of 3 and 2.25, giving 1440 x 1080 with 240 pixels on the left.
    const Case cases[] = {
        {1280, 960, QRect(0, 0, 1280, 960)},   // same aspect: the whole window
        {1000, 480, QRect(180, 0, 640, 480)},  // wide: bars left and right
        {640, 960, QRect(0, 240, 640, 480)},   // tall: bars above and below
        {1920, 1080, QRect(240, 0, 1440, 1080)},
    };
    Paint(*p->canvas, gdi::Rect{0, 0, 640, 480}, gdi::rgb(255, 0, 0));
    // Paint writes straight to the surfaces, so the widget has to be told to show them before the
    // window is grabbed.
    p->canvas->refresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // A full screen window has to go back to normal before a fixed size can apply, and the
        // events are processed so that the layout is done before displayArea is read.
        p->showNormal();
        p->setFixedSize(c.w, c.h);
        QApplication::processEvents();
        EXPECT_EQ(p->displayArea(), c.area);
        const QImage shot = p->grab().toImage();
        const QPoint inside = c.area.center();
        EXPECT_EQ(shot.pixelColor(inside), QColor(255, 0, 0));
        // Samples are taken two pixels inside and two outside the edge, so a blended pixel on the
        // boundary does not decide the result.
        EXPECT_EQ(shot.pixelColor(c.area.left() + 2, c.area.top() + 2), QColor(255, 0, 0));
        // The bands around the display are black.
        if (c.area.left() > 0) {
            EXPECT_EQ(shot.pixelColor(c.area.left() - 2, inside.y()), QColor(Qt::black));
            EXPECT_EQ(shot.pixelColor(c.w - 1, c.h - 1), QColor(Qt::black));
        }
        if (c.area.top() > 0) {
            EXPECT_EQ(shot.pixelColor(inside.x(), c.area.top() - 2), QColor(Qt::black));
            EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black));
        }
    }
}

TEST_F(PreviewTest, PressesReachTheCanvasInDisplayPixels) {
    TogglePreviewWindow();
    frmPreview* p = PreviewForm();
    p->showNormal();
    p->setFixedSize(1280, 960);  // scale 2
    QApplication::processEvents();
    // Start values that a press at this place cannot deliver, so a handler that was not called is
    // noticed.
    int gotX = -1, gotY = -1, gotButton = 0;
    previewLinks().canvasMouseDown = [&](int button, int, int x, int y) {
        gotButton = button;
        gotX = x;
        gotY = y;
    };
    auto* view = p->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    // Window pixel (201, 101) belongs to the 2 x 2 block of display pixel (100, 50). Half of it is
    // 100.5 and 50.5, so a mapping that rounded up would miss.
    const QPointF at(2 * 100 + 1, 2 * 50 + 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Qt delivers the mouse events of a scroll area to its viewport, so the view itself is not the
    // receiver.
    QApplication::sendEvent(view->viewport(), &press);
    // The release completes the click, so no pressed button is left behind for later events.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    EXPECT_EQ(gotButton, forms::kLeftButton);
    EXPECT_EQ(gotX, 100);
    EXPECT_EQ(gotY, 50);
}

TEST_F(PreviewTest, ThePictureStaysAtItsScreenPlaceAcrossTheSwitch) {
    Paint(*canvas, gdi::Rect{0, 0, 640, 480}, gdi::rgb(0, 0, 255));
    // A red square in rows 10 to 30 of the main canvas, which belongs in rows 50 to 70 of the
    // display.
    Paint(*canvas, gdi::Rect{10, 10, 30, 30}, gdi::rgb(255, 0, 0));
    TogglePreviewWindow();
    frmPreview* p = PreviewForm();
    ASSERT_NE(p, nullptr);
    // Main canvas row 10 is screen row 50.
    EXPECT_EQ(gWindowDC->getPixel(15, 50), gdi::rgb(255, 0, 0));
    EXPECT_EQ(gBufferDC->getPixel(15, 50), gdi::rgb(255, 0, 0));
    EXPECT_EQ(gDrawDC, gWindowDC);
    // The strip above the main canvas (no file open: the white background) was drawn.
    EXPECT_EQ(gWindowDC->getPixel(15, 20), gdi::rgb(255, 255, 255));
    // Changes while presenting come back to the main window from its vertical origin on.
    Paint(*p->canvas, gdi::Rect{100, 140, 110, 150}, gdi::rgb(0, 255, 0));
    // Blackens the place where the green block belongs, display row 140 less 40. Green found there
    // after the switch has to come from the copy back.
    Paint(*canvas, gdi::Rect{100, 100, 110, 110}, gdi::rgb(0, 0, 0));
    TogglePreviewWindow();
    EXPECT_EQ(PreviewForm(), nullptr);
    EXPECT_EQ(gCanvas, canvas.get());
    EXPECT_EQ(gdi::DC(canvas->windowSurfacePtr()).getPixel(105, 105), gdi::rgb(0, 255, 0));
    // The red square was not touched while presenting, so it has to survive the round trip, here
    // in the buffer surface.
    EXPECT_EQ(gdi::DC(canvas->bufferSurfacePtr()).getPixel(15, 15), gdi::rgb(255, 0, 0));
}

TEST_F(PreviewTest, EscapeEndsThePresentationAndItsWaits) {
    AddButton({.kind = 15, .name = "AWAY", .target = "2", .timeOut = 3000});
    // The button links to itself after 500 ms, so a link timer left running would keep adding to
    // the log. The row above would leave for screen 2 after 3000 ms.
    AddButton({.name = "A", .x1 = 100, .x2 = 180, .link = "A", .linkDelay = 500});
    OpenFileSet(2);
    StartPresentation();
    ASSERT_TRUE(frmTools().tmrTimeOut.running());
    ASSERT_TRUE(FindButtonOnScreen("A"));
    // Running the button logs "A@0" and starts the link timer, so both timers are live when Escape
    // comes.
    ExecuteButton();
    ASSERT_TRUE(frmTools().tmrLink.running());
    PreviewForm()->Form_KeyDown(27, 0);
    EXPECT_EQ(PreviewForm(), nullptr);
    EXPECT_FALSE(gPreviewing);
    EXPECT_EQ(gCanvas, canvas.get());
    EXPECT_FALSE(frmTools().tmrTimeOut.running());
    EXPECT_FALSE(frmTools().tmrLink.running());
    // Ten seconds pass both the 500 and the 3000 ms mark. A timer still alive would add a second
    // entry or change the screen.
    clock->advance(10000);
    EXPECT_EQ(gScreenNo, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"A@0"}));
}

TEST_F(PreviewTest, EscapeDuringAnActionCancelsItAndKeepsTheWindow) {
    AddButton({.name = "LONG"});
    OpenFileSet(1);
    gPreviewing = true;
    TogglePreviewWindow();
    DisplayScreen();
    bool cancelled = false;
    frmPreview* during = nullptr;
    // Replaces the fixture's logger with an action that presses Escape in the middle of its own
    // run. The state is copied inside it, as it stands at that moment.
    buttonActions().SoundAction = [&] {
        PreviewForm()->Form_KeyDown(27, 0);
        cancelled = gCancelled;
        during = PreviewForm();
    };
    ASSERT_TRUE(FindButtonOnScreen("LONG"));
    ExecuteButton();
    EXPECT_TRUE(cancelled);
    EXPECT_NE(during, nullptr);
    EXPECT_TRUE(gPreviewing);
    EXPECT_EQ(PreviewForm(), during);
}

TEST_F(PreviewTest, EscapeWhileAnImageFieldIsPickedEndsThePickAndKeepsTheWindow) {
    OpenFileSet(1);
    StartPresentation();
    frmPreview* before = PreviewForm();
    ASSERT_NE(before, nullptr);
    gActionState = kActionPickImage;
    // A start value other than the expected 0, so the check proves that Escape wrote the result.
    gResult = -1;
    PreviewForm()->Form_KeyDown(27, 0);
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gResult, 0) << "the pick ends with no field chosen";
    EXPECT_EQ(PreviewForm(), before);
    EXPECT_TRUE(gPreviewing);
    // Puts the hand-made pick state back, so that tear-down starts from an idle program.
    gActionState = kActionIdle;
    gCancelled = false;
}

TEST_F(PreviewTest, FullScreenEditingOnlySwitchesBack) {
    // Toggled without setting gPreviewing: the window is open for editing, and Escape has no
    // presentation to end.
    TogglePreviewWindow();
    ASSERT_NE(PreviewForm(), nullptr);
    PreviewForm()->Form_KeyDown(27, 0);
    EXPECT_EQ(PreviewForm(), nullptr);
    EXPECT_FALSE(gPreviewing);
    EXPECT_EQ(gCanvas, canvas.get());
}

TEST_F(PreviewTest, KeyboardWindowsKeepTheirTextAndPutTheCaretAtTheEnd) {
    TogglePreviewWindow();
    frmPreview* p = PreviewForm();
    ASSERT_EQ(p->txtKeyboardWin.size(), 1u);
    QLineEdit* box = p->txtKeyboardWin[0];
    box->setEnabled(true);
    box->show();
    box->setText("typed by the button");
    // Puts the caret at the start, so the focus event has to move it; the text has 19 characters.
    box->setCursorPosition(0);
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(box, &focus);
    EXPECT_EQ(box->cursorPosition(), 19);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(box, &key);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(box, &back);
    EXPECT_EQ(box->text(), "typed by the button");
}

}  // namespace
