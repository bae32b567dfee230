// Tests of the forms run time: timer limits and events, message boxes and common dialogs through
// the prompter, busy pointers, the single-instance lock, menus, the canvas and the spin button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/ddelink.h"
#include "platform/forms/menu.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/spinbutton.h"
#include "platform/forms/testprompter.h"
#include "platform/forms/timer.h"
#include "platform/gdi/dc.h"
#include "platform/forms/tests/qt_test_env.h"

using namespace forms;
using forms_test::runEventsUntil;

namespace {

// Answers every question with a fixed answer and keeps what was asked.
class ScriptedPrompter : public Prompter {
public:
    int answer = IDOK;
    int dialogResult = kDialogOk;
    std::string lastPrompt, lastCaption;
    int lastFlags = -1;
    CommonDialogRequest lastRequest;
    std::function<void(CommonDialogRequest&)> fill;

    int messageBox(const std::string& prompt, const std::string& caption, int flags) override {
        lastPrompt = prompt;
        lastCaption = caption;
        lastFlags = flags;
        return answer;
    }
    int commonDialog(CommonDialogRequest& r) override {
        lastRequest = r;
        if (fill) fill(r);
        return dialogResult;
    }
};

// A probe run of this test program (started by the single-instance tests): tries the lock and
// ends at once with 0 when it got it, 3 when it was refused.
const bool kLockProbe = [] {
    if (const char* name = std::getenv("FORMS_LOCK_PROBE")) _exit(acquireSingleInstance(name) ? 0 : 3);
    return false;
}();

int runLockProbe(const char* name, const QByteArray& configHome = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("FORMS_LOCK_PROBE", name, 1);
        if (!configHome.isEmpty()) setenv("XDG_CONFIG_HOME", configHome.constData(), 1);
        execl("/proc/self/exe", "forms_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PrompterScope {
    explicit PrompterScope(Prompter* p) : old(setPrompter(p)) {}
    ~PrompterScope() { setPrompter(old); }
    Prompter* old;
};

}  // namespace

// ---- Timer ----------------------------------------------------------------------------------------

TEST(Timer, IntervalAcceptsZeroToMaximumAndRefusesTheRest) {
    Timer t;
    t.setEnabled(false);
    for (int ok : {0, 1, 500, 65535}) {
        EXPECT_NO_THROW(t.setInterval(ok)) << ok;
        EXPECT_EQ(t.interval(), ok);
    }
    for (int bad : {-1, 65536, 90000}) {
        EXPECT_THROW(t.setInterval(bad), std::out_of_range) << bad;
        EXPECT_EQ(t.interval(), 65535) << "a refused interval leaves the old one";
    }
}

TEST(Timer, RunsOnlyWhenEnabledWithAnInterval) {
    Timer t;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    EXPECT_FALSE(t.running()) << "interval 0: no events even though enabled";
    t.setInterval(5);
    EXPECT_TRUE(t.running());
    EXPECT_TRUE(runEventsUntil([&] { return ticks >= 2; }, 2000));
    t.setEnabled(false);
    const int seen = ticks;
    runEventsUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, seen) << "a disabled timer raises no event";
}

TEST(Timer, SettingTheIntervalRestartsTheCount) {
    Timer t;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(120);
    QElapsedTimer clock;
    clock.start();
    // Re-arming every 40 ms keeps the 120 ms count from ever completing.
    while (clock.elapsed() < 300) {
        runEventsUntil([] { return false; }, 40);
        t.setInterval(120);
    }
    EXPECT_EQ(ticks, 0);
}

// ---- MsgBox and the prompter -------------------------------------------------------------------------

TEST(MsgBox, GoesThroughThePrompterCaptionedWithTheTitle) {
    ScriptedPrompter p;
    PrompterScope scope(&p);
    setMessageCaption("Corvane");
    p.answer = IDNO;
    EXPECT_EQ(MsgBox("Current File has been Modified", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(p.lastPrompt, "Current File has been Modified");
    EXPECT_EQ(p.lastCaption, "Corvane");
    EXPECT_EQ(p.lastFlags, MB_YESNOCANCEL | MB_ICONQUESTION);
    MsgBox("x", MB_OK, "Downfold Conversion");
    EXPECT_EQ(p.lastCaption, "Downfold Conversion");
    setMessageCaption("");
}

TEST(MsgBox, DefaultAnswerFollowsButtonsAndDefaultButton) {
    struct Case {
        int flags, answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, IDNO},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
        {MB_ICONSTOP, IDOK},
    };
    for (const Case& c : cases) EXPECT_EQ(defaultAnswer(c.flags), c.answer) << c.flags;
}

// The Qt message box itself: caption, icon, the buttons in order, the default button, and the answer of
// the button pressed.
TEST(MsgBox, TheQtBoxShowsTheFlagsButtonsAndAnswersWithTheButtonPressed) {
    struct Case {
        int flags;
        QMessageBox::Icon icon;
        std::vector<std::string> buttons;
        std::string defaultButton;
        int press;  // index of the button pressed
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Warning, {"OK"}, "OK", 0, IDOK},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Question, {"&Yes", "&No", "Cancel"}, "&Yes", 2, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, QMessageBox::Critical, {"&Yes", "&No"}, "&No", 0, IDYES},
        {MB_OKCANCEL | MB_ICONINFORMATION, QMessageBox::Information, {"OK", "Cancel"}, "OK", 1, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, QMessageBox::NoIcon, {"&Abort", "&Retry", "&Ignore"}, "&Ignore", 1, IDRETRY},
        {MB_RETRYCANCEL, QMessageBox::NoIcon, {"&Retry", "Cancel"}, "&Retry", 0, IDRETRY},
    };
    setPrompter(nullptr);
    for (const Case& c : cases) {
        std::string title, text, def;
        std::vector<std::string> shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle().toStdString();
            text = box->text().toStdString();
            icon = box->icon();
            def = box->defaultButton() ? box->defaultButton()->text().toStdString() : "";
            // Buttons in the order added (the flags' order), whatever the style's layout.
            QList<QAbstractButton*> buttons = box->buttons();
            std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* a, QAbstractButton* b) {
                return box->findChildren<QAbstractButton*>().indexOf(a) < box->findChildren<QAbstractButton*>().indexOf(b);
            });
            for (QAbstractButton* b : buttons) shown.push_back(b->text().toStdString());
            buttons[c.press]->click();
        });
        EXPECT_EQ(MsgBox("General Disk Access Error", c.flags, "Corvane"), c.answer) << c.flags;
        EXPECT_EQ(title, "Corvane");
        EXPECT_EQ(text, "General Disk Access Error");
        EXPECT_EQ(icon, c.icon) << c.flags;
        EXPECT_EQ(shown, c.buttons) << c.flags;
        EXPECT_EQ(def, c.defaultButton) << c.flags;
    }
}

TEST(RecordingPrompter, RecordsEachQuestionAndAnswersTheDefault) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("record.txt").toStdString();
    RecordingPrompter rec(file);
    PrompterScope scope(&rec);
    EXPECT_EQ(MsgBox("Application already running", MB_ICONEXCLAMATION, ""), IDOK);
    EXPECT_EQ(MsgBox("Delete?", MB_YESNO | MB_DEFBUTTON2, "Corvane"), IDNO);
    CommonDialog d;
    d.dialogTitle = "Open Application";
    EXPECT_EQ(d.ShowOpen(), kDialogCancel);
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "MSGBOX|48||Application already running\nMSGBOX|260|Corvane|Delete?\nDIALOG|1|Open Application\n");
}

// ---- Common dialog ---------------------------------------------------------------------------------------

TEST(CommonDialog, AcceptedAnswersAreTakenCancelLeavesThePropertiesAlone) {
    ScriptedPrompter p;
    PrompterScope scope(&p);
    CommonDialog d;
    d.filter = "Application Files (*.APP)|*.APP";
    d.fileName = "*.APP";
    d.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    p.fill = [](CommonDialogRequest& r) {
        r.fileName = "/tmp/shows/DEMO.APP";
        r.fileTitle = "DEMO.APP";
    };
    EXPECT_EQ(d.ShowOpen(), kDialogOk);
    EXPECT_EQ(p.lastRequest.action, DialogAction::Open);
    EXPECT_EQ(p.lastRequest.filter, "Application Files (*.APP)|*.APP");
    EXPECT_EQ(p.lastRequest.flags, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    EXPECT_EQ(d.fileName, "/tmp/shows/DEMO.APP");
    EXPECT_EQ(d.fileTitle, "DEMO.APP");

    p.dialogResult = kDialogCancel;
    p.fill = [](CommonDialogRequest& r) { r.fontName = "Arial"; };
    d.fontName = "System";
    EXPECT_EQ(d.ShowFont(), kDialogCancel);
    EXPECT_EQ(p.lastRequest.action, DialogAction::Font);
    EXPECT_EQ(d.fontName, "System");
    EXPECT_EQ(kDialogCancel, 32755);
}

TEST(CommonDialog, APrompterWithoutDialogsCancelsThem) {
    struct MessagesOnly : Prompter {
        int messageBox(const std::string&, const std::string&, int) override { return IDOK; }
    } p;
    PrompterScope scope(&p);
    CommonDialog d;
    d.color = 0x123456;
    EXPECT_EQ(d.ShowColor(), kDialogCancel);
    EXPECT_EQ(d.color, 0x123456u);
}

// ---- Pointers, beep, single instance ---------------------------------------------------------------------

TEST(Pointer, ScreenAndFormPointersAreQueryable) {
    setScreenPointer(Pointer::Hourglass);
    EXPECT_EQ(screenPointer(), Pointer::Hourglass);
    EXPECT_TRUE(QApplication::overrideCursor() != nullptr);
    setScreenPointer(Pointer::Default);
    EXPECT_EQ(screenPointer(), Pointer::Default);
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);

    QWidget w;
    EXPECT_EQ(formPointer(&w), Pointer::Default);
    setFormPointer(&w, Pointer::Hourglass);
    EXPECT_EQ(formPointer(&w), Pointer::Hourglass);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
}

TEST(Beep, IsCounted) {
    const int before = beepCount();
    Beep();
    Beep();
    EXPECT_EQ(beepCount(), before + 2);
}

TEST(SingleInstance, ASecondProcessOfTheSameUserIsRefused) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ::chmod(runtime.path().toUtf8().constData(), 0700);
    ASSERT_TRUE(acquireSingleInstance("forms-test"));
    EXPECT_TRUE(acquireSingleInstance("forms-test")) << "the holder asking again keeps it";
    EXPECT_EQ(runLockProbe("forms-test"), 3) << "held by this process";
    EXPECT_EQ(runLockProbe("forms-other"), 0) << "another name is another lock";
    releaseSingleInstance();
    EXPECT_EQ(runLockProbe("forms-test"), 0) << "free again once released";
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, AnotherConfigHomeIsAnotherUser) {
    QTemporaryDir runtime, configA, configB;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ::chmod(runtime.path().toUtf8().constData(), 0700);
    qputenv("XDG_CONFIG_HOME", configA.path().toUtf8());
    ASSERT_TRUE(acquireSingleInstance("forms-test2"));
    EXPECT_EQ(runLockProbe("forms-test2", configB.path().toUtf8()), 0);
    EXPECT_EQ(runLockProbe("forms-test2", configA.path().toUtf8()), 3);
    releaseSingleInstance();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
}

// ---- Menus ---------------------------------------------------------------------------------------------------

TEST(Menu, ItemsAreIndexedWithSeparatorsAndClickOnlyWhenEnabled) {
    Menu m("mnuFileItem", "&File");
    Menu sub("mnuSubItem", "&Sub");
    EXPECT_EQ(m.addItem("&New"), 0);
    EXPECT_EQ(m.addItem("-"), 1);
    EXPECT_EQ(m.addItem("E&xit"), 2);
    EXPECT_EQ(m.addSubmenu(sub), 3);
    EXPECT_TRUE(m.item(1).isSeparator());
    EXPECT_EQ(m.item(1).caption(), "-");
    EXPECT_EQ(m.item(2).caption(), "E&xit");
    EXPECT_EQ(m.item(3).submenu(), &sub);

    std::vector<int> clicks;
    m.onClick = [&](int i) { clicks.push_back(i); };
    m.item(2).setEnabled(false);
    m.item(2).click();
    m.item(0).click();
    m.item(1).click();
    EXPECT_EQ(clicks, std::vector<int>({0}));
    m.item(2).setEnabled(true);
    m.item(2).action()->trigger();
    EXPECT_EQ(clicks, std::vector<int>({0, 2}));
}

TEST(Menu, CheckMarksAreTheProgramsNotToggledByTheClick) {
    Menu m("mnuImageItem", "&Image");
    m.addItem("&Auto Show");
    m.item(0).setChecked(true);
    m.item(0).action()->trigger();
    EXPECT_TRUE(m.item(0).checked());
    m.item(0).setChecked(false);
    EXPECT_FALSE(m.item(0).checked());
    int opened = 0;
    m.onOpen = [&] { ++opened; };
    m.open();
    EXPECT_EQ(opened, 1);
}

// ---- Canvas ----------------------------------------------------------------------------------------------------

TEST(Canvas, ShowsTheWindowSurfaceAndCopiesTheBufferIntoIt) {
    gdi::Display::instance().configure(64, 48, 16);
    Canvas c;
    c.resize(80, 60);
    ASSERT_EQ(c.windowSurface().width(), 64);
    ASSERT_EQ(c.bufferSurface().height(), 48);

    c.setAutoRedraw(true);
    gdi::DC* buffer = c.hDC();
    c.setAutoRedraw(false);
    gdi::DC* window = c.hDC();
    EXPECT_NE(buffer, window);
    EXPECT_EQ(&buffer->surface(), &c.bufferSurface());
    EXPECT_EQ(&window->surface(), &c.windowSurface());

    buffer->fillRect(gdi::Rect{0, 0, 10, 10}, gdi::rgb(255, 0, 0));
    QImage before = c.grab().toImage();
    EXPECT_EQ(before.pixelColor(5, 5), QColor(Qt::white)) << "the buffer is not shown until copied";
    c.copyBufferToWindow(gdi::Rect{0, 0, 5, 10});
    QImage after = c.grab().toImage();
    EXPECT_EQ(after.pixelColor(2, 5), QColor(255, 0, 0));
    EXPECT_EQ(after.pixelColor(7, 5), QColor(Qt::white)) << "only the rectangle given is copied";
    EXPECT_EQ(after.pixelColor(70, 55), QColor(Qt::white)) << "beyond the display the window is white";
    gdi::Display::instance().configure(640, 480, 16);
}

TEST(Canvas, MouseCoordinatesIncludeTheVerticalOrigin) {
    Canvas c;
    c.resize(200, 100);
    c.setScaleTop(40);
    int gotX = -1, gotY = -1, gotButton = 0, gotShift = -1;
    c.onMouseDown = [&](int b, int s, int x, int y) {
        gotButton = b;
        gotShift = s;
        gotX = x;
        gotY = y;
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 7), QPointF(12, 7), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(&c, &press);
    EXPECT_EQ(gotButton, kRightButton);
    EXPECT_EQ(gotShift, kShiftMask);
    EXPECT_EQ(gotX, 12);
    EXPECT_EQ(gotY, 47);
}

TEST(Canvas, VirtualKeyCodes) {
    struct Case {
        int qt, vk;
    } cases[] = {{Qt::Key_A, 65}, {Qt::Key_7, 55}, {Qt::Key_F8, 119}, {Qt::Key_Escape, 27},
                 {Qt::Key_Left, 37}, {Qt::Key_Down, 40}, {Qt::Key_Return, 13}, {Qt::Key_Delete, 46}};
    for (const Case& k : cases) EXPECT_EQ(Canvas::virtualKeyOf(k.qt), k.vk) << k.qt;
}

// ---- Spin button -----------------------------------------------------------------------------------------------

TEST(SpinButton, FiresOnPressThenRepeatsEveryDelayUntilReleased) {
    SpinButton s;
    int ups = 0, downs = 0;
    s.onSpinUp = [&] { ++ups; };
    s.onSpinDown = [&] { ++downs; };
    s.setDelay(10);
    s.pressUp();
    EXPECT_EQ(ups, 1) << "the press itself raises one event";
    EXPECT_TRUE(runEventsUntil([&] { return ups >= 4; }, 2000));
    s.release();
    const int seen = ups;
    runEventsUntil([] { return false; }, 60);
    EXPECT_EQ(ups, seen);
    s.pressDown();
    s.release();
    EXPECT_EQ(downs, 1);
}

// A label's DDE link reaches the server registered under the topic's application name, and gives the
// run time's error numbers when there is none, when no link is open and when the server refuses.
TEST(DdeLink, OpensExecutesAndCloses) {
    std::vector<std::string> seen;
    forms::registerDdeServer("ProgMan", [&](const std::string& topic, const std::string& command) {
        seen.push_back(topic + ":" + command);
        return command != "[Refuse()]";
    });
    forms::DdeLabel label("Used for DDE with Program Manager");
    EXPECT_EQ(label.LinkExecute("[A()]"), forms::kDdeNoChannel);
    label.LinkTopic = "Nobody|Here";
    EXPECT_EQ(label.setLinkMode(forms::kLinkManual), forms::kDdeNoServer);
    label.LinkTopic = "PROGMAN|Progman";
    EXPECT_EQ(label.setLinkMode(forms::kLinkManual), 0);
    EXPECT_EQ(label.LinkExecute("[CreateGroup(X)]"), 0);
    EXPECT_EQ(label.LinkExecute("[Refuse()]"), forms::kDdeRefused);
    EXPECT_EQ(label.setLinkMode(forms::kLinkNone), 0);
    EXPECT_EQ(label.LinkExecute("[B()]"), forms::kDdeNoChannel);
    EXPECT_EQ(seen, (std::vector<std::string>{"Progman:[CreateGroup(X)]", "Progman:[Refuse()]"}));
    forms::registerDdeServer("ProgMan", {});
    EXPECT_EQ(label.setLinkMode(forms::kLinkManual), forms::kDdeNoServer);
}
