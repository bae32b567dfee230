// Tests of the two forms of the common services: the name prompt (its box, the blank-name refusal, OK and
// Cancel through gNameInput and gCancelled) and the progress message window (place, caption, text).
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/dialogservices.h"
#include "core/base/frmGetName.h"
#include "core/base/frmMessage.h"
#include "testsupport/modal_answer.h"
#include "testsupport/scripted_prompter.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/timer.h"
#include "platform/help/help.h"

namespace {

// Drives the real widgets inside one process-wide QApplication and compares what they show, and
// what they leave in the program's globals, with the expected result. Questions and common dialogs
// go to a ScriptedPrompter local to the test, whose record of prompts, flags and requests is
// examined afterwards, while modal forms are answered by a callback prepared before the call that
// opens them. The tests share gNameInput, gCancelled, gCanvas, the screen size and the time-out
// globals, so each sets those it depends on before acting. A test that lends a local canvas or
// timer to the services takes it back before returning, because the global would outlive it.
class FormsTest : public ::testing::Test {
protected:
    // The arguments are static because QApplication keeps references to argc and argv for as long
    // as it lives, which is past the end of this function. Qt allows one application object at a
    // time, hence the check for an existing instance.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "corebase_tests";
        static char* argv[] = {name, nullptr};
        // Runs headless also where the test runner does not pass QT_QPA_PLATFORM on.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Kept until the process ends; never destroyed during the exit handlers.
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

// Exercises the constructor alone: it copies gNameInput into the field and selects the whole text,
// so that the first key typed replaces the proposal.
TEST_F(FormsTest, NamePromptStartsWithTheProposedName) {
    gNameInput = "Folder 1";
    frmGetName form;
    EXPECT_EQ(form.objectName(), "frmGetName");
    EXPECT_EQ(form.windowTitle(), "Enter Folder Name");
    EXPECT_EQ(form.txtGetName->objectName(), "txtGetName");
    EXPECT_EQ(form.txtGetName->text(), "Folder 1");
    EXPECT_EQ(form.txtGetName->selectedText(), "Folder 1");
    EXPECT_EQ(form.txtGetName->maxLength(), 20);
    EXPECT_EQ(form.lblName->text(), "Name:");
    EXPECT_TRUE(form.cmdOK->isDefault());
    EXPECT_EQ(form.cmdCancel->text(), "Cancel");
}

// Calls the OK handler directly on a form shown without a modal loop, so that both outcomes can be
// seen on one instance: three blanks leave it open with gNameInput still empty, then a padded name
// closes it.
TEST_F(FormsTest, NamePromptRefusesABlankNameAndHandsBackTheTypedOne) {
    ScriptedPrompter prompter;
    gNameInput = "";
    frmGetName form;
    form.show();
    form.txtGetName->setText("   ");
    form.cmdOK_Click();
    // Asserted, not merely expected, because asked[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "ERROR:  Invalid Name");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
    EXPECT_TRUE(form.isVisible());  // still open
    EXPECT_EQ(gNameInput, "");

    // Set to the opposite of the expected result, so that the check below proves OK clears the
    // flag.
    gCancelled = true;
    form.txtGetName->setText(" Pictures ");
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gNameInput, " Pictures ");  // as typed
}

// ShowNamePrompt does not return until its dialog closes, so the answer has to be in place before
// the call; the returned object then tells whether the dialog appeared. The Cancel run types into
// the field first: gNameInput must still be "Old", which shows that typing alone does not reach
// it.
TEST_F(FormsTest, NamePromptCancelAndModalUse) {
    gNameInput = "Old";
    auto cancel = testsupport::answerNextModal<frmGetName>([](frmGetName& f) {
        EXPECT_EQ(f.windowTitle(), "Enter Search Name");
        f.txtGetName->setText("Typed");
        f.cmdCancel->click();
    });
    ShowNamePrompt("Enter Search Name");
    EXPECT_TRUE(cancel.answered());
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gNameInput, "Old");

    // This run begins with gCancelled true from the first one, so it also shows OK resetting the
    // flag. Without an argument the caption is the default, "Enter Folder Name".
    auto ok = testsupport::answerNextModal<frmGetName>([](frmGetName& f) {
        EXPECT_EQ(f.windowTitle(), "Enter Folder Name");
        f.txtGetName->setText("Typed");
        f.cmdOK->click();
    });
    ShowNamePrompt();
    EXPECT_TRUE(ok.answered());
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gNameInput, "Typed");
}

TEST_F(FormsTest, MessageWindowShowsCentredAndUnloads) {
    gCanvas = nullptr;
    gScreenWidthPx = 640;
    gScreenHeightPx = 480;
    ShowMessageWindow("Copying Objects...", "  0%Complete");
    frmMessage* m = MessageWindow();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->objectName(), "frmMessage");
    EXPECT_EQ(m->Label->objectName(), "Label");
    EXPECT_EQ(m->windowTitle(), "Copying Objects...");
    EXPECT_EQ(m->Label->text(), "  0%Complete");
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->x(), (640 - m->width()) / 2);
    // The vertical centre lies at 85 percent of half the screen height, here int(0.85 * 480 / 2) =
    // 204. Half the window's height is then taken off in integers: a window 61 pixels high would
    // start at 204 - 30 = 174.
    EXPECT_EQ(m->y(), int(0.85 * 480 / 2) - m->height() / 2);
    EXPECT_EQ(m->focusPolicy(), Qt::NoFocus);

    ShowMessageWindow("Copying Objects...", " 50%Complete");  // the same window, new text
    EXPECT_EQ(MessageWindow(), m);
    EXPECT_EQ(m->Label->text(), " 50%Complete");
    // After this call m must not be used, since MessageWindow no longer returns it.
    HideMessageWindow();
    EXPECT_EQ(MessageWindow(), nullptr);
    HideMessageWindow();  // unloading an unloaded window does nothing
}

// A property dialog's font panel, with its controls under their names.
struct FontPanel {
    // Stays the first member: the controls below take its address as their parent while they are
    // initialised, and members are initialised in declaration order. The dialog owns the controls,
    // so the struct needs no destructor.
    QWidget dialog;
    QLineEdit* name = new QLineEdit(&dialog);
    QComboBox* size = new QComboBox(&dialog);
    QCheckBox* bold = new QCheckBox(&dialog);
    QCheckBox* italic = new QCheckBox(&dialog);
    FontPanel() {
        // The services are handed the dialog alone, so the object names are what tells the
        // controls apart.
        name->setObjectName("txtFontName");
        size->setObjectName("cboFontSize");
        bold->setObjectName("chkBold");
        italic->setObjectName("chkItalic");
        // Filled before the preset below, because setCurrentText on a box that is not editable
        // selects an existing entry. The range 8 to 99 holds both the preset 12 and the 14 that
        // the font dialog test expects back.
        for (int i = 8; i <= 99; ++i) size->addItem(QString::number(i));
        name->setText("  Arial ");
        size->setCurrentText("12");
        bold->setChecked(true);
    }
};

TEST_F(FormsTest, FontDialogIsPresetFromTheControlsAndCopiedBack) {
    FontPanel panel;
    ScriptedPrompter prompter;
    // Plays the user: it changes all four font values and confirms. Each new value differs from
    // the panel's preset, so one that is not copied back would show.
    prompter.dialogAnswer = [](forms::CommonDialogRequest& r) {
        r.fontName = "Times New Roman";
        r.fontSize = 14;
        r.fontBold = false;
        r.fontItalic = true;
        return forms::kDialogOk;
    };
    ChooseFontDialog(panel.dialog);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    // The recorded request still holds the values from before the answer changed them, so the
    // presets can be checked after the dialog has closed.
    const forms::CommonDialogRequest& asked = prompter.dialogs[0];
    EXPECT_EQ(asked.action, forms::DialogAction::Font);
    EXPECT_EQ(asked.flags, forms::CF_SCREENFONTS);
    EXPECT_EQ(asked.fontName, "Arial");  // trimmed
    EXPECT_EQ(asked.fontSize, 12);
    EXPECT_TRUE(asked.fontBold);
    EXPECT_FALSE(asked.fontItalic);
    EXPECT_EQ(panel.name->text(), "Times New Roman");
    EXPECT_EQ(panel.size->currentText(), "14");
    EXPECT_FALSE(panel.bold->isChecked());
    EXPECT_TRUE(panel.italic->isChecked());

    prompter.dialogAnswer = nullptr;  // Cancel: nothing changes
    ChooseFontDialog(panel.dialog);
    EXPECT_EQ(panel.name->text(), "Times New Roman");
    EXPECT_TRUE(prompter.asked.empty());
}

// Letter case and surrounding blanks do not count, so "  arial " passes. One prompter serves the
// whole test: the good names must leave its list empty, then the unknown face and the blank name
// add one question each.
TEST_F(FormsTest, FontNamesAreCheckedAgainstTheScreenFonts) {
    FontPanel panel;
    ScriptedPrompter prompter;
    for (const char* good : {"  arial ", "SYSTEM", "Times New Roman"}) {
        panel.name->setText(good);
        EXPECT_TRUE(ValidateFontName(panel.dialog)) << good;
    }
    EXPECT_TRUE(prompter.asked.empty());
    panel.name->setText("No Such Face");
    EXPECT_FALSE(ValidateFontName(panel.dialog));
    panel.name->setText("   ");
    EXPECT_FALSE(ValidateFontName(panel.dialog));
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].prompt, "Invalid Font Name");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
}

// Checks the count and a few positions in both kinds of list. The runs of blanks in entries 20 and
// 25 are part of the texts.
TEST_F(FormsTest, TransitionListsHoldTheEffectsInOrder) {
    QComboBox combo;
    QListWidget list;
    FillTransitionList(combo);
    FillTransitionList(list);
    ASSERT_EQ(combo.count(), 26);
    ASSERT_EQ(list.count(), 26);
    EXPECT_EQ(combo.itemText(0), "None");
    EXPECT_EQ(combo.itemText(13), "Horizontal Curtain");
    EXPECT_EQ(combo.itemText(20), "Horizontal Thin Bar Fade   2");
    EXPECT_EQ(list.item(25)->text(), "Block Fade:  Large Blocks");
}

TEST_F(FormsTest, MessageWindowGivesTheFocusBackToTheCanvas) {
    QWidget main;
    auto* canvas = new forms::Canvas(&main);
    canvas->setFocusPolicy(Qt::StrongFocus);
    main.resize(640, 480);
    main.show();
    main.activateWindow();
    canvas->setFocus();
    // Showing and activating the window take effect through queued events, which must run before
    // the canvas can report the focus.
    QApplication::processEvents();
    ASSERT_TRUE(canvas->hasFocus());
    main.setFocus();  // the focus elsewhere, so that giving it back shows
    ASSERT_FALSE(canvas->hasFocus());
    gCanvas = canvas;
    ShowMessageWindow("Print Image", "Select Image To Print");
    frmMessage* m = MessageWindow();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->parentWidget(), &main);  // owned by the canvas's window
    // The event is sent by hand because the message window has the NoFocus policy. Events are
    // processed afterwards so that a focus change still queued is carried out before the check.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(m, &focusIn);
    QApplication::processEvents();
    EXPECT_TRUE(canvas->hasFocus());
    // The message window is a child of main, so it is unloaded while main still exists; gCanvas is
    // cleared because the canvas is deleted together with main.
    HideMessageWindow();
    gCanvas = nullptr;
}

// A restart puts the full gTimeOutValue into gTimeOutRemaining and gives the timer the smaller of
// that value and 65535.
TEST_F(FormsTest, ResetTimeoutTimerRestartsOnlyARunningTimeOut) {
    forms::Timer tmrTimeOut;
    SetTimeOutTimer(&tmrTimeOut);
    tmrTimeOut.setEnabled(false);
    tmrTimeOut.setInterval(500);
    gTimeOutValue = 90000;
    gTimeOutRemaining = 1234;
    ResetTimeoutTimer();  // stopped: nothing changes
    EXPECT_EQ(gTimeOutRemaining, 1234);
    EXPECT_EQ(tmrTimeOut.interval(), 500);
    EXPECT_FALSE(tmrTimeOut.enabled());

    tmrTimeOut.setEnabled(true);
    ResetTimeoutTimer();
    EXPECT_EQ(gTimeOutRemaining, 90000);
    // 90000 exceeds the 65535 ceiling for one interval, so the timer gets the ceiling while the
    // remaining time keeps the whole value. The 3000 set next fits and is used as it is.
    EXPECT_EQ(tmrTimeOut.interval(), 65535);
    gTimeOutValue = 3000;
    ResetTimeoutTimer();
    EXPECT_EQ(tmrTimeOut.interval(), 3000);
    // The registered timer is a local of this test, so it is withdrawn before it goes out of
    // scope.
    SetTimeOutTimer(nullptr);
    ResetTimeoutTimer();  // no tools form: nothing to restart
}

// Opens a page by its context number and then the contents page. The title is compared each time,
// because a true result alone would not tell which page was loaded. The test depends on the help
// pages having been built into the directory that CORVANE_BIN_DIR names.
TEST_F(FormsTest, HelpPagesAreInstalledBesideTheProgram) {
    // The help file set at start-up is gProgramDir + "\\obwin.hlp"; its pages are built into bin/help/obwin.
    const std::string helpFile = std::string(CORVANE_BIN_DIR) + "\\obwin.hlp";
    ASSERT_TRUE(help::WinHelp(nullptr, helpFile, help::HELP_CONTEXT, 121));
    EXPECT_EQ(help::currentPageTitle(), "Obtaining Technical Support");
    ASSERT_TRUE(help::WinHelp(nullptr, helpFile, help::HELP_INDEX, 0));
    EXPECT_EQ(help::currentPageTitle(), "Corvane Help Contents");
    EXPECT_TRUE(help::WinHelp(nullptr, helpFile, help::HELP_PARTIALKEY, 0));
    help::WinHelp(nullptr, helpFile, help::HELP_QUIT, 0);
}

}  // namespace
