// The document window and the keypad entry window on the offscreen platform: placement and minimum
// size, the text read with CR LF line ends, a missing file, keys that cannot change the text, and the
// keypad's plain and masked entry, clear, Enter and Escape typed or clicked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <fstream>

#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/forms/msgbox.h"
#include "present/show/document.h"
#include "present/show/keypad.h"
#include "show_fixture.h"

namespace {

// Checks two windows by building them directly and reading their widgets. A case first fills the
// shared current object, gSTU.object, and for documents also gDocumentFile; Form_Load then takes
// placement, options and file name from these globals, so they have to be set before it runs. Keys
// go through Key as synchronous events, which lets the next line check their effect. Document
// cases look at geometry, text and the recorded prompts, keypad cases at the display and at the
// results left in gNameInput and gCancelled.
class DocumentTest : public ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        // The base set-up creates the canvas, so it has to run first; the size test later asks
        // this canvas for the screen position of the object's corner.
        canvas->show();
    }
    void TearDown() override {
        ShowTest::TearDown();
    }
    void WindowObject(int x1, int y1, int x2, int y2) {
        // Starts from an empty record so that no field of an earlier loop pass or case reaches the
        // form.
        gSTU.object = ObjectRecord{};
        gSTU.object.objType = 80;
        gSTU.object.x1 = x1;
        gSTU.object.y1 = y1;
        gSTU.object.x2 = x2;
        gSTU.object.y2 = y2;
    }
    static void Key(QWidget* to, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    }
};

TEST_F(DocumentTest, SizeFollowsTheWindowObjectWithAMinimum) {
    struct Case {
        int w, h, shownW, shownH;
    };
    // 100 x 50 is below both minimums and grows to 150 x 100; 149 x 101 has just its width raised,
    // which shows that the two limits work independently.
    const Case cases[] = {{100, 50, 150, 100}, {300, 200, 300, 200}, {149, 101, 150, 101}};
    const std::string file = (dir / "notes.txt").string();
    // The unnamed stream is destroyed at the end of the statement, so the file is closed before a
    // form reads it.
    std::ofstream(file) << "x\n";
    gDocumentFile = file;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Corners are inclusive: a width of 100 from column 40 ends at column 139.
        WindowObject(40, 30, 40 + c.w - 1, 30 + c.h - 1);
        frmDocument form;
        form.Form_Load();
        EXPECT_EQ(form.width(), c.shownW);
        EXPECT_EQ(form.height(), c.shownH);
        EXPECT_EQ(form.pos(), canvas->mapToGlobal(QPoint(40, 30)));
        // The text leaves 90 pixels free on the right and OK starts 85 from the right edge. At
        // width 150 the text ends at 60 and the button starts at 65.
        EXPECT_EQ(form.txtDocument->geometry(), QRect(0, 0, c.shownW - 90, c.shownH));
        EXPECT_EQ(form.cmdOK->x(), c.shownW - 85);
        EXPECT_EQ(form.windowTitle().toStdString(), file);
    }
}

TEST_F(DocumentTest, ReadsEveryLineWithCrLfAndTakesOnlyPagingKeys) {
    const std::string file = (dir / "long.txt").string();
    {
        // Binary mode keeps the bytes as written: one line with CR LF, many with LF and a last one
        // with no end. The block closes the stream before the form loads.
        std::ofstream out(file, std::ios::binary);
        out << "first\r\nsecond\n";
        for (int i = 0; i < 200; ++i) out << "line " << i << "\n";
        out << "last without end";
    }
    gDocumentFile = file;
    WindowObject(0, 0, 299, 199);
    frmDocument form;
    form.Form_Load();
    form.show();
    const std::string& text = form.documentText();
    EXPECT_EQ(text.substr(0, 15), "first\r\nsecond\r\n");
    // The last line has 16 characters, and the CR LF added to it makes 18.
    EXPECT_EQ(text.substr(text.size() - 18), "last without end\r\n");
    EXPECT_TRUE(answers.prompts.empty());
    const QString before = form.txtDocument->toPlainText();
    Key(form.txtDocument, Qt::Key_X, "x");
    Key(form.txtDocument, Qt::Key_Delete);
    Key(form.txtDocument, Qt::Key_Backspace);
    EXPECT_EQ(form.txtDocument->toPlainText(), before) << "the text cannot be changed";
    const int top = form.txtDocument->verticalScrollBar()->value();
    Key(form.txtDocument, Qt::Key_PageDown);
    EXPECT_GT(form.txtDocument->verticalScrollBar()->value(), top) << "Page Down scrolls";
    EXPECT_TRUE(form.isVisible());
    // Enter goes to the text box and not to the OK button, so the window has to act on it wherever
    // the focus is.
    Key(form.txtDocument, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << "Enter is OK";
}

TEST_F(DocumentTest, AMissingFileIsReportedAndShowsNothing) {
    // The first name is missing from a folder that exists; the second lies in a folder that is
    // missing too.
    for (const std::string& name : {(dir / "absent.txt").string(), (dir / "nofolder" / "a.txt").string()}) {
        SCOPED_TRACE(name);
        // The recorder lives as long as the test, so without this the second pass would compare
        // two prompts with one.
        answers.prompts.clear();
        gDocumentFile = name;
        WindowObject(0, 0, 99, 49);
        frmDocument form;
        form.Form_Load();
        EXPECT_EQ(answers.prompts, (std::vector<std::string>{"Invalid File Name Specified"}));
        EXPECT_EQ(form.windowTitle(), "FILE NOT FOUND");
        EXPECT_TRUE(form.txtDocument->toPlainText().isEmpty());
    }
}

class KeypadTest : public DocumentTest {
protected:
    // Loads the keypad for a Keypad button with these options.
    void Load(frmKeyPadTool& pad, const std::string& options) {
        gSTU.object = ObjectRecord{};
        gSTU.object.objType = 115;
        gSTU.object.options = options;
        // A planted value: finding gNameInput empty after loading proves that Form_Load cleared
        // it.
        gNameInput = "stale";
        pad.Form_Load();
        pad.show();
    }
    // Types the characters at the focused button (the window sees them first).
    static void Type(frmKeyPadTool& pad, const std::string& keys) {
        for (char c : keys) {
            QWidget* to = pad.cmdKeyPad[3];
            // Enter and Escape carry a key code and no text, other characters carry text and key
            // code 0, so the keypad has to read both.
            if (c == '\n') Key(to, Qt::Key_Return);
            else if (c == 27) Key(to, Qt::Key_Escape);
            else Key(to, 0, QString(QChar(c)));
        }
    }
};

TEST_F(KeypadTest, TypedAndClickedEntries) {
    struct Case {
        const char* options;
        const char* keys;        // typed; '\n' Enter, '\x1b' Escape
        std::vector<int> clicks;  // buttons clicked after the keys
        const char* display;
        bool cancelled;
        const char* value;
    };
    // The option " 1" masks the display with one star per character while the value stays plain. A
    // typed c or C, like button 15, clears what came before: "12c7" leaves 7. Button 17 gives the
    // point and 16 enters. Until an entry is made gCancelled is expected to be true.
    const Case cases[] = {
        {"", "12.5", {16}, "12.5", false, "12.5"},
        {"", "%-+", {16}, "%-+", false, "%-+"},
        {" 1", "123", {16}, "***", false, "123"},
        {" 1", "12c7\n", {}, "*", false, "7"},
        {"", "99C4\n", {}, "4", false, "4"},
        {"", "\n", {}, "", false, ""},
        {"", "42\x1b", {}, "42", true, ""},
        {"", "", {1, 0, 17, 5}, "10.5", true, ""},  // not entered yet
        {"", "", {1, 0, 15, 2, 16}, "2", false, "2"},
        {"", "ab?", {16}, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("options '") + c.options + "' keys '" + c.keys + "'");
        frmKeyPadTool pad;
        Load(pad, c.options);
        EXPECT_TRUE(gNameInput.empty());
        Type(pad, c.keys);
        for (int b : c.clicks) pad.cmdKeyPad[b]->click();
        EXPECT_EQ(pad.lblKeyPadText->text().toStdString(), c.display);
        EXPECT_EQ(gCancelled, c.cancelled);
        if (!gCancelled) {
            EXPECT_EQ(gNameInput, c.value);
        }
        // A row counts as closed when its keys hold Enter or Escape or its last click is button
        // 16, so in a new row a click on 16 has to come last.
        const bool closed = std::string(c.keys).find_first_of("\n\x1b") != std::string::npos ||
                            (!c.clicks.empty() && c.clicks.back() == 16);
        EXPECT_EQ(pad.isVisible(), !closed);
        if (!closed && (c.keys[0] || !c.clicks.empty())) {
            EXPECT_EQ(pad.focusWidget(), pad.cmdKeyPad[16]);
        }
    }
}

TEST_F(KeypadTest, TheUnusedButtonsAreNotShown) {
    frmKeyPadTool pad;
    Load(pad, "");
    // Load has shown the window, so a false isVisible here comes from the button itself being
    // hidden.
    EXPECT_FALSE(pad.cmdKeyPad[11]->isVisible());
    EXPECT_FALSE(pad.cmdKeyPad[12]->isVisible());
    EXPECT_EQ(pad.windowTitle(), "Enter Value");
}

}  // namespace
