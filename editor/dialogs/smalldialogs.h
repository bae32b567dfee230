// Four small modal dialogs of the editor: the grid settings frmGrid, the object display effect
// frmDisplayEffect, the foreground/background choice frmColorChange and the sound file chooser with its
// player and recorder frmRecSound.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "editor/dialogs/propertydialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Enter Grid Information": OK sets gGridVisible and the four grid settings, Cancel clears gGridVisible.
class frmGrid : public PropertyDialog {
public:
    explicit frmGrid(QWidget* parent = nullptr);
    QLineEdit* txtColWidth = nullptr;
    QLineEdit* txtRowHeight = nullptr;
    QCheckBox* chkSnapToCol = nullptr;
    QCheckBox* chkSnapToRow = nullptr;
    void Form_Load() override;
    void OK_Click();
    void reject() override;

protected:
    void saveControls() override;
};
void ShowGridForm();

// "Object Display Effect" on the current object: appear and disappear delay, effect and speed.
class frmDisplayEffect : public PropertyDialog {
public:
    explicit frmDisplayEffect(QWidget* parent = nullptr);
    QLineEdit* txtAppDelay = nullptr;
    QLineEdit* txtDisDelay = nullptr;
    QComboBox* cboAppFadeEffect = nullptr;
    QComboBox* cboDisFadeEffect = nullptr;
    QLineEdit* txtAppFadeSpeed = nullptr;
    QLineEdit* txtDisFadeSpeed = nullptr;
    forms::SpinButton* Spin1 = nullptr;
    forms::SpinButton* Spin2 = nullptr;
    void Form_Load() override;
    void OK_Click();
    // The effect a list stands for: the name typed when it is one of the list's, else the last one
    // selected (never -1).
    int effectOf(QComboBox& list) const;

protected:
    bool validate() override;
    void saveControls() override;

private:
    int appEffect_ = 0, disEffect_ = 0;
};
void ShowDisplayEffectForm();

// "Change Data Color": cmdForeBack(0) ForeGround and (1) BackGround set gColorTarget and close; closing
// otherwise keeps the previous choice.
class frmColorChange : public QDialog {
public:
    explicit frmColorChange(QWidget* parent = nullptr);
    std::array<QPushButton*, 2> cmdForeBack{};
};
void ShowColorChangeForm(const std::string& caption);

// "Record Sound": a sound file chosen, played and recorded (in the recorder program).
class frmRecSound : public QDialog {
public:
    explicit frmRecSound(QWidget* parent = nullptr);
    ~frmRecSound() override;
    QLineEdit* txtSoundFile = nullptr;
    QToolButton* pctMore = nullptr;
    QLabel* pnlStatus = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdRecord = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void pctMore_Click();
    void cmdPlay_Click();
    void cmdStop_Click();
    void cmdRecord_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // True while Play waits for the sound.
    bool playing() const { return playing_; }

protected:
    void reject() override;

private:
    bool playing_ = false;
    bool closed_ = false;
};
// The Sound button dialog's road into frmRecSound: the file name in, and after OK the box's text out.
// False when cancelled (fileName unchanged).
bool ShowRecordSoundDialog(std::string& fileName);

// The recorder program the settings name, as an argument vector; empty when none is found. found is false
// when no ob.ini exists (then nothing is started at all).
std::vector<std::string> SoundRecorderCommand(bool* found = nullptr);
