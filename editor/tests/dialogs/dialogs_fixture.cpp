// The property-dialog tests' prompter, fake measure, record helpers and dialog driver.
#include "dialogs_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <sstream>

#include "common/fileutil.h"
#include "core/base/settings.h"
#include "editor/dialogs/dialogs.h"
#include "editor/editor_globals.h"
#include "editor/objectkinds.h"
#include "platform/forms/application.h"
#include "platform/forms/controlevents.h"

int DialogPrompter::messageBox(const std::string& prompt, const std::string&, int f) {
    messages.push_back(prompt);
    flags.push_back(f);
    return forms::defaultAnswer(f);
}

int DialogPrompter::commonDialog(forms::CommonDialogRequest& request) {
    if (request.action == forms::DialogAction::Save && files) return files->commonDialog(request);
    requests.push_back(request);
    return answer ? answer(request) : forms::kDialogCancel;
}

TextMeasurement FakeMeasure(const std::string&, int size, int, const std::string& text) {
    return TextMeasurement{6, size + 6, static_cast<int>(text.size()) * 7 + size, size + 5};
}

std::string Dump(const ObjectRecord& in) {
    // The table pads every text field: trailing blanks are not part of a value.
    ObjectRecord o = in;
    for (std::string* t : {&o.objName, &o.options, &o.fileName, &o.linkButt, &o.buttImg, &o.winName, &o.fldName,
                           &o.fntName})
        t->erase(t->find_last_not_of(' ') + 1);
    for (std::string& t : o.commonC) t.erase(t.find_last_not_of(' ') + 1);
    std::ostringstream s;
    s << o.objName << '|' << o.objType << '|' << o.objNum << '|' << o.x1 << ',' << o.y1 << ',' << o.x2 << ',' << o.y2
      << '|' << o.objAttr << '|' << o.objFGC << '|' << o.objBGC << '|' << o.ownFID << '|' << o.ownScrn << '|'
      << o.options << '|' << o.level << '|' << o.fileName << '|' << o.linkButt << '|' << o.linkDel << '|' << o.buttImg
      << '|' << o.modAct << '|' << o.clickOK << '|' << o.showName << '|' << o.winName << '|' << o.fldName << '|'
      << o.fntName << '|' << o.fntSize << '|' << o.bevelWid << '|' << o.shadowDe << '|' << o.fntStyle << '|'
      << o.drawFade << '|' << o.drawDel << '|' << o.drawSpee << '|' << o.eraseFad << '|' << o.eraseDel << '|'
      << o.eraseSpe << '|' << o.bevelSha;
    for (const std::string& c : o.commonC) s << '|' << c;
    for (std::int32_t n : o.commonN) s << '|' << n;
    return s.str();
}

ObjectRecord DistinctRecord(int kind) {
    ObjectRecord o;
    o.objName = "FIXTURE NAME        ";
    o.objType = kind;
    o.objNum = 77;
    o.x1 = 11, o.y1 = 12, o.x2 = 113, o.y2 = 114;
    o.objAttr = 1;
    o.objFGC = 0x123456, o.objBGC = 0x654321;
    o.ownFID = 5;
    o.ownScrn = 2;
    o.options = "2                               ";
    o.level = 6;
    o.fileName = "C:\\MEDIA\\CLIP.AVI";
    o.linkButt = "LINKED";
    o.linkDel = 1500;
    o.buttImg = "C:\\IMG\\FACE.TGA";
    o.modAct = 0, o.clickOK = 1, o.showName = 0;
    o.winName = "WINDOW", o.fldName = "FIELD";
    o.fntName = "Arial";
    o.fntSize = 14, o.bevelWid = 4, o.shadowDe = 3, o.fntStyle = 2;
    o.drawFade = 7, o.drawDel = 800, o.drawSpee = 4, o.eraseFad = 9, o.eraseDel = 900, o.eraseSpe = 5;
    o.bevelSha = 30;
    o.commonC = {"FIRST TEXT", "SECOND", "3", "FOURTH", "FIFTH", "SIXTH TEXT"};
    o.commonN = {4, 2500, 12, 44};
    return o;
}

void BeginNewObject(int kind) {
    ResetObjectRecord();  // a new object's defaults, as placing one starts
    gSTU.object.objType = kind;
    gNewObject = true;
    gDialogAccepted = false;
}

void DialogTest::SetUp() {
    FileStoreTest::SetUp();
    SetBeepHook(&forms::Beep);
    dialogs.files = &prompter;
    forms::setPrompter(&dialogs);
    previousMeasurer = SetTextMeasure(FakeMeasure);
    RegisterEditorDialogs();
    editorDialogLinks() = EditorDialogLinks{};
    gFontName = "Arial";
    gFontSize = 10;
    gFontStyle = 0;
    gButtonBevelWidth = 3;
    gButtonBezelOffset = 4;
    gNewObject = false;
    gDialogAccepted = false;
}

void DialogTest::TearDown() {
    SetTextMeasure(previousMeasurer);
    forms::setPrompter(&prompter);
    FileStoreTest::TearDown();
}

void DialogTest::Open(const std::string& form, const std::function<void(QDialog&)>& act) {
    stayedOpen = false;
    bool acted = false;
    // Polls until the dialog is the modal window, acts, and cancels what act left open.
    std::function<void()> poll = [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QString::fromStdString(form)) {
            QTimer::singleShot(10, poll);
            return;
        }
        acted = true;
        act(*dialog);
        if (QApplication::activeModalWidget() == dialog) {
            stayedOpen = true;
            dialog->findChild<QPushButton*>("cmdCancel")->click();
        }
    };
    QTimer::singleShot(0, poll);
    const ObjectDialogOpener open = FindObjectDialog(form);
    ASSERT_TRUE(open) << form << " is not registered";
    open();
    EXPECT_TRUE(acted) << form;
}

void Click(QWidget& dialog, const char* button) {
    auto* b = dialog.findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

void Key(QWidget& control, int qtKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(&control, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(&control, &release);
}

void TypeInto(QWidget& control, const std::string& text) {
    FocusTo(control);
    for (char c : text) {
        const int key = c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : static_cast<unsigned char>(c);
        Key(control, key, QString(QChar(c)));
    }
}

void FocusTo(QWidget& control) { forms::moveFocus(control); }

std::string TextOf(QWidget& dialog, const char* name) {
    QWidget* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
    ADD_FAILURE() << "no text control " << name;
    return {};
}

std::vector<std::string> ItemsOf(QComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
    return items;
}

Names Trimmed(const Names& names) {
    Names out;
    for (const std::string& n : names) out.push_back(TrimBlanks(n));
    return out;
}

Names Join(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
