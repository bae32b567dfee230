// The serial device editor frmDeviceSetup: the devices of serial.ob with their port, speed, data bits,
// stop bits and parity; Add, Remove, and OK that writes the changes into the open table.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "devprep/devices.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The editor's devices, built afresh each time it opens, and the names removed until OK.
extern std::vector<SerialDeviceEntry> gDeviceEntries;
extern std::vector<std::string> gRemovedDevices;

class frmDeviceSetup : public QDialog {
    Q_OBJECT
public:
    // videoDevice: the start form's choice of video device.
    explicit frmDeviceSetup(const std::string& videoDevice, QWidget* parent = nullptr);

    QListWidget* lstDevices = nullptr;
    QListWidget* lstConnector = nullptr;
    QLabel* lblNote = nullptr;
    QGroupBox* fraBaudRate = nullptr;
    QGroupBox* fraDataBits = nullptr;
    QGroupBox* fraStopBits = nullptr;
    QGroupBox* fraParity = nullptr;
    std::array<QRadioButton*, 8> optBaudRate{};
    std::array<QRadioButton*, 4> optDataBits{};
    std::array<QRadioButton*, 2> optStopBits{};
    std::array<QRadioButton*, 3> optParity{};
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static constexpr std::array<int, 8> kBaudRates = {110, 300, 600, 1200, 2400, 4800, 9600, 19200};

    void Form_Load();
    void lstDevices_Click();
    void lstConnector_Click();
    void optBaudRate_Click(int index);
    void optDataBits_Click(int index);
    void optStopBits_Click(int index);
    void optParity_Click(int index);
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The entry of the selected line, or nullptr.
    SerialDeviceEntry* selectedEntry();

protected:
    void reject() override;

private:
    void showEntry(const SerialDeviceEntry& e);
    void enableFrames(bool on);
    static void checkOnly(const QButtonGroup* group, QRadioButton* button);
    std::string videoDevice_;
    QButtonGroup* baudGroup_ = nullptr;
    QButtonGroup* dataGroup_ = nullptr;
    QButtonGroup* stopGroup_ = nullptr;
    QButtonGroup* parityGroup_ = nullptr;
};
