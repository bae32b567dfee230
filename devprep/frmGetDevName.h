// The device name prompt of the serial device editor: one box of up to 20 characters, OK and Cancel;
// a name beginning with "*" is refused. The answer goes out through gDeviceNameInput and the flag.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

extern std::string gDeviceNameInput;
extern bool gDeviceNameCancelled;

class frmGetDevName : public QDialog {
    Q_OBJECT
public:
    explicit frmGetDevName(QWidget* parent = nullptr);
    QLineEdit* txtDevName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;
};

// Shows the prompt modally; afterwards gDeviceNameCancelled and gDeviceNameInput hold the answer.
void AskDeviceName(QWidget* parent);
