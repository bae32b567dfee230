// The editor tests' fixture.
#include "editor_fixture.h"

#include "core/drawservices.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/canvasedit.h"
#include "editor/editor_globals.h"
#include "editor/editor_links.h"
#include "editor/objectkinds.h"
#include "editor/objects.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"

// The question is recorded before an answer is picked. Answers are used up in order, and once the
// queue is empty the flags decide the default button.
int ScriptedPrompter::messageBox(const std::string& prompt, const std::string&, int flags) {
    questions.push_back({prompt, flags});
    if (answers.empty()) return forms::defaultAnswer(flags);
    const int a = answers.front();
    answers.pop_front();
    return a;
}

// Anything but a colour request is cancelled and not counted. A cancelled colour request does
// count, and leaves request.color as it was.
int ScriptedPrompter::commonDialog(forms::CommonDialogRequest& request) {
    if (request.action != forms::DialogAction::Color) return forms::kDialogCancel;
    ++colourDialogs;
    if (cancelColour) return forms::kDialogCancel;
    request.color = colour;
    return forms::kDialogOk;
}

bool ScriptedPrompter::asked(const std::string& prompt) const {
    for (const Question& q : questions)
        if (q.prompt == prompt) return true;
    return false;
}

void EditorTest::SetUp() {
    RenderTest::SetUp();
    previousPrompter_ = forms::setPrompter(&prompter);
    // Width depends on length alone, so five characters measure 35 pixels whatever the font, and
    // layout checks do not vary with the fonts installed.
    SetTextMeasure([](const std::string&, int, int, const std::string& text) {
        return TextMeasurement{kAverageWidth, kCharHeight, kCharWidth * static_cast<int>(text.size()), kCharHeight};
    });
    controls.build(canvas.get());
    // The reset must precede the assignment below, or it would wipe the handler out again.
    editorLinks() = EditorLinks{};
    // Stands in for the menu: it logs the item and sets the mode of the matching row. An item
    // without a row is logged and leaves gEditMode alone.
    editorLinks().editMenuCommand = [this](int item) {
        editMenuCalls.push_back(item);
        for (const EditModeRow& m : EditModes())
            if (m.menuItem == item) gEditMode = m.mode;
    };
    ConnectToolboxControls(canvas.get());
    gFontName = "Arial";
    gFontSize = 10;
    gFontStyle = 0;
    gButtonBevelShade = 2;
    gFrameWidth = 4;
    gFrameBevelWidth = 2;
    gFrameBevelShade = 3;
    gDataFieldBevelWidth = 2;
    gDataFieldBevelShade = 1;
    gGridColWidth = gGridRowHeight = 40;
    gSnapToCol = gSnapToRow = true;
    gScreenWidthPx = 640;
    gScreenHeightPx = 480;
    gKeyLevel = 0;
    gDataButtonEntry = 0;
    gActionState = kActionIdle;
    gLiveVideoRec = 0;
    gDragMode = kDragNone;
    gColorTarget = 0;
    gHitObjectIndex = 0;
    gGridVisible = false;
    gCancelled = false;
    gResult = 0;
    gStuChanged = false;
    ResetNextObjectNumber();
}

void EditorTest::TearDown() {
    // The fake dialogs capture this fixture, so they are unregistered before it is destroyed. The
    // links and the prompter are put back for the same reason.
    for (const ObjectKind& k : ObjectKinds()) RegisterObjectDialog(k.dialog, {});
    editorLinks() = EditorLinks{};
    SetTextMeasure({});
    forms::setPrompter(previousPrompter_);
    canvas->releasePointer();
    canvas->releaseCapture();
    RenderTest::TearDown();
}

void EditorTest::FakeDialog(const std::string& name, std::function<void()> edit, bool accept) {
    // Name, edit and result are captured by value because the dialog opens after FakeDialog has
    // returned. New-object defaults are applied before edit runs, so edit has the last word.
    RegisterObjectDialog(name, [this, name, edit, accept] {
        opened.push_back(name);
        if (gNewObject) ApplyNewObjectDefaults();
        if (edit) edit();
        gDialogAccepted = accept;
    });
}

ObjectRecord EditorTest::Row(long recno) {
    const long current = d4recno(gSTU.table);
    const ObjectRecord keep = gSTU.object;
    d4go(gSTU.table, recno);
    LoadObjectRecord();
    ObjectRecord row = gSTU.object;
    gSTU.object = keep;
    // The old position is restored only if it names a real row. At end of file, for instance, the
    // number lies past the last row, and the table then stays on recno.
    if (current >= 1 && current <= d4RecCount(gSTU.table)) d4go(gSTU.table, current);
    return row;
}

long EditorTest::RowCount() const { return d4RecCount(gSTU.table); }

void EditorTest::Click(int x, int y) {
    CanvasMouseDown(1, x, y);
    CanvasMouseUp(1);
}
