// The events of the old run time on any control: GotFocus, LostFocus, KeyPress (a character code the
// handler may swallow), KeyDown (a key code) and Click, and moving the focus so that the LostFocus check of the
// control that had it has run before the caller goes on, whether or not the window is active.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace forms {

// Key codes of KeyDown as the old run time numbers them.
enum KeyCode : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33,
    vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39,
    vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46, vbKeyF1 = 112, vbKeyF4 = 115, vbKeyF8 = 119,
    vbKeyF12 = 123,
};
// Shift state of KeyDown: bits 1 Shift, 2 Ctrl, 4 Alt.
enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The handlers of one control. KeyPress gets the character of a typed key (backspace as 8; Enter, Escape
// and control combinations never reach it) and swallows the key by setting it to 0. KeyDown gets the key
// code and shift state of every key pressed and swallows it by setting the code to 0.
class ControlEvents : public QObject {
    Q_OBJECT

public:
    std::function<void()> gotFocus, lostFocus;
    // A left click released over the control (labels, pictures).
    std::function<void()> click;
    std::function<void(int& keyAscii)> keyPress;
    std::function<void(int& keyCode, int shift)> keyDown;

    // Times LostFocus has run, so moveFocus can tell whether the focus event arrived.
    int lostFocusRuns() const { return lostFocusRuns_; }
    void runLostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlEvents(QWidget* control);
    friend ControlEvents& events(QWidget& control);
    int lostFocusRuns_ = 0;
    bool running_ = false;
    bool focused_ = false;  // the control holds the focus as the old run time saw it
};

// The handlers of a control, created (and the control watched) on first use. A control's focus proxy
// (the edit field of an editable combo box) shares its owner's handlers.
ControlEvents& events(QWidget& control);
// The handlers of a control when it has any; nullptr otherwise.
ControlEvents* findEvents(const QWidget& control);

// Gives target the focus and lets pending events run. The control that had the focus in target's window
// gets its LostFocus exactly once, also when the window was not active and no focus event came.
void moveFocus(QWidget& target);

// The old run time's key code of a Qt key (0 for keys it has no code for).
int keyCodeOf(int qtKey);

}  // namespace forms
