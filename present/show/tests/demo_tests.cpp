// The bundled demo presented in the presentation window, in one process on the offscreen platform:
// the start screen composed from the demo's tables and pictures, a press on a Goto button moving to
// the next screen with that button's transition, the picture shown equal to the composed bitmap, and
// Escape back to the main canvas in edit view; and every button of the demo runs without a message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>

#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/navigation.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/dc.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/preview.h"
#include "core/tools.h"
#include "present/transitions/transition.h"
#include "show_fixture.h"
#include "testsupport/scoped_env.h"

namespace fs = std::filesystem;

namespace {

class DemoTest : public ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        // The demo is opened from a copy: opening writes work copies beside the tables.
        demo = dir / "demo";
        fs::copy(CORVANE_DEMO_DIR, demo, fs::copy_options::recursive);
        UseOwnSettingsAndDatabase();
        canvas->setScaleTop(0);
        previewLinks().mainSide = [this] { return MainCanvasSide{canvas.get(), 0, 0, nullptr}; };
        dosfs::changeDirectory(demo.string());
        gProgramDir = demo.string();
        OpenFile((demo / "DEMO").string());
    }
    void TearDown() override {
        if (PreviewForm()) {
            gPreviewing = false;
            TogglePreviewWindow();
        }
        QApplication::processEvents();
        previewLinks() = PreviewLinks{};
        if (gFileOpen) {
            ClearChangeFlags();
            CloseFile();
        }
        ShowTest::TearDown();
    }
    // A press of the left button at a canvas point, through the presentation window's scaled view.
    void PressAt(int x, int y) {
        frmPreview* p = PreviewForm();
        auto* view = p->findChild<QGraphicsView*>();
        const QRect area = p->displayArea();
        const double s = p->displayScale();
        const QPointF at(area.left() + (x + 0.5) * s, area.top() + (y + 0.5) * s);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &e);
        }
    }
    bool WindowEqualsBuffer() const {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (gWindowDC->getPixel(x, y) != gBufferDC->getPixel(x, y)) return false;
        return true;
    }
    fs::path demo;
};

TEST_F(DemoTest, PresentsMovesOnAGotoPressAndReturnsOnEscape) {
    ASSERT_TRUE(gFileOpen) << (answers.prompts.empty() ? "" : answers.prompts.front());
    ASSERT_EQ(gScreenCount, 3);
    // Application > Preview: the start position, presenting, Try It, the presentation window, the screen.
    StartPresentation();
    ASSERT_NE(PreviewForm(), nullptr);
    EXPECT_EQ(gEditMode, 8);
    for (const QFrame* box : PreviewForm()->ToolBox) EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(gScreenNo, 1);
    EXPECT_TRUE(WindowEqualsBuffer());
    EXPECT_EQ(TrimBlanks(gTimeOutButton), "Auto") << "the start screen's time-out is armed";
    if (const char* shot = std::getenv("CORVANE_DEMO_SHOT")) {
        QApplication::processEvents();
        PreviewForm()->grab().save(QString::fromUtf8(shot));
    }
    // The background picture shows behind the objects.
    EXPECT_NE(gWindowDC->getPixel(620, 470), gWindowDC->nearestColor(static_cast<gdi::ColorRef>(gDeskColor)));
    EXPECT_NE(gWindowDC->getPixel(620, 470), gdi::rgb(255, 255, 255));

    // "Next Screen" reveals screen 2 left to right at speed 2: one column a step, a yield between.
    int pauses = 0;
    const auto before = SetTransitionPause([&](int units) {
        EXPECT_EQ(units, 0);
        ++pauses;
    });
    PressAt(90, 415);
    SetTransitionPause(before);
    EXPECT_EQ(gScreenNo, 2);
    EXPECT_EQ(pauses, 640);
    EXPECT_TRUE(WindowEqualsBuffer()) << "the screen shown is the composed bitmap";
    EXPECT_FALSE(frmTools().tmrTimeOut.running()) << "screen 2 has no time-out of its own";

    // Escape ends the presentation: the main canvas shows the screen for editing.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(PreviewForm()->canvas, &escape);
    QApplication::processEvents();
    EXPECT_EQ(PreviewForm(), nullptr);
    EXPECT_FALSE(gPreviewing);
    EXPECT_EQ(gCanvas, canvas.get());
    EXPECT_EQ(gScreenNo, 2);
    EXPECT_FALSE(frmTools().tmrDisplayEffect.running());
    EXPECT_TRUE(answers.prompts.empty()) << answers.prompts.front();
}

// Every button of the demo, on every screen of both files, runs an action of this program: a
// newcomer's tour ends in no message about a feature that is not there.
TEST_F(DemoTest, EveryButtonOfTheTourRunsWithoutAMessage) {
    ASSERT_TRUE(gFileOpen) << (answers.prompts.empty() ? "" : answers.prompts.front());
    struct Stop {
        std::string file, folder;
        int screen;
    };
    std::vector<Stop> stops;
    for (const std::string file : {"DEMO", "TOUR"}) {
        GoToFileFolderScreen(file, "<FIRST>", "1");
        ASSERT_EQ(gFileName, file);
        for (int rc = d4top(gDBF.table); rc == r4success && !d4eof(gDBF.table); rc = d4skip(gDBF.table, 1))
            for (int screen = 1; screen <= gScreenCount; ++screen)
                stops.push_back({file, TrimBlanks(FieldText(gDBF.dbGotoFID)), screen});
    }
    ASSERT_EQ(stops.size(), 7u) << "DEMO: two folders of three screens; TOUR: one screen";
    int buttons = 0;
    for (const Stop& stop : stops) {
        GoToFileFolderScreen(stop.file, stop.folder, std::to_string(stop.screen));
        std::vector<ScreenObject> shown = gScreenObjects;
        for (const ScreenObject& e : shown) {
            if (!IsButtonKind(e.kind)) continue;
            const std::string name = TrimBlanks(e.name);
            SCOPED_TRACE(stop.file + " " + stop.folder + " " + std::to_string(stop.screen) + ": " + name);
            ++buttons;
            GoToFileFolderScreen(stop.file, stop.folder, std::to_string(stop.screen));
            ASSERT_TRUE(FindButtonOnScreen(name));
            const ButtonDispatch* dispatch = DispatchOfKind(e.kind);
            ASSERT_NE(dispatch, nullptr);
            EXPECT_TRUE(dispatch->available()) << dispatch->action;
            ExecuteButton();
            EXPECT_TRUE(answers.prompts.empty()) << answers.prompts.front();
            answers.prompts.clear();
        }
    }
    EXPECT_GT(buttons, 0);
}

}  // namespace
