// Shared set-up of the property-dialog tests: the file store's scratch folder and file sets, a prompter
// that records every message and answers common dialogs from a function, a fake text measure, the
// dialogs registered, and helpers that open a dialog through its opener and act on it once it is up.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "core/tests/filestore/filestore_fixture.h"
#include "editor/dialogs/measure.h"
#include "platform/forms/commondialog.h"
#include "platform/forms/msgbox.h"

class QDialog;
class QWidget;

// Records every message (text and flags) and common-dialog request; messages get their default button,
// common dialogs the answer function's result (none: cancelled); the file store's save dialogs are
// passed to the file store fixture's prompter.
class DialogPrompter : public forms::Prompter {
public:
    int messageBox(const std::string& prompt, const std::string& caption, int flags) override;
    int commonDialog(forms::CommonDialogRequest& request) override;

    ::ScriptedPrompter* files = nullptr;
    std::vector<std::string> messages;
    std::vector<int> flags;
    std::vector<forms::CommonDialogRequest> requests;
    std::function<int(forms::CommonDialogRequest&)> answer;
};

// The fake measure: every character 7 pixels wide plus the point size; height size + 5; average width
// 6; cell height size + 6. Text of a name in a 10-point font "GO" is 2 x 7 + 10 = 24 wide, 15 high.
TextMeasurement FakeMeasure(const std::string& face, int size, int style, const std::string& text);

// A one-line dump of every member of a record, to compare records whole (trailing blanks of texts,
// which the table pads anyway, left out).
std::string Dump(const ObjectRecord& o);
// A record with a distinct value in every field, of the given kind.
ObjectRecord DistinctRecord(int kind);
// The current object reset to the new-object defaults for kind, and gNewObject set.
void BeginNewObject(int kind);

class DialogTest : public FileStoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the dialog registered as form; act runs once it is shown. When act leaves it open, it is
    // cancelled and stayedOpen tells so.
    void Open(const std::string& form, const std::function<void(QDialog&)>& act);
    bool stayedOpen = false;

    DialogPrompter dialogs;
    TextMeasure previousMeasurer;
};

// Helpers on a shown dialog.
template <class T>
T* Find(QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}
void Click(QWidget& dialog, const char* button);
// Gives the control the focus and types text into it, key by key.
void TypeInto(QWidget& control, const std::string& text);
// Sends one key (press and release) to the control.
void Key(QWidget& control, int qtKey, const QString& text = QString());
// Focus to control, letting the check of the control left run.
void FocusTo(QWidget& control);
std::string TextOf(QWidget& dialog, const char* name);  // a line edit's or combo box's text
inline QComboBox& Combo(QDialog& d, const char* name) { return *Find<QComboBox>(d, name); }

// Lists of names as the dialogs' lists show them.
using Names = std::vector<std::string>;
// The names trimmed of blanks at both ends.
Names Trimmed(const Names& names);
// b after a.
Names Join(Names a, const Names& b);
std::vector<std::string> ItemsOf(QComboBox& combo);
