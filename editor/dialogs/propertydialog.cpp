// The shared panels, entry-field rules and OK/Cancel steps of the property dialogs.
#include "editor/dialogs/propertydialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "common/fileutil.h"
#include "core/base/dialogservices.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/dialogs/numbertext.h"
#include "editor/editor_globals.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/spinbutton.h"

// Builds the named controls of a modal form, wires their key and focus events, and carries the
// form from loading to closing. Entry fields are held to their rules twice: a key filter works
// while the user types, and a range check runs when the focus leaves. cmdOK_Click forces that last
// check by moving the focus before it validates and saves. Later steps find controls again by
// object name, so the names given by the builders must match the ones searched for.
const RangeCheck kLinkDelayCheck{-1e300, kMaxDelaySeconds, "Link Delay Cannot Exceed 99,999.99 Seconds", "",
                                 "99999.99", true};
const RangeCheck kTimeOutCheck{-1e300, kMaxDelaySeconds, "Time Out Cannot Exceed 99,999.99 Seconds", "", "99999.99",
                               false};
const RangeCheck kSpeedCheck{1, 9, "Invalid Speed Value", "1", "9", false};
const RangeCheck kShadowCheck{-1e300, 25, "Invalid Shadow Setting", "", "25", false};
const RangeCheck kFontSizeCheck{1, 999, "Invalid Font Size", "1", "999", false};
// A bound of 1e300 leaves the upper side open in practice, so its replacement text is empty;
// -1e300 does the same for the lower side in the rows above.
const RangeCheck kLoopsCheck{1, 1e300, "Invalid Number of Loops", "1", "", false};
const RangeCheck kAnimationSpeedCheck{1, 1e300, "Invalid Speed Value", "1", "", false};

void RunRangeCheck(QLineEdit& box, const RangeCheck& check) {
    double value = NumericValue(box.text().toStdString());
    if (check.reformatSeconds) {
        const std::string shown = FormatSeconds(value);
        box.setText(QString::fromStdString(shown));
        // The value is read back from the rewritten text, so the comparison below judges the
        // number as the box now shows it.
        value = NumericValue(shown);
    }
    // Both bounds are inclusive: under kFontSizeCheck 999 stays, 1000 becomes "999" and 0 becomes
    // "1". The rejected text stays in the box while the message is up.
    if (value > check.high) {
        forms::MsgBox(check.message, forms::MB_OK | forms::MB_ICONEXCLAMATION);
        box.setText(QString::fromLatin1(check.highText));
    } else if (value < check.low) {
        forms::MsgBox(check.message, forms::MB_OK | forms::MB_ICONEXCLAMATION);
        box.setText(QString::fromLatin1(check.lowText));
    }
}

QWidget* DialogParent() {
    if (gCanvas) return gCanvas->window();
    // This can be null when no window is active; the dialog then simply has no parent.
    return QApplication::activeWindow();
}

namespace {

// The key rule and the length limit of an entry field, as its KeyPress handler.
void FilterKey(QLineEdit& box, int maxLength, KeyRule keys, int& key) {
    switch (keys) {
    case KeyRule::Any: break;
    case KeyRule::Digits: key = DigitKeyFilter(key); break;
    case KeyRule::DigitsAndPoint:
        if (key != '.') key = DigitKeyFilter(key);
        break;
    case KeyRule::Dropped: key = 0; break;
    }
    // A key of 0 is already refused, so the length limit sees only keys that passed the rule.
    if (key != 0 && maxLength > 0) LimitTextLength(box, maxLength, key);
}

// For a combo box the events hang on the combo while the text lives in its inner line edit, hence
// the two parameters; a plain text box passes itself twice.
void WatchEntryField(QWidget& control, QLineEdit& edit, int maxLength, KeyRule keys) {
    forms::ControlEvents& e = forms::events(control);
    QLineEdit* box = &edit;
    e.gotFocus = [box] { SelectAllText(*box); };
    if (keys != KeyRule::Any || maxLength > 0)
        e.keyPress = [box, maxLength, keys](int& key) { FilterKey(*box, maxLength, keys, key); };
}

}  // namespace

PropertyDialog::PropertyDialog(const char* formName, const char* caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(formName));
    setWindowTitle(QString::fromLatin1(caption));
    setModal(true);
    cmdOK = commandButton("cmdOK", "OK");
    // As the default button, OK is also pressed by Enter in an entry field.
    cmdOK->setDefault(true);
    cmdCancel = commandButton("cmdCancel", "Cancel");
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

int PropertyDialog::run() {
    // Form_Load is virtual and reaches the derived form only after construction, so it runs here.
    // It must precede orderFocus, which respects a focus it has set and skips controls it disabled
    // or hid.
    Form_Load();
    orderFocus();
    return exec();
}

// The dialog opens with the focus on its first entry (the name box, the text), where the author starts.
// The command buttons were made first, so Tab from the last entry goes to them, then round to the first.
void PropertyDialog::orderFocus() {
    if (focusWidget()) return;
    const QWidget* commands[] = {cmdOK, cmdCancel, control<QPushButton>("cmdOptions")};
    // The focus chain is a ring, so meeting the dialog itself again means every widget has been
    // looked at. A missing cmdOptions leaves a null in the list, which never matches because w is
    // not null here.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (std::find(std::begin(commands), std::end(commands), w) != std::end(commands)) continue;
        // isHidden is asked rather than isVisible because the dialog is not shown yet, and until
        // then none of its children count as visible.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() && isAncestorOf(w)) {
            w->setFocus();
            return;
        }
    }
}

void PropertyDialog::cmdOK_Click() {
    if (!mayClose()) return;
    // A font size of 1000 still being edited is put back to 999 here, so saveControls reads the
    // corrected text. Saving without this step could store an unchecked value.
    forms::moveFocus(*cmdOK);
    if (hasFontPanel_ && !ValidateFontName(*this)) {
        if (auto* name = control<QLineEdit>("txtFontName")) name->setFocus();
        return;
    }
    if (!validate()) return;
    saveControls();
    // Set only after every check and the save have passed; cmdCancel_Click does not touch it.
    gDialogAccepted = true;
    accept();
}

void PropertyDialog::cmdCancel_Click() {
    // The qualified call is needed: the override of reject leads back here, so a plain reject()
    // would recurse without end.
    if (mayClose()) QDialog::reject();
}

// Qt sends both Escape and the window's close button through reject, so this keeps them subject to
// mayClose as well.
void PropertyDialog::reject() { cmdCancel_Click(); }

QGroupBox* PropertyDialog::frame(const QString& title, const char* name) {
    auto* box = new QGroupBox(title, this);
    if (name) box->setObjectName(QString::fromLatin1(name));
    // Constructing the layout with the box installs it there, which is what lets the panels cast
    // box->layout() to QGridLayout.
    new QGridLayout(box);
    return box;
}

QGroupBox* PropertyDialog::levelPanel() {
    QGroupBox* box = frame("Level", "fraLevel");
    auto* grid = static_cast<QGridLayout*>(box->layout());
    grid->setHorizontalSpacing(2);
    for (int level = 1; level <= 9; ++level) {
        // Options are numbered from 1 but labels from 0: level 3 pairs optLevel(3) with
        // lblLevel(2), in columns 4 and 5.
        QRadioButton* option = optionButton(QString("optLevel(%1)").arg(level).toLatin1().constData(), "", box);
        auto* caption = label(QString::number(level), box);
        caption->setObjectName(QString("lblLevel(%1)").arg(level - 1));
        forms::events(*caption).click = [option] {
            option->setChecked(true);
            option->setFocus();
        };
        grid->addWidget(option, 0, 2 * (level - 1));
        grid->addWidget(caption, 0, 2 * (level - 1) + 1);
    }
    return box;
}

QGroupBox* PropertyDialog::positionPanel() {
    QGroupBox* box = frame("Position", "fraPosition");
    auto* grid = static_cast<QGridLayout*>(box->layout());
    grid->addWidget(optionButton("optLocal", "Local", box), 0, 0);
    grid->addWidget(optionButton("optGlobal", "Global", box), 1, 0);
    return box;
}

QGroupBox* PropertyDialog::texturePanel(bool invisible) {
    QGroupBox* box = frame("Texture", "fraTexture");
    auto* grid = static_cast<QGridLayout*>(box->layout());
    grid->addWidget(optionButton("optSolid", "Solid", box), 0, 0);
    grid->addWidget(optionButton("optClear", "Clear", box), 1, 0);
    if (invisible) grid->addWidget(optionButton("optInvisible", "Invisible", box), 2, 0);
    return box;
}

QGroupBox* PropertyDialog::fontPanel(int nameLength) {
    // Switches on the font name check in cmdOK_Click; a form without this panel skips it.
    hasFontPanel_ = true;
    QGroupBox* box = frame("Font Attributes", "fraFont");
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // The name box, button and size list start as children of the dialog; adding them to the grid
    // moves them into the frame. Lookups by name still work because findChild searches all levels.
    QLineEdit* name = textBox("txtFontName", nameLength);
    QToolButton* more = pictureButton("pctMoreFont");
    QComboBox* size = comboBox("cboFontSize", true, 3, KeyRule::Digits);
    checkOnFocusLoss(*size->lineEdit(), kFontSizeCheck);
    forms::events(*name).keyDown = [this](int& key, int) {
        if (key != forms::vbKeyF4) return;
        key = 0;
        ChooseFontDialog(*this);
    };
    connect(more, &QToolButton::clicked, this, [this] { ChooseFontDialog(*this); });
    grid->addWidget(label("Name:", box), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(more, 0, 2);
    grid->addWidget(label("Size:", box), 1, 0);
    grid->addWidget(size, 1, 1);
    grid->addWidget(checkBox("chkBold", "Bold", box), 2, 0);
    grid->addWidget(checkBox("chkItalic", "Italic", box), 2, 1);
    return box;
}

QLineEdit* PropertyDialog::textBox(const char* name, int maxLength, KeyRule keys) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    WatchEntryField(*box, *box, maxLength, keys);
    return box;
}

QComboBox* PropertyDialog::comboBox(const char* name, bool editable, int maxLength, KeyRule keys) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    // Only an editable combo has a line edit, so for a plain drop-down list maxLength and keys
    // have no effect.
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);  // what is typed stays as typed
        // The width follows the length limit but stays within 8 to 24 characters: a limit of 3
        // gives 8, and 40 gives 24.
        combo->setMinimumContentsLength(std::min(std::max(maxLength, 8), 24));
        WatchEntryField(*combo, *combo->lineEdit(), maxLength, keys);
    }
    return combo;
}

QPushButton* PropertyDialog::commandButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox* PropertyDialog::checkBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent ? parent : this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Radio buttons with the same parent exclude each other, so passing the panel's box keeps its
// choice independent of the other panels.
QRadioButton* PropertyDialog::optionButton(const char* name, const QString& caption, QWidget* parent) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

QToolButton* PropertyDialog::pictureButton(const char* name) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText("...");
    // Without focus, a click here leaves the neighbouring box focused and does not set off its
    // focus-loss check.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

forms::SpinButton* PropertyDialog::spinButton(const char* name, QLineEdit& box, int low, int high) {
    auto* spin = new forms::SpinButton(this);
    spin->setObjectName(QString::fromLatin1(name));
    // The lambda is copied into both handlers, so the time of the last step is held by shared
    // pointer; up and down then share one clock, and it lives as long as the handlers.
    auto lastTime = std::make_shared<long long>(0);
    QLineEdit* target = &box;
    auto step = [spin, target, lastTime, low, high](int by) {
        AccelerateRepeat(*spin, *lastTime);
        *lastTime = forms::tickCount();
        const double value = NumericValue(target->text().toStdString());
        // The limit is tested before the step. With a range of 1 to 9, a box holding 12 ignores
        // up, while down gives 11 and so walks back into range.
        if ((by > 0 && value < high) || (by < 0 && value > low))
            target->setText(QString::number(static_cast<long long>(value) + by));
    };
    spin->onSpinUp = [step] { step(1); };
    spin->onSpinDown = [step] { step(-1); };
    return spin;
}

void PropertyDialog::checkOnFocusLoss(QLineEdit& box, const RangeCheck& check) {
    QLineEdit* target = &box;
    // The rule is kept by address, not copied, so it must outlive the box; the constants at the
    // top of the file do.
    const RangeCheck* rule = &check;
    // The line edit of an editable combo hands its focus to the combo through a focus proxy, so
    // the loss has to be watched on the combo.
    QWidget* owner = box.focusProxy() ? box.focusProxy() : &box;
    forms::events(*owner).lostFocus = [target, rule] { RunRangeCheck(*target, *rule); };
}

QLabel* PropertyDialog::label(const QString& text, QWidget* parent) { return new QLabel(text, parent ? parent : this); }

void PropertyDialog::showLevel() {
    ShowLevelOption(*this);
    // A stored level of 0 selects optLevel(1) and 12 selects optLevel(9). On a form without the
    // level panel nothing is found and nothing happens.
    const int level = std::clamp(gSTU.object.level, 1, 9);
    if (auto* option = findChild<QRadioButton*>(QString("optLevel(%1)").arg(level)); option && !option->isChecked())
        option->setChecked(true);
}

void PropertyDialog::showTexture() {
    ShowTextureOption(*this);
    auto* solid = control<QRadioButton>("optSolid");
    auto* clear = control<QRadioButton>("optClear");
    auto* invisible = control<QRadioButton>("optInvisible");
    // Any of the three buttons may be absent from a form, so each is tested for null first. Solid
    // is forced only when no existing button is checked, which keeps a choice ShowTextureOption
    // has made.
    const bool shown = (solid && solid->isChecked()) || (clear && clear->isChecked()) ||
                       (invisible && invisible->isChecked());
    if (!shown && solid) solid->setChecked(true);
}
