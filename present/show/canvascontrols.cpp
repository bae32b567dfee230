// The canvas forms' shared controls: the toolbox panels laid out two buttons to a row (0..12 on Tools,
// 13..24 on Objects, 25..38 on HyperButtons), the hidden editors and windows, and the animation control.
#include "present/show/canvascontrols.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "present/show/animate.h"
#include "platform/forms/canvas.h"

namespace {

// Builds the controls as one Qt widget tree under the canvas and keeps plain pointers to them.
// Panels come first because buttons and the position label are parented to them; buttons then
// follow in one run of 39, split among the panels by index. The canvas deletes its child widgets,
// so the pointers must not outlive it, and a second call would build a second set.
const char* const kToolboxTitles[3] = {"Tools", "Objects", "HyperButtons"};

// The explicit hide keeps the window invisible when the canvas is shown later.
QWidget* hiddenWindow(forms::Canvas* canvas, const char* name) {
    auto* window = new QWidget(canvas);
    window->setObjectName(name);
    window->hide();
    return window;
}

}  // namespace

void CanvasControls::buildCanvasControls(forms::Canvas* canvas) {
    for (int p = 0; p < 3; ++p) {
        ToolBox[p] = new QFrame(canvas);
        ToolBox[p]->setObjectName(QString("ToolBox(%1)").arg(p));
        ToolBox[p]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // Without this Qt would not paint the grey window colour set below.
        ToolBox[p]->setAutoFillBackground(true);
        QPalette grey = ToolBox[p]->palette();
        grey.setColor(QPalette::Window, QColor(192, 192, 192));
        ToolBox[p]->setPalette(grey);
        ToolTitleBG[p] = new QWidget(ToolBox[p]);
        ToolTitleBG[p]->setObjectName(QString("ToolTitleBG(%1)").arg(p));
        ToolTitleBG[p]->setGeometry(2, 2, 96, 16);
        ToolTitle[p] = new QLabel(QString::fromLatin1(kToolboxTitles[p]), ToolTitleBG[p]);
        ToolTitle[p]->setObjectName(QString("ToolTitle(%1)").arg(p));
        ToolTitle[p]->setGeometry(2, 0, 92, 16);
        ToolLabel[p] = new QLabel(ToolBox[p]);
        ToolLabel[p]->setObjectName(QString("ToolLabel(%1)").arg(p));
        pctTBMinIcon[p] = new QLabel(QString::fromLatin1(kToolboxTitles[p]), canvas);
        pctTBMinIcon[p]->setObjectName(QString("pctTBMinIcon(%1)").arg(p));
        // A child of the canvas, not of its panel, so hiding the panel leaves it unaffected.
        pctTBMinIcon[p]->hide();
        ToolBox[p]->hide();
    }
    for (int b = 0; b < 39; ++b) {
        const int panel = b < 13 ? 0 : b < 25 ? 1 : 2;
        const int first = panel == 0 ? 0 : panel == 1 ? 13 : 25;
        ToolboxBtn[b] = new QToolButton(ToolBox[panel]);
        ToolboxBtn[b]->setObjectName(QString("ToolboxBtn(%1)").arg(b));
        ToolboxBtn[b]->setCheckable(true);
        // Counting from the panel's first button restarts each grid at the top. Button 16 has
        // offset 3: column 1, row 1, so x 50 and y 48.
        ToolboxBtn[b]->setGeometry(4 + ((b - first) % 2) * 46, 22 + ((b - first) / 2) * 26, 44, 24);
    }
    for (int p = 0; p < 3; ++p) {
        const int buttons = p == 0 ? 13 : p == 1 ? 12 : 14;
        // Adding one rounds an odd count up to a full row: 13 buttons need 7 rows, giving height
        // 208.
        ToolBox[p]->resize(100, 26 + ((buttons + 1) / 2) * 26);
    }
    lblXY = new QLabel(" XXX, YYY, -1", ToolBox[0]);
    lblXY->setObjectName("lblXY");
    lblXY->setGeometry(4, ToolBox[0]->height() - 20, 92, 30);  // the position and, below it, the bitmap flag
    ToolBox[0]->resize(100, ToolBox[0]->height() + 34);

    txtDataField = new QLineEdit(canvas);
    txtDataField->setObjectName("txtDataField");
    txtDataField->hide();
    pctAVI = hiddenWindow(canvas, "pctAVI");
    pctReelMagic = hiddenWindow(canvas, "pctReelMagic");
    Animate = CreateAnimateControl(canvas);
}
