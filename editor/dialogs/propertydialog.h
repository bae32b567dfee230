// The base of every object and button property dialog: a modal form made afresh per opening, with the
// shared panels (level, position, texture, font, name) under their shared control names, entry fields
// with key rules, length limits, select-all on focus and focus-loss checks, and the OK and Cancel steps
// all dialogs share (pending checks first, then the font name, then the controls into the record).
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace forms {
class SpinButton;
}

// The keys an entry field takes; a refused key beeps.
enum class KeyRule {
    Any,
    Digits,           // digits and backspace
    DigitsAndPoint,   // digits, backspace and "."
    Dropped,          // nothing typed: the value is chosen from the list (no beep)
};

// A focus-loss check of a number box: a value above high (or below low) shows message (exclamation
// icon) and puts highText (lowText) in the box. reformatSeconds first rewrites the text as "0.0##".
struct RangeCheck {
    double low, high;
    const char* message;
    const char* lowText;
    const char* highText;
    bool reformatSeconds;
};
extern const RangeCheck kLinkDelayCheck;  // at most 99,999.99 seconds, shown as "0.0##"
extern const RangeCheck kTimeOutCheck;    // at most 99,999.99 seconds
extern const RangeCheck kSpeedCheck;      // 1..9
extern const RangeCheck kShadowCheck;     // at most 25
extern const RangeCheck kFontSizeCheck;   // 1..999
extern const RangeCheck kLoopsCheck;      // at least 1
extern const RangeCheck kAnimationSpeedCheck;  // at least 1
void RunRangeCheck(QLineEdit& box, const RangeCheck& check);

// The parent for a property dialog: the canvas's window when there is one.
QWidget* DialogParent();

class PropertyDialog : public QDialog {
public:
    PropertyDialog(const char* formName, const char* caption, QWidget* parent);

    // Runs the form's Load event, then shows it modally until OK or Cancel unloads it, the focus on its
    // first entry.
    int run();

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // The form's Load event: defaults of a new object, then the record into the controls.
    virtual void Form_Load() = 0;
    // Kind checks after the pending focus checks and the font name; false keeps the dialog open.
    virtual bool validate() { return true; }
    // The controls into the current object (after every check passed).
    virtual void saveControls() = 0;
    // False while the form is busy (a preview runs): OK and Cancel then do nothing.
    virtual bool mayClose() const { return true; }
    void orderFocus();

    // OK: the focus goes to OK and pending events run (the left box's check), the font name is
    // checked, the controls go into the record, gDialogAccepted is set and the form unloads.
    void cmdOK_Click();
    // Cancel and Escape: the form unloads, nothing written back.
    void cmdCancel_Click();
    void reject() override;

    // ---- builders; every control gets its shared name -------------------------------------------
    QGroupBox* frame(const QString& title, const char* name = nullptr);
    // "Level": optLevel(1..9) with the labels lblLevel(0..8) "1".."9"; a label click picks its level.
    QGroupBox* levelPanel();
    // "Position": optLocal "Local", optGlobal "Global".
    QGroupBox* positionPanel();
    // "Texture": optSolid, optClear, and optInvisible when invisible is set.
    QGroupBox* texturePanel(bool invisible);
    // "Font Attributes": txtFontName (nameLength characters) with pctMoreFont and F4, cboFontSize (digits,
    // at most 3, checked 1..999 on focus loss), chkBold, chkItalic.
    QGroupBox* fontPanel(int nameLength);
    // A text box: select-all on focus, the key rule, at most maxLength characters (0: no limit).
    QLineEdit* textBox(const char* name, int maxLength, KeyRule keys = KeyRule::Any);
    // A combo box, editable or a drop-down list; an editable one takes the same rules as a text box.
    QComboBox* comboBox(const char* name, bool editable, int maxLength = 0, KeyRule keys = KeyRule::Any);
    QPushButton* commandButton(const char* name, const QString& caption);
    QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent = nullptr);
    QRadioButton* optionButton(const char* name, const QString& caption, QWidget* parent);
    // A picture button beside a box (pctMore, pctMoreFont).
    QToolButton* pictureButton(const char* name);
    // A spin button stepping the number in box by one within low..high, its repeat accelerated.
    forms::SpinButton* spinButton(const char* name, QLineEdit& box, int low, int high);
    // Runs check when box loses the focus.
    void checkOnFocusLoss(QLineEdit& box, const RangeCheck& check);
    // A label for a control in a grid row.
    QLabel* label(const QString& text, QWidget* parent = nullptr);

    // ---- shared panels with stored values out of range shown as the nearest choice -------------
    void showLevel();
    // Texture; a dialog without Invisible shows every texture but Clear as Solid.
    void showTexture();

    template <class T>
    T* control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }

    bool hasFontPanel_ = false;
};

