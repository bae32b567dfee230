// The controls that both canvas forms (the main window and the presentation window) carry on their
// canvas under the same names: the three toolbox panels with their title bars and 39 buttons, the
// position label, the minimised-toolbox icons, the data-field editor, the keyboard text boxes, the two
// video windows and the animation control.
#pragma once

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
namespace cchost {
class ControlWidget;
}
namespace forms {
class Canvas;
}

struct CanvasControls {
    // Toolbox panels "Tools", "Objects", "HyperButtons" with their title bars and buttons 0..38.
    std::array<QFrame*, 3> ToolBox{};
    std::array<QWidget*, 3> ToolTitleBG{};
    std::array<QLabel*, 3> ToolTitle{};
    std::array<QLabel*, 3> ToolLabel{};
    std::array<QToolButton*, 39> ToolboxBtn{};
    QLabel* lblXY = nullptr;
    std::array<QLabel*, 3> pctTBMinIcon{};

    QLineEdit* txtDataField = nullptr;
    std::vector<QLineEdit*> txtKeyboardWin;
    QWidget* pctAVI = nullptr;
    QWidget* pctReelMagic = nullptr;
    // The animation control, hidden on the canvas until an animation plays; nullptr when its library
    // did not load.
    cchost::ControlWidget* Animate = nullptr;

protected:
    // Creates the controls above, hidden, as children of the canvas (no keyboard text box yet).
    void buildCanvasControls(forms::Canvas* canvas);
};
