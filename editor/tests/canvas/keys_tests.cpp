// The canvas keys by the state of the program: what each key does while an action runs, while an image
// field is picked and while idle, with data entry on and off, in Try It mode and in the others.
#include <QLabel>
#include <algorithm>

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "core/statusline.h"
#include "editor/canvaskeys.h"
#include "editor/canvasedit.h"
#include "editor/editor_links.h"
#include "editor/tests/support/editor_fixture.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "core/tools.h"

namespace {

constexpr int kShift = forms::kShiftMask, kCtrl = forms::kCtrlMask, kAlt = forms::kAltMask;

TestObject Sound(int y, const std::string& name) {
    TestObject o;
    o.kind = 51;
    o.x1 = 10, o.y1 = y, o.x2 = 90, o.y2 = y + 20;
    o.name = name;
    o.screen = 2;  // the keys are pressed on screen 2 of 3
    return o;
}

class Keys : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        AddObject(Sound(10, "Gx"));      // not clickable
        AddObject(Sound(40, "go"));
        AddObject(Sound(70, ""));
        AddObject(Sound(100, " blank"));
        OpenFileSet();
        d4go(gSTU.table, 1);
        f4assign_int(gSTU.dbClickOK, 0);
        d4flush(gSTU.table);
        ASSERT_EQ(d4append_blank(gDBF.table), 0);
        f4assign_long(gDBF.dbOwnFID, 2);
        f4assign(gDBF.dbGotoFID, "FOLDER2");
        d4flush(gDBF.table);
        d4go(gDBF.table, 1);
        gFolderCount = 2;
        gScreenCount = 3;
        gScreenNo = 2;
        buttonActions().SoundAction = [this] { effects += " ran:" + TrimBlanks(gSTU.object.objName); };
        editorLinks().helpMenuCommand = [this](int item) { effects += " help" + std::to_string(item); };
        editorLinks().moveDataFieldEdit = [this](bool forward) { effects += forward ? " next" : " back"; };
        DisplayScreen();
    }
    void TearDown() override {
        CancelPendingArrowMove();
        frmTools().tmrLink.setEnabled(false);
        buttonActions().SoundAction = nullptr;
        gActionState = kActionIdle;
        gDataEntry = false;
        EditorTest::TearDown();
    }

    // Presses the key in the state given; returns what it did, each effect as " <name>".
    std::string Press(int action, bool dataEntry, int dataButton, int mode, int key, int shift = 0) {
        gScreenNo = 2;
        gFolderRec = 1;
        d4go(gDBF.table, 1);
        gActionState = action;
        gDataEntry = dataEntry;
        gDataButtonEntry = dataButton;
        gEditMode = mode;
        gCancelled = false;
        gResult = -1;
        // F2 shows its effect on a busy pointer.
        canvas->setMousePointer(key == kKeyF2 ? forms::Pointer::Hourglass : forms::Pointer::Default);
        effects.clear();
        prompter.questions.clear();
        const int beeps = forms::beepCount();
        const bool labelShown = !controls.lblXY->isHidden();
        int keyCode = key;
        CanvasKeyDown(keyCode, shift);
        if (gCancelled) effects += " cancel";
        if (gResult == 0) effects += " result0";
        if (keyCode == 0) effects += " consumed";
        if (dataButton != 0 && gDataButtonEntry == 0) effects += " entry0";
        if (gScreenNo != 2) effects += " screen" + std::to_string(gScreenNo);
        if (gFolderRec != 1) effects += " folder" + std::to_string(gFolderRec);
        if (key == kKeyF2 && canvas->mousePointer() == forms::Pointer::Default) effects += " pointer";
        if (labelShown == controls.lblXY->isHidden()) effects += " label";
        if (forms::beepCount() != beeps) effects += " beep" + std::to_string(forms::beepCount() - beeps);
        for (const auto& q : prompter.questions) effects += " msg:" + q.prompt;
        CancelPendingArrowMove();
        gActionState = kActionIdle;
        return effects;
    }

    std::string effects;
};

TEST_F(Keys, EachKeyByState) {
    constexpr int R = kActionRunning, P = kActionPickImage, I = kActionIdle;
    constexpr int Move = kMoveMode, Try = kTryItMode;
    struct Case {
        int action;
        bool dataEntry;
        int dataButton;
        int mode;
        int key, shift;
        const char* effects;
    } cases[] = {
        // A button action runs: Escape and F2 only.
        {R, false, 0, Move, kKeyEscape, 0, " cancel"},
        {R, false, 0, Move, kKeyF2, 0, " pointer"},
        {R, false, 0, Move, kKeyF8, 0, ""},
        {R, false, 0, Try, 'G', 0, ""},
        {R, false, 0, Move, kKeyF9, 0, ""},
        {R, false, 0, Move, kKeyDown, 0, ""},
        // An image field is picked: Escape gives up the pick.
        {P, false, 0, Move, kKeyEscape, 0, " cancel result0"},
        {P, false, 0, Move, kKeyF8, 0, ""},
        {P, false, 0, Move, kKeyUp, 0, ""},
        // Idle, data entry off: the arrows step; F8 opens About in any mode.
        {I, false, 0, Move, kKeyUp, 0, " screen1"},
        {I, false, 0, Move, kKeyDown, 0, " screen3"},
        {I, false, 0, Try, kKeyRight, 0, " folder2"},
        {I, false, 0, Move, kKeyLeft, 0, " beep1"},  // no folder before the first
        {I, false, 0, Move, kKeyF8, 0, " help4"},
        {I, false, 0, Move, kKeyF2, 0, " pointer"},
        // Data entry on: the editor moves between the fields; the keys are used up.
        {I, true, 0, Move, kKeyUp, 0, " back consumed"},
        {I, true, 0, Move, kKeyDown, 0, " next consumed"},
        {I, true, 0, Move, kKeyTab, 0, " next consumed"},
        {I, true, 0, Move, kKeyTab, kShift, " back consumed"},
        {I, true, 0, Move, kKeyTab, kCtrl, " back consumed"},
        {I, true, 0, Move, kKeyTab, kAlt, " back consumed"},
        {I, true, 0, Try, kKeyLeft, 0, ""},
        {I, true, 0, Try, 'G', 0, ""},
        // A Data button's entry counts as idle; a single-field entry ends without moving.
        {R, true, 1, Move, kKeyTab, 0, " consumed entry0"},
        {R, true, 2, Move, kKeyDown, 0, " next consumed entry0"},
        {R, true, 2, Move, kKeyF8, 0, " help4"},
        // Try It: hot keys run the first clickable button of that initial.
        {I, false, 0, Try, 'G', 0, " ran:go"},
        {I, false, 0, Try, ' ', 0, " ran:"},
        {I, false, 0, Try, 'Z', 0, ""},
        {I, false, 0, Move, 'G', 0, ""},
        // Diagnostic keys.
        {I, false, 0, Move, kKeyF9, 0, " msg:Folder = 1 Screen = 2"},
        {I, false, 0, Move, kKeyF6, 0, " label"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.action, c.dataEntry, c.dataButton, c.mode, c.key, c.shift), c.effects)
            << "state " << c.action << " data entry " << c.dataEntry << " key " << c.key << " shift " << c.shift;
}

TEST_F(Keys, DiagnosticKeysFollowKeyLevel) {
    gKeyLevel = -1;
    EXPECT_EQ(Press(kActionIdle, false, 0, kMoveMode, kKeyF9), "");
    EXPECT_EQ(Press(kActionIdle, false, 0, kMoveMode, kKeyF6), "");
    gKeyLevel = 0;
    DisplayScreen();
    Press(kActionIdle, false, 0, kMoveMode, kKeyF10);
    ASSERT_EQ(prompter.questions.size(), 4u) << "one message per object of the screen";
    // The name padded to 20 characters between blanks.
    EXPECT_EQ(prompter.questions[1].prompt, " 10 40 90 60 go" + std::string(18, ' ') + " Sound Button 51");
    EXPECT_EQ(prompter.questions[2].prompt, " 10 70 90 90 " + std::string(20, ' ') + " Sound Button 51");
    Press(kActionIdle, false, 0, kMoveMode, kKeyF7);
    EXPECT_EQ(prompter.questions.back().prompt.rfind("Width = ", 0), 0u);
    Press(kActionIdle, false, 0, kMoveMode, kKeyF11);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(std::count(prompter.questions[0].prompt.begin(), prompter.questions[0].prompt.end(), ' '), 4);
}

TEST_F(Keys, EscapeDropsAPendingLinkWithFiveBeeps) {
    frmTools().tmrLink.setInterval(5000);
    frmTools().tmrLink.setEnabled(true);
    EXPECT_EQ(Press(kActionIdle, false, 0, kMoveMode, kKeyEscape), " beep5");
    EXPECT_FALSE(frmTools().tmrLink.enabled());
    EXPECT_EQ(Press(kActionIdle, false, 0, kMoveMode, kKeyEscape), "");
}

TEST_F(Keys, KeyPressSwallowsTab) {
    int tab = kKeyTab, a = 'a';
    CanvasKeyPress(tab);
    CanvasKeyPress(a);
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(a, 'a');
}

}  // namespace
