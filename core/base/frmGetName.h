// The name prompt frmGetName: one text box (at most 20 characters) for a folder or definition name,
// OK and Cancel; the text goes in and out through gNameInput, Cancel sets gCancelled.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class frmGetName : public QDialog {
    Q_OBJECT
public:
    explicit frmGetName(QWidget* parent = nullptr);
    QLabel* lblName = nullptr;
    QLineEdit* txtGetName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;  // Escape and the window's close button are Cancel
};

// Shows the name prompt modally with the caption (the default one "Enter Folder Name"), starting with
// gNameInput. Afterwards gCancelled tells whether it was cancelled, gNameInput holds the name typed.
void ShowNamePrompt(const std::string& caption = "Enter Folder Name");
