// The About box frmAbout: product, version, free memory and resources; modal from Help, and shown
// without its OK button as the start-up splash.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* picLogo = nullptr;
    QLabel* lblFreeMem = nullptr;
    QLabel* lblFreeGDI = nullptr;
    QLabel* lblFreeUser = nullptr;
    QPushButton* cmdOK = nullptr;

    void Form_Load();
    void cmdOK_Click();
};

// The figures of the About box, from this machine.
struct AboutFigures {
    long long freeKilobytes = 0;  // available memory, whole kilobytes
    int freeGdiPercent = 0;       // free share of the system's memory, percent
    int freeUserPercent = 0;      // free share of the program's address-space / handle limits, percent
};
AboutFigures ReadAboutFigures();
// Numbers as the About box shows them: one leading blank.
std::string AboutNumber(long long n);

// The splash: the About box without OK, shown without waiting. Unloading an unloaded splash does nothing.
void ShowSplash(QWidget* owner);
void UnloadSplash();
bool SplashShown();
frmAbout* SplashForm();
// Help > About: the About box, modal, with OK.
void ShowAboutBox(QWidget* owner);
