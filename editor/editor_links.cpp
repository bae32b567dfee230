// The editor's hook table, its side of the file store's and the presentation window's hooks, and the
// connection of a canvas's mouse, keys and toolbox controls to the editor's handlers.
#include "editor/editor_links.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "core/filestore_links.h"
#include "editor/canvasedit.h"
#include "editor/canvaskeys.h"
#include "editor/objects.h"
#include "editor/toolbox.h"
#include "platform/forms/canvas.h"
#include "platform/forms/mouseevents.h"
#include "present/canvasmetrics.h"
#include "present/render.h"
#include "present/show/preview.h"

namespace {

// What each toolbox button shows (its picture's stand-in) and its tip.
struct ButtonFace {
    // Put on a button only when the control has neither text nor a picture of its own; the tip is
    // set in either case.
    const char* text;
    const char* tip;
};
// Indexed by toolbox button number, the same index as ToolboxBtn and the number handed to
// ToolboxButtonClick, so an entry can't be moved without moving its button. Captions repeat
// because several palettes carry the same control: "Full" stands at 12, 24 and 38.
constexpr ButtonFace kButtonFaces[kToolboxButtons] = {
    {"Move", "Move"}, {"Copy", "Copy"}, {"Attrib", "Attributes"}, {"Resize", "Resize"}, {"Delete", "Delete"},
    {"Color", "Color"}, {"Effect", "Display Effect"}, {"Paint", "Repaint"}, {"Grid", "Grids"}, {"Try It", "Try It"},
    {"Objs >", "Objects"}, {"Btns >", "HyperButtons"}, {"Full", "Main Window / Full Screen"},
    {"Text", "Text"}, {"Box", "Box"}, {"Circle", "Circle"}, {"Data", "Data Field"}, {"Image", "Image Field"},
    {"Live", "Live Video Window"}, {"MPEG", "MPEG/AVI Video Window"}, {"Anim", "Animation Window"},
    {"Doc", "Document Window"}, {"Tools", "Tools"}, {"Btns >", "HyperButtons"}, {"Full", "Main Window / Full Screen"},
    {"Goto", "Goto"}, {"Sound", "Sound"}, {"Video", "Video"}, {"Doc", "Document"}, {"Anim", "Animation"},
    {"View", "View"}, {"Print", "Print"}, {"Answer", "Answer"}, {"Run", "Run"}, {"Quit", "Quit"},
    {"Mode", "Display Mode"}, {"Objs >", "Objects"}, {"Tools", "Tools"}, {"Full", "Main Window / Full Screen"},
};
// Indices into kButtonFaces: Move to Display Effect (0 to 6) and Try It (9). Repaint (7) and Grids
// (8) are left out of the toggle group.
constexpr int kModeGroup[] = {0, 1, 2, 3, 4, 5, 6, 9};

void connectButtons(const CanvasToolbox& t) {
    std::vector<QAbstractButton*> group;
    for (int b : kModeGroup) group.push_back(t.ToolboxBtn[b]);
    forms::GroupToggleButtons(group);
    for (int b = 0; b < kToolboxButtons; ++b) {
        QAbstractButton* button = t.ToolboxBtn[b];
        // A canvas may lack some of the buttons; those are passed over and the rest still
        // connected.
        if (!button) continue;
        if (button->text().isEmpty() && button->icon().isNull()) button->setText(kButtonFaces[b].text);
        button->setToolTip(kButtonFaces[b].tip);
        button->setFocusPolicy(Qt::NoFocus);  // the keys stay the canvas's
        // The number is captured by value because the loop is long over when a click arrives. With
        // the button as context object, the connection ends when the button is destroyed.
        QObject::connect(button, &QAbstractButton::clicked, button, [b](bool down) { ToolboxButtonClick(b, down); });
    }
}

// The title panel of a palette: ToolLabel shows the title in yellow inside ToolTitleBG, under the
// transparent drag area ToolTitle, so that nothing else on the palette takes the title's presses.
void dressTitle(forms::Canvas* canvas, const CanvasToolbox& t, int p) {
    // The label is looked up by its object name, "ToolLabel(0)" for the first palette.
    auto* label = canvas->findChild<QLabel*>(QString("ToolLabel(%1)").arg(p));
    QWidget* title = t.ToolTitle[p];
    QWidget* panel = title ? title->parentWidget() : nullptr;
    // Without the label or the title's panel the palette keeps the look it has; its mouse handlers
    // are still connected by the caller.
    if (!label || !panel) return;
    // A title that is itself a label hands its text to ToolLabel, unless that has one already, and
    // is then emptied so that the words aren't drawn twice.
    if (auto* caption = qobject_cast<QLabel*>(title)) {
        if (label->text().isEmpty()) label->setText(caption->text());
        caption->clear();
    }
    // The label must share the title's parent before it takes the title's geometry, which is
    // relative to that parent. Reparenting also hides a widget, hence the show() further down.
    label->setParent(panel);
    label->setGeometry(title->geometry());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette yellow = label->palette();
    yellow.setColor(QPalette::WindowText, QColor(255, 255, 0));
    label->setPalette(yellow);
    QPalette dark = panel->palette();
    dark.setColor(QPalette::Window, QColor(0, 0, 128));
    panel->setPalette(dark);
    // Without this the panel would not paint the background colour just put in its palette.
    panel->setAutoFillBackground(true);
    label->show();
    // Last, so that the title lies above the label and receives the presses for the drag and the
    // double click.
    title->raise();
}

void connectPalettes(forms::Canvas* canvas, const CanvasToolbox& t) {
    for (int p = 0; p < 3; ++p) {
        dressTitle(canvas, t, p);
        // A press on a palette stays there, never reaching the canvas under it.
        forms::WatchControl(t.ToolBox[p], {});
        forms::MouseEvents title;
        // The drag begins from the button and the press point alone; only the double click needs
        // to know which palette it belongs to.
        title.onMouseDown = [](int button, int, int x, int y) { BeginToolboxDrag(button, x, y); };
        title.onDblClick = [p] { MinimizeToolbox(p); };
        forms::WatchControl(t.ToolTitle[p], title);
        QWidget* icon = t.pctTBMinIcon[p];
        forms::MouseEvents drag;
        // The press only notes where inside the icon it was taken, in globals shared by the three
        // icons. Nothing moves until the button is released.
        drag.onMouseDown = [](int button, int, int x, int y) {
            if (button != forms::kLeftButton) return;
            gIconGrabX = x;
            gIconGrabY = y;
        };
        // The icon is dropped where the press ends: its point on the canvas.
        drag.onMouseUp = [canvas, icon](int button, int, int x, int y) {
            if (button != forms::kLeftButton || !icon) return;
            // The release point is relative to the icon, so it goes first to the canvas widget's
            // coordinates and from there to the canvas's own points.
            const QPoint at = canvas->canvasPointOf(icon->mapTo(canvas, QPoint(x, y)));
            MoveToolboxIcon(at.x(), at.y());
        };
        drag.onDblClick = [p] { RestoreToolbox(p); };
        forms::WatchControl(icon, drag);
    }
}

}  // namespace

EditorLinks& editorLinks() {
    // Built on the first call and shared from then on. Every hook starts empty, so callers test a
    // hook before calling it or get std::bad_function_call.
    static EditorLinks links;
    return links;
}

// Only the hooks assigned here are touched; others in the two tables keep what they hold. A second
// call just assigns the same handlers again.
void InstallEditorLinks() {
    FileStoreLinks& store = fileStoreLinks();
    store.showToolbox = [](int editMode) {
        EnableToolbox(true);
        ShowEditMode(editMode);
    };
    store.hideToolbox = [] { EnableToolbox(false); };
    // The corners are inclusive, hence the -1: a canvas of 640 x 480 is copied from 0,0 to
    // 639,479. The size is read when the hook runs, not when it is installed.
    store.copyCanvasToBuffer = [] { CopyRegionToBuffer(0, 0, CanvasWidth() - 1, CanvasHeight() - 1); };
    store.resetNextObjectNumber = ResetNextObjectNumber;

    PreviewLinks& preview = previewLinks();
    preview.canvasMouseDown = [](int button, int, int x, int y) { CanvasMouseDown(button, x, y); };
    preview.canvasMouseMove = [](int, int, int x, int y) { CanvasMouseMove(x, y); };
    preview.canvasMouseUp = [](int button, int, int, int) { CanvasMouseUp(button); };
    preview.canvasKeyDown = [](int keyCode, int shift) { CanvasKeyDown(keyCode, shift); };
    preview.canvasKeyUp = [](int keyCode, int shift) { CanvasKeyUp(keyCode, shift); };
    preview.canvasKeyPress = [](int keyAscii) { CanvasKeyPress(keyAscii); };
    // The toolbox part alone, not ConnectCanvasEditing, which would overwrite the canvas's own
    // mouse and key handlers.
    preview.connectCanvas = ConnectToolboxControls;
    preview.copyToolboxState = CopyToolboxState;
    preview.showCurrentToolbox = ShowCurrentToolbox;
}

void ConnectCanvasEditing(forms::Canvas* canvas) {
    if (!canvas) return;
    // These are plain assignments, so a repeated call replaces each handler with its equal. The
    // toolbox controls need the guard in ConnectToolboxControls instead, as their signal
    // connections would add up.
    canvas->onMouseDown = [](int button, int, int x, int y) { CanvasMouseDown(button, x, y); };
    canvas->onMouseMove = [](int, int, int x, int y) { CanvasMouseMove(x, y); };
    canvas->onMouseUp = [](int button, int, int, int) { CanvasMouseUp(button); };
    canvas->onKeyDown = [](int keyCode, int shift) { CanvasKeyDown(keyCode, shift); };
    canvas->onKeyUp = [](int keyCode, int shift) { CanvasKeyUp(keyCode, shift); };
    canvas->onKeyPress = [](int keyAscii) { CanvasKeyPress(keyAscii); };
    ConnectToolboxControls(canvas);
}

void ConnectToolboxControls(forms::Canvas* canvas) {
    // The mark is kept on the canvas itself, so it goes with the canvas and a new one is connected
    // afresh. Without it a second call would connect the buttons again and one click would run
    // ToolboxButtonClick twice.
    if (!canvas || canvas->property("corvaneToolboxConnected").toBool()) return;
    canvas->setProperty("corvaneToolboxConnected", true);
    const CanvasToolbox& t = ToolboxOf(canvas);
    connectButtons(t);
    connectPalettes(canvas, t);
}
