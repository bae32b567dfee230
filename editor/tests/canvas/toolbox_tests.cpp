// The toolbox on a canvas: its buttons routed to the menu dispatchers, the palette switches, the grid
// button with an accepted, cancelled or missing grid dialog, placing, minimising and restoring a palette
// by its events, and the state carried from one canvas to another.
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include "core/base/globals.h"
#include "editor/canvasedit.h"
#include "editor/editor_links.h"
#include "editor/toolbox.h"
#include "editor/tests/support/editor_fixture.h"
#include "platform/forms/canvas.h"
#include "present/render.h"

namespace {

TestObject Box(int x1, int y1, int x2, int y2) {
    TestObject o;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.bgc = gdi::rgb(255, 0, 0);
    return o;
}

class Toolbox : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        InitToolMenuMap();
        auto record = [this](const char* menu) {
            return [this, menu](int item) { routed.push_back(std::string(menu) + " " + std::to_string(item)); };
        };
        editorLinks().editMenuCommand = record("Edit");
        editorLinks().objectsMenuCommand = record("Objects");
        editorLinks().hyperButtonsMenuCommand = record("HyperButtons");
        editorLinks().checkMenuItem = [this](const std::string& array, int index, bool on) {
            marks.push_back(array + " " + std::to_string(index) + (on ? " on" : " off"));
        };
    }
    QAbstractButton* Button(int i) { return controls.ToolboxBtn[i]; }
    void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    std::vector<std::string> routed, marks;
};

TEST_F(Toolbox, ButtonsRunTheirMenuItemsAndCommandButtonsSpringBack) {
    // The toolbox-to-menu map of the main window's design.
    struct Case {
        int button;
        const char* routed;
    } cases[] = {
        {0, "Edit 2"},          {1, "Edit 3"},          {2, "Edit 4"},          {3, "Edit 5"},
        {4, "Edit 6"},          {5, "Edit 7"},          {6, "Edit 8"},          {7, "Edit 14"},
        {9, "Edit 9"},          {13, "Objects 0"},      {14, "Objects 1"},      {15, "Objects 2"},
        {16, "Objects 4"},      {17, "Objects 5"},      {18, "Objects 7"},      {19, "Objects 8"},
        {20, "Objects 9"},      {21, "Objects 10"},     {25, "HyperButtons 0"}, {26, "HyperButtons 2"},
        {27, "HyperButtons 3"}, {28, "HyperButtons 4"}, {29, "HyperButtons 5"}, {30, "HyperButtons 7"},
        {31, "HyperButtons 8"}, {32, "HyperButtons 9"}, {33, "HyperButtons 11"}, {34, "HyperButtons 12"},
        {35, "HyperButtons 13"},
    };
    const int modes[] = {0, 1, 2, 3, 4, 5, 6, 9};
    for (const Case& c : cases) {
        routed.clear();
        Button(c.button)->click();
        EXPECT_EQ(routed, std::vector<std::string>{c.routed}) << c.button;
        const bool mode = std::find(std::begin(modes), std::end(modes), c.button) != std::end(modes);
        EXPECT_EQ(Button(c.button)->isChecked(), mode) << c.button << (mode ? " stays down" : " springs back");
        if (mode)
            for (int other : modes) EXPECT_EQ(Button(other)->isChecked(), other == c.button) << c.button << " " << other;
    }
    routed.clear();
    Button(4)->click();
    Button(4)->click();  // the button that is down stays down
    EXPECT_TRUE(Button(4)->isChecked());
    EXPECT_EQ(routed, (std::vector<std::string>{"Edit 6", "Edit 6"}));
}

TEST_F(Toolbox, PaletteSwitchesShowTheOtherPaletteInThePlaceOfTheShownOne) {
    OpenFileSet();
    EnableToolbox(true);
    controls.ToolBox[0]->move(200, 90);
    struct Case {
        int button, to;
    } cases[] = {{10, 1}, {23, 2}, {37, 0}, {11, 2}, {36, 1}, {22, 0}};
    for (const Case& c : cases) {
        const QPoint at = controls.ToolBox[gToolboxIndex]->pos();
        Button(c.button)->click();
        EXPECT_EQ(gToolboxIndex, c.to) << c.button;
        for (int p = 0; p < 3; ++p) EXPECT_EQ(controls.ToolBox[p]->isHidden(), p != c.to) << c.button << " " << p;
        EXPECT_EQ(controls.ToolBox[c.to]->pos(), at);
        EXPECT_FALSE(Button(c.button)->isChecked());
        EXPECT_EQ(gToolboxRect.left, at.x());
    }
    EXPECT_TRUE(routed.empty());
}

TEST_F(Toolbox, TheGridButtonFollowsItsDialog) {
    AddObject(Box(10, 10, 300, 300));
    OpenFileSet();
    DisplayScreen();
    const auto window = WindowBytes();
    // No grid dialog in this program, then a dialog cancelled: the button goes back up, no grid.
    int dialogs = 0;
    for (int round = 0; round < 2; ++round) {
        Button(kGridButton)->click();
        EXPECT_FALSE(Button(kGridButton)->isChecked()) << round;
        EXPECT_FALSE(gGridVisible);
        EXPECT_EQ(WindowBytes(), window);
        editorLinks().gridDialog = [&] {
            ++dialogs;
            gGridVisible = false;
        };
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(marks.empty());

    editorLinks().gridDialog = [&] { gGridVisible = true; };
    Button(kGridButton)->click();
    EXPECT_TRUE(Button(kGridButton)->isChecked());
    EXPECT_TRUE(gGridVisible);
    EXPECT_NE(Window(40, 100), Window(41, 100)) << "a grid column at x = 40";
    EXPECT_EQ(Window(40, 100), Buffer(40, 100));
    EXPECT_EQ(marks, std::vector<std::string>{"mnuEditItem 11 on"});
    Button(kGridButton)->click();  // released: the grid goes
    EXPECT_FALSE(gGridVisible);
    EXPECT_EQ(WindowBytes(), window);
    EXPECT_EQ(marks.back(), "mnuEditItem 11 off");

    // As the menu sets it: Edit > Grids presses the button with its click.
    SetToolboxButton(kGridButton, true);
    EXPECT_TRUE(gGridVisible);
    SetToolboxButton(kGridButton, false);
    EXPECT_FALSE(gGridVisible);
    EXPECT_EQ(WindowBytes(), window);
}

TEST_F(Toolbox, ShownAtItsDefaultPlaceAndPutBackWhenTheCanvasShrinks) {
    OpenFileSet();
    gToolboxIndex = 2;
    controls.pctTBMinIcon[2]->show();
    EnableToolbox(true);
    EXPECT_TRUE(gToolboxShown);
    EXPECT_EQ(gToolboxIndex, 0);
    EXPECT_FALSE(controls.ToolBox[0]->isHidden());
    EXPECT_TRUE(controls.ToolBox[2]->isHidden());
    EXPECT_TRUE(controls.pctTBMinIcon[2]->isHidden());
    EXPECT_EQ(controls.ToolBox[0]->pos(), QPoint(640 - controls.ToolBox[0]->width() - 60, 20));
    EXPECT_EQ(marks, std::vector<std::string>{"mnuEditItem 12 on"});

    canvas->resize(400, 480);
    KeepToolboxOnCanvas(400 - 24, 480 - 24);
    EXPECT_EQ(controls.ToolBox[0]->pos(), QPoint(400 - controls.ToolBox[0]->width() - 60, 20));
    controls.ToolBox[0]->move(100, 100);
    KeepToolboxOnCanvas(376, 456);
    EXPECT_EQ(controls.ToolBox[0]->pos(), QPoint(100, 100)) << "a palette inside the canvas stays";

    EnableToolbox(false);
    EXPECT_FALSE(gToolboxShown);
    EXPECT_TRUE(controls.ToolBox[0]->isHidden());
    EXPECT_EQ(marks.back(), "mnuEditItem 12 off");
}

TEST_F(Toolbox, TheTitleMinimisesAndTheIconRestoresAndMoves) {
    OpenFileSet();
    EnableToolbox(true);
    Send(controls.ToolTitle[0], QEvent::MouseButtonDblClick, {5, 5});
    QWidget* icon = controls.pctTBMinIcon[0];
    EXPECT_TRUE(controls.ToolBox[0]->isHidden());
    EXPECT_FALSE(icon->isHidden());
    EXPECT_EQ(icon->pos(), QPoint(20, 480 - 50));
    EXPECT_EQ(gToolboxRect.left, 20);
    EXPECT_EQ(gToolboxRect.top, 430);
    // Grabbed at (3, 4) of the icon and let go at (10, 10) of it: it moves by (7, 6).
    Send(icon, QEvent::MouseButtonPress, {3, 4});
    Send(icon, QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(icon->pos(), QPoint(27, 436));
    EXPECT_EQ(gToolboxRect.left, 27);
    Send(icon, QEvent::MouseButtonDblClick, {5, 5});
    EXPECT_TRUE(icon->isHidden());
    EXPECT_FALSE(controls.ToolBox[0]->isHidden());
    EXPECT_EQ(gToolboxRect.left, controls.ToolBox[0]->x());
}

TEST_F(Toolbox, PressesOnAPaletteStayThereAndOnlyALeftPressOnTheTitleDrags) {
    AddObject(Box(0, 0, 639, 479));
    OpenFileSet();
    DisplayScreen();
    ConnectCanvasEditing(canvas.get());
    EnableToolbox(true);
    gEditMode = kMoveMode;
    Send(controls.ToolBox[0], QEvent::MouseButtonPress, {50, controls.ToolBox[0]->height() - 3});
    EXPECT_EQ(gDragMode, kDragNone) << "the box under the palette is not picked up";
    Send(controls.ToolTitle[0], QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    EXPECT_EQ(gDragMode, kDragNone);
    canvas->setMousePointer(forms::Pointer::Hourglass);
    Send(controls.ToolTitle[0], QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(gDragMode, kDragNone) << "not while the canvas is busy";
    canvas->setMousePointer(forms::Pointer::Default);
    // What lies under the pointer on the palette: the title's drag area over the yellow title, then
    // each button whole.
    const char* const titles[] = {"Tools", "Objects", "HyperButtons"};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(titles[p]);
        controls.ToolBox[p]->show();
        EXPECT_EQ(controls.ToolBox[p]->childAt(10, 8), controls.ToolTitle[p]);
        EXPECT_EQ(controls.ToolLabel[p]->text(), titles[p]);
        EXPECT_EQ(controls.ToolLabel[p]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        const int first = p == 0 ? 0 : p == 1 ? 13 : 25;
        QWidget* button = controls.ToolboxBtn[first];
        EXPECT_EQ(controls.ToolBox[p]->childAt(button->x() + 2, button->y() + 1), button);
        controls.ToolBox[p]->setVisible(p == 0);
    }
    // A left press drags; the title's moves and release are the canvas's while it has the mouse.
    const QPoint start = controls.ToolBox[0]->pos();
    Send(controls.ToolTitle[0], QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(gDragMode, kDragToolbox);
    Send(controls.ToolTitle[0], QEvent::MouseMove, {-95, 45});
    Send(controls.ToolTitle[0], QEvent::MouseButtonRelease, {-95, 45});
    EXPECT_EQ(gDragMode, kDragNone);
    EXPECT_EQ(controls.ToolBox[0]->pos(), start + QPoint(-100, 40));
}

TEST_F(Toolbox, TheStateGoesOverToAnotherCanvas) {
    OpenFileSet();
    forms::Canvas other;
    other.resize(640, 480);
    TestCanvasControls otherControls;
    otherControls.build(&other);
    EnableToolbox(true);
    Button(11)->click();  // HyperButtons
    controls.ToolBox[2]->move(300, 60);
    Button(3)->click();
    Button(kGridButton)->setChecked(true);
    otherControls.ToolboxBtn[0]->setChecked(true);
    otherControls.ToolBox[0]->show();
    canvas->setScaleTop(0);
    other.setScaleTop(20);
    CopyToolboxState(canvas.get(), &other);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(otherControls.ToolBox[p]->isHidden(), p != 2) << p;
    EXPECT_EQ(otherControls.ToolBox[2]->pos(), QPoint(300, 40)) << "the same place on the screen";
    for (int b = 0; b <= 9; ++b) EXPECT_EQ(otherControls.ToolboxBtn[b]->isChecked(), b == 3 || b == 8) << b;

    // A place beyond the other canvas: its default place there.
    controls.ToolBox[2]->move(600, 400);
    other.resize(400, 300);
    CopyToolboxState(canvas.get(), &other);
    EXPECT_EQ(otherControls.ToolBox[2]->pos(), QPoint(400 - otherControls.ToolBox[2]->width() - 60, 20));
}

}  // namespace
