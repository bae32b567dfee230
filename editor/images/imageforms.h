// The forms of image acquisition: frmImportName (the file to import and Maintain Aspect Ratio),
// frmImageOptions (where images are saved, automatic names) and frmFrameCapture (the live picture of the
// capture board, frozen with Space, taken with Enter, left with Escape).
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmImportName : public QDialog {
public:
    explicit frmImportName(QWidget* parent = nullptr);
    QLineEdit* txtFileName = nullptr;
    QCheckBox* Check3D1 = nullptr;  // Maintain Aspect Ratio
    QToolButton* pctMore = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void pctMore_Click();
    // The name typed or picked after OK; "" after Cancel.
    const std::string& result() const { return result_; }

private:
    std::string result_;
};

class frmImageOptions : public QDialog {
public:
    explicit frmImageOptions(QWidget* parent = nullptr);
    QLineEdit* txtCapturePath = nullptr;
    QToolButton* pctMore = nullptr;
    QCheckBox* chkAutoGenName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void pctMore_Click();
};

class frmFrameCapture : public QDialog {
public:
    // The frame goes into file (a host or DOS path) when Enter takes it.
    frmFrameCapture(const std::string& file, QWidget* parent = nullptr);
    // The Load and Unload events: the board's window over the screen, and its video off.
    void Form_Load();
    void Form_Unload();
    // Space, Escape or Enter as the form gets them (virtual-key codes).
    void Form_KeyDown(int keyCode);
    bool frozen() const { return frozen_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    std::string file_;
    bool frozen_ = false;
    bool unloaded_ = false;
};
