// The document window: placed over the Document Window object (at least 150 x 100 pixels), the file
// read line by line into a read-only text box that takes only the paging and arrow keys.
#include "present/show/document.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "common/fileutil.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "present/canvasmetrics.h"
#include "present/show/preview.h"

std::string gDocumentFile;

namespace {

constexpr int kMinWidth = 150, kMinHeight = 100;
// The text box ends 90 pixels before the right edge and the button starts 85 before it. The button
// is 75 wide, which leaves gaps of 5 pixels on its left and 10 on its right.
constexpr int kTextMargin = 90, kButtonFromRight = 85;

// The screen point of a canvas point (the presentation window shows its canvas scaled).
QPoint canvasToScreen(int x, int y, double& scale) {
    // Set before any return, so a caller gets a usable factor even when there is no canvas or it
    // isn't the scaled preview one.
    scale = 1.0;
    if (!gCanvas) return QPoint(x, y);
    frmPreview* p = PreviewForm();
    if (p && gCanvas == p->canvas) {
        scale = p->displayScale();
        const QRect area = p->displayArea();
        // Scaled offsets are cut to whole pixels: x = 101 at scale 0.5 lands 50 pixels right of
        // the display area's left edge.
        return p->mapToGlobal(QPoint(area.left() + static_cast<int>(x * scale), area.top() + static_cast<int>(y * scale)));
    }
    return gCanvas->mapToGlobal(QPoint(x, y));
}

// A name that cannot be opened: the file, its folder or its drive is not there.
bool nameInvalid(const std::string& path) {
    return TrimBlanks(path).empty() || !dosfs::FileExists(path);
}

}  // namespace

frmDocument::frmDocument() {
    setObjectName("frmDocument");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    txtDocument = new QPlainTextEdit(this);
    txtDocument->setObjectName("txtDocument");
    txtDocument->setReadOnly(true);
    txtDocument->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtDocument->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDocument->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDocument->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier("Courier");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    txtDocument->setFont(courier);
    txtDocument->installEventFilter(this);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmDocument::Form_Load() {
    const ObjectRecord& o = gSTU.object;
    double scale = 1.0;
    const QPoint corner = canvasToScreen(o.x1, o.y1 - VerticalOrigin(), scale);
    // Both edges belong to the object, hence the + 1: x1 = 10 and x2 = 109 make 100 pixels, which
    // the minimum then raises to 150.
    const int w = std::max(kMinWidth, static_cast<int>((o.x2 - o.x1 + 1) * scale));
    const int h = std::max(kMinHeight, static_cast<int>((o.y2 - o.y1 + 1) * scale));
    setFixedSize(w, h);
    move(corner);
    setWindowTitle(QString::fromStdString(gDocumentFile));
    txtDocument->setGeometry(0, 0, std::max(0, w - kTextMargin), h);
    cmdOK->setGeometry(w - kButtonFromRight, 8, 75, 25);

    // Stays empty when the name is refused or the read yields nothing; the window still opens,
    // with a blank text box.
    text_.clear();
    if (nameInvalid(gDocumentFile)) {
        forms::MsgBox("Invalid File Name Specified", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        setWindowTitle("FILE NOT FOUND");
    } else if (const auto bytes = dosfs::readFile(gDocumentFile)) {
        std::size_t start = 0;
        while (start < bytes->size()) {
            std::size_t end = bytes->find('\n', start);
            // A last line without a line feed runs to the end of the data; start then passes the
            // size and the loop ends.
            if (end == std::string::npos) end = bytes->size();
            std::string line = bytes->substr(start, end - start);
            // Dropping the CR first gives files with LF and with CR LF the same result: "a\nb" and
            // "a\r\nb" both become "a\r\nb\r\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            text_ += line + "\r\n";
            start = end + 1;
        }
    }
    // Each byte becomes one character, and the explicit length keeps a zero byte from cutting the
    // text short.
    txtDocument->setPlainText(QString::fromLatin1(text_.data(), static_cast<qsizetype>(text_.size())));
    txtDocument->moveCursor(QTextCursor::Start);
}

void frmDocument::cmdOK_Click() { accept(); }

// Only Page Up, Page Down, End, Home and the arrows reach the text; Enter is OK; the rest is dropped.
bool frmDocument::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtDocument && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        const int vk = forms::Canvas::virtualKeyOf(static_cast<QKeyEvent*>(e)->key());
        if (vk >= 33 && vk <= 40) return false;
        // One key stroke can arrive as ShortcutOverride and again as KeyPress; acting on KeyPress
        // alone closes the window once.
        if (e->type() == QEvent::KeyPress && vk == 13) cmdOK_Click();
        return true;
    }
    // Input methods and drops bring in text without a key press, so they are stopped separately.
    if (watched == txtDocument && (e->type() == QEvent::InputMethod || e->type() == QEvent::Drop)) return true;
    return QDialog::eventFilter(watched, e);
}

void ShowDocumentWindow() {
    frmDocument form;
    form.Form_Load();
    form.exec();
}
