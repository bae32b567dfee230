// The update dialog frmUpdateIcons ("Update Screen Icons": which icons to regenerate) and the progress
// window frmIconStatus shown while they are made.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <string>

class QLabel;
class QRadioButton;
class QPushButton;
class QFrame;
class IconGridBox;

class frmUpdateIcons : public QDialog {
public:
    explicit frmUpdateIcons(QWidget* parent = nullptr);
    // 0 No Update, 1 Changed Screens Only (selected at first), 2 Manually Selected Screens, 3 All Screens.
    std::array<QRadioButton*, 4> optUpdate{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The choice: the selected option's index after OK, 0 after Cancel.
    int choice() const { return choice_; }

private:
    int choice_ = 0;
};

// Shows frmUpdateIcons modally and returns its choice.
int ShowUpdateIconsDialog();

class frmIconStatus : public QWidget {
public:
    explicit frmIconStatus(QWidget* parent = nullptr);
    QLabel* lblFolder = nullptr;
    QLabel* lblScreen = nullptr;
    QLabel* lblPercent = nullptr;
    IconGridBox* pctProgress = nullptr;  // the progress bar, filled from the left in blue
    QFrame* pnlIcon = nullptr;           // the 3-D panel around the icon picture
    IconGridBox* pctIcon = nullptr;      // an eighth of the screen each way

    // Row i of n: the folder and screen of gSCR.record, the percentage and the bar.
    void ShowProgress(long row, long rows);
    // The icon just made, drawn with palette mode 2.
    void ShowIcon(const std::string& file);
};
