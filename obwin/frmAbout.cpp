// The About box: product title in large type, version, this machine's free memory and resources;
// the same form serves as the start-up splash without its OK button.
#include "obwin/frmAbout.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "core/base/globals.h"
#include "obwin/startup.h"
#include "platform/forms/application.h"
#include "platform/forms/sysinfo.h"

namespace {
// Builds one dialog for two uses. ShowAboutBox runs it modally as a local object, while ShowSplash
// keeps a single instance in gSplash until UnloadSplash deletes it. The constructor creates the
// labels and then calls Form_Load, which fills them from the program title and the memory and
// resource figures read at that moment.
frmAbout* gSplash = nullptr;

// The product logo: teal at the top left shading into navy at the bottom right.
QPixmap LogoPicture(const QSize& size) {
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x00, 0x80, 0x80));
    g.setColorAt(1, QColor(0x00, 0x00, 0x80));
    p.fillRect(picture.rect(), g);
    return picture;
}
}  // namespace

AboutFigures ReadAboutFigures() {
    forms::SystemResources r = forms::systemResources();
    // Dividing by 1024 drops the remainder, so 2047 bytes count as 1 KB.
    return AboutFigures{r.availableBytes / 1024, r.freeMemoryPercent, r.freeHandlesPercent};
}

std::string AboutNumber(long long n) { return " " + std::to_string(n); }

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    auto* grid = new QGridLayout(this);
    picLogo = new QLabel(this);
    picLogo->setObjectName("picLogo");
    // The size is fixed before the logo is drawn, because LogoPicture takes it from the label.
    picLogo->setFixedSize(64, 64);
    picLogo->setPixmap(LogoPicture(picLogo->size()));
    lblProduct = new QLabel(this);
    lblProduct->setObjectName("lblProduct");
    QFont big = lblProduct->font();
    big.setPointSize(24);
    big.setBold(true);
    lblProduct->setFont(big);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblFreeMem = new QLabel(this);
    lblFreeMem->setObjectName("lblFreeMem");
    lblFreeGDI = new QLabel(this);
    lblFreeGDI->setObjectName("lblFreeGDI");
    lblFreeUser = new QLabel(this);
    lblFreeUser->setObjectName("lblFreeUser");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    grid->addWidget(picLogo, 0, 0, 2, 1);
    grid->addWidget(lblProduct, 0, 1, 1, 3);
    grid->addWidget(lblVersion, 1, 1, 1, 3);
    grid->addWidget(new QLabel("Memory:", this), 2, 1);
    grid->addWidget(lblFreeMem, 2, 2, 1, 2);
    grid->addWidget(new QLabel("Resources:", this), 3, 1);
    grid->addWidget(new QLabel("  GDI:", this), 3, 2);
    grid->addWidget(lblFreeGDI, 3, 3);
    grid->addWidget(new QLabel("User:", this), 4, 2);
    grid->addWidget(lblFreeUser, 4, 3);
    grid->addWidget(cmdOK, 5, 3);
    // Must come last: Form_Load writes into labels that have to exist by then.
    Form_Load();
}

void frmAbout::Form_Load() {
    setWindowTitle(QString::fromStdString("About " + gAppTitle));
    lblProduct->setText(QString::fromStdString(gAppTitle));
    lblVersion->setText(QString::fromStdString(std::string("Version ") + kVersionText));
    AboutFigures fig = ReadAboutFigures();
    lblFreeMem->setText(QString::fromStdString(AboutNumber(fig.freeKilobytes) + " KB Free"));
    lblFreeGDI->setText(QString::fromStdString(AboutNumber(fig.freeGdiPercent) + "% Free"));
    lblFreeUser->setText(QString::fromStdString(AboutNumber(fig.freeUserPercent) + "% Free"));
}

// accept() ends the exec() loop in ShowAboutBox.
void frmAbout::cmdOK_Click() { accept(); }

void ShowSplash(QWidget* owner) {
    // A second call leaves the splash already on screen as it is, and its owner argument is
    // ignored.
    if (gSplash) return;
    gSplash = new frmAbout(owner);
    gSplash->cmdOK->hide();
    gSplash->setModal(false);
    gSplash->show();
    // The splash has no event loop of its own, so pending messages are run here to get it painted
    // while start-up goes on.
    forms::DoEvents();
}

void UnloadSplash() {
    if (!gSplash) return;
    delete gSplash;
    // Cleared so that SplashShown() turns false, a repeated unload does nothing and ShowSplash can
    // build a new one.
    gSplash = nullptr;
}

bool SplashShown() { return gSplash != nullptr; }
frmAbout* SplashForm() { return gSplash; }

void ShowAboutBox(QWidget* owner) {
    // A new box for each call, so its figures are current; exec() returns only once it is closed.
    frmAbout box(owner);
    box.exec();
}
