// What the canvas shows after editing: a rubber band never reaches the persistent bitmap and leaves no
// trace once erased, and a move, an Attributes edit and a toolbox drag leave the window as a fresh draw
// of the screen would, with the persistent bitmap equal to it.
#include <QImage>
#include <QWidget>

#include "core/drawservices.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/canvasedit.h"
#include "editor/objects.h"
#include "editor/toolbox.h"
#include "editor/tests/support/editor_fixture.h"
#include "platform/gdi/dc.h"
#include "present/objectload.h"
#include "present/render.h"

namespace {

constexpr gdi::ColorRef kRed = gdi::rgb(255, 0, 0), kBlue = gdi::rgb(0, 0, 255), kGreen = gdi::rgb(0, 128, 0);

TestObject Box(int x1, int y1, int x2, int y2, gdi::ColorRef fill, int level = 3, int kind = 25) {
    TestObject o;
    o.kind = kind;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.bgc = fill;
    o.level = level;
    return o;
}

class Pixels : public EditorTest {
protected:
    // The window as a fresh draw of the screen shows it; the screen is drawn again for that.
    std::vector<std::uint8_t> FreshDraw() {
        DisplayScreen();
        return WindowBytes();
    }
    static bool Near(QColor shown, gdi::ColorRef c) {
        return std::abs(shown.red() - gdi::redOf(c)) <= 8 && std::abs(shown.green() - gdi::greenOf(c)) <= 8 &&
               std::abs(shown.blue() - gdi::blueOf(c)) <= 8;
    }
};

TEST_F(Pixels, ABandDrawnAndErasedLeavesWindowAndBufferAsTheyWere) {
    AddObject(Box(60, 60, 200, 160, kRed));
    TestObject field = Box(300, 300, 420, 330, kBlue, 3, 10);
    field.name = "Label";
    field.options = "2";
    field.common2N = 10;
    AddObject(field);
    OpenFileSet();
    DisplayScreen();
    const auto window = WindowBytes(), buffer = BufferBytes();
    ASSERT_EQ(window, buffer);

    // A selection band dragged about, across its anchor, while the clip and the drawing target change.
    gEditMode = kCopyMode;
    CanvasMouseDown(1, 250, 20);
    const int path[][2] = {{400, 200}, {230, 10}, {10, 5}, {620, 470}, {251, 21}};
    for (const auto& p : path) {
        CanvasMouseMove(p[0], p[1]);
        EXPECT_NE(WindowBytes(), window) << "the band shows on the window";
        EXPECT_EQ(BufferBytes(), buffer) << "never in the persistent bitmap";
        SetDrawClip(0, 0, 10, 10);
        gDrawDC = gBufferDC;
    }
    gDrawDC = gWindowDC;
    ResetDrawClip();
    CanvasMouseUp(1);  // nothing lies inside the last band: nothing is copied
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(WindowBytes(), window);
    EXPECT_EQ(BufferBytes(), buffer);

    // The band of a data field carries its label divider.
    gEditMode = kMoveMode;
    CanvasMouseDown(1, 310, 310);
    for (const auto& p : path) CanvasMouseMove(p[0], p[1]);
    CanvasMouseMove(310, 310);
    CanvasMouseUp(1);
    EXPECT_EQ(WindowBytes(), window);
    EXPECT_EQ(BufferBytes(), buffer);
}

TEST_F(Pixels, AMoveRepaintsWhatItUncovered) {
    AddObject(Box(50, 50, 400, 400, kBlue, 1));
    const long red = AddObject(Box(100, 100, 159, 159, kRed));
    OpenFileSet();
    DisplayScreen();
    gEditMode = kMoveMode;
    CanvasMouseDown(1, 110, 110);
    CanvasMouseMove(260, 210);
    CanvasMouseUp(1);
    EXPECT_EQ(Row(red).x1, 250);
    EXPECT_EQ(Window(120, 120), Shown(kBlue)) << "the box under it shows where it was";
    EXPECT_EQ(Window(260, 210), Shown(kRed));
    const auto moved = WindowBytes();
    EXPECT_EQ(BufferBytes(), moved);
    EXPECT_EQ(FreshDraw(), moved);
}

TEST_F(Pixels, AnAttributesEditRepaintsTheOldAndTheNewRectangle) {
    const long red = AddObject(Box(100, 100, 259, 259, kRed));
    OpenFileSet();
    DisplayScreen();
    FakeDialog("frmBox", [] {
        gSTU.object.x2 = 140;  // smaller, and another colour
        gSTU.object.y2 = 140;
        gSTU.object.objBGC = static_cast<std::int32_t>(kBlue);
    });
    gEditMode = kAttributesMode;
    Click(200, 200);
    EXPECT_EQ(opened, std::vector<std::string>{"frmBox"});
    EXPECT_EQ(Row(red).x2, 140);
    EXPECT_EQ(Window(200, 200), Shown(kGreen)) << "the desk where the box no longer is";
    EXPECT_EQ(Window(120, 120), Shown(kBlue));
    const auto edited = WindowBytes();
    EXPECT_EQ(BufferBytes(), edited);
    EXPECT_EQ(FreshDraw(), edited);
}

TEST_F(Pixels, AToolboxDragRepaintsWhatItUncovered) {
    AddObject(Box(300, 0, 639, 479, kRed));
    OpenFileSet();
    DisplayScreen();
    EnableToolbox(true);
    QWidget* palette = controls.ToolBox[0];
    const QPoint start = palette->pos();
    ASSERT_EQ(start, QPoint(640 - palette->width() - 60, 20));
    const QPoint press = controls.ToolTitle[0]->mapTo(canvas.get(), QPoint(5, 5));
    BeginToolboxDrag(1, 5, 5);
    ASSERT_EQ(gDragMode, kDragToolbox);
    EXPECT_TRUE(canvas->hasCapture());
    CanvasMouseMove(press.x() - 100, press.y() + 50);
    CanvasMouseMove(press.x() - 300, press.y() + 150);
    CanvasMouseUp(1);
    EXPECT_FALSE(canvas->hasCapture());
    EXPECT_EQ(palette->pos(), start + QPoint(-300, 150));
    EXPECT_EQ(gToolboxRect, (RectRecord{start.x() - 300, start.y() + 150, start.x() - 300 + palette->width() - 1,
                                        start.y() + 150 + palette->height() - 1}));
    const auto after = WindowBytes();
    EXPECT_EQ(BufferBytes(), after);
    EXPECT_EQ(FreshDraw(), after);
    // On the screen: the canvas where the palette was, the palette where it is.
    const QImage shown = canvas->grab().toImage();
    const QPoint old = start + QPoint(palette->width() / 2, palette->height() / 2);
    EXPECT_TRUE(Near(shown.pixelColor(old), Window(old.x(), old.y()))) << shown.pixelColor(old).name().toStdString();
    EXPECT_TRUE(Near(shown.pixelColor(palette->pos() + QPoint(50, 20)), gdi::rgb(192, 192, 192)));

    // A press on the title that does not move changes nothing and leaves no band.
    const auto still = WindowBytes();
    BeginToolboxDrag(1, 5, 5);
    CanvasMouseUp(1);
    EXPECT_EQ(palette->pos(), start + QPoint(-300, 150));
    EXPECT_EQ(WindowBytes(), still);
}

}  // namespace
