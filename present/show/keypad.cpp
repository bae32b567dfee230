// The keypad entry window: eighteen keypad buttons (two unused), the typed keys seen before any
// control, the masked entry that shows "*" per character, Enter and Escape.
#include "present/show/keypad.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/fileutil.h"
#include "core/fileset.h"
#include "core/base/globals.h"

namespace {

// Collects a value from on-screen buttons or typed keys and hands it back in globals. Both inputs
// meet in cmdKeyPad_Click: eventFilter turns a key into a character code and Form_KeyPress turns
// that into a button index. Plain text gathers in the label and is copied on Enter, while masked
// text gathers directly in gNameInput. Form_Load must run before exec, because it empties the
// entry and presets gCancelled.
constexpr int kPercent = 10, kMinus = 13, kPlus = 14, kClear = 15, kEnter = 16, kPoint = 17;
constexpr int kEscapeAscii = 27, kEnterAscii = 13;

// The character a button appends; 0 for clear, enter and the unused buttons.
char characterOf(int index) {
    if (index >= 0 && index <= 9) return static_cast<char>('0' + index);
    switch (index) {
    case kPercent: return '%';
    case kMinus: return '-';
    case kPlus: return '+';
    case kPoint: return '.';
    default: return 0;
    }
}

// The button a typed key stands for; -1 for none.
int buttonOfKey(int ascii) {
    if (ascii >= '0' && ascii <= '9') return ascii - '0';
    switch (ascii) {
    case '%': return kPercent;
    case '-': return kMinus;
    case '+': return kPlus;
    case 'C':
    case 'c': return kClear;
    case kEnterAscii: return kEnter;
    case '.': return kPoint;
    default: return -1;
    }
}

// Indexed by button number, so the order must match the constants above; 11 and 12 are blank
// because those buttons are hidden.
const char* const kCaptions[18] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                   "%", "", "", "-", "+", "C", "Enter", "."};

}  // namespace

frmKeyPadTool::frmKeyPadTool() {
    setObjectName("frmKeyPadTool");
    setWindowTitle("Enter Value");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(196, 250);
    pnlKeyPadText = new QFrame(this);
    pnlKeyPadText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlKeyPadText->setGeometry(8, 8, 180, 30);
    lblKeyPadText = new QLabel(pnlKeyPadText);
    lblKeyPadText->setObjectName("lblKeyPadText");
    lblKeyPadText->setGeometry(4, 4, 172, 22);
    lblKeyPadText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Rows from the top: 7 8 9 %, 4 5 6 -, 1 2 3 +, 0 . C Enter.
    const int layout[4][4] = {{7, 8, 9, kPercent}, {4, 5, 6, kMinus}, {1, 2, 3, kPlus}, {0, kPoint, kClear, kEnter}};
    for (int i = 0; i < 18; ++i) {
        cmdKeyPad[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdKeyPad[i]->setObjectName(QString("cmdKeyPad(%1)").arg(i));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then click
        // whichever one has the focus.
        cmdKeyPad[i]->setAutoDefault(false);
        // Key events go to the button with the focus, not to the window, so each button needs the
        // filter too.
        cmdKeyPad[i]->installEventFilter(this);
        connect(cmdKeyPad[i], &QPushButton::clicked, this, [this, i] { cmdKeyPad_Click(i); });
        if (i == 11 || i == 12) cmdKeyPad[i]->hide();
    }
    // Columns are 46 pixels apart and buttons 42 wide, leaving 4 between them. The "%" button in
    // column 3 spans 146 to 188, flush with the right edge of the panel.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) cmdKeyPad[layout[r][c]]->setGeometry(8 + c * 46, 46 + r * 48, 42, 44);
    installEventFilter(this);
}

void frmKeyPadTool::Form_Load() {
    gNameInput.clear();
    lblKeyPadText->clear();
    const std::string& options = gSTU.object.options;
    // Option 2 sits at index 1; a shorter option string means plain entry.
    masked_ = options.size() >= 2 && options[1] == '1';
    // Only Enter and Escape close the window; anything else leaves no value.
    gCancelled = true;
}

void frmKeyPadTool::cmdKeyPad_Click(int index) {
    cmdKeyPad[kEnter]->setFocus();
    if (index == kClear) {
        lblKeyPadText->clear();
        gNameInput.clear();
        return;
    }
    if (index == kEnter) {
        gCancelled = false;
        // In masked mode the label holds only stars, so copying it would destroy the value already
        // in gNameInput.
        if (!masked_) gNameInput = lblKeyPadText->text().toStdString();
        accept();
        return;
    }
    const char c = characterOf(index);
    // The unused buttons have no character and change nothing.
    if (!c) return;
    const std::string shown = TrimBlanks(lblKeyPadText->text().toStdString());
    if (masked_) {
        lblKeyPadText->setText(QString::fromStdString(shown + "*"));
        // Typing 4 and then 2 shows "**" while gNameInput holds "42".
        gNameInput = TrimBlanks(gNameInput) + c;
    } else {
        lblKeyPadText->setText(QString::fromStdString(shown + c));
    }
}

void frmKeyPadTool::Form_KeyPress(int keyAscii) {
    cmdKeyPad[kEnter]->setFocus();
    if (keyAscii == kEscapeAscii) {
        // A masked entry may have left characters in gNameInput, so the caller must test
        // gCancelled before using it.
        gCancelled = true;
        reject();
        return;
    }
    const int index = buttonOfKey(keyAscii);
    if (index >= 0) cmdKeyPad_Click(index);
}

// The window sees every key before its buttons do.
bool frmKeyPadTool::eventFilter(QObject* watched, QEvent* e) {
    // Let through here, because the same stroke is handled when it arrives as KeyPress.
    if (e->type() == QEvent::ShortcutOverride) return false;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        int ascii = 0;
        if (k->key() == Qt::Key_Escape) ascii = kEscapeAscii;
        else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ascii = kEnterAscii;
        else if (!k->text().isEmpty() && k->text()[0].unicode() < 256) ascii = k->text()[0].unicode();
        // A key without a Latin-1 character, such as Shift, passes 0, which matches no button.
        Form_KeyPress(ascii);
        // Swallowed even when it matched nothing; otherwise Space would press the button that has
        // the focus.
        return true;
    }
    if (e->type() == QEvent::KeyRelease) return true;
    return QDialog::eventFilter(watched, e);
}

void ShowKeyPadTool() {
    frmKeyPadTool form;
    form.Form_Load();
    form.exec();
}
