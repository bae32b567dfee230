// GotFocus, LostFocus, KeyPress, KeyDown and Click of a control through one event filter per control, and the
// focus move that completes the LostFocus check of the control left.
#include "platform/forms/controlevents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"

namespace forms {
namespace {

const char* const kEventsProperty = "formsControlEvents";

// Activation of another window and pop-up lists move the focus only for a while: no LostFocus.
bool passingFocusChange(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

}  // namespace

ControlEvents::ControlEvents(QWidget* control) : QObject(control) {
    control->installEventFilter(this);
    control->setProperty(kEventsProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

void ControlEvents::runLostFocus() {
    ++lostFocusRuns_;
    focused_ = false;
    if (!lostFocus || running_) return;
    // A message box shown by the check must not run the check again.
    running_ = true;
    QPointer<ControlEvents> self(this);
    lostFocus();
    if (self) running_ = false;
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        // The first focus of a shown window comes with its activation; a return to the control after
        // another window was active does not count again.
        if (!focused_) {
            focused_ = true;
            if (gotFocus) gotFocus();
        }
        break;
    case QEvent::FocusOut: {
        // A closed window's controls check nothing: the focus leaves them as the window is hidden or
        // destroyed, when the form they belong to may be gone already.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !widget->window()->isVisible()) break;
        if (!passingFocusChange(static_cast<QFocusEvent*>(event))) runLostFocus();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (click && mouse->button() == Qt::LeftButton && widget && widget->rect().contains(mouse->position().toPoint()))
            click();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyDown) {
            int code = keyCodeOf(key->key());
            if (code != 0) {
                keyDown(code, ShiftStateOf(key->modifiers()));
                if (code == 0) return true;
            }
        }
        if (keyPress) {
            const QString text = key->text();
            if (text.size() != 1) break;
            const char16_t c = text.at(0).unicode();
            // Enter and Escape belong to the dialog's default and cancel buttons; other control
            // characters (the clipboard keys) to the control.
            if (c < 32 && c != 8) break;
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
            int ascii = c == 8 ? 8 : static_cast<int>(c);
            keyPress(ascii);
            if (ascii == 0) return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

ControlEvents& events(QWidget& control) {
    QWidget* owner = &control;
    while (owner->focusProxy()) owner = owner->focusProxy();
    if (ControlEvents* existing = findEvents(*owner)) return *existing;
    return *new ControlEvents(owner);
}

ControlEvents* findEvents(const QWidget& control) {
    const QWidget* owner = &control;
    while (owner->focusProxy()) owner = owner->focusProxy();
    return qobject_cast<ControlEvents*>(owner->property(kEventsProperty).value<QObject*>());
}

void moveFocus(QWidget& target) {
    QWidget* had = target.window()->focusWidget();
    ControlEvents* left = had ? findEvents(*had) : nullptr;
    if (left && findEvents(target) == left) left = nullptr;
    QPointer<ControlEvents> watch(left);
    const int before = left ? left->lostFocusRuns() : 0;
    target.setFocus(Qt::OtherFocusReason);
    DoEvents();
    if (watch && watch->lostFocusRuns() == before) watch->runLostFocus();
}

int keyCodeOf(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return vbKeyF1 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    switch (qtKey) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    default: return 0;
    }
}

}  // namespace forms
