// The device name prompt.
#include "devprep/frmGetDevName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "devprep/devprep.h"
#include "platform/forms/dialogbuttons.h"
#include "platform/forms/msgbox.h"

// AskDeviceName sets the cancelled flag before showing the prompt, and only an accepted name
// clears it. After a cancel gDeviceNameInput still holds the previous answer, so a caller must
// test the flag before using the name.
std::string gDeviceNameInput;
bool gDeviceNameCancelled = true;

frmGetDevName::frmGetDevName(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGetDevName");
    setWindowTitle("Enter Device Name");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("Name:", this);
    txtDevName = new QLineEdit(this);
    txtDevName->setObjectName("txtDevName");
    txtDevName->setMaxLength(20);
    label->setBuddy(txtDevName);
    row->addWidget(label);
    row->addWidget(txtDevName);
    layout->addLayout(row);
    forms::MakeOkCancel(this, cmdOK, cmdCancel, true);
    layout->addLayout(forms::ButtonRow({cmdOK, cmdCancel}));
    connect(cmdOK, &QPushButton::clicked, this, &frmGetDevName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetDevName::cmdCancel_Click);
    txtDevName->setFocus();
}

// The star is looked for at position 0 of the trimmed text, so "  *Cam" is refused too; it would
// look like a video device in the editor's list. A refusal empties the box and keeps the prompt
// open. The name is stored untrimmed, and the caller trims it.
void frmGetDevName::cmdOK_Click() {
    const std::string name = txtDevName->text().toStdString();
    if (Trimmed(name).rfind('*', 0) == 0) {
        forms::MsgBox("Illegal Device Name", forms::MB_OK | forms::MB_ICONEXCLAMATION, "Hardware Setup");
        txtDevName->clear();
        txtDevName->setFocus();
        return;
    }
    gDeviceNameInput = name;
    gDeviceNameCancelled = false;
    accept();
}

// The base class is named because this class's reject calls back into this method.
void frmGetDevName::cmdCancel_Click() {
    gDeviceNameCancelled = true;
    QDialog::reject();
}

// Escape and the close box thus count as a cancel.
void frmGetDevName::reject() { cmdCancel_Click(); }

void AskDeviceName(QWidget* parent) {
    gDeviceNameCancelled = true;
    frmGetDevName form(parent);
    form.exec();
}
