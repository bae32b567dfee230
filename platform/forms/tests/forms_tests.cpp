// Tests of the forms run time: timer limits and events, message boxes and common dialogs through
// the prompter, busy pointers, the single-instance lock, menus, the canvas with its mouse capture and
// pointer confinement, control events, toggle groups and the spin button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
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

#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/ddelink.h"
#include "platform/forms/mouseevents.h"
#include "platform/forms/menu.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/spinbutton.h"
#include "platform/forms/testprompter.h"
#include "platform/forms/timer.h"
#include "platform/gdi/dc.h"
#include "platform/forms/tests/qt_test_env.h"
#include "testsupport/modal_answer.h"

using namespace forms;
using forms_test::runEventsUntil;

namespace {

// Answers every question with a fixed answer and keeps what was asked.
class ScriptedPrompter : public Prompter {
public:
    // Until a test sets them otherwise, message boxes answer OK and common dialogs report an
    // accepted choice.
    int answer = IDOK;
    int dialogResult = kDialogOk;
    std::string lastPrompt, lastCaption;
    int lastFlags = -1;
    CommonDialogRequest lastRequest;
    // Plays the user's part in a common dialog by editing the request; left empty, the request
    // goes back as it came.
    std::function<void(CommonDialogRequest&)> fill;

    int messageBox(const std::string& prompt, const std::string& caption, int flags) override {
        lastPrompt = prompt;
        lastCaption = caption;
        lastFlags = flags;
        return answer;
    }
    int commonDialog(CommonDialogRequest& r) override {
        // Copied before fill runs, so lastRequest holds what the dialog asked for and not the
        // answer written into it.
        lastRequest = r;
        if (fill) fill(r);
        return dialogResult;
    }
};

// A probe run of this test program (started by the single-instance tests): tries the lock and
// ends at once with 0 when it got it, 3 when it was refused.
const bool kLockProbe = [] {
    // Runs while the program's static objects are initialized, before main and so before
    // GoogleTest starts any test. _exit ends the probe on the spot, without static destructors or
    // exit handlers. In a normal run the variable is unset and nothing happens here.
    if (const char* name = std::getenv("FORMS_LOCK_PROBE")) _exit(acquireSingleInstance(name) ? 0 : 3);
    return false;
}();

// Starts this same program again as a probe and waits for it. Returns 0 when the probe got the
// lock, 3 when it was refused, 127 when the program could not be started and -1 when a signal
// ended it. An empty configHome leaves the probe with the caller's XDG_CONFIG_HOME.
int runLockProbe(const char* name, const QByteArray& configHome = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the variables reach the probe while the environment of the test
        // process stays as it was.
        setenv("FORMS_LOCK_PROBE", name, 1);
        if (!configHome.isEmpty()) setenv("XDG_CONFIG_HOME", configHome.constData(), 1);
        // A bare fork would go on with a copy of the parent's memory, including whatever the lock
        // functions remember there. Loading the program afresh makes the probe a separate
        // contender that runs the kLockProbe initializer.
        execl("/proc/self/exe", "forms_tests", static_cast<char*>(nullptr));
        // Reached only when execl fails; without it the child would return into the test and run
        // the rest of it a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Installs a prompter for the length of a block and puts the previous one back, also when a failed
// ASSERT leaves the test early. Declare it after the prompter it is given, so that it is destroyed
// first and no dangling pointer stays installed.
struct PrompterScope {
    explicit PrompterScope(Prompter* p) : old(setPrompter(p)) {}
    ~PrompterScope() { setPrompter(old); }
    Prompter* old;
};

}  // namespace

// ---- Timer ----------------------------------------------------------------------------------------

TEST(Timer, IntervalAcceptsZeroToMaximumAndRefusesTheRest) {
    Timer t;
    // While disabled, arm() stops the Qt timer and does not start it again, so the limits are
    // checked without any event being due.
    t.setEnabled(false);
    for (int ok : {0, 1, 500, 65535}) {
        EXPECT_NO_THROW(t.setInterval(ok)) << ok;
        EXPECT_EQ(t.interval(), ok);
    }
    for (int bad : {-1, 65536, 90000}) {
        EXPECT_THROW(t.setInterval(bad), std::out_of_range) << bad;
        // setInterval throws before it stores anything, so the last value accepted by the loop
        // above, 65535, is still there.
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
    // Two ticks show that the timer repeats. The 2000 ms are just a ceiling: the wait ends as soon
    // as the second tick is seen.
    EXPECT_TRUE(runEventsUntil([&] { return ticks >= 2; }, 2000));
    t.setEnabled(false);
    // Read after disabling, because more than two ticks may have come in by then.
    const int seen = ticks;
    // A condition that never holds makes runEventsUntil process events for the full 50 ms, ten
    // intervals of this timer, so a tick that still came would be counted.
    runEventsUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, seen) << "a disabled timer raises no event";
}

TEST(Timer, SettingTheIntervalRestartsTheCount) {
    Timer t;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(120);
    runEventsUntil([] { return false; }, 80);
    // Set again 80 ms into the count, the next event comes a whole interval later, not 40 ms later. Only
    // this lower bound is held to the clock: a busy machine can make events late, never early.
    const int before = ticks;  // a busy machine may have let the first count end already
    QElapsedTimer sinceRestart;
    t.setInterval(120);
    sinceRestart.start();
    ASSERT_TRUE(runEventsUntil([&] { return ticks > before; }, 5000));
    // Without a restart the event would come about 40 ms after the second setInterval, far below
    // this bound. It is 110 and not 120 because the stopwatch starts slightly after the timer and
    // counts whole milliseconds.
    EXPECT_GE(sinceRestart.elapsed(), 110);
}

// ---- MsgBox and the prompter -------------------------------------------------------------------------

TEST(MsgBox, GoesThroughThePrompterCaptionedWithTheTitle) {
    ScriptedPrompter p;
    PrompterScope scope(&p);
    // Sets the caption MsgBox uses when its caller gives none; the call with an explicit caption
    // further down must override it.
    setMessageCaption("Corvane");
    p.answer = IDNO;
    EXPECT_EQ(MsgBox("Current File has been Modified", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(p.lastPrompt, "Current File has been Modified");
    EXPECT_EQ(p.lastCaption, "Corvane");
    EXPECT_EQ(p.lastFlags, MB_YESNOCANCEL | MB_ICONQUESTION);
    MsgBox("x", MB_OK, "Downfold Conversion");
    EXPECT_EQ(p.lastCaption, "Downfold Conversion");
    // The caption is kept outside the test, so it is cleared for the tests that follow.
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
    // The default-button bits choose a position within the button set: with MB_YESNOCANCEL the
    // third button is Cancel, while MB_YESNO has two buttons, so MB_DEFBUTTON3 falls back to Yes.
    // Icon bits have no influence, and flags with an icon alone mean a single OK button.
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
    // With no prompter installed, MsgBox opens a real QMessageBox, which is what this test looks
    // at.
    setPrompter(nullptr);
    for (const Case& c : cases) {
        std::string title, text, def;
        std::vector<std::string> shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Has to be arranged before MsgBox is called, because that call blocks until the box is
        // answered. The callback copies what the box shows into the locals, and the checks on them
        // follow once MsgBox has returned.
        auto answer = testsupport::answerNextModal<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle().toStdString();
            text = box.text().toStdString();
            icon = box.icon();
            // A box without a default button yields an empty string, which matches no row of the
            // table and so fails the check below instead of dereferencing null.
            def = box.defaultButton() ? box.defaultButton()->text().toStdString() : "";
            // Buttons in the order added (the flags' order), whatever the style's layout.
            QList<QAbstractButton*> buttons = box.buttons();
            std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* a, QAbstractButton* b) {
                return box.findChildren<QAbstractButton*>().indexOf(a) < box.findChildren<QAbstractButton*>().indexOf(b);
            });
            for (QAbstractButton* b : buttons) shown.push_back(b->text().toStdString());
            // ASSERT_LT returns from this lambda alone; it keeps the index on the next line within
            // the list.
            ASSERT_LT(c.press, buttons.size());
            // The click ends the modal loop, so MsgBox returns with the answer belonging to this
            // button.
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
    // This prompter was given no answers file, so a file dialog is cancelled.
    EXPECT_EQ(d.ShowOpen(), kDialogCancel);
    // The record is read while rec still exists, so each line has to be written out during the
    // call that caused it and not when the prompter is destroyed.
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    // A message line holds the flags, the caption and the prompt. 48 is MB_ICONEXCLAMATION, and
    // 260 is MB_YESNO (4) plus MB_DEFBUTTON2 (256). The empty caption given in the first call
    // leaves nothing between its two bars. A dialog line holds the action number, 1 for Open, and
    // the title.
    EXPECT_EQ(all.str(), "MSGBOX|48||Application already running\nMSGBOX|260|Corvane|Delete?\nDIALOG|1|Open Application\n");
}

TEST(RecordingPrompter, FileDialogsTakeTheAnswersFileInTurn) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("record.txt").toStdString(), answers = dir.filePath("answers.txt").toStdString();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the prompter gets its name. The first line ends in a carriage return and a line feed, and
    // the carriage return must not become part of the path; the last path contains a blank, which
    // must survive.
    std::ofstream(answers) << "/tmp/a.tga\r\n\n/tmp/b c.wav\n";
    RecordingPrompter rec(file, answers);
    PrompterScope scope(&rec);
    CommonDialog d;
    d.dialogTitle = "Select";
    EXPECT_EQ(d.ShowOpen(), kDialogOk);
    EXPECT_EQ(d.fileName, "/tmp/a.tga");
    EXPECT_EQ(d.fileTitle, "a.tga");
    // The empty line uses up its turn: the next ShowOpen gets the path after it.
    EXPECT_EQ(d.ShowSave(), kDialogCancel) << "an empty line cancels";
    EXPECT_EQ(d.ShowOpen(), kDialogOk);
    EXPECT_EQ(d.fileName, "/tmp/b c.wav");
    EXPECT_EQ(d.ShowOpen(), kDialogCancel) << "no answer left";
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    // An accepted dialog has the chosen path added as a last field, while a cancelled one ends
    // after its title. Action 2 is Save.
    EXPECT_EQ(all.str(), "DIALOG|1|Select|/tmp/a.tga\nDIALOG|2|Select\nDIALOG|1|Select|/tmp/b c.wav\nDIALOG|1|Select\n");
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
    // lastRequest was copied before fill changed the request, so these checks see the properties
    // as the dialog passed them on.
    EXPECT_EQ(p.lastRequest.filter, "Application Files (*.APP)|*.APP");
    EXPECT_EQ(p.lastRequest.flags, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    // The pattern first set as fileName is replaced by the path the prompter filled in.
    EXPECT_EQ(d.fileName, "/tmp/shows/DEMO.APP");
    EXPECT_EQ(d.fileTitle, "DEMO.APP");

    p.dialogResult = kDialogCancel;
    // The prompter changes the request and cancels all the same. ShowFont may copy values back
    // only after an accepted answer, so the font name must stay "System" and not become "Arial".
    p.fill = [](CommonDialogRequest& r) { r.fontName = "Arial"; };
    d.fontName = "System";
    EXPECT_EQ(d.ShowFont(), kDialogCancel);
    EXPECT_EQ(p.lastRequest.action, DialogAction::Font);
    EXPECT_EQ(d.fontName, "System");
    EXPECT_EQ(kDialogCancel, 32755);
}

TEST(CommonDialog, APrompterWithoutDialogsCancelsThem) {
    // Overrides messageBox alone, so commonDialog is the one inherited from Prompter, which has to
    // answer with cancel.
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
    // Qt keeps override cursors on a stack, so going back to Default must take off the one the
    // hourglass put there; otherwise the wait cursor would go on covering the whole application.
    setScreenPointer(Pointer::Default);
    EXPECT_EQ(screenPointer(), Pointer::Default);
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);

    QWidget w;
    EXPECT_EQ(formPointer(&w), Pointer::Default);
    setFormPointer(&w, Pointer::Hourglass);
    EXPECT_EQ(formPointer(&w), Pointer::Hourglass);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
}

// What a message handler sees of the DoEvents calls around it: their number, so that it can tell a
// step that lets messages run halfway from the program at rest in an event loop.
TEST(DoEvents, MessagesSeeHowManyRunsAreUnderWay) {
    EXPECT_EQ(doEventsDepth(), 0);
    std::vector<int> seen;
    // Queued, so it runs inside the DoEvents call below and sees a depth of 1. It then queues a
    // second message and calls DoEvents itself; that nested run delivers the second message at
    // depth 2, which gives {1, 2}.
    QMetaObject::invokeMethod(qApp, [&] {
        seen.push_back(doEventsDepth());
        QMetaObject::invokeMethod(qApp, [&] { seen.push_back(doEventsDepth()); }, Qt::QueuedConnection);
        DoEvents();
    }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(doEventsDepth(), 0);

    // A dialog's own loop, or the program's, is rest.
    QEventLoop loop;
    // -1 is no possible depth, so the check below also fails when the message was never delivered.
    int inLoop = -1;
    QMetaObject::invokeMethod(qApp, [&] {
        inLoop = doEventsDepth();
        loop.quit();
    }, Qt::QueuedConnection);
    // Returns once the message above has called quit. The message runs from this loop and not from
    // DoEvents, so it must see a depth of 0.
    loop.exec();
    EXPECT_EQ(inLoop, 0);
}

TEST(Beep, IsCounted) {
    // The counter runs on for the whole program, so the test compares with its value at the start.
    const int before = beepCount();
    Beep();
    Beep();
    EXPECT_EQ(beepCount(), before + 2);
}

TEST(SingleInstance, ASecondProcessOfTheSameUserIsRefused) {
    QTemporaryDir runtime;
    // A runtime directory of its own keeps the lock of this test apart from those of other
    // programs and test runs. The probes inherit the variable and so look in the same place.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ::chmod(runtime.path().toUtf8().constData(), 0700);
    // The probes below say nothing unless this process really holds the lock, hence an ASSERT.
    ASSERT_TRUE(acquireSingleInstance("forms-test"));
    EXPECT_TRUE(acquireSingleInstance("forms-test")) << "the holder asking again keeps it";
    EXPECT_EQ(runLockProbe("forms-test"), 3) << "held by this process";
    EXPECT_EQ(runLockProbe("forms-other"), 0) << "another name is another lock";
    releaseSingleInstance();
    EXPECT_EQ(runLockProbe("forms-test"), 0) << "free again once released";
    // The variable belongs to the whole process, so it is removed before other tests run.
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, AnotherConfigHomeIsAnotherUser) {
    QTemporaryDir runtime, configA, configB;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ::chmod(runtime.path().toUtf8().constData(), 0700);
    qputenv("XDG_CONFIG_HOME", configA.path().toUtf8());
    ASSERT_TRUE(acquireSingleInstance("forms-test2"));
    // The probe asks for the same lock name while this process holds it and differs in its config
    // home alone; that must be enough to get a lock of its own.
    EXPECT_EQ(runLockProbe("forms-test2", configB.path().toUtf8()), 0);
    // The control case: the same config home as the holder's is refused, so the success above was
    // due to the other directory.
    EXPECT_EQ(runLockProbe("forms-test2", configA.path().toUtf8()), 3);
    releaseSingleInstance();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
}

// ---- Menus ---------------------------------------------------------------------------------------------------

TEST(Menu, ItemsAreIndexedWithSeparatorsAndClickOnlyWhenEnabled) {
    Menu m("mnuFileItem", "&File");
    Menu sub("mnuSubItem", "&Sub");
    // addItem and addSubmenu return the index of the new entry. Separators and submenus take up an
    // index too, so the entry after a separator at 1 is number 2.
    EXPECT_EQ(m.addItem("&New"), 0);
    EXPECT_EQ(m.addItem("-"), 1);
    EXPECT_EQ(m.addItem("E&xit"), 2);
    EXPECT_EQ(m.addSubmenu(sub), 3);
    EXPECT_TRUE(m.item(1).isSeparator());
    EXPECT_EQ(m.item(1).caption(), "-");
    EXPECT_EQ(m.item(2).caption(), "E&xit");
    // Compares addresses: the entry refers to the menu object passed in, not to a copy.
    EXPECT_EQ(m.item(3).submenu(), &sub);

    std::vector<int> clicks;
    m.onClick = [&](int i) { clicks.push_back(i); };
    m.item(2).setEnabled(false);
    // Of these three clicks just the one on item 0 may arrive: item 2 is disabled and item 1 is a
    // separator.
    m.item(2).click();
    m.item(0).click();
    m.item(1).click();
    EXPECT_EQ(clicks, std::vector<int>({0}));
    m.item(2).setEnabled(true);
    // Goes through the QAction, as a choice in the Qt menu does, and has to end in the same
    // onClick as click().
    m.item(2).action()->trigger();
    EXPECT_EQ(clicks, std::vector<int>({0, 2}));
}

TEST(Menu, CheckMarksAreTheProgramsNotToggledByTheClick) {
    Menu m("mnuImageItem", "&Image");
    m.addItem("&Auto Show");
    m.item(0).setChecked(true);
    // Qt flips the mark of a checkable action when it is triggered. Here the mark must survive,
    // because changing it is left to the program's own setChecked calls.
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
    // The surfaces of a canvas take the size of the display, not of the widget: the widget of 80
    // by 60 below gets surfaces of 64 by 48, which leaves a strip without a surface behind it.
    gdi::Display::instance().configure(64, 48, 16);
    Canvas c;
    c.resize(80, 60);
    ASSERT_EQ(c.windowSurface().width(), 64);
    ASSERT_EQ(c.bufferSurface().height(), 48);

    // AutoRedraw decides which DC hDC() hands out: the buffer's while it is on, the window's while
    // it is off. The buffer DC stays usable after the switch, and the drawing below relies on
    // that.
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
    // The right edge is exclusive, so columns 0 to 4 are copied. Column 2 turns red, while column
    // 7, red in the buffer as well, stays white in the window.
    c.copyBufferToWindow(gdi::Rect{0, 0, 5, 10});
    QImage after = c.grab().toImage();
    EXPECT_EQ(after.pixelColor(2, 5), QColor(255, 0, 0));
    EXPECT_EQ(after.pixelColor(7, 5), QColor(Qt::white)) << "only the rectangle given is copied";
    EXPECT_EQ(after.pixelColor(70, 55), QColor(Qt::white)) << "beyond the display the window is white";
    // The display is a single object shared by the tests, so the small size must not stay behind
    // for the next one.
    gdi::Display::instance().configure(640, 480, 16);
}

TEST(Canvas, MouseCoordinatesIncludeTheVerticalOrigin) {
    Canvas c;
    c.resize(200, 100);
    // Makes the top row of the widget y 40, so the press at row 7 has to be reported as 47; x is
    // not shifted.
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
                 {Qt::Key_Left, 37}, {Qt::Key_Down, 40}, {Qt::Key_Return, 13}, {Qt::Key_Delete, 46},
                 {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}};
    // Letters and digits have their ASCII codes, and function keys count up from 112 for F1, so F8
    // is 119. Qt reports Shift+Tab as a key of its own, Key_Backtab, which must become the same 9
    // as Tab.
    for (const Case& k : cases) EXPECT_EQ(Canvas::virtualKeyOf(k.qt), k.vk) << k.qt;
}

TEST(Canvas, TabAndShiftTabAreKeysOfTheCanvasNotFocusMoves) {
    QWidget form;
    Canvas c(&form);
    // Gives Tab another widget to go to; without one the focus could not move and the test would
    // prove little.
    auto* other = new QToolButton(&form);
    other->setFocusPolicy(Qt::StrongFocus);
    std::vector<std::pair<int, int>> keys;
    c.onKeyDown = [&](int key, int shift) { keys.emplace_back(key, shift); };
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(&c, &tab);
    QApplication::sendEvent(&c, &backtab);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{9, 0}, {9, kShiftMask}}));
}

TEST(Canvas, KeysATextBoxOnItLeavesAloneAreTheCanvasKeys) {
    QWidget form;
    Canvas c(&form);
    auto* box = new QLineEdit(&c);
    auto* other = new QToolButton(&form);
    other->setFocusPolicy(Qt::StrongFocus);
    // A hidden widget does not take the focus at once, so the form is shown before setFocus.
    form.show();
    box->setFocus();
    std::vector<std::pair<int, int>> keys;
    c.onKeyDown = [&](int key, int shift) { keys.emplace_back(key, shift); };
    const struct {
        int qt;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier},
                   {Qt::Key_Up, Qt::NoModifier},  {Qt::Key_Down, Qt::NoModifier},
                   {Qt::Key_A, Qt::NoModifier}};
    for (const auto& p : presses) {
        // QLineEdit inserts the text carried by the event and not its key code, so the letter
        // needs its text.
        QKeyEvent e(QEvent::KeyPress, p.qt, p.modifiers, p.qt == Qt::Key_A ? QStringLiteral("a") : QString());
        // Sent to the text box and not to the canvas, so whatever lands in keys has come by way of
        // the box.
        QApplication::sendEvent(box, &e);
    }
    // The box keeps what it types and the focus; the keys that leave a field go to the canvas.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{9, 0}, {9, kShiftMask}, {38, 0}, {40, 0}}));
    EXPECT_EQ(box->text(), "a");
    EXPECT_FALSE(other->hasFocus());
}

// Fills in the two button fields as Qt does: a move names no causing button but has one held down,
// a release names its button but has none held any more, and a press has both.
QMouseEvent mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    return QMouseEvent(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : button,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
}

TEST(Canvas, AConfinedPointerIsClampedIntoItsRectangleWithinTheCanvas) {
    Canvas c;
    c.resize(200, 100);
    c.setScaleTop(40);
    std::vector<std::pair<int, int>> moves, ups;
    c.onMouseMove = [&](int, int, int x, int y) { moves.emplace_back(x, y); };
    c.onMouseUp = [&](int, int, int x, int y) { ups.emplace_back(x, y); };
    // Canvas coordinates; the bottom is cut to the last row the canvas shows (40 + 99).
    c.confinePointer(20, 50, 150, 400);
    EXPECT_TRUE(c.pointerConfined());
    // confinePointer takes the last column and row as included, while the rectangle has exclusive
    // edges. So 150 becomes 151, and the bottom of 400 is first cut to 139 and then becomes 140.
    EXPECT_EQ(c.confinement(), (gdi::Rect{20, 50, 151, 140}));
    for (QPoint at : {QPoint(5, 0), QPoint(60, 30), QPoint(190, 95)}) {
        QMouseEvent e = mouse(QEvent::MouseMove, at);
        QApplication::sendEvent(&c, &e);
    }
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, {-30, -30});
    QApplication::sendEvent(&c, &up);
    // The origin is added before the clamping. (5,0) becomes (5,40) and is moved to the corner
    // (20,50); (60,30) becomes (60,70), which lies inside; (190,95) becomes (190,135), and its x
    // is cut to 150.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{20, 50}, {60, 70}, {150, 135}}));
    EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{20, 50}}));
    c.releasePointer();
    QMouseEvent free = mouse(QEvent::MouseMove, {5, 0});
    QApplication::sendEvent(&c, &free);
    EXPECT_EQ(moves.back(), std::make_pair(5, 40));
    // A horizontal line: one row.
    c.confinePointer(30, 60, 500, 60);
    // Equal top and bottom leave one permitted row, because both are included. clampToConfinement
    // changes its arguments in place: 10 rises to the left edge 30 and 90 falls to row 60.
    int x = 10, y = 90;
    c.clampToConfinement(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 60);
}

TEST(Canvas, ACapturedMouseMovesAndEndsOnTheCanvasWhereverItWasPressed) {
    Canvas c;
    c.resize(200, 100);
    auto* label = new QLabel("title", &c);
    // The label's corner at (50,10) is what separates its coordinates from the canvas's: while
    // captured, (5,6) on the label has to arrive as (55,16).
    label->setGeometry(50, 10, 60, 20);
    std::vector<std::string> events;
    c.onMouseMove = [&](int, int, int x, int y) { events.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
    c.onMouseUp = [&](int b, int, int x, int y) { events.push_back("up " + std::to_string(x) + "," + std::to_string(y)); };
    MouseEvents seen;
    seen.onMouseMove = [&](int, int, int, int) { events.push_back("label move"); };
    WatchControl(label, seen);
    QMouseEvent before = mouse(QEvent::MouseMove, {1, 1});
    QApplication::sendEvent(label, &before);
    // From here until releaseCapture the events sent to the label belong to the canvas, and the
    // label's own handler stays silent.
    c.setCapture();
    EXPECT_TRUE(c.hasCapture());
    QMouseEvent move = mouse(QEvent::MouseMove, {5, 6});
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, {7, 8});
    QApplication::sendEvent(label, &move);
    QApplication::sendEvent(label, &up);
    c.releaseCapture();
    QMouseEvent after = mouse(QEvent::MouseMove, {1, 1});
    QApplication::sendEvent(label, &after);
    EXPECT_EQ(events, (std::vector<std::string>{"label move", "move 55,16", "up 57,18", "label move"}));
}

// ---- Control events and toggle groups ----------------------------------------------------------------------

TEST(MouseEvents, AControlsMouseEventsEndThere) {
    std::vector<std::string> got;
    struct Parent : QWidget {
        std::vector<std::string>* got = nullptr;
        // Qt hands a mouse event that a widget ignores to its parent, so this entry would show up
        // if the control let a press through.
        void mousePressEvent(QMouseEvent*) override { got->push_back("parent press"); }
    } under;
    under.got = &got;
    auto* control = new QLabel(&under);
    MouseEvents e;
    e.onMouseDown = [&](int b, int s, int x, int y) {
        got.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    e.onDblClick = [&] { got.push_back("double"); };
    WatchControl(control, e);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::RightButton, Qt::RightButton,
                      Qt::ControlModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &twice);
    // Watching again replaces the handlers; a watched control without handlers still keeps its presses.
    WatchControl(control, {});
    QApplication::sendEvent(control, &press);
    // The first entry reads button 2 (right), shift state 2 (Ctrl) and the position. The
    // double-click gives no extra "down", and the last press leaves no trace, neither from the
    // replaced handlers nor from the parent.
    EXPECT_EQ(got, (std::vector<std::string>{"down 2 2 3,4", "double"}));
}

TEST(MouseEvents, AToggleGroupHasExactlyOneButtonDown) {
    QWidget box;
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(new QToolButton(&box));
    GroupToggleButtons(buttons);
    buttons[1]->click();
    buttons[2]->click();
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_TRUE(buttons[2]->isChecked());
    buttons[2]->click();
    EXPECT_TRUE(buttons[2]->isChecked()) << "the one down is not released by a click";
    // Unchecking from code is refused as well; checking another button of the group is what
    // releases this one.
    buttons[2]->setChecked(false);
    EXPECT_TRUE(buttons[2]->isChecked());
    buttons[0]->setChecked(true);
    EXPECT_FALSE(buttons[2]->isChecked());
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
    // Four events are the one from the press and three repeats.
    EXPECT_TRUE(runEventsUntil([&] { return ups >= 4; }, 2000));
    s.release();
    const int seen = ups;
    runEventsUntil([] { return false; }, 60);
    EXPECT_EQ(ups, seen);
    // No events are processed between press and release, so a repeat has no chance to fire and the
    // single count comes from the press.
    s.pressDown();
    s.release();
    EXPECT_EQ(downs, 1);
}

// A label's DDE link reaches the server registered under the topic's application name, and gives the
// run time's error numbers when there is none, when no link is open and when the server refuses.
TEST(DdeLink, OpensExecutesAndCloses) {
    std::vector<std::string> seen;
    // The handler receives the part of the topic after the bar and the command; returning false
    // refuses the command. It refers to the local seen, so it must not stay registered after the
    // test.
    forms::registerDdeServer("ProgMan", [&](const std::string& topic, const std::string& command) {
        seen.push_back(topic + ":" + command);
        return command != "[Refuse()]";
    });
    forms::DdeLabel label("Used for DDE with Program Manager");
    EXPECT_EQ(label.LinkExecute("[A()]"), forms::kDdeNoChannel);
    label.LinkTopic = "Nobody|Here";
    EXPECT_EQ(label.setLinkMode(forms::kLinkManual), forms::kDdeNoServer);
    // Found although registered as "ProgMan": the application name is compared without regard to
    // case.
    label.LinkTopic = "PROGMAN|Progman";
    EXPECT_EQ(label.setLinkMode(forms::kLinkManual), 0);
    EXPECT_EQ(label.LinkExecute("[CreateGroup(X)]"), 0);
    EXPECT_EQ(label.LinkExecute("[Refuse()]"), forms::kDdeRefused);
    EXPECT_EQ(label.setLinkMode(forms::kLinkNone), 0);
    EXPECT_EQ(label.LinkExecute("[B()]"), forms::kDdeNoChannel);
    // The commands sent without an open link never reached the server, while the refused one did.
    EXPECT_EQ(seen, (std::vector<std::string>{"Progman:[CreateGroup(X)]", "Progman:[Refuse()]"}));
    // An empty handler removes the registration, so opening a link fails again with "no server".
    forms::registerDdeServer("ProgMan", {});
    EXPECT_EQ(label.setLinkMode(forms::kLinkManual), forms::kDdeNoServer);
}
