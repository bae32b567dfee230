// The directory chooser frmSelectDir: a text box with the directory, the list of the directories
// around it and the list of drives; the text goes in and out through gNameInput.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmSelectDir : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDir(QWidget* parent = nullptr);

    QLineEdit* txtDirectory = nullptr;
    QListWidget* Dir1 = nullptr;  // ".." and the subdirectories of the directory shown
    QComboBox* Drive1 = nullptr;  // the mapped drives and the host file system ("/")
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void Drive1_Change();
    void Dir1_Change(const std::string& path);  // the list shows path; its text goes into the box
    void cmdOK_Click();
    void cmdCancel_Click();

    // The directory the list shows (host path).
    const std::string& listedDirectory() const { return listed_; }

protected:
    void reject() override;

private:
    void FillDirectoryList(const std::string& hostDirectory);
    std::string listed_;
};

// Shows the chooser modally with the caption, starting with gNameInput; afterwards gCancelled tells
// whether it was cancelled and gNameInput holds the text as typed or chosen.
void ShowSelectDir(const std::string& caption = "Select Master Directory");
