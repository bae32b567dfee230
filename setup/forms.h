// The installer's windows: the backdrop form Setup (blue bands, the background title, the DDE label)
// and the dialogs GetDestination, Options, StatusDlg and PromptForDisk, each placed over the backdrop
// with sunken 2-pixel borders round its boxes.
#pragma once

#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace forms {
class DdeLabel;
}

// The backdrop: full width, 0.85 of the screen's height.
class Setup : public QWidget {
    Q_OBJECT
public:
    explicit Setup(QWidget* parent = nullptr);
    forms::DdeLabel* lblDDE = nullptr;  // invisible: "Used for DDE with Program Manager"
    // While false (the first showing) the backdrop is not painted.
    bool paintBackdrop = true;
    // The band colour of band i (0..62) and the height of the first band for an inner height.
    static unsigned bandBlue(int band) { return unsigned(255 - 4 * band); }
    static int bandHeight(int innerHeight) { return innerHeight / 63; }

protected:
    void paintEvent(class QPaintEvent*) override;
    void resizeEvent(class QResizeEvent*) override;
};

extern Setup* gSetupWindow;

// A dialog of the installer: placed over the backdrop, drawing sunken borders round some controls.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr);
    std::vector<QWidget*> sunken;
    // Centred horizontally over the setup window, vertically at 0.85 of the centred position.
    void place();

protected:
    void paintEvent(class QPaintEvent*) override;
    void showEvent(class QShowEvent*) override;
};

class GetDestination : public SetupDialog {
    Q_OBJECT
public:
    explicit GetDestination(QWidget* parent = nullptr);
    QLabel* lblWelcome = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdExit = nullptr;
    void cmdContinue_Click();
    void cmdExit_Click();

protected:
    void done(int result) override;
    void reject() override { cmdExit_Click(); }
};

class Options : public SetupDialog {
    Q_OBJECT
public:
    explicit Options(QWidget* parent = nullptr);
    std::vector<QCheckBox*> chkOption;  // one per optional section, in description order
    std::vector<QLabel*> lblSize;
    QScrollArea* list = nullptr;
    QLabel* lblRequiredDest = nullptr;
    QLabel* lblRequiredWin = nullptr;
    QLabel* lblAvailableDest = nullptr;
    QLabel* lblAvailableWin = nullptr;
    QPushButton* cmdSetup = nullptr;
    QPushButton* cmdCancel = nullptr;
    void chkOption_Click(int index);
    void Recompute();

protected:
    void reject() override;
};

class StatusDlg : public SetupDialog {
    Q_OBJECT
public:
    explicit StatusDlg(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* Gauge = nullptr;
    QLabel* InvisGauge = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    void DrawGauge(int percent);

protected:
    void reject() override;
};

class PromptForDisk : public SetupDialog {
    Q_OBJECT
public:
    explicit PromptForDisk(QWidget* parent = nullptr);
    QLabel* lblDisk = nullptr;
    QLineEdit* txtDir = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool cancelled = true;

protected:
    void showEvent(class QShowEvent*) override;
    void reject() override;
};

// The status window between CopyAllFiles' first disk and its end (nullptr when not shown).
StatusDlg* StatusWindow();
void ShowStatusWindow();
void UnloadStatusWindow();
// The space figures of the Options dialog: required K for the destination and the Windows directory.
std::string KText(std::int64_t bytes);
