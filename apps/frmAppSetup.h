// The Application Setup dialog frmAppSetup: the start file, folder and screen of an application, with
// the folder list paged by MaxDispFolder and the screen box limited to two typed characters.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

class frmAppSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmAppSetup(QWidget* parent = nullptr);

    QComboBox* cboFileName = nullptr;
    QComboBox* cboFolderName = nullptr;
    QComboBox* cboScreenNum = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cboFileName_Click(int index);
    void cboFolderName_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;  // Escape and the window's close button are Cancel

private:
    // Fills the folder list with the page of the shown file's folders that starts at position start.
    void FillFolderPage(long start, bool backwardEntry, bool forwardNeedsMore);
    std::string shownFile_;    // "" while the list shows the open file's folders (by its view)
    long FolderPageStart = 1;  // position of the first folder listed
};

// Shows the dialog modally on gAppStartFile, gAppStartFolder and gAppStartScreen; true when it was closed
// with OK (the three values then hold what it showed).
bool ShowAppSetup();

// The folder list's paging entries.
extern const char* const kFolderForwardEntry;   // "[more »]"
extern const char* const kFolderBackwardEntry;  // "[more «]"

// Up to count folder names from position start (1-based) of a file: "" the open file's folders in the
// order of its view, else that file's permanent folders table in record order. more tells whether rows
// follow; false when the file's table cannot be opened.
bool FolderNamesFrom(const std::string& file, long start, long count, std::vector<std::string>& names, bool& more);
