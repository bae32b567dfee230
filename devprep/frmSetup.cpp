// The start form: its load steps, the two buttons that open the test and the editor, OK and Cancel.
#include "devprep/frmSetup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "devprep/calibrate.h"
#include "devprep/devices.h"
#include "devprep/devprep.h"
#include "devprep/frmDeviceSetup.h"
#include "devprep/frmDriverSetup.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/profile/profile.h"

namespace {

// The list is not editable, so choice returns the text of one of its entries, or an empty string
// when none is selected.
QComboBox* choiceList(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

std::string choice(const QComboBox* c) { return c->currentText().toStdString(); }

}  // namespace

// Only builds the controls and sets the two replaceable functions. The lists stay empty until the
// caller runs Form_Load, which leaves room to replace endProgram or calibrate first.
frmSetup::frmSetup(QWidget* parent) : QWidget(parent) {
    setObjectName("frmSetup");
    setWindowTitle("Corvane Setup");
    auto* grid = new QGridLayout(this);
    cboCaptureBoard = choiceList(this, "cboCaptureBoard");
    cboVideoDevice = choiceList(this, "cboVideoDevice");
    cboDigitalVideo = choiceList(this, "cboDigitalVideo");
    const std::pair<const char*, QComboBox*> rows[] = {{"Capture/Overlay Board:", cboCaptureBoard},
                                                       {"Video Device:", cboVideoDevice},
                                                       {"Digital Video Board:", cboDigitalVideo}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r++, 1);
    }
    cmdDriver = new QPushButton("Setup Video Mode", this);
    cmdDriver->setObjectName("cmdDriver");
    cmdSerial = new QPushButton("Setup Serial Devices", this);
    cmdSerial->setObjectName("cmdSerial");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    grid->addWidget(cmdDriver, r, 0);
    grid->addWidget(cmdSerial, r++, 1);
    grid->addWidget(cmdOK, r, 0);
    grid->addWidget(cmdCancel, r, 1);
    connect(cmdDriver, &QPushButton::clicked, this, &frmSetup::cmdDriver_Click);
    connect(cmdSerial, &QPushButton::clicked, this, &frmSetup::cmdSerial_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetup::cmdCancel_Click);
    // The table is closed before the loop is told to quit. The form is hidden rather than closed,
    // so closeEvent does not run and quit a second time.
    endProgram = [this](int code) {
        CloseSerialTable();
        hide();
        forms::quit(code);
    };
    calibrate = [] { return CalibrateFadeLoopDelay(); };
}

// The order matters: the settings file gives gProgramPath, which OpenSerialTable needs to find the
// table, and each list is filled before an entry in it is selected.
void frmSetup::Form_Load() {
    const std::string settings = SettingsFile();
    gProgramPath =
        profile::GetPrivateProfileString("PathInfo", "OBPath", dosfs::currentDirectory(), 256, settings);
    obutil::SetPelDepth(0);
    cboCaptureBoard->clear();
    cboDigitalVideo->clear();
    for (const std::string& b : kCaptureBoards) cboCaptureBoard->addItem(QString::fromStdString(b));
    for (const std::string& b : kDigitalVideoBoards) cboDigitalVideo->addItem(QString::fromStdString(b));

    // These stand when the table cannot be opened: a single "None" at index 0. Otherwise
    // ListVideoDevices supplies both the names and the index to select.
    int selected = 0;
    std::vector<std::string> devices = {"None"};
    if (OpenSerialTable()) devices = ListVideoDevices(&selected);
    else ShowSerialTableMissing();
    cboVideoDevice->clear();
    for (const std::string& d : devices) cboVideoDevice->addItem(QString::fromStdString(d));
    cboVideoDevice->setCurrentIndex(selected);

    // The index found in the board list is used directly in the combo box, so the box must be
    // filled in the same order and without extra entries. A missing setting is read as "None".
    cboDigitalVideo->setCurrentIndex(MatchBoardEntry(
        kDigitalVideoBoards, profile::GetPrivateProfileString("devices", "DigitalVideoBoard", "None", 256, settings)));
    cboCaptureBoard->setCurrentIndex(MatchBoardEntry(
        kCaptureBoards,
        profile::GetPrivateProfileString("devices", "VideoCapture/OverlayBoard", "None", 256, settings)));

    // A reported depth of 16 does not settle which of the two pixel layouts is in use, so the user
    // picks by eye. For other depths the button is disabled and gTestDepth keeps its starting 0.
    if (obutil::GetPELDepth() == 16) {
        cmdDriver->setEnabled(true);
        ShowVideoModeTest(this);
    } else {
        cmdDriver->setEnabled(false);
    }
}

void frmSetup::cmdDriver_Click() { ShowVideoModeTest(this); }

// The editor gets the video device chosen at this moment, saved or not, and works on the table
// this form already holds open.
void frmSetup::cmdSerial_Click() {
    frmDeviceSetup editor(choice(cboVideoDevice), this);
    editor.exec();
}

// The calibration runs first, under the hourglass, and its result is written with the other
// settings. A missing table brings up the message, but ob.ini is still written.
void frmSetup::cmdOK_Click() {
    const std::string settings = SettingsFile();
    forms::setScreenPointer(forms::Pointer::Hourglass);
    const int fadeLoopDelay = calibrate();
    if (gSerialTable) MarkSelectedDevice(choice(cboVideoDevice));
    else ShowSerialTableMissing();
    std::string digital = choice(cboDigitalVideo);
    // A blank choice is stored as "None", the same text Form_Load assumes when the setting is
    // absent.
    if (Trimmed(digital).empty()) digital = "None";
    profile::WritePrivateProfileString("devices", "DigitalVideoBoard", digital, settings);
    profile::WritePrivateProfileString("devices", "VideoCapture/OverlayBoard", choice(cboCaptureBoard), settings);
    // Writes 16 or 15 after a click in the test, and 0 if no picture was ever chosen.
    profile::WritePrivateProfileString("Misc", "PELDepth", std::to_string(gTestDepth), settings);
    profile::WritePrivateProfileString("Misc", "FadeLoopDelay", std::to_string(fadeLoopDelay), settings);
    forms::setScreenPointer(forms::Pointer::Default);
    // This comes last because it closes the table that MarkSelectedDevice needs.
    endProgram(0);
}

// Leaves ob.ini untouched. Device changes already confirmed with OK in the serial editor are not
// undone.
void frmSetup::cmdCancel_Click() { endProgram(0); }

// Qt presses a default button on Enter only inside a QDialog, and this form is a plain QWidget, so
// both Enter keys are handled here.
void frmSetup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closing the window by its frame does not pass through endProgram, so the table is closed and the
// loop ended here as well.
void frmSetup::closeEvent(QCloseEvent* event) {
    CloseSerialTable();
    QWidget::closeEvent(event);
    forms::quit(0);
}
