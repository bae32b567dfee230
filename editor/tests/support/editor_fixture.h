// Fixture of the editor's tests: the renderer's canvas and work file set (present/tests/render), the
// canvas controls of a canvas form laid on that canvas, a text measure of fixed widths, a prompter that
// answers from a script and records every question, and fake property dialogs registered by form name.
#pragma once

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "present/show/canvascontrols.h"
#include "core/fileset.h"
#include "platform/forms/msgbox.h"
#include "present/tests/render/render_fixture.h"

// Characters are 7 pixels wide and 14 high; the average character is 6 wide.
constexpr int kCharWidth = 7, kCharHeight = 14, kAverageWidth = 6;

// Answers message boxes from a queue (the default button when it is empty) and colour dialogs with
// `colour` (or Cancel); records every prompt with its flags.
class ScriptedPrompter : public forms::Prompter {
public:
    struct Question {
        std::string prompt;
        int flags;
    };
    std::vector<Question> questions;
    std::deque<int> answers;
    bool cancelColour = false;
    std::uint32_t colour = 0x123456;
    int colourDialogs = 0;

    int messageBox(const std::string& prompt, const std::string&, int flags) override;
    int commonDialog(forms::CommonDialogRequest& request) override;
    bool asked(const std::string& prompt) const;
};

// The controls both canvas forms carry, on the test's canvas.
struct TestCanvasControls : CanvasControls {
    void build(forms::Canvas* canvas) { buildCanvasControls(canvas); }
};

class EditorTest : public RenderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A dialog for form `name` that runs `edit` on the current object and then accepts (or not).
    void FakeDialog(const std::string& name, std::function<void()> edit, bool accept = true);
    // The objects-table row `recno` read back.
    ObjectRecord Row(long recno);
    long RowCount() const;
    // A left press and release at canvas point (x, y).
    void Click(int x, int y);

    ScriptedPrompter prompter;
    TestCanvasControls controls;
    std::vector<int> editMenuCalls;
    std::vector<std::string> opened;  // the form names of the dialogs that opened

private:
    forms::Prompter* previousPrompter_ = nullptr;
};
