// The video mode test: both pictures come from obtest.tga in the program path, drawn by obutil at
// the two pixel layouts, so the file shows right only in the box whose depth matches the display.
#include "devprep/frmDriverSetup.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "devprep/devprep.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"

namespace {
constexpr int kPictureWidth = 200, kPictureHeight = 150;
}

// Each box captures its own index by value, so a mouse press reports 0 for the left picture and 1
// for the right. Strong focus and the event filter let the first focus on a box start the drawing.
frmDriverSetup::frmDriverSetup(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDriverSetup");
    setWindowTitle("Video Driver Info");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout(this);
    auto* text = new QLabel("Unable to Determine Current Video Mode, Please Select Best Image", this);
    text->setObjectName("lblInfo");
    grid->addWidget(text, 0, 0, 1, 2);
    const char* captions[] = {"65K Colors", "32K Colors"};
    for (int i = 0; i < 2; ++i) {
        forms::Canvas* c = new forms::Canvas(this);
        c->setObjectName(QString("Picture1(%1)").arg(i));
        c->setFixedSize(kPictureWidth, kPictureHeight);
        c->setFocusPolicy(Qt::StrongFocus);
        c->installEventFilter(this);
        c->onMouseDown = [this, i](int, int, int, int) { Picture1_Click(i); };
        Picture1[std::size_t(i)] = c;
        grid->addWidget(c, 1, i);
        auto* label = new QLabel(captions[i], this);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 2, i);
    }
}

// The flag is set before drawing, so a focus event that arrives meanwhile cannot start a second
// pass.
void frmDriverSetup::DrawTestPictures() {
    if (drawn_) return;
    drawn_ = true;
    // The library opens host paths.
    const std::string file = dosfs::hostPath(Trimmed(gProgramPath) + "\\obtest.tga");
    // This order must match the captions and the arithmetic in Picture1_Click.
    const std::int16_t depths[] = {16, 15};
    for (int i = 0; i < 2; ++i) {
        obutil::SetPelDepth(depths[i]);
        forms::Canvas* c = Picture1[std::size_t(i)];
        obutil::showtga(c->hDC(), 0, 0, 0, file.c_str(), 0);
        c->refresh();
    }
}

// The event is still passed on, so the boxes keep their normal focus handling.
bool frmDriverSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == Picture1[0] || watched == Picture1[1])) DrawTestPictures();
    return QDialog::eventFilter(watched, event);
}

void frmDriverSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Picture1[0]->setFocus();
    // A window that is not active may get no focus event, so the drawing is also queued for the
    // event loop. If focus came first, the queued call returns at once.
    if (!drawn_) QTimer::singleShot(0, this, [this] { DrawTestPictures(); });
}

// Index 0 gives 16 and index 1 gives 15. Closing the test without a click leaves gTestDepth as it
// was.
void frmDriverSetup::Picture1_Click(int index) {
    gTestDepth = 16 - index;
    accept();
}

void ShowVideoModeTest(QWidget* parent) {
    frmDriverSetup form(parent);
    form.exec();
}
