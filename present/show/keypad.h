// The keypad entry window frmKeyPadTool: an on-screen keypad with which the audience types a value,
// plain or masked; the value goes back through gNameInput and gCancelled.
#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

class frmKeyPadTool : public QDialog {
    Q_OBJECT
public:
    frmKeyPadTool();
    QFrame* pnlKeyPadText = nullptr;  // the sunken panel under the display
    QLabel* lblKeyPadText = nullptr;
    // 0..9 digits, 10 "%", 13 "-", 14 "+", 15 clear, 16 enter, 17 "."; 11 and 12 are not used.
    std::array<QPushButton*, 18> cmdKeyPad{};

    // Empties gNameInput; the entry is masked when option 2 of the current button is "1".
    void Form_Load();
    void cmdKeyPad_Click(int index);
    // A typed character or key, before any control sees it.
    void Form_KeyPress(int keyAscii);
    bool masked() const { return masked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool masked_ = false;
};

// Shows the keypad modally while the Keypad button is the current object. Afterwards gCancelled true
// means no value; otherwise the trimmed gNameInput is the value.
void ShowKeyPadTool();
