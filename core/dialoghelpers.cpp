// The property-dialog helpers on the dialogs' named controls and the current object's record.
#include "core/dialoghelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cctype>
#include <cstdlib>

#include "common/fileutil.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/forms/application.h"
#include "platform/forms/spinbutton.h"

namespace {

// The lookup needs both the name and the type to match, and findChild gives null otherwise, so a
// dialog may lack a control and the callers test the pointer before use.
template <class T>
T* control(QWidget& dialog, const QString& name) {
    return dialog.findChild<T*>(name);
}

QRadioButton* levelButton(QWidget& dialog, int level) {
    return control<QRadioButton>(dialog, QString("optLevel(%1)").arg(level));
}

// Only ever switches a button on; radio buttons in one exclusive group clear the others
// themselves. A null button is ignored.
void check(QRadioButton* b) {
    if (b) b->setChecked(true);
}

bool isChecked(QRadioButton* b) { return b && b->isChecked(); }

// The leading number of a text as the old Val() read it ("12pt" is 12, "x" is 0).
int leadingNumber(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// The two widths equal those of dbFntName and dbObjName in the objects table, so a value read from
// a dialog fits its column.
constexpr int kFontNameWidth = 30;
constexpr int kObjectNameWidth = 20;
constexpr int kRepeatWindowMs = 350;
constexpr int kRepeatStepMs = 10;
constexpr int kRepeatStartMs = 120;

}  // namespace

// Texture 2 is solid and 1 is clear; every other value, 0 included, shows as invisible.
void ShowTextureOption(QWidget& dialog) {
    const int attr = gSTU.object.objAttr;
    check(control<QRadioButton>(dialog, attr == 2 ? "optSolid" : attr == 1 ? "optClear" : "optInvisible"));
}

void ShowFontControls(QWidget& dialog) {
    const ObjectRecord& o = gSTU.object;
    if (auto* sizes = control<QComboBox>(dialog, "cboFontSize")) {
        sizes->clear();
        for (int size = 8; size <= 99; ++size) sizes->addItem(QString::number(size));
        sizes->setCurrentIndex(0);
        // An editable box can show a size outside the list, such as 6. A fixed list cannot, so
        // there SelectComboText falls back to its first item, 8.
        if (sizes->isEditable())
            sizes->setEditText(QString::number(o.fntSize));
        else
            SelectComboText(*sizes, std::to_string(o.fntSize));
    }
    if (auto* name = control<QLineEdit>(dialog, "txtFontName")) name->setText(QString::fromStdString(o.fntName));
    // The style is a bit sum: 1 is bold and 2 is italic, so 3 ticks both boxes.
    if (auto* bold = control<QCheckBox>(dialog, "chkBold")) bold->setChecked(o.fntStyle & 1);
    if (auto* italic = control<QCheckBox>(dialog, "chkItalic")) italic->setChecked(o.fntStyle & 2);
}

// A level without a matching button leaves the dialog's selection as it was.
void ShowLevelOption(QWidget& dialog) { check(levelButton(dialog, gSTU.object.level)); }

void ShowPositionOption(QWidget& dialog) {
    check(control<QRadioButton>(dialog, gSTU.object.ownFID <= 0 ? "optGlobal" : "optLocal"));
}

void ShowObjectName(QWidget& dialog) {
    if (auto* name = control<QLineEdit>(dialog, "txtObjName")) name->setText(QString::fromStdString(gSTU.object.objName));
}

int OptionDigit(int position) {
    const std::string& options = gSTU.object.options;
    if (position < 1 || position > static_cast<int>(options.size())) return 0;
    // The unsigned type matters because isdigit is undefined for negative values, which a plain
    // char above 127 can give. With options "102", position 3 reads index 2 and returns 2.
    const unsigned char c = options[position - 1];
    return std::isdigit(c) ? c - '0' : 0;
}

// Only the item is trimmed, so the caller must pass text without surrounding blanks.
void SelectComboText(QComboBox& combo, const std::string& text) {
    for (int i = 0; i < combo.count(); ++i)
        if (TrimBlanks(combo.itemText(i).toStdString()) == text) {
            combo.setCurrentIndex(i);
            return;
        }
    // Index -1 means no selection and is the only valid choice for an empty list.
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

// Invisible is the fallback and is stored as 3, also when neither of the other buttons exists or
// is checked.
void ReadTextureOption(QWidget& dialog) {
    gSTU.object.objAttr = isChecked(control<QRadioButton>(dialog, "optSolid"))   ? 2
                          : isChecked(control<QRadioButton>(dialog, "optClear")) ? 1
                                                                                 : 3;
}

// The style is rebuilt from 0, so a missing or unticked box clears its bit. A missing name or size
// control leaves that value unchanged. The name is cut at 30 bytes of its UTF-8 form.
void ReadFontControls(QWidget& dialog) {
    ObjectRecord& o = gSTU.object;
    if (auto* name = control<QLineEdit>(dialog, "txtFontName"))
        o.fntName = name->text().toStdString().substr(0, kFontNameWidth);
    if (auto* sizes = control<QComboBox>(dialog, "cboFontSize")) o.fntSize = leadingNumber(sizes->currentText().toStdString());
    o.fntStyle = 0;
    if (auto* bold = control<QCheckBox>(dialog, "chkBold"); bold && bold->isChecked()) o.fntStyle += 1;
    if (auto* italic = control<QCheckBox>(dialog, "chkItalic"); italic && italic->isChecked()) o.fntStyle += 2;
}

// With no button checked the object keeps its level.
void ReadLevelOption(QWidget& dialog) {
    for (int level = 1; level <= 9; ++level)
        if (isChecked(levelButton(dialog, level))) gSTU.object.level = level;
}

// A global object has owner 0, while a local one takes the current folder, gFolderId. If neither
// button is checked the owner stays as it is.
void ReadPositionOption(QWidget& dialog) {
    if (isChecked(control<QRadioButton>(dialog, "optGlobal")))
        gSTU.object.ownFID = 0;
    else if (isChecked(control<QRadioButton>(dialog, "optLocal")))
        gSTU.object.ownFID = gFolderId;
}

void ReadObjectName(QWidget& dialog) {
    if (auto* name = control<QLineEdit>(dialog, "txtObjName"))
        gSTU.object.objName = name->text().toStdString().substr(0, kObjectNameWidth);
}

void SetOptionDigit(int position, int digit) {
    if (position < 1) return;
    std::string& options = gSTU.object.options;
    // A position beyond the text is reached by blanks (no option set), as the stored field is blank-filled.
    if (static_cast<int>(options.size()) < position) options.resize(position, ' ');
    // With options "12", position 5 and digit 3, the text is first widened to five characters and
    // becomes "12  3".
    options[position - 1] = std::to_string(digit)[0];
}

void SelectAllText(QLineEdit& textBox) {
    textBox.setText(QString::fromStdString(TrimBlanks(textBox.text().toStdString())));
    // The length is taken after setText, so the selection covers the trimmed text and not the
    // former length.
    textBox.setSelection(0, static_cast<int>(textBox.text().size()));
}

void LimitTextLength(QLineEdit& textBox, int maxLength, int& keyAscii) {
    if (keyAscii == 8) return;
    // A key typed over a selection replaces it and so does not lengthen the text, which is why a
    // full box still accepts it.
    if (textBox.text().size() >= maxLength && !textBox.hasSelectedText()) {
        keyAscii = 0;
        forms::Beep();
    }
}

// The previous time must come from the same clock, forms::tickCount, or the difference means
// nothing.
void AccelerateRepeat(forms::SpinButton& spin, long long lastTime) { AccelerateRepeat(spin, lastTime, forms::tickCount()); }

void AccelerateRepeat(forms::SpinButton& spin, long long lastTime, long long now) {
    if (now - lastTime <= kRepeatWindowMs) {  // a pause over 350 ms resets
        // From 120 ms, quick events give 110, 100 and so on down to 0 after twelve steps; the test
        // then keeps the delay from going negative.
        if (spin.delay() >= kRepeatStepMs) spin.setDelay(spin.delay() - kRepeatStepMs);
    } else {
        spin.setDelay(kRepeatStartMs);
    }
}
