// The control event filter and the exclusive toggle groups.
#include "platform/forms/mouseevents.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QWidget>

#include "platform/forms/canvas.h"

namespace forms {
namespace {

// The filter is a child of the control it watches, so it is deleted with it. It doubles as the
// marker by which WatchControl recognises a control already watched.
class ControlWatcher : public QObject {
public:
    ControlWatcher(QWidget* control, MouseEvents events) : QObject(control), events_(std::move(events)) {
        setObjectName("forms::ControlWatcher");
    }
    void replace(MouseEvents events) { events_ = std::move(events); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            // Positions are cut to whole pixels towards zero: 12.8 becomes 12.
            const int x = static_cast<int>(m->position().x()), y = static_cast<int>(m->position().y());
            const int shift = ShiftStateOf(m->modifiers());
            // A press or release passes the one button that changed; a move passes the buttons
            // held down, because Qt reports no single button for a move.
            if (e->type() == QEvent::MouseButtonPress && events_.onMouseDown)
                events_.onMouseDown(MouseButtonOf(m->button()), shift, x, y);
            else if (e->type() == QEvent::MouseMove && events_.onMouseMove)
                events_.onMouseMove(MouseButtonsOf(m->buttons()), shift, x, y);
            else if (e->type() == QEvent::MouseButtonRelease && events_.onMouseUp)
                events_.onMouseUp(MouseButtonOf(m->button()), shift, x, y);
            // The event is consumed even when no handler is set for it, so the control's own mouse
            // handling does not run either.
            return true;
        }
        // Qt sends this in place of the second press, so a double click raises down, up, double
        // click, up.
        case QEvent::MouseButtonDblClick:
            if (events_.onDblClick) events_.onDblClick();
            return true;
        default: return false;
        }
    }

private:
    MouseEvents events_;
};

}  // namespace

void WatchControl(QWidget* control, MouseEvents events) {
    if (!control) return;
    for (QObject* child : control->children())
        if (auto* watcher = dynamic_cast<ControlWatcher*>(child)) {
            // The whole set is exchanged: a handler left empty in the new events is no longer
            // called, even if the earlier set had one.
            watcher->replace(std::move(events));
            return;
        }
    control->installEventFilter(new ControlWatcher(control, std::move(events)));
}

void GroupToggleButtons(const std::vector<QAbstractButton*>& buttons) {
    // The first button must exist, as its parent comes to own the group; null entries after it are
    // skipped.
    if (buttons.empty() || !buttons.front()) return;
    auto* group = new QButtonGroup(buttons.front()->parent());
    group->setExclusive(true);
    for (QAbstractButton* b : buttons)
        if (b) {
            // Only checkable buttons take part in the exclusion. None is pressed here, so the
            // group starts with whatever state the buttons already have.
            b->setCheckable(true);
            group->addButton(b);
        }
}

}  // namespace forms
