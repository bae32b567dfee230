// The update dialog's four options and the progress window with its bar and icon picture.
#include "editor/screens/frmUpdateIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/base/globals.h"
#include "core/fileset.h"
#include "editor/screens/frmScreens.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"

// Asks which screen icons to remake and shows how the remaking goes. In the dialog the OK and
// Cancel handlers set choice_ before closing, and ShowUpdateIconsDialog reads it once exec
// returns. The progress window draws on two IconGridBox surfaces: ShowProgress takes its folder
// and screen from gSCR.record, so that row must be loaded first, and ShowIcon reads the icon back
// from disk, so the file must be written first. Both end in update(), which merely queues a
// repaint; the caller has to let events run before the change is seen.
frmUpdateIcons::frmUpdateIcons(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUpdateIcons");
    setWindowTitle("Update Screen Icons");
    setModal(true);
    const char* captions[] = {"No Update", "Changed Screens Only", "Manually Selected Screens", "All Screens"};
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        optUpdate[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        optUpdate[i]->setObjectName(QString("optUpdate_%1").arg(i));
        options->addWidget(optUpdate[i]);
    }
    optUpdate[1]->setChecked(true);
    optUpdate[1]->setFocus();  // the arrow keys move from the option that is selected
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(options);
    all->addLayout(buttons);
    // Radio buttons with the same parent exclude one another, so the loop finds a single checked
    // option. Closing with Escape skips both handlers and leaves choice_ at its initial 0, the
    // same answer as Cancel.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        choice_ = 0;
        for (int i = 0; i < 4; ++i)
            if (optUpdate[i]->isChecked()) choice_ = i;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        choice_ = 0;
        reject();
    });
}

int ShowUpdateIconsDialog() {
    frmUpdateIcons dialog(gCanvas ? gCanvas->window() : nullptr);
    dialog.exec();
    return dialog.choice();
}

// Qt::Dialog makes this a window of its own even with a parent, and WA_ShowWithoutActivating keeps
// it from taking the focus when it appears.
frmIconStatus::frmIconStatus(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName("frmIconStatus");
    setWindowTitle("Icon Update Status");
    setAttribute(Qt::WA_ShowWithoutActivating);
    lblFolder = new QLabel("Folder:", this);
    lblFolder->setObjectName("lblFolder");
    lblScreen = new QLabel("Screen:", this);
    lblScreen->setObjectName("lblScreen");
    lblPercent = new QLabel("0%", this);
    lblPercent->setObjectName("lblPercent");
    pctProgress = new IconGridBox(this);
    pctProgress->setObjectName("pctProgress");
    // A 640 by 480 screen gives an 80 by 60 icon in a 90 by 70 panel, which leaves the 5 pixel
    // margin used by move(5, 5).
    const int iconWidth = gScreenWidthPx / 8, iconHeight = gScreenHeightPx / 8;
    pctProgress->resizeSurface(iconWidth + 10, 14);
    // The white ground is painted once, here. ShowProgress adds blue and does not restore white,
    // so the percentage must not fall during a run.
    pctProgress->dc()->fillRect(gdi::Rect{0, 0, iconWidth + 10, 14}, gdi::rgb(255, 255, 255));
    pnlIcon = new QFrame(this);
    pnlIcon->setObjectName("pnlIcon");
    pnlIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlIcon->setFixedSize(iconWidth + 10, iconHeight + 10);
    pctIcon = new IconGridBox(pnlIcon);
    pctIcon->setObjectName("pctIcon");
    pctIcon->resizeSurface(iconWidth, iconHeight);
    pctIcon->move(5, 5);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(15, 15, 15, 15);
    all->addWidget(lblFolder);
    all->addWidget(lblScreen);
    all->addWidget(pnlIcon);
    auto* bar = new QHBoxLayout;
    bar->addWidget(pctProgress);
    bar->addWidget(lblPercent);
    all->addLayout(bar);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void frmIconStatus::ShowProgress(long row, long rows) {
    const ScreenRecord& r = gSCR.record;
    lblFolder->setText(QString::fromStdString("Folder:  " + std::to_string(r.ownerFolderId)));
    lblScreen->setText(QString::fromStdString("Screen: " + std::to_string(r.screen)));
    // With no rows the result is 100, which avoids a division by zero. Row 1 of 3 rounds to 33,
    // and a bar 90 pixels wide is then filled to 90 * 33 / 100 = 29.
    const long percent = rows > 0 ? std::lround(double(row) * 100.0 / double(rows)) : 100;
    lblPercent->setText(QString::number(percent) + "%");
    gdi::DC* dc = pctProgress->dc();
    const int filled = static_cast<int>(dc->width() * percent / 100);
    dc->fillRect(gdi::Rect{0, 0, filled, dc->height()}, gdi::rgb(0, 0, 255));  // &HFF0000
    pctProgress->update();
}

void frmIconStatus::ShowIcon(const std::string& file) {
    gdi::DC* dc = pctIcon->dc();
    obutil::SETDLLCLIPAREA(0, 0, static_cast<std::int16_t>(dc->width() - 1), static_cast<std::int16_t>(dc->height() - 1));
    const std::string host = dosfs::hostPath(file);
    obutil::showtga(dc, 0, 0, 0, host.c_str(), 2);
    pctIcon->update();
}
