// Mouse events of a plain control (a label, a frame, a picture box) as the run time raises them:
// MouseDown, MouseMove, MouseUp and DblClick in the control's own pixels; a pressed control keeps
// the mouse until the release. Also the exclusive groups of toggle buttons.
#pragma once

#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace forms {

struct MouseEvents {
    std::function<void(int button, int shift, int x, int y)> onMouseDown, onMouseMove, onMouseUp;
    std::function<void()> onDblClick;
};

// Raises the events of `control` through `events` (replacing earlier ones). The control's presses,
// moves, releases and double clicks end there: they do not reach the widgets under it.
void WatchControl(QWidget* control, MouseEvents events);

// Makes the checkable buttons one group in which exactly one is down: pressing one releases the others,
// and the one down cannot be released by a click.
void GroupToggleButtons(const std::vector<QAbstractButton*>& buttons);

}  // namespace forms
