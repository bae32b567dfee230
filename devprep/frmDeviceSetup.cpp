// The serial device editor: the list of devices, the port list and the four option frames, Add and
// Remove on the editor's own table, OK into serial.ob, Cancel without a trace.
#include "devprep/frmDeviceSetup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "devprep/devprep.h"
#include "devprep/frmGetDevName.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogbuttons.h"
#include "platform/forms/msgbox.h"

// The dialog edits a copy of the devices in memory, and the open table is changed only when OK is
// pressed. A row number in lstDevices is also the index into gDeviceEntries, so both must gain and
// lose entries together. Selecting a device runs showEntry, which sets the options from the entry;
// clicking an option or port writes straight back into the selected entry. Removed names collect
// in gRemovedDevices until cmdOK_Click passes both lists on, while Cancel empties them.
std::vector<SerialDeviceEntry> gDeviceEntries;
std::vector<std::string> gRemovedDevices;

namespace {

// The cast keeps characters above 127 from reaching toupper as negative values, for which its
// behaviour is undefined.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

// Each button's id in the group is its place in the captions, and that id is what the click
// handlers later receive as index. N is deduced from the captions and the option array alike, so
// lists of different length do not compile.
template <std::size_t N>
QGroupBox* optionFrame(QWidget* parent, const char* title, const char* name, const char* const (&captions)[N],
                       std::array<QRadioButton*, N>& options, QButtonGroup*& group, const char* optionName) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    group = new QButtonGroup(frame);
    for (std::size_t i = 0; i < N; ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(QString("%1(%2)").arg(optionName).arg(i));
        group->addButton(options[i], int(i));
        layout->addWidget(options[i]);
    }
    return frame;
}

}  // namespace

frmDeviceSetup::frmDeviceSetup(const std::string& videoDevice, QWidget* parent)
    : QDialog(parent), videoDevice_(videoDevice) {
    setObjectName("frmDeviceSetup");
    setWindowTitle("Device Setup");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout(this);

    auto* devices = new QGroupBox("Devices", this);
    auto* dl = new QVBoxLayout(devices);
    lstDevices = new QListWidget(devices);
    lstDevices->setObjectName("lstDevices");
    lblNote = new QLabel("* For use with  Video Button Only", devices);
    lblNote->setObjectName("lblNote");
    dl->addWidget(lstDevices);
    dl->addWidget(lblNote);
    grid->addWidget(devices, 0, 0, 2, 1);

    auto* ports = new QGroupBox("Com Port", this);
    auto* pl = new QVBoxLayout(ports);
    lstConnector = new QListWidget(ports);
    lstConnector->setObjectName("lstConnector");
    pl->addWidget(lstConnector);
    grid->addWidget(ports, 0, 1);

    static const char* const bauds[] = {"110", "300", "600", "1200", "2400", "4800", "9600", "19200"};
    static const char* const datas[] = {"5", "6", "7", "8"};
    static const char* const stops[] = {"1", "2"};
    static const char* const parities[] = {"None", "Odd", "Even"};
    fraBaudRate = optionFrame(this, "Baud Rate", "fraBaudRate", bauds, optBaudRate, baudGroup_, "optBaudRate");
    fraDataBits = optionFrame(this, "Data Bits", "fraDataBits", datas, optDataBits, dataGroup_, "optDataBits");
    fraStopBits = optionFrame(this, "Stop Bits", "fraStopBits", stops, optStopBits, stopGroup_, "optStopBits");
    fraParity = optionFrame(this, "Parity", "fraParity", parities, optParity, parityGroup_, "optParity");
    grid->addWidget(fraBaudRate, 0, 2, 2, 1);
    auto* small = new QVBoxLayout;
    small->addWidget(fraDataBits);
    small->addWidget(fraStopBits);
    small->addWidget(fraParity);
    grid->addLayout(small, 0, 3, 2, 1);

    auto* buttons = new QHBoxLayout;
    cmdAdd = new QPushButton("Add", this);
    cmdAdd->setObjectName("cmdAdd");
    cmdRemove = new QPushButton("Remove", this);
    cmdRemove->setObjectName("cmdRemove");
    forms::MakeOkCancel(this, cmdOK, cmdCancel, true);
    for (QPushButton* b : {cmdAdd, cmdRemove, cmdOK, cmdCancel}) buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 4);

    // currentRowChanged also fires for keyboard moves and for setCurrentRow in code. The port and
    // option signals below come from user clicks only, so showEntry can set those controls without
    // writing back into the entry.
    connect(lstDevices, &QListWidget::currentRowChanged, this, [this] { lstDevices_Click(); });
    connect(lstConnector, &QListWidget::itemClicked, this, [this] { lstConnector_Click(); });
    connect(baudGroup_, &QButtonGroup::idClicked, this, &frmDeviceSetup::optBaudRate_Click);
    connect(dataGroup_, &QButtonGroup::idClicked, this, &frmDeviceSetup::optDataBits_Click);
    connect(stopGroup_, &QButtonGroup::idClicked, this, &frmDeviceSetup::optStopBits_Click);
    connect(parityGroup_, &QButtonGroup::idClicked, this, &frmDeviceSetup::optParity_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmDeviceSetup::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmDeviceSetup::cmdRemove_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmDeviceSetup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDeviceSetup::cmdCancel_Click);
    // Loading comes last because it needs the finished lists, groups and connections.
    Form_Load();
}

// Starts from empty lists, so nothing from an earlier opening remains. With no table the dialog
// still opens, with an empty device list and the option frames disabled until a device is added.
void frmDeviceSetup::Form_Load() {
    gDeviceEntries.clear();
    gRemovedDevices.clear();
    if (gSerialTable) gDeviceEntries = ReadDeviceEntries(videoDevice_);
    else ShowSerialTableMissing();
    for (const char* port : {"COM1", "COM2", "COM3", "COM4"}) lstConnector->addItem(port);
    {
        // Signals are held back so that filling the list cannot run lstDevices_Click halfway; the
        // first row is chosen explicitly afterwards.
        const QSignalBlocker quiet(lstDevices);
        // The star is put only into the line's text, not into the entry's name. cmdRemove_Click
        // recognises a video device by it.
        for (const SerialDeviceEntry& e : gDeviceEntries)
            lstDevices->addItem(QString::fromStdString((e.video ? "* " : "") + e.name));
    }
    if (!gDeviceEntries.empty()) {
        lstDevices->setCurrentRow(0);
        showEntry(gDeviceEntries[0]);
    } else {
        enableFrames(false);
    }
}

// The pointer leads into the vector, so it must not be kept across an Add or Remove, which can
// move the entries. No current row gives -1 and hence nullptr.
SerialDeviceEntry* frmDeviceSetup::selectedEntry() {
    const int row = lstDevices->currentRow();
    if (row < 0 || row >= int(gDeviceEntries.size())) return nullptr;
    return &gDeviceEntries[std::size_t(row)];
}

// Passing nullptr for button clears the whole group, since no button equals it.
void frmDeviceSetup::checkOnly(const QButtonGroup* group, QRadioButton* button) {
    // An exclusive group cannot clear its last check; unchecking all goes through a pause in exclusivity.
    auto* g = const_cast<QButtonGroup*>(group);
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(b == button);
    g->setExclusive(true);
}

// Turns stored values into option indexes. Data bits 7 gives 7 - 5 = 2, and anything outside 5 to
// 7 shows the last option, "8". Stop bits other than 1 show "2", and a parity other than "O" or
// "E" shows "None". Port "COM3" gives row 2, while "COM5" leaves port at -1.
void frmDeviceSetup::showEntry(const SerialDeviceEntry& e) {
    QRadioButton* baud = nullptr;
    for (std::size_t i = 0; i < kBaudRates.size(); ++i)
        if (kBaudRates[i] == e.baud) baud = optBaudRate[i];
    checkOnly(baudGroup_, baud);  // a rate not offered shows no option and stays as it is
    checkOnly(dataGroup_, optDataBits[e.dataBits >= 5 && e.dataBits <= 7 ? e.dataBits - 5 : 3]);
    checkOnly(stopGroup_, optStopBits[e.stopBits == 1 ? 0 : 1]);
    checkOnly(parityGroup_, optParity[e.parity == "O" ? 1 : e.parity == "E" ? 2 : 0]);
    int port = -1;
    for (int i = 0; i < 4; ++i)
        if (e.port == "COM" + std::to_string(i + 1)) port = i;
    // A port other than COM1..COM4 shows no line (not the port of the device shown before).
    lstConnector->setCurrentRow(port);
    if (port < 0) lstConnector->clearSelection();
}

void frmDeviceSetup::enableFrames(bool on) {
    for (QGroupBox* f : {fraBaudRate, fraDataBits, fraStopBits, fraParity}) f->setEnabled(on);
}

void frmDeviceSetup::lstDevices_Click() {
    if (const SerialDeviceEntry* e = selectedEntry()) showEntry(*e);
}

// Rows count from 0 and port names from 1, so row 2 stores "COM3". Without a selected device the
// click changes nothing.
void frmDeviceSetup::lstConnector_Click() {
    SerialDeviceEntry* e = selectedEntry();
    const int row = lstConnector->currentRow();
    if (e && row >= 0) e->port = "COM" + std::to_string(row + 1);
}

// The index is the button id set in optionFrame, so kBaudRates must keep the order of the
// captions: index 6 is both the "9600" button and the rate 9600.
void frmDeviceSetup::optBaudRate_Click(int index) {
    if (SerialDeviceEntry* e = selectedEntry()) e->baud = kBaudRates[std::size_t(index)];
}

void frmDeviceSetup::optDataBits_Click(int index) {
    if (SerialDeviceEntry* e = selectedEntry()) e->dataBits = 5 + index;
}

void frmDeviceSetup::optStopBits_Click(int index) {
    if (SerialDeviceEntry* e = selectedEntry()) e->stopBits = 1 + index;
}

void frmDeviceSetup::optParity_Click(int index) {
    // The letters follow the order of the parity buttons: 0 gives "N", 1 gives "O" and 2 gives
    // "E".
    if (SerialDeviceEntry* e = selectedEntry()) e->parity = std::string(1, "NOE"[index]);
}

// Asks again until the name is new or the prompt is cancelled. Names are compared trimmed and in
// upper case, so " modem " clashes with "Modem".
void frmDeviceSetup::cmdAdd_Click() {
    AskDeviceName(this);
    for (;;) {
        if (gDeviceNameCancelled) return;
        const std::string wanted = upper(Trimmed(gDeviceNameInput));
        bool exists = false;
        for (const SerialDeviceEntry& e : gDeviceEntries) exists = exists || upper(Trimmed(e.name)) == wanted;
        if (!exists) break;
        forms::MsgBox("Device Name Already Exists", forms::MB_OK | forms::MB_ICONEXCLAMATION, "Device Setup");
        AskDeviceName(this);
    }
    // The frames were disabled while the list was empty, so the first device has to enable them
    // again.
    if (gDeviceEntries.empty()) enableFrames(true);
    SerialDeviceEntry e;
    e.name = gDeviceNameInput;
    // The entry goes in before its row is selected, because setCurrentRow runs lstDevices_Click,
    // which looks the row up in gDeviceEntries.
    gDeviceEntries.push_back(e);
    lstDevices->addItem(QString::fromStdString(e.name));
    lstDevices->setCurrentRow(lstDevices->count() - 1);
    showEntry(gDeviceEntries.back());
}

// Nothing is deleted from the table here; the name is only noted for OK. With nothing to remove it
// beeps, and a starred video device is refused.
void frmDeviceSetup::cmdRemove_Click() {
    const int row = lstDevices->currentRow();
    if (gDeviceEntries.empty() || row < 0) {
        forms::Beep();
        return;
    }
    if (lstDevices->item(row)->text().startsWith('*')) {
        forms::MsgBox("Cannot delete Video Device", forms::MB_OK | forms::MB_ICONEXCLAMATION, "Hardware Setup");
        return;
    }
    // The name is copied before erase destroys the entry that holds it.
    gRemovedDevices.push_back(Trimmed(gDeviceEntries[std::size_t(row)].name));
    gDeviceEntries.erase(gDeviceEntries.begin() + row);
    {
        // Taking out a row can move the current row, and its signal would show a device in the
        // middle of the removal. takeItem hands the item over to the caller, so it is deleted
        // here.
        const QSignalBlocker quiet(lstDevices);
        delete lstDevices->takeItem(row);
    }
    if (!gDeviceEntries.empty()) {
        lstDevices->setCurrentRow(0);
        // Shown explicitly because the row may already have become 0 while signals were blocked,
        // in which case setCurrentRow sends none.
        showEntry(gDeviceEntries[0]);
    } else {
        enableFrames(false);
    }
}

// Reads the controls once more into the selected entry, then hands all entries and removed names
// to the table. A group with nothing checked reports -1 and is skipped.
void frmDeviceSetup::cmdOK_Click() {
    if (SerialDeviceEntry* e = selectedEntry()) {
        // Only what an option or a line shows is stored; a rate or port shown by none stays as it was.
        if (const int b = baudGroup_->checkedId(); b >= 0) e->baud = kBaudRates[std::size_t(b)];
        if (const int d = dataGroup_->checkedId(); d >= 0) e->dataBits = 5 + d;
        if (const int s = stopGroup_->checkedId(); s >= 0) e->stopBits = 1 + s;
        if (const int p = parityGroup_->checkedId(); p >= 0) e->parity = std::string(1, "NOE"[p]);
        // A port reached with the arrow keys raises no itemClicked, so it is picked up here. The
        // selection is tested too, since a current row need not be a selected one.
        if (const int port = lstConnector->currentRow();
            port >= 0 && lstConnector->item(port)->isSelected())
            e->port = "COM" + std::to_string(port + 1);
    }
    // Names were entered as typed; their rows are found by the trimmed name.
    for (SerialDeviceEntry& e : gDeviceEntries) e.name = Trimmed(e.name);
    if (gSerialTable) WriteDeviceEntries(gDeviceEntries, gRemovedDevices);
    else ShowSerialTableMissing();
    accept();
}

// Calls the base class by name, because the dialog's own reject leads back here and would recurse
// without end.
void frmDeviceSetup::cmdCancel_Click() {
    gDeviceEntries.clear();
    gRemovedDevices.clear();
    QDialog::reject();
}

// Escape and the window's close box arrive through reject, so they discard the edits just as the
// Cancel button does.
void frmDeviceSetup::reject() { cmdCancel_Click(); }
