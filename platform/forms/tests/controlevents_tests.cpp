// The old run time's control events over Qt widgets: KeyPress swallowing and what never reaches it,
// KeyDown codes, Click, and focus moves that run LostFocus exactly once, shown window or not, and never
// for the controls of a closed window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/forms/controlevents.h"
#include "platform/forms/tests/qt_test_env.h"

using namespace forms;

namespace {

void Type(QWidget& w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&w, &release);
}

TEST(ControlEvents, KeyPressSeesTypedCharactersAndSwallowsThoseSetToZero) {
    QLineEdit box;
    std::vector<int> seen;
    events(box).keyPress = [&](int& key) {
        seen.push_back(key);
        if (key < '0' || key > '9') key = 0;
    };
    Type(box, Qt::Key_5, "5");
    Type(box, Qt::Key_X, "x");
    Type(box, Qt::Key_7, "7");
    Type(box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(box.text(), "57") << "x swallowed, backspace swallowed too by this handler";
    EXPECT_EQ(seen, (std::vector<int>{'5', 'x', '7', 8}));

    seen.clear();
    Type(box, Qt::Key_Return, "\r");
    Type(box, Qt::Key_Escape, "\x1b");
    Type(box, Qt::Key_V, "\x16", Qt::ControlModifier);
    Type(box, Qt::Key_Left, "");
    EXPECT_TRUE(seen.empty()) << "Enter, Escape, control keys and keys without text never reach KeyPress";
}

TEST(ControlEvents, KeyDownGetsRunTimeCodesAndShiftState) {
    QLineEdit box;
    std::vector<std::pair<int, int>> seen;
    events(box).keyDown = [&](int& code, int shift) {
        seen.emplace_back(code, shift);
        if (code == vbKeyF4) code = 0;
    };
    Type(box, Qt::Key_F4, "");
    Type(box, Qt::Key_A, "A", Qt::ShiftModifier);
    Type(box, Qt::Key_Delete, "", Qt::ControlModifier);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{vbKeyF4, 0}, {'A', vbShiftMask}, {vbKeyDelete, vbCtrlMask}}));
    EXPECT_EQ(box.text(), "A");
}

TEST(ControlEvents, AComboBoxAndItsEditFieldShareOneSetOfHandlers) {
    QComboBox combo;
    combo.setEditable(true);
    EXPECT_EQ(&events(*combo.lineEdit()), &events(combo));
    EXPECT_EQ(findEvents(*combo.lineEdit()), findEvents(combo));
    QLineEdit plain;
    EXPECT_EQ(findEvents(plain), nullptr) << "nothing is watched until a handler is asked for";
}

TEST(ControlEvents, ClickIsALeftReleaseOverTheControl) {
    QLabel label("3");
    label.resize(20, 20);
    int clicks = 0;
    events(label).click = [&] { ++clicks; };
    const auto release = [&](Qt::MouseButton button, QPointF at) {
        QMouseEvent e(QEvent::MouseButtonRelease, at, label.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &e);
    };
    release(Qt::LeftButton, {5, 5});
    release(Qt::RightButton, {5, 5});
    release(Qt::LeftButton, {50, 5});
    EXPECT_EQ(clicks, 1);
}

class FocusMoves : public ::testing::Test {
protected:
    FocusMoves() {
        auto* layout = new QVBoxLayout(&window);
        for (QLineEdit* box : {&first, &second, &target}) layout->addWidget(box);
        for (QLineEdit* box : {&first, &second}) {
            events(*box).lostFocus = [this, box] { left.push_back(box); };
            events(*box).gotFocus = [this, box] { entered.push_back(box); };
        }
    }
    QWidget window;
    QLineEdit first{&window}, second{&window}, target{&window};
    std::vector<QLineEdit*> left, entered;
};

TEST_F(FocusMoves, ShownWindowRunsLostFocusOnceOnTheWayOut) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(forms_test::runEventsUntil([&] { return window.isActiveWindow(); }, 2000));
    first.setFocus();
    forms_test::runEventsUntil([&] { return first.hasFocus(); }, 1000);
    entered.clear();
    moveFocus(second);
    moveFocus(target);
    EXPECT_EQ(left, (std::vector<QLineEdit*>{&first, &second}));
    EXPECT_EQ(entered, (std::vector<QLineEdit*>{&second}));
}

TEST_F(FocusMoves, HiddenWindowStillRunsTheCheckOfTheControlLeft) {
    first.setFocus();  // the window's focus widget, though no focus event arrives while hidden
    ASSERT_EQ(window.focusWidget(), &first);
    moveFocus(target);
    EXPECT_EQ(left, (std::vector<QLineEdit*>{&first}));
    moveFocus(target);
    EXPECT_EQ(left.size(), 1u) << "staying on the target leaves nothing";
}

// A form's handlers may use the form itself: once a dialog is closed, the focus leaving its controls as
// they are destroyed with it runs none of them. (A dialog closed before its window was activated gets
// the activation, and the focus in one of its controls, after it was hidden.)
TEST(ControlEvents, AClosedDialogsControlsRunNoCheckAsTheyGo) {
    auto dialog = std::make_unique<QDialog>();
    auto* combo = new QComboBox(dialog.get());
    combo->setEditable(true);
    auto* box = new QLineEdit(dialog.get());
    int checks = 0;
    events(*combo).lostFocus = [&] { ++checks; };
    events(*box).lostFocus = [&] { ++checks; };
    combo->setFocus();
    dialog->show();
    dialog->hide();
    ASSERT_TRUE(forms_test::runEventsUntil([] { return QApplication::focusWidget() != nullptr; }, 2000))
        << "the late activation gives the hidden dialog's control the focus";
    dialog.reset();
    EXPECT_EQ(checks, 0);
}

TEST_F(FocusMoves, ACheckShowingAMessageDoesNotRunItselfAgain) {
    int runs = 0;
    events(first).lostFocus = [&] {
        ++runs;
        events(first).runLostFocus();  // what a nested focus change during a message box would do
    };
    first.setFocus();
    moveFocus(target);
    EXPECT_EQ(runs, 1);
}

}  // namespace
