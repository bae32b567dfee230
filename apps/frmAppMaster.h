// The Application Master dialog frmAppMaster (the files to master, the files available, Add and Remove
// with their focus rules, Options, Master) and its options dialog frmAppMasterOptions (Windows or DOS).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmAppMaster : public QDialog {
    Q_OBJECT
public:
    explicit frmAppMaster(QWidget* parent = nullptr);

    QListWidget* lstApp = nullptr;        // "Files to Master"
    QListWidget* lstAvailable = nullptr;  // "Available Files"
    QPushButton* cmdMaster = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QLabel* pnlMessage = nullptr;  // "Mastering Application", shown while the run goes on
    int MasterFormat = 2;          // 1 DOS, 2 Windows

    void Form_Load();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdOptions_Click();
    void cmdMaster_Click();
    void cmdCancel_Click();
    // The entries of Files to Master, in order.
    std::vector<std::string> FilesToMaster() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ListGotFocus(QListWidget* list, QListWidget* other, QPushButton* button);
    void ListLostFocus(QListWidget* list, QPushButton* button);
};

class frmAppMasterOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmAppMasterOptions(QWidget* parent = nullptr);
    QRadioButton* optWindows = nullptr;
    QRadioButton* optDOS = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;
};

// Shows the Application Master dialog modally; gCancelled tells whether it was cancelled.
void ShowAppMaster();
