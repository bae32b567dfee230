// The installer's windows: the banded backdrop with its title, dialog placement and sunken borders,
// the destination, options, status and disk prompt dialogs.
#include "setup/forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/ddelink.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/font.h"
#include "platform/shell/setupkit.h"
#include "setup/setup.h"

// Draws the installer's backdrop window and runs its dialogs, which hand their results on mostly
// through shared globals. The destination dialog fills gDestDir, which the options dialog then
// reads for its space figures, so the destination has to be settled first. The options dialog
// marks entries of gSections as selected and totals them into gTotalBytes. Cancelling is reported
// through gSetupCancelled, except in the disk prompt, which keeps a flag of its own. The dialogs
// share one base class that centres them over gSetupWindow, or over the screen while that is null,
// and draws borders around the controls listed in sunken.
Setup* gSetupWindow = nullptr;

namespace {

// The one status window, or null while none is open. It is a child of gSetupWindow, so it must be
// unloaded before that window is destroyed, or this pointer would dangle.
StatusDlg* gStatus = nullptr;

QLabel* text(QWidget* parent, const std::string& s, const char* name = nullptr) {
    auto* l = new QLabel(QString::fromStdString(s), parent);
    if (name) l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QPushButton* button(QWidget* parent, const char* caption, const char* name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Qt makes buttons in a dialog auto-default, so a focused one would take ENTER. With that off,
    // ENTER stays with the button given setDefault(true).
    b->setAutoDefault(false);
    return b;
}

// The label of a drive's space figure: its first two characters ("C:"), or for a folder on no drive
// the folder itself.
std::string driveLabel(const std::string& dir) {
    // The DOS form of the path is tried first, so a host folder that maps to a drive shows that
    // drive's letter. Failing that, a drive typed in dir itself counts.
    const std::string dos = dosfs::dosPath(dosfs::hostPath(dir));
    if (dos.size() >= 2 && dos[1] == ':') return dos.substr(0, 2);
    if (dir.size() >= 2 && dir[1] == ':') return dir.substr(0, 2);
    // Trailing separators go, but one character is kept: "/opt/demo/" gives "/opt/demo", while "/"
    // stays "/".
    std::string d = dir;
    while (d.size() > 1 && (d.back() == '\\' || d.back() == '/')) d.pop_back();
    return d;
}

}  // namespace

// Rounds up to whole K, so 1 byte gives " 1K", 1024 give " 1K" and 1025 give " 2K"; 0 stays " 0K".
// Callers that want no leading space must strip it.
std::string KText(std::int64_t bytes) { return " " + std::to_string((bytes + 1023) / 1024) + "K"; }

// --- Setup -----------------------------------------------------------------------------------------------

Setup::Setup(QWidget* parent) : QWidget(parent) {
    setObjectName("Setup");
    // Qt no longer clears the background before a paint, which avoids flicker but leaves
    // paintEvent to cover the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    lblDDE = new forms::DdeLabel("Used for DDE with Program Manager", this);
    lblDDE->setObjectName("lblDDE");
    lblDDE->setVisible(false);
}

// The band height depends on the window height, so a new size needs the whole backdrop redrawn and
// not just the uncovered strip.
void Setup::resizeEvent(QResizeEvent*) { update(); }

void Setup::paintEvent(QPaintEvent*) {
    if (!paintBackdrop) return;
    QPainter p(this);
    const int inner = height(), width = this->width();
    const int b = bandHeight(inner);
    int y = 0;
    for (int band = 0; band < 63; ++band) {
        // The first band is b high and the other 62 are b + 1, so the bands end at 63 * b + 62.
        // With b = 7 that is 503.
        const int h = band == 0 ? b : b + 1;
        p.fillRect(0, y, width, h, QColor(0, 0, int(bandBlue(band))));
        y += h;
    }
    // Black takes over where the last band ended; any height beyond the window's bottom edge is
    // clipped.
    p.fillRect(0, y, width, b + 64, Qt::black);
    QFont font(QString::fromStdString(gdi::substituteFace("Helv")));
    font.setPointSize(24);
    font.setBold(true);
    p.setFont(font);
    const QString title = QString::fromStdString(gBackgroundTitle);
    // drawText takes the baseline, so the ascent is added to make 9 and 5 distances from the top
    // edge.
    const int ascent = QFontMetrics(font).ascent();
    // The black shadow is drawn first, four pixels right and down, so that the white title lies
    // over it.
    p.setPen(Qt::black);
    p.drawText(9, 9 + ascent, title);
    p.setPen(Qt::white);
    p.drawText(5, 5 + ascent, title);
}

// --- Dialogs -----------------------------------------------------------------------------------------

SetupDialog::SetupDialog(QWidget* parent) : QDialog(parent ? parent : gSetupWindow) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
}

// Centres the dialog horizontally and sets it a little above the middle. Over a 640 x 480 window
// at 0,0 a 400 x 280 dialog lands at x = 120 and y = int(0.85 * 200 / 2) = 85, where true centring
// would give 100. The size must be adjusted first because both figures depend on it.
void SetupDialog::place() {
    adjustSize();
    QRect over;
    if (gSetupWindow) over = gSetupWindow->geometry();
    else if (QScreen* s = QApplication::primaryScreen()) over = s->geometry();
    move(over.x() + (over.width() - width()) / 2, over.y() + int(0.85 * (over.height() - height()) / 2));
}

void SetupDialog::showEvent(QShowEvent* e) {
    // Placing at each show, not in the constructor, lets text filled in after construction count
    // towards the size.
    place();
    QDialog::showEvent(e);
}

void SetupDialog::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    for (QWidget* w : sunken) {
        if (!w || !w->isVisible()) continue;
        // The geometry is relative to the control's parent, so entries in sunken must be direct
        // children of the dialog. The layout has to leave at least two pixels free around them.
        const QRect r = w->geometry();
        // Outer line one pixel out, inner line touching the control: grey top and left, white bottom and right.
        for (int k = 1; k <= 2; ++k) {
            const int l = r.left() - k, t = r.top() - k, rr = r.right() + k, b = r.bottom() + k;
            p.setPen(QColor(128, 128, 128));
            p.drawLine(l, t, rr, t);
            p.drawLine(l, t, l, b);
            // White follows grey, so the corners shared by both, bottom left and top right, end up
            // white.
            p.setPen(Qt::white);
            p.drawLine(l, b, rr, b);
            p.drawLine(rr, t, rr, b);
        }
    }
}

GetDestination::GetDestination(QWidget* parent) : SetupDialog(parent) {
    setObjectName("GetDestination");
    setWindowTitle(QString::fromStdString(gSetupTitle));
    auto* v = new QVBoxLayout(this);
    lblWelcome = text(this, "Welcome to " + gSetupTitle, "lblWelcome");
    v->addWidget(lblWelcome);
    v->addWidget(text(this, "Setup will place the sample code into the following directory, which it will create on "
                            "your hard disk."));
    v->addWidget(text(this, "If you want to install the program in a different directory and/or drive, type the "
                            "name of the directory."));
    v->addWidget(text(this, "Install to:"));
    txtPath = new QLineEdit(QString::fromStdString(gDefaultDir), this);
    txtPath->setObjectName("txtPath");
    v->addWidget(txtPath);
    sunken.push_back(txtPath);
    auto* h = new QHBoxLayout;
    cmdContinue = button(this, "Continue", "cmdContinue");
    cmdContinue->setDefault(true);
    cmdExit = button(this, "Exit Setup", "cmdExit");
    h->addStretch();
    h->addWidget(cmdContinue);
    h->addWidget(cmdExit);
    v->addLayout(h);
    connect(cmdContinue, &QPushButton::clicked, this, &GetDestination::cmdContinue_Click);
    connect(cmdExit, &QPushButton::clicked, this, &GetDestination::cmdExit_Click);
    setMinimumWidth(420);
}

void GetDestination::cmdContinue_Click() {
    if (IsValidPath(txtPath->text().toStdString(), "c:")) {
        accept();
        return;
    }
    forms::MsgBox("Invalid Path", forms::MB_OK | forms::MB_ICONEXCLAMATION, gSetupTitle + " Error");
}

void GetDestination::cmdExit_Click() {
    // The flag is set here because done(), which reject() runs next, leaves it alone when the path
    // is valid.
    gSetupCancelled = true;
    QDialog::reject();
}

// Accepting and rejecting both end here, so gDestDir is stored whenever the path is valid,
// whichever button closed the dialog. The stored value comes from the form IsValidPath returns in
// checked, not from the raw text.
void GetDestination::done(int result) {
    std::string checked;
    if (IsValidPath(txtPath->text().toStdString(), "c:", &checked)) gDestDir = WithBackslash(Upper(checked));
    else gSetupCancelled = true;
    QDialog::done(result);
}

Options::Options(QWidget* parent) : SetupDialog(parent) {
    setObjectName("Options");
    setWindowTitle("Setup Options");
    auto* v = new QVBoxLayout(this);
    v->addWidget(text(this, "Select or clear an option by clicking a checkbox"));
    list = new QScrollArea(this);
    list->setObjectName("lstOptions");
    auto* rows = new QWidget(list);
    auto* grid = new QGridLayout(rows);
    int row = 0;
    for (std::size_t i = 0; i < gSections.size(); ++i) {
        const SectionEntry& s = gSections[i];
        // Required sections get no row, but Recompute still counts them while they are selected.
        if (!s.optional) continue;
        auto* c = new QCheckBox(QString::fromStdString(s.title), rows);
        c->setObjectName(QString("chkOption(%1)").arg(chkOption.size()));
        c->setChecked(true);
        auto* size = new QLabel(QString::fromStdString(KText(s.windowsBytes + s.destBytes).substr(1)), rows);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(c, row, 0);
        grid->addWidget(size, row++, 1);
        // This is the position in chkOption, not in gSections. With a required section first and
        // an optional one second, the optional one has i = 1 but index 0. It must be read before
        // the push_back below.
        const int index = int(chkOption.size());
        // clicked fires for the user's clicks but not for setChecked, so the handler can set other
        // boxes without calling itself again.
        connect(c, &QCheckBox::clicked, this, [this, index] { chkOption_Click(index); });
        chkOption.push_back(c);
        lblSize.push_back(size);
    }
    list->setWidget(rows);
    list->setWidgetResizable(true);
    // The list is fixed at six rows and scrolls beyond that; 20 stands in for the row height when
    // there are no optional sections to measure.
    const int rowHeight = chkOption.empty() ? 20 : chkOption[0]->sizeHint().height() + grid->verticalSpacing();
    list->setFixedHeight(6 * rowHeight + 2 * list->frameWidth() + 8);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v->addWidget(list);
    sunken.push_back(list);
    auto* space = new QGridLayout;
    const std::string destDrive = driveLabel(gDestDir), winDrive = driveLabel(gSystemDir) + "(windows)";
    space->addWidget(text(this, "Space Required:"), 0, 0);
    space->addWidget(text(this, "Space Available:"), 1, 0);
    space->addWidget(text(this, destDrive), 2, 1);
    space->addWidget(text(this, winDrive), 2, 2);
    lblRequiredDest = text(this, "", "lblRequiredDest");
    lblRequiredWin = text(this, "", "lblRequiredWin");
    lblAvailableDest = text(this, "", "lblAvailableDest");
    lblAvailableWin = text(this, "", "lblAvailableWin");
    space->addWidget(lblRequiredDest, 0, 1);
    space->addWidget(lblRequiredWin, 0, 2);
    space->addWidget(lblAvailableDest, 1, 1);
    space->addWidget(lblAvailableWin, 1, 2);
    v->addLayout(space);
    auto* h = new QHBoxLayout;
    cmdSetup = button(this, "Setup ", "cmdSetup");
    cmdSetup->setDefault(true);
    cmdCancel = button(this, "Cancel", "cmdCancel");
    h->addStretch();
    h->addWidget(cmdSetup);
    h->addWidget(cmdCancel);
    v->addLayout(h);
    connect(cmdSetup, &QPushButton::clicked, this, [this] {
        gSetupCancelled = false;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Comes last because it writes into the four figure labels created above.
    Recompute();
}

// The Cancel button, ESC and closing the window all arrive here, so each of them sets the flag.
void Options::reject() {
    gSetupCancelled = true;
    QDialog::reject();
}

// Sections are matched by title, not by index: those with the same title are switched together,
// and their boxes are kept in step.
void Options::chkOption_Click(int index) {
    const QCheckBox* box = chkOption[std::size_t(index)];
    for (SectionEntry& s : gSections)
        if (QString::fromStdString(s.title) == box->text()) s.selected = box->isChecked();
    for (QCheckBox* other : chkOption)
        if (other->text() == box->text()) other->setChecked(box->isChecked());
    Recompute();
}

void Options::Recompute() {
    std::int64_t dest = 0, win = 0;
    for (const SectionEntry& s : gSections)
        if (s.selected) {
            dest += s.destBytes;
            win += s.windowsBytes;
        }
    gTotalBytes = dest + win;
    lblRequiredDest->setText(QString::fromStdString(KText(dest)));
    lblRequiredWin->setText(QString::fromStdString(KText(win)));
    // A path with a drive is cut to its root, "C:\CORVANE\" to "C:\"; one without a drive is
    // queried as it stands.
    const std::string destRoot = gDestDir.size() >= 2 && gDestDir[1] == ':' ? gDestDir.substr(0, 2) + "\\" : gDestDir;
    // Free space is rounded down while required space is rounded up, so 1500 bytes read as 1K
    // available but 2K required.
    lblAvailableDest->setText(QString::fromStdString(" " + std::to_string(shell::freeBytesOf(destRoot) / 1024) + "K"));
    lblAvailableWin->setText(QString::fromStdString(" " + std::to_string(shell::freeBytesOf(gSystemDir) / 1024) + "K"));
}

StatusDlg::StatusDlg(QWidget* parent) : SetupDialog(parent) {
    setObjectName("StatusDlg");
    setWindowTitle("Copying Files");
    // Undoes the modal setting of the base class, as this window stays up while other work goes
    // on.
    setModal(false);
    auto* v = new QVBoxLayout(this);
    Label1 = text(this, "", "Label1");
    Label1->setStyleSheet("color: blue");
    Label1->setMinimumHeight(2 * Label1->fontMetrics().height());
    v->addWidget(Label1);
    Gauge = new QLabel(this);
    Gauge->setObjectName("Gauge");
    Gauge->setFixedSize(360, 24);
    v->addWidget(Gauge);
    sunken.push_back(Gauge);
    InvisGauge = new QLabel(this);
    InvisGauge->setObjectName("InvisGauge");
    InvisGauge->setFixedSize(Gauge->size());
    InvisGauge->setVisible(false);
    Cmd_Cancel = button(this, "Cancel", "Cmd_Cancel");
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(Cmd_Cancel);
    h->addStretch();
    v->addLayout(h);
    connect(Cmd_Cancel, &QPushButton::clicked, this, [] { gSetupCancelled = true; });
    DrawGauge(0);
}

// Does not call the base, so ESC or closing only raises the flag and the window stays until
// UnloadStatusWindow.
void StatusDlg::reject() { gSetupCancelled = true; }

// Paints the gauge twice at full size with the same centred label, black on white and white on
// blue, then lays the left part of the blue one over the other. The label thus changes colour
// exactly where the bar's edge crosses it.
void StatusDlg::DrawGauge(int percent) {
    const QString label = QString(" %1%").arg(percent);
    const QSize size = Gauge->size();
    auto face = [&](QColor back, QColor fore) {
        QPixmap pm(size);
        pm.fill(back);
        QPainter p(&pm);
        p.setPen(fore);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, label);
        return pm;
    };
    QPixmap gauge = face(Qt::white, Qt::black);
    const QPixmap twin = face(Qt::blue, Qt::white);
    InvisGauge->setPixmap(twin);
    // Integer division drops the fraction: of 360 pixels, 50 percent fills 180 and 33 percent
    // fills 118.
    const int filled = size.width() * percent / 100;
    {
        // The inner block ends this painter before the pixmap is handed to the label.
        QPainter p(&gauge);
        p.drawPixmap(0, 0, twin, 0, 0, filled, size.height());
    }
    Gauge->setPixmap(gauge);
    // Paints at once instead of waiting for the event loop, so progress shows even while the
    // caller is busy.
    Gauge->repaint();
}

StatusDlg* StatusWindow() { return gStatus; }

void ShowStatusWindow() {
    if (gStatus) return;
    gStatus = new StatusDlg(gSetupWindow);
    gStatus->setWindowTitle("Copying Files");
    gStatus->show();
    forms::DoEvents();
}

// Does no harm when no window is open. Clearing the pointer lets the next ShowStatusWindow build a
// new one.
void UnloadStatusWindow() {
    delete gStatus;
    gStatus = nullptr;
}

PromptForDisk::PromptForDisk(QWidget* parent) : SetupDialog(parent) {
    setObjectName("PromptForDisk");
    setWindowTitle(QString::fromStdString(gSetupTitle));
    auto* v = new QVBoxLayout(this);
    v->addWidget(text(this, "Please insert the following disk (or type the new directory), and then press ENTER:"));
    lblDisk = text(this, "", "lblDisk");
    v->addWidget(lblDisk);
    txtDir = new QLineEdit(this);
    txtDir->setObjectName("txtDir");
    v->addWidget(txtDir);
    sunken.push_back(txtDir);
    auto* h = new QHBoxLayout;
    cmdOK = button(this, "OK", "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = button(this, "Cancel", "cmdCancel");
    h->addStretch();
    h->addWidget(cmdOK);
    h->addWidget(cmdCancel);
    v->addLayout(h);
    // The typed directory is not checked here; whoever opened the prompt has to read txtDir and
    // test it.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        cancelled = false;
        gSetupCancelled = false;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    setMinimumWidth(420);
}

void PromptForDisk::showEvent(QShowEvent* e) {
    SetupDialog::showEvent(e);
    forms::Beep();
}

// Sets only the prompt's own flag and leaves gSetupCancelled unchanged, so the caller must look at
// cancelled to notice a refusal.
void PromptForDisk::reject() {
    cancelled = true;
    QDialog::reject();
}
