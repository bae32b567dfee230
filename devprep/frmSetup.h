// The start form of the device setup program, frmSetup ("Corvane Setup"): the capture/overlay board,
// the video device and the digital video board; the video mode test and the serial device editor;
// OK calibrates the busy delay and writes the choices into ob.ini.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;

class frmSetup : public QWidget {
    Q_OBJECT
public:
    explicit frmSetup(QWidget* parent = nullptr);
    QComboBox* cboCaptureBoard = nullptr;
    QComboBox* cboVideoDevice = nullptr;
    QComboBox* cboDigitalVideo = nullptr;
    QPushButton* cmdDriver = nullptr;
    QPushButton* cmdSerial = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The load steps: settings file, program path, board and device lists, the selections from ob.ini
    // and the table, and the video mode test when the display reports 16 bits.
    void Form_Load();
    void cmdDriver_Click();
    void cmdSerial_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // What "the program ends" does (tests replace it); the default closes the form and quits.
    std::function<void(int)> endProgram;
    // The calibration OK runs (tests replace it).
    std::function<int()> calibrate;

protected:
    void closeEvent(class QCloseEvent* event) override;
    // OK is the default button: Enter presses it.
    void keyPressEvent(class QKeyEvent* event) override;
};
